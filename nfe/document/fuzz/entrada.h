#pragma once
// The fuzz input as the layer receives text: UTF-8 bytes, invalid sequences replaced.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vd::nfe::fuzz {

inline QString texto(const uint8_t* dados, size_t tamanho) {
  return QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

}  // namespace vd::nfe::fuzz
