// A text printer whose paper is a PDF: the lines of the printout, without its control sequences, page by
// page, read back from the file.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/report/tests/reporttest.h"
#include "platform/report/textpdf.h"

using namespace vd::report;

namespace {

// A coupon's bytes: the mode byte, emphasis of both printer families, centred accented text, a lone feed,
// the thermal printer's mode and cut, a form feed to a second page.
template <size_t N>
QByteArray bytes(const char (&s)[N]) {
  return QByteArray(s, N - 1);
}
const QByteArray kCupom = bytes(
                              "\x12\x1b"
                              "E\x12   MERCADO S\xc3O JO\xc3O\r\n") +
                          bytes(
                              "\x1b\x45\x01"
                              "TOTAL R$ 88,45\x1b\x45\x00\r\n") +
                          bytes(
                              "\n\x1d\xf9\x20\x01"
                              "Obrigado\r\n\x1d\x56\x42\x00") +
                          bytes(
                              "\x0c\x1b"
                              "2\x1b\x0fSEGUNDA FOLHA\r\n");

}  // namespace

TEST(TextPdf, LinesAndPagesWithoutControlSequences) {
  const QList<QStringList> paginas = textPrinterPages(kCupom);
  ASSERT_EQ(paginas.size(), 2);
  EXPECT_EQ(paginas[0], (QStringList{u"   MERCADO SÃO JOÃO"_qs, u"TOTAL R$ 88,45"_qs, QString(), u"Obrigado"_qs}));
  EXPECT_EQ(paginas[1], QStringList{u"SEGUNDA FOLHA"_qs});
}

TEST(TextPdf, ChannelWritesAPdfReadableInOrder) {
  QTemporaryDir dir;
  const QString arquivo = dir.filePath(u"CUPOM.pdf"_qs);
  auto canal = pdfTextPrinter(vd::devices::openPrinterPort(arquivo));
  canal->write(kCupom.left(40));
  canal->write(kCupom.mid(40));
  canal->close();
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("%PDF"));
  const QString texto = vd::report::test::pdfText(arquivo);
  const qsizetype a = texto.indexOf(u"MERCADO SÃO JOÃO"_qs), b = texto.indexOf(u"TOTAL R$ 88,45"_qs),
                  c = texto.indexOf(u"Obrigado"_qs), d = texto.indexOf(u"SEGUNDA FOLHA"_qs);
  EXPECT_TRUE(a >= 0 && a < b && b < c && c < d) << texto.toStdString();
  EXPECT_EQ(texto.count(u'\f'), 2);  // two pages
  EXPECT_FALSE(texto.contains(u"E\x12"_qs));
}
