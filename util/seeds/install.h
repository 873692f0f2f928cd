// Hands util's seed fills to the schema builders that call them (the permission catalogue, the parameter
// help texts, the bank payment-file code tables and generic list 11).
#pragma once

#include <QString>
#include <functional>

namespace vd::seeds {

// `reportRowError` shows a help-text row that could not be written (the fill goes on after it).
void installSeeds(std::function<void(const QString&)> reportRowError = {});

}  // namespace vd::seeds
