#pragma once
// A document for a text or receipt printer, built as the bytes the printer takes: Windows-1252 text,
// lines ended by CR LF, lone line feeds that advance the paper, and the control sequences below.
#include <QByteArray>
#include <QString>
#include <QStringView>

namespace vd::devices {

class PrinterText {
 public:
  // The text and CR LF.
  PrinterText& line(QStringView text = {});
  // The text with no line end.
  PrinterText& text(QStringView text);
  PrinterText& raw(QByteArrayView bytes);
  // n single line-feed bytes.
  PrinterText& feed(int n = 1);
  const QByteArray& bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

// Control sequences of the text and thermal printers.
namespace esc {
inline constexpr char ESC = 27, SO = 14, SI = 15, DC2 = 18, FF = 12, GS = 29;
inline const QByteArray emphasisOn{
    "\x1b"
    "E"};  // ESC E (dot-matrix emphasis)
inline const QByteArray emphasisOff{
    "\x1b"
    "F"};  // ESC F
inline const QByteArray boldOn{"\x1b\x45\x01", 3};
inline const QByteArray boldOff{"\x1b\x45\x00", 3};
inline const QByteArray smallPrint{"\x1b\x21\x01", 3};
inline const QByteArray normalPrint{"\x1b\x21\x00", 3};
inline const QByteArray cut{"\x1b\x69", 2};
inline const QByteArray partialCut{"\x1b\x6d", 2};
inline const QByteArray bematechMode{"\x1d\xf9\x20\x01", 4};
inline const QByteArray epsonCut{"\x1d\x56\x42\x00", 4};  // GS V B 0
}  // namespace esc

// The blanks that centre a text of `length` characters in `width` columns: (width - length) / 2
// rounded to the nearest whole number with halves to the even one, none when not positive.
QString centring(int width, qsizetype length);
// The text preceded by its centring blanks.
QString centred(int width, const QString& text);
// The text followed by blanks and cut to exactly `width` characters.
QString leftAligned(int width, const QString& text);
// The text followed by blanks up to `width`; a longer text is kept whole.
QString paddedRight(int width, const QString& text);

}  // namespace vd::devices
