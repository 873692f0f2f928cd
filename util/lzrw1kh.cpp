/*
 * Packs one block into flagged items and unpacks it again. The first byte tells a compressed block
 * from a stored one. In a compressed block a 16-bit control word, high byte first, precedes each
 * group of up to 16 items; its top bit belongs to the first item, 0 for a literal byte and 1 for a
 * copy or a run. compress and decompress share no state, so a change to the item layout has to be
 * made in both.
 */
#include "util/lzrw1kh.h"

#include <array>
#include <cstdint>

namespace vd::util::lzrw1kh {

namespace {

constexpr char kCompressed = 0x40;
constexpr char kStored = char(0x80);
constexpr int kMaxOffset = 4095;
constexpr int kMinRun = 16;
constexpr int kMaxRun = 4095;
constexpr int kMaxCopy = 18;
// Positions stay below kMaxBlock, so 0xFFFF can never be a real one.
constexpr uint16_t kEmpty = 0xFFFF;

uint8_t at(QByteArrayView v, qsizetype i) {
  return uint8_t(v[i]);
}

// Reads three bytes, so the caller must make sure that pos + 2 is inside the block. Different
// bytes can share one of the 4096 slots, which is why compress compares the bytes before it emits
// a copy.
int hashOf(QByteArrayView in, int pos) {
  const unsigned h = ((((unsigned(at(in, pos)) << 4) ^ at(in, pos + 1)) << 4) ^ at(in, pos + 2)) * 40543u;
  return int((h >> 4) & 0x0FFF);
}

QByteArray stored(QByteArrayView input) {
  QByteArray out;
  out.reserve(input.size() + 1);
  out.append(kStored);
  out.append(input.data(), input.size());
  return out;
}

}  // namespace

QByteArray compress(QByteArrayView input) {
  const int n = int(input.size());
  if (n <= 0 || n > kMaxBlock) throw std::invalid_argument("block of 1 to 32773 bytes expected");
  std::array<uint16_t, 4096> hash;
  hash.fill(kEmpty);
  QByteArray out(n + 4 + 4, '\0');  // room for one item past n before the size test stops the loop
  out[0] = kCompressed;
  int controlAt = 1, pos = 3, items = 0, in = 0;
  uint16_t control = 0;
  auto put = [&](uint8_t b) { out[pos++] = char(b); };
  while (in < n && pos <= n) {
    if (items == 16) {
      out[controlAt] = char(control >> 8);
      out[controlAt + 1] = char(control & 0xFF);
      controlAt = pos;
      pos += 2;
      control = 0;
      items = 0;
    }
    int run = 1;
    while (in + run < n && run < kMaxRun && at(input, in + run) == at(input, in)) ++run;
    bool item = false;
    if (run >= kMinRun) {
      // A run of 300 is written as 0, 1, 28 and the byte, since 300 - 16 = 284 = 1 * 256 + 28. The
      // largest count, 4079, leaves the upper half of the second byte zero, so decompress reads
      // offset 0 and knows a run from a copy.
      put(0);
      put(uint8_t((run - 16) >> 8));
      put(uint8_t((run - 16) & 0xFF));
      put(at(input, in));
      in += run;
      item = true;
    } else if (in + 2 < n) {
      const int h = hashOf(input, in);
      const uint16_t last = hash[h];
      hash[h] = uint16_t(in);
      if (last != kEmpty && in - last <= kMaxOffset && in > last) {
        int len = 0;
        while (len < kMaxCopy && in + len < n && at(input, last + len) == at(input, in + len)) ++len;
        if (len >= 3) {
          // Offset 100 and length 7 give 1604, bytes 6 and 68; decompress gets 1604 >> 4 = 100 and
          // (1604 & 15) + 3 = 7.
          const int value = (in - last) * 16 + (len - 3);
          put(uint8_t(value >> 8));
          put(uint8_t(value & 0xFF));
          in += len;
          item = true;
        }
      }
    }
    if (!item) put(at(input, in++));
    control = uint16_t((control << 1) | (item ? 1 : 0));
    ++items;
  }
  if (in < n || pos > n) return stored(input);
  // Moves the first flag of a partly filled group to the top bit: flags 0, 1, 1 make 3, shifted by
  // 13 to 0x6000.
  control = uint16_t(control << (16 - items));
  out[controlAt] = char(control >> 8);
  out[controlAt + 1] = char(control & 0xFF);
  out.truncate(pos);
  return out;
}

QByteArray decompress(QByteArrayView block, int maxOutput) {
  if (block.isEmpty()) throw std::runtime_error("empty block");
  if (block[0] == kStored) {
    if (block.size() - 1 > maxOutput) throw std::runtime_error("block too long");
    return QByteArray(block.data() + 1, block.size() - 1);
  }
  if (block[0] != kCompressed || block.size() < 3) throw std::runtime_error("unknown block");
  QByteArray out;
  out.reserve(maxOutput);
  qsizetype pos = 3;
  uint16_t control = uint16_t((at(block, 1) << 8) | at(block, 2));
  int items = 0;
  auto need = [&](qsizetype count) {
    if (pos + count > block.size()) throw std::runtime_error("block cut short");
  };
  while (pos < block.size()) {
    if (items == 16) {
      need(2);
      control = uint16_t((at(block, pos) << 8) | at(block, pos + 1));
      pos += 2;
      items = 0;
      // A control word with no item after it ends the block; going on would read a literal past
      // the end.
      if (pos >= block.size()) break;
    }
    const bool item = control & 0x8000;
    control = uint16_t(control << 1);
    ++items;
    if (!item) {
      if (out.size() + 1 > maxOutput) throw std::runtime_error("block expands too far");
      out.append(block[pos++]);
      continue;
    }
    need(2);
    const int value = (at(block, pos) << 8) | at(block, pos + 1);
    const int offset = value >> 4;
    if (offset != 0) {
      const int len = (value & 0x0F) + 3;
      if (offset > out.size()) throw std::runtime_error("copy before the block's start");
      if (out.size() + len > maxOutput) throw std::runtime_error("block expands too far");
      for (int i = 0; i < len; ++i) out.append(out[out.size() - offset]);  // overlapping copies repeat
      pos += 2;
    } else {
      need(4);
      const int count = ((at(block, pos + 1) << 8) | at(block, pos + 2)) + 16;
      if (out.size() + count > maxOutput) throw std::runtime_error("block expands too far");
      out.append(QByteArray(count, block[pos + 3]));
      pos += 4;
    }
  }
  return out;
}

}  // namespace vd::util::lzrw1kh
