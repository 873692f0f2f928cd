// Block compression of the backup archive: the LZRW1-KH scheme (literals, copies of 3 to 18 bytes up to 4095
// bytes back, runs of 16 to 4095 equal bytes), one block of at most 32773 bytes at a time. A block that does
// not shrink is stored as it is.
#pragma once

#include <QByteArray>
#include <stdexcept>

namespace vd::util::lzrw1kh {

inline constexpr int kMaxBlock = 32773;

// Compresses 1 to kMaxBlock bytes; the result is at most input.size() + 1 bytes long.
QByteArray compress(QByteArrayView input);
// Expands one compressed block. A block that does not decode within `maxOutput` bytes (a copy reaching
// before the start, an item cut short, an unknown flag) throws std::runtime_error.
QByteArray decompress(QByteArrayView block, int maxOutput = kMaxBlock);

}  // namespace vd::util::lzrw1kh
