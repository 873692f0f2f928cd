#pragma once
// Helpers of the report layer's tests: templates from text, small datasets, and the command-line
// readers (pdftotext, pdftoppm, zbarimg) that check what was drawn.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/prepare.h"
#include "platform/report/templatefile.h"

namespace vd::report::test {

inline Template templateFrom(
    const QString& bandsXml,
    const QString& page = u"<page width=\"100\" height=\"60\" left=\"5\" top=\"5\" right=\"5\" bottom=\"5\"/>"_qs) {
  return parseTemplate((u"<report format=\"1\">"_qs + page + bandsXml + u"</report>"_qs).toUtf8(), u"teste"_qs);
}

inline std::shared_ptr<TableData> table(const QStringList& fields, const std::vector<QVariantList>& rows) {
  auto t = std::make_shared<TableData>(fields);
  for (const auto& r : rows) t->addRow(r);
  return t;
}

// Standard output of a program run without a shell; empty with a test failure when it fails.
inline QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000)) {
    ADD_FAILURE() << "did not finish: " << program.toStdString();
    return {};
  }
  if (exitCode)
    *exitCode = p.exitCode();
  else if (p.exitCode() != 0)
    ADD_FAILURE() << program.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf) {
  return run(u"pdftotext"_qs, {u"-layout"_qs, pdf, u"-"_qs});
}

// Every symbol zbarimg finds in an image, as "TYPE:data" lines. The data comes from a raw run: left
// to itself zbarimg guesses a QR code's character set and reads UTF-8 as another one.
inline QStringList decodeImage(const QString& png) {
  int rc = 0;
  const QStringList typed = run(u"zbarimg"_qs, {u"--quiet"_qs, png}, &rc).split(u'\n', Qt::SkipEmptyParts);
  const QStringList raw = run(u"zbarimg"_qs, {u"--quiet"_qs, u"--raw"_qs, png}, &rc).split(u'\n', Qt::SkipEmptyParts);
  QStringList out;
  for (qsizetype i = 0; i < typed.size() && i < raw.size(); ++i) out << typed[i].section(u':', 0, 0) + u':' + raw[i];
  return out;
}

}  // namespace vd::report::test
