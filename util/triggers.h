#pragma once
// The trigger list of the change-queue step, generated from the catalogue (a trigger of a table that
// does not exist has an empty text).
#include <QString>
#include <vector>

#include "util/catalog.h"

namespace vd::util {

struct TriggerStep {
  QString name;
  QString table;
  QString text;
  bool dropOnly = false;   // only removes what earlier versions created
  bool mixFiscal = false;  // runs only with the Mix Fiscal switch on
  QStringList needs;       // other tables the text refers to
};

std::vector<TriggerStep> changeQueueTriggers(Catalog& cat);
// The part of a trigger text the catalogue keeps as its source (from the word AS on).
QString triggerBody(const QString& text);

}  // namespace vd::util
