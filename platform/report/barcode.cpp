/*
 * Turns text into dark and light modules for Code 128, EAN-13, Interleaved 2 of 5 and QR codes.
 * encodeBarcode picks the encoder, which checks its input and then appends quiet zone, start
 * pattern, data, stop pattern and quiet zone to one vector, in that order. The pattern tables are
 * indexed by digit or symbol value, so the checks at the top of an encoder are what keep those
 * indexes in range. QR codes are left to libqrencode, with a quiet zone added around its matrix.
 */
#include "platform/report/barcode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace vd::report {

namespace {

// Bar and space widths of the Code 128 symbols 0..105 and the stop symbol.
const char* const kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
constexpr int kStartB = 104, kStartC = 105, kCodeB = 100, kCodeC = 99, kStop = 106;

[[noreturn]] void invalid(const QString& data, const QString& why) {
  throw ReportError(QStringLiteral("Código de barras inválido: \"%1\" (%2)").arg(data, why));
}

// Each digit is a run length, and the runs alternate starting with dark: "212222" gives
// 11011001100, 11 modules. The stop symbol has a seventh run, so it ends dark after 13 modules.
void addWidths(std::vector<bool>& out, const char* widths) {
  bool dark = true;
  for (const char* w = widths; *w; ++w, dark = !dark) out.insert(out.end(), size_t(*w - '0'), dark);
}

void quiet(std::vector<bool>& out, int n) {
  out.insert(out.end(), size_t(n), false);
}

// isDigit alone accepts digits of other scripts, which would index past the tables. An empty text
// passes, so callers test the length themselves.
bool allDigits(const QString& s) {
  for (QChar c : s)
    if (!c.isDigit() || c.unicode() > '9') return false;
  return true;
}

int digitRun(const QString& s, qsizetype i) {
  int n = 0;
  while (i + n < s.size() && s[i + n] >= u'0' && s[i + n] <= u'9') ++n;
  return n;
}

BarcodeModules code128(const QString& data) {
  if (data.isEmpty()) invalid(data, u"vazio"_qs);
  for (QChar c : data)
    if (c.unicode() < 32 || c.unicode() > 126) invalid(data, u"caractere fora do Code 128"_qs);
  std::vector<int> values;
  bool setC = false;
  const int first = digitRun(data, 0);
  // Four or more leading digits start in set C. An odd run then leaves its last digit to set B:
  // "12345" becomes 105, 12, 34, 100, 21.
  if (first >= 4 && (first % 2 == 0 || first >= 5)) {
    setC = true;
    values.push_back(kStartC);
  } else {
    values.push_back(kStartB);
  }
  qsizetype i = 0;
  while (i < data.size()) {
    const int run = digitRun(data, i);
    if (setC) {
      if (run >= 2) {
        values.push_back((data[i].unicode() - '0') * 10 + (data[i + 1].unicode() - '0'));
        i += 2;
        continue;
      }
      // i does not move here, so the next round encodes the same character in set B. Fewer than
      // two digits are left in the run, so it cannot switch straight back.
      values.push_back(kCodeB);
      setC = false;
      continue;
    }
    // Worth switching to pairs for a long run of digits (an odd run leaves its first digit in set B).
    if (run >= 6 || (run >= 4 && i + run == data.size())) {
      if (run % 2) {
        values.push_back(data[i].unicode() - 32);
        ++i;
      }
      values.push_back(kCodeC);
      setC = true;
      continue;
    }
    values.push_back(data[i].unicode() - 32);
    ++i;
  }
  // Check symbol: the start value counts once and each later value is multiplied by its position.
  // For "A" that is 104 + 1 * 33 = 137, and 137 % 103 = 34.
  int sum = values[0];
  for (size_t k = 1; k < values.size(); ++k) sum += int(k) * values[k];
  values.push_back(sum % 103);
  values.push_back(kStop);
  BarcodeModules m;
  quiet(m.bars, 10);
  for (int v : values) addWidths(m.bars, kCode128[v]);
  quiet(m.bars, 10);
  m.humanText = data;
  return m;
}

// Left-hand L codes of the digits 0 to 9; ean13() derives the G and right-hand codes from them.
const char* const kEanL[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                             "0110001", "0101111", "0111011", "0110111", "0001011"};
// The first digit has no bars of its own: it selects which of the next six digits use L and which
// use G.
const char* const kEanParity[] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                  "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

void addBits(std::vector<bool>& out, const QString& bits) {
  for (QChar c : bits) out.push_back(c == u'1');
}

BarcodeModules ean13(const QString& data) {
  if (!allDigits(data) || (data.size() != 12 && data.size() != 13)) invalid(data, u"EAN-13 pede 12 ou 13 dígitos"_qs);
  const int check = ean13CheckDigit(data.left(12));
  if (data.size() == 13 && data[12].unicode() - '0' != check) invalid(data, u"dígito verificador errado"_qs);
  const QString code = data.left(12) + QString::number(check);
  BarcodeModules m;
  quiet(m.bars, 11);
  addBits(m.bars, u"101"_qs);
  const char* parity = kEanParity[code[0].unicode() - '0'];
  for (int k = 1; k <= 6; ++k) {
    const QString l = QString::fromLatin1(kEanL[code[k].unicode() - '0']);
    if (parity[k - 1] == 'L') {
      addBits(m.bars, l);
    } else {  // G: the right-hand code read backwards
      QString g;
      // Inverts and reverses in one pass: 0 is 0001101 in L and becomes 0100111 in G.
      for (qsizetype j = l.size() - 1; j >= 0; --j) g += l[j] == u'1' ? u'0' : u'1';
      addBits(m.bars, g);
    }
  }
  addBits(m.bars, u"01010"_qs);
  for (int k = 7; k <= 12; ++k) {
    QString r = QString::fromLatin1(kEanL[code[k].unicode() - '0']);
    for (QChar& c : r) c = c == u'1' ? u'0' : u'1';
    addBits(m.bars, r);
  }
  addBits(m.bars, u"101"_qs);
  quiet(m.bars, 7);
  m.humanText = code;
  return m;
}

const char* const kItf[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw", "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// Digits go in pairs, the first in the bars and the second in the spaces between them, hence the
// even count. A wide element is 3 modules and a narrow one 1, so a pair takes 18.
BarcodeModules itf(const QString& data) {
  if (data.isEmpty() || !allDigits(data) || data.size() % 2) invalid(data, u"ITF pede um número par de dígitos"_qs);
  BarcodeModules m;
  quiet(m.bars, 10);
  addBits(m.bars, u"1010"_qs);
  for (qsizetype i = 0; i < data.size(); i += 2) {
    const char* bars = kItf[data[i].unicode() - '0'];
    const char* spaces = kItf[data[i + 1].unicode() - '0'];
    for (int k = 0; k < 5; ++k) {
      m.bars.insert(m.bars.end(), bars[k] == 'w' ? 3 : 1, true);
      m.bars.insert(m.bars.end(), spaces[k] == 'w' ? 3 : 1, false);
    }
  }
  addBits(m.bars, u"11101"_qs);
  quiet(m.bars, 10);
  m.humanText = data;
  return m;
}

}  // namespace

int ean13CheckDigit(const QString& twelveDigits) {
  int sum = 0;
  for (int k = 0; k < 12 && k < twelveDigits.size(); ++k) sum += (twelveDigits[k].unicode() - '0') * (k % 2 ? 3 : 1);
  // The outer % 10 turns 10 into 0 when the sum is a multiple of ten. For 123456789012 the sum is
  // 92 and the digit is 8.
  return (10 - sum % 10) % 10;
}

BarcodeModules encodeBarcode(BarcodeType type, const QString& data) {
  switch (type) {
    case BarcodeType::Ean13:
      return ean13(data);
    case BarcodeType::Itf:
      return itf(data);
    case BarcodeType::Code128:
      break;
  }
  return code128(data);
}

QrMatrix encodeQr(const QByteArray& data, char level) {
  if (data.isEmpty()) throw ReportError(u"Código QR sem dados"_qs);
  const QRecLevel ec = level == 'L'   ? QR_ECLEVEL_L
                       : level == 'Q' ? QR_ECLEVEL_Q
                       : level == 'H' ? QR_ECLEVEL_H
                                      : QR_ECLEVEL_M;
  // Version 0 lets the library choose a size that fits the data. The unique_ptr frees the C object
  // even when a ReportError leaves the function.
  std::unique_ptr<QRinput, void (*)(QRinput*)> input(QRinput_new2(0, ec), QRinput_free);
  if (!input) throw ReportError(u"Sem memória para o código QR"_qs);
  // Text beyond ASCII says it is UTF-8 (ECI 26); readers otherwise guess another character set.
  const bool ascii = std::all_of(data.begin(), data.end(), [](char c) { return (c & 0x80) == 0; });
  // The header has to come before the bytes it describes.
  if (!ascii) QRinput_appendECIheader(input.get(), 26);
  QRinput_append(input.get(), QR_MODE_8, int(data.size()), reinterpret_cast<const unsigned char*>(data.constData()));
  std::unique_ptr<QRcode, void (*)(QRcode*)> qr(QRcode_encodeInput(input.get()), QRcode_free);
  if (!qr) throw ReportError(QStringLiteral("Dados demais para um código QR (%1 bytes)").arg(data.size()));
  constexpr int kQuiet = 4;
  QrMatrix m;
  m.size = qr->width + 2 * kQuiet;
  m.dark.assign(size_t(m.size) * size_t(m.size), false);
  // Only the lowest bit of a library byte is the colour. Shifting by kQuiet leaves the border
  // light, as assign() set it.
  for (int y = 0; y < qr->width; ++y)
    for (int x = 0; x < qr->width; ++x)
      m.dark[size_t(y + kQuiet) * size_t(m.size) + size_t(x + kQuiet)] = qr->data[y * qr->width + x] & 1;
  return m;
}

}  // namespace vd::report
