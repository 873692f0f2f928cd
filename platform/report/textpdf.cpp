/*
 * Turns the bytes meant for a text printer into a PDF. A Channel gathers every write, and only its
 * close() runs the bytes through textPrinterPages and textPrinterPdf and hands the result to the
 * inner channel in one piece. Waiting is necessary because a control sequence may be split between
 * two writes and the font size depends on the widest line of all.
 */
#include "platform/report/textpdf.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/core/cp1252.h"

namespace vd::report {

namespace {

constexpr char ESC = 27, GS = 29, LF = 10, CR = 13, FF = 12;

// Bytes taken by the control sequence that starts at `i` (ESC or GS).
qsizetype sequencia(const QByteArray& b, qsizetype i) {
  // Past the end this gives 0xFF, which matches no case, so a sequence cut short is still
  // measured. The length may then exceed the bytes left, which simply ends the caller's loop.
  const auto at = [&](qsizetype k) { return k < b.size() ? static_cast<unsigned char>(b[k]) : 0xFFu; };
  if (b[i] == GS) {
    if (at(i + 1) == 'V') return 4;   // cut, GS V B n
    if (at(i + 1) == 0xF9) return 4;  // the thermal printer's mode
    return 2;
  }
  switch (at(i + 1)) {
    case '!':  // print mode with its argument
      return 3;
    case 'E':  // emphasis; the thermal printers' form carries 0 or 1
      // ESC E 1 takes 3 bytes, but in ESC E T the T is text and must stay, so only 2 are taken.
      return at(i + 2) <= 1 ? 3 : 2;
    default:
      return 2;
  }
}

class Channel final : public devices::PrinterChannel {
 public:
  explicit Channel(std::unique_ptr<devices::PrinterChannel> inner) : inner_(std::move(inner)) {}
  ~Channel() override = default;
  void write(const QByteArray& bytes) override { bytes_ += bytes; }
  void close() override {
    // After the first close inner_ is null, so a second close writes nothing.
    if (!inner_) return;
    inner_->write(textPrinterPdf(bytes_));
    inner_->close();
    inner_.reset();
  }

 private:
  std::unique_ptr<devices::PrinterChannel> inner_;
  QByteArray bytes_;
};

}  // namespace

QList<QStringList> textPrinterPages(const QByteArray& b) {
  QList<QStringList> pages{{}};
  QByteArray line;
  const auto endLine = [&] {
    pages.back() << cp1252::decode(line);
    line.clear();
  };
  // No step in the loop header: each path moves i itself, by a whole sequence or by one byte.
  for (qsizetype i = 0; i < b.size();) {
    const char c = b[i];
    if (c == ESC || c == GS) {
      i += sequencia(b, i);
      continue;
    }
    ++i;
    if (c == LF) {
      endLine();
    } else if (c == FF) {
      // An unfinished line still belongs to the page that ends here.
      if (!line.isEmpty()) endLine();
      pages << QStringList();
    } else if (c == CR || static_cast<unsigned char>(c) < 0x20) {
      // CR ends a line only with the LF after it; width and condensed switches print nothing.
    } else {
      line += c;
    }
  }
  if (!line.isEmpty()) endLine();
  while (pages.size() > 1 && pages.back().isEmpty()) pages.removeLast();
  // Never empty: closing form feeds add no blank pages, but empty input still gives one page
  // without lines.
  return pages;
}

QByteArray textPrinterPdf(const QByteArray& bytes) {
  const QList<QStringList> pages = textPrinterPages(bytes);
  qsizetype columns = 40;
  for (const QStringList& page : pages)
    for (const QString& l : page) columns = std::max(columns, l.size());
  QByteArray pdf;
  QBuffer out(&pdf);
  out.open(QIODevice::WriteOnly);
  QPdfWriter writer(&out);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  writer.setResolution(300);
  QPainter p(&writer);
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  // The widest line fills the page's width, at most 10 points high.
  const QRect area = p.viewport();
  font.setPointSizeF(10);
  QFontMetricsF m(font, &writer);
  // If the widest line measures 1.25 times the width, the size becomes 10 / 1.25 = 8 points.
  if (m.horizontalAdvance(QString(columns, u'M')) > area.width())
    font.setPointSizeF(10 * area.width() / m.horizontalAdvance(QString(columns, u'M')));
  p.setFont(font);
  m = QFontMetricsF(font, &writer);
  const int perPage = std::max(1, int(area.height() / m.lineSpacing()));
  bool first = true;
  for (const QStringList& page : pages) {
    // Rounds up: 130 lines at 60 a sheet give 189 / 60 = 3. A page without lines still takes one
    // sheet.
    const qsizetype sheets = std::max<qsizetype>(1, (page.size() + perPage - 1) / perPage);
    for (qsizetype sheet = 0; sheet < sheets; ++sheet) {
      if (!first) writer.newPage();
      first = false;
      const qsizetype start = sheet * perPage;
      // drawText places the baseline, so the ascent keeps the first line below the top edge.
      for (qsizetype k = start; k < std::min(page.size(), start + perPage); ++k)
        p.drawText(QPointF(0, m.ascent() + (k - start) * m.lineSpacing()), page[k]);
    }
  }
  // The PDF is complete only once painting ends, so this comes before the return.
  p.end();
  return pdf;
}

std::unique_ptr<devices::PrinterChannel> pdfTextPrinter(std::unique_ptr<devices::PrinterChannel> inner) {
  return std::make_unique<Channel>(std::move(inner));
}

}  // namespace vd::report
