#pragma once
// Bar codes and QR codes as modules (true = dark), ready to be drawn at any size.
#include <QByteArray>
#include <QString>
#include <vector>

#include "platform/report/model.h"

namespace vd::report {

struct BarcodeModules {
  std::vector<bool> bars;  // quiet zones included
  QString humanText;       // the line printed under the bars (EAN-13 with its check digit)
};

// Code 128 (sets B and C, switching for runs of digits), EAN-13 (12 digits get their check digit;
// 13 must carry the right one) and Interleaved 2 of 5 (an even number of digits). Throws ReportError
// for data the symbology cannot carry.
BarcodeModules encodeBarcode(BarcodeType type, const QString& data);

struct QrMatrix {
  int size = 0;            // modules per side, quiet zone included
  std::vector<bool> dark;  // row after row
  bool at(int x, int y) const { return dark[size_t(y) * size_t(size) + size_t(x)]; }
};
// Error correction level 'L', 'M', 'Q' or 'H'; the bytes as given (UTF-8 text for a text). Throws
// ReportError when the data does not fit a QR code.
QrMatrix encodeQr(const QByteArray& data, char level = 'M');

// The check digit of an EAN-13 code's first 12 digits.
int ean13CheckDigit(const QString& twelveDigits);

}  // namespace vd::report
