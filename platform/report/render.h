#pragma once
// Drawing prepared reports: on any painter, to a PDF file, to a printer (CUPS through Qt) and to
// images for the preview.
#include <QImage>
#include <QString>

#include "platform/report/prepare.h"

class QPainter;
class QPrinter;

namespace vd::report {

// Draws one prepared page with its top left at originMm on a device of dpi dots per inch.
void paintPage(QPainter& p, const PreparedPage& page, QPointF originMm, double dpi);
// Draws one sheet (its joined pages) of the report.
void paintSheet(QPainter& p, const PreparedReport& report, const Sheet& sheet, double dpi);

// One sheet as an image at the given resolution (white paper).
QImage renderSheet(const PreparedReport& report, const Sheet& sheet, double dpi);

// Writes the report to a PDF file; the file appears whole or not at all. False with a message.
bool writePdf(const PreparedReport& report, const QString& path, QString* error);
// Prints on a printer already set up; copies and joined pages come from the report.
bool printReport(const PreparedReport& report, QPrinter& printer, QString* error);
// Prints on a CUPS queue by name (empty: the default printer).
bool printToPrinter(const PreparedReport& report, const QString& printerName, QString* error);

}  // namespace vd::report
