#pragma once
// A text or receipt printer whose paper is a PDF file: the document's bytes (Windows-1252 text, CR LF line
// ends, lone line feeds, form feeds and the printers' control sequences) laid out in a fixed-pitch font, so
// that a printout can be read and kept on a machine without that printer.
#include <QByteArray>
#include <QStringList>
#include <memory>

#include "platform/devices/printerchannel.h"

namespace vd::report {

// The text lines of each page the bytes make: control sequences dropped, a form feed starting a page.
QList<QStringList> textPrinterPages(const QByteArray& bytes);

// The pages as a PDF document.
QByteArray textPrinterPdf(const QByteArray& bytes);

// A channel that gathers what is written and hands the PDF of it to `inner` on close.
std::unique_ptr<devices::PrinterChannel> pdfTextPrinter(std::unique_ptr<devices::PrinterChannel> inner);

}  // namespace vd::report
