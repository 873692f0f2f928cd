/*
 * Draws prepared pages with a QPainter, whether on a preview image, in a PDF or on a printer.
 * Positions stay in millimetres until a small helper turns them into device dots, using the
 * resolution and the page's offset on its sheet. Sheets are painted page by page and pages item by
 * item, and the PDF and printer paths share one loop that sets each sheet's paper size.
 */
#include "platform/report/render.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cmath>

#include "platform/report/barcode.h"

namespace vd::report {

namespace {

// Maps millimetres to dots without a painter transform: at 600 dpi a point 10 mm from the edge
// lies at 10 * 600 / 25.4 = 236.2 dots.
struct Device {
  double dotsPerMm;
  QPointF origin;  // mm
  QPointF at(QPointF mm) const { return (mm + origin) * dotsPerMm; }
  QRectF rect(const QRectF& mm) const { return QRectF(at(mm.topLeft()), mm.size() * dotsPerMm); }
};

QFont fontOf(const ObjectStyle& s) {
  QFont f(s.fontFamily);
  // Points are scaled by the painter from the device's resolution, so dotsPerMm plays no part
  // here.
  f.setPointSizeF(s.fontSize);
  f.setBold(s.bold);
  f.setItalic(s.italic);
  return f;
}

QPen penOf(const ObjectStyle& s, const Device& d) {
  QPen pen(s.color);
  // At 96 dpi the default 0.2 mm is 0.76 dots and is raised to 1; at 600 dpi it is 4.7 and stays.
  pen.setWidthF(std::max(s.lineWidth * d.dotsPerMm, 1.0));
  return pen;
}

void drawText(QPainter& p, const PreparedItem& it, const Device& d) {
  const QRectF r = d.rect(it.rect);
  if (it.style.frame) {
    p.setPen(penOf(it.style, d));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
  }
  // Comes after the frame, so an empty text still shows its box.
  if (it.text.isEmpty()) return;
  p.setFont(fontOf(it.style));
  p.setPen(it.style.color);
  int flags = int(it.style.align);
  if (it.style.wordWrap) flags |= Qt::TextWordWrap;
  p.drawText(r, flags, it.text);
}

void drawBarcode(QPainter& p, const PreparedItem& it, const Device& d) {
  if (it.text.isEmpty()) return;
  const QRectF r = d.rect(it.rect);
  BarcodeModules m;
  try {
    m = encodeBarcode(it.style.barcodeType, it.text);
  } catch (const ReportError&) {
    // Data the symbology cannot carry prints as text: the page still prints, and nobody scans a wrong code.
    p.setFont(fontOf(it.style));
    p.setPen(it.style.color);
    p.drawText(r, Qt::AlignCenter, it.text);
    return;
  }
  QFont f = fontOf(it.style);
  const double textHeight = it.style.barcodeText ? QFontMetricsF(f, p.device()).height() : 0;
  // The bars keep at least half the height: a 100-dot box with a 60-dot text line gives 50 dots of
  // bars, not 40.
  const double barHeight = std::max(r.height() - textHeight, r.height() / 2);
  // Whole device dots per module keep every bar the same width, which scanners need.
  const double module = std::max(1.0, std::floor(r.width() / double(m.bars.size())));
  // A width of 945 dots for 95 modules gives 9 dots each, 855 in all; the 90 left over are split
  // between both sides.
  const double x0 = r.left() + (r.width() - module * double(m.bars.size())) / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (size_t i = 0; i < m.bars.size();) {
    if (!m.bars[i]) {
      ++i;
      continue;
    }
    // Neighbouring dark modules become one rectangle, which leaves no rounding gaps inside a bar:
    // 1101 gives a width of 2 at 0 and a width of 1 at 3.
    size_t j = i;
    while (j < m.bars.size() && m.bars[j]) ++j;
    p.drawRect(QRectF(x0 + module * double(i), r.top(), module * double(j - i), barHeight));
    i = j;
  }
  if (it.style.barcodeText) {
    p.setFont(f);
    p.setPen(it.style.color);
    p.drawText(QRectF(r.left(), r.top() + barHeight, r.width(), r.height() - barHeight),
               Qt::AlignHCenter | Qt::AlignTop, m.humanText);
  }
}

void drawQr(QPainter& p, const PreparedItem& it, const Device& d) {
  if (it.text.isEmpty()) return;
  QrMatrix m;
  try {
    m = encodeQr(it.text.toUtf8(), it.style.qrLevel);
  } catch (const ReportError&) {
    return;
  }
  const QRectF r = d.rect(it.rect);
  const double side = std::min(r.width(), r.height());
  // Whole dots per module keep the squares equal; the code is then centred in its rectangle.
  const double module = std::max(1.0, std::floor(side / m.size));
  const QPointF o(r.left() + (r.width() - module * m.size) / 2, r.top() + (r.height() - module * m.size) / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  for (int y = 0; y < m.size; ++y)
    for (int x = 0; x < m.size; ++x)
      if (m.at(x, y)) p.drawRect(QRectF(o.x() + x * module, o.y() + y * module, module, module));
}

}  // namespace

void paintPage(QPainter& p, const PreparedPage& page, QPointF originMm, double dpi) {
  const Device d{dpi / 25.4, originMm};
  // Items change pen, brush and font; the caller gets its own back at the end.
  p.save();
  for (const PreparedItem& it : page.items) {
    switch (it.kind) {
      case ObjectKind::Text:
        drawText(p, it, d);
        break;
      case ObjectKind::Line:
        p.setPen(penOf(it.style, d));
        p.drawLine(d.at(it.rect.topLeft()), d.at(it.rect.bottomRight()));
        break;
      case ObjectKind::Box:
        p.setPen(penOf(it.style, d));
        p.setBrush(Qt::NoBrush);
        p.drawRect(d.rect(it.rect));
        break;
      case ObjectKind::Image:
        // A picture keeps its proportions, centred in its place: a logo is never stretched.
        if (!it.image.isNull()) {
          const QRectF place = d.rect(it.rect);
          // A 400 x 200 picture in a 100 x 100 place becomes 100 x 50, with 25 free above and
          // below.
          const QSizeF size = QSizeF(it.image.size()).scaled(place.size(), Qt::KeepAspectRatio);
          QRectF target(QPointF(), size);
          target.moveCenter(place.center());
          p.drawImage(target, it.image);
        }
        break;
      case ObjectKind::Barcode:
        drawBarcode(p, it, d);
        break;
      case ObjectKind::QrCode:
        drawQr(p, it, d);
        break;
    }
  }
  p.restore();
}

void paintSheet(QPainter& p, const PreparedReport& report, const Sheet& sheet, double dpi) {
  for (const auto& [index, offset] : sheet.pages) paintPage(p, report.pages[size_t(index)], offset, dpi);
}

QImage renderSheet(const PreparedReport& report, const Sheet& sheet, double dpi) {
  // Rounded up so that a last part of a dot is kept: 210 mm at 96 dpi is 793.7 and becomes 794
  // pixels.
  const QSize px(int(std::ceil(sheet.size.width() * dpi / 25.4)), int(std::ceil(sheet.size.height() * dpi / 25.4)));
  QImage img(px, QImage::Format_RGB32);
  // The image must carry the resolution, or fonts set in points would not grow with the zoom as
  // the millimetre positions do.
  img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  paintSheet(p, report, sheet, dpi);
  return img;
}

namespace {

// Each sheet gets its own page size, so joined and single pages mix.
bool paintSheets(const PreparedReport& report, QPagedPaintDevice& dev, QString* error,
                 const std::function<void(const QSizeF&)>& setSize) {
  const auto sheets = layoutSheets(report);
  if (sheets.empty()) {
    if (error) *error = QStringLiteral("Relatório sem páginas: %1").arg(report.name);
    return false;
  }
  // The first page starts with begin(), so its size must be set before.
  setSize(sheets.front().size);
  QPainter p;
  if (!p.begin(&dev)) {
    if (error) *error = QStringLiteral("Não foi possível iniciar a impressão de %1").arg(report.name);
    return false;
  }
  const double dpi = dev.logicalDpiX();
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (i > 0) {
      // Applies to the page started next, hence before newPage().
      setSize(sheets[i].size);
      dev.newPage();
    }
    paintSheet(p, report, sheets[i], dpi);
  }
  return p.end();
}

QPageSize pageSizeMm(const QSizeF& mm) {
  // ExactMatch keeps the given size instead of snapping to a similar standard one.
  return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

}  // namespace

bool writePdf(const PreparedReport& report, const QString& path, QString* error) {
  // Writes to a temporary file that replaces the target on commit(), so a failed run leaves an
  // older PDF untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, file.errorString());
    return false;
  }
  {
    // Lives in its own block, so the writer is gone before the file is committed.
    QPdfWriter pdf(&file);
    pdf.setCreator(QStringLiteral("Vendrino"));
    pdf.setTitle(report.name);
    pdf.setResolution(600);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (!paintSheets(report, pdf, error, [&](const QSizeF& s) { pdf.setPageSize(pageSizeMm(s)); })) {
      file.cancelWriting();
      return false;
    }
  }
  if (!file.commit()) {
    if (error) *error = QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(path, file.errorString());
    return false;
  }
  return true;
}

bool printReport(const PreparedReport& report, QPrinter& printer, QString* error) {
  // Coordinates then start at the paper's edge, as the placed items already include the template's
  // margins.
  printer.setFullPage(true);
  printer.setDocName(report.name);
  return paintSheets(report, printer, error, [&](const QSizeF& s) {
    printer.setPageSize(pageSizeMm(s));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  });
}

bool printToPrinter(const PreparedReport& report, const QString& printerName, QString* error) {
  const QPrinterInfo info =
      printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  // True both for an unknown name and when no default printer is set.
  if (info.isNull()) {
    if (error)
      *error = printerName.isEmpty() ? QStringLiteral("Nenhuma impressora padrão configurada.")
                                     : QStringLiteral("Impressora não encontrada: %1").arg(printerName);
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  return printReport(report, printer, error);
}

}  // namespace vd::report
