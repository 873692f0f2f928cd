/*
 * Checks what a prepared report turns into: a PDF, a print job, a preview window and single drawn
 * sheets. The small order report built by pedido() feeds the PDF, printer and preview tests, and
 * the text of the written files is read back to judge them. The picture test builds its own
 * template with one band and looks at pixels instead. One test runs pdfinfo, so that tool has to
 * be installed.
 */
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "platform/report/preview.h"
#include "platform/report/render.h"
#include "platform/report/tests/reporttest.h"

namespace vd::report {
namespace {

using test::table;
using test::templateFrom;

// The values are 2, 4, 6 and so on, so n items add up to n * (n + 1), which the summary band
// prints. Names are padded to three digits, so up to 999 items no name is the start of another and
// a text search can't hit the wrong row.
PreparedReport pedido(int itens, const QString& page = u"<page width=\"210\" height=\"297\"/>"_qs) {
  std::vector<QVariantList> rows;
  for (int i = 1; i <= itens; ++i) rows.push_back({QStringLiteral("Produto %1").arg(i, 3, 10, QChar(u'0')), i * 2.0});
  ReportContext ctx;
  ctx.addDataset(u"ITENS"_qs, table({u"DESCR"_qs, u"VALOR"_qs}, rows));
  ctx.setVariable(u"CLIENTE"_qs, u"José Conceição"_qs);
  const Template t = templateFrom(
      uR"(
    <band kind="pageHeader" height="10"><text x="0" y="0" width="190" height="8" size="12" bold="true">Pedido de [CLIENTE]</text></band>
    <band kind="masterData" dataset="ITENS" height="6">
      <text x="0" y="0" width="120" height="6">[ITENS.DESCR]</text>
      <text x="150" y="0" width="40" height="6" align="right" format=",0.00">[ITENS.VALOR]</text></band>
    <band kind="summary" height="8"><line x1="0" y1="1" x2="190" y2="1"/>
      <text x="100" y="2" width="90" height="6" align="right" format=",0.00">Total [SUM(ITENS.VALOR)]</text></band>
    <band kind="pageFooter" height="6"><text x="0" y="0" width="190" height="6" align="center">Página [Page] de [TotalPages]</text></band>)"_qs,
      page);
  return prepare(t, ctx);
}

TEST(ReportRender, PdfHoldsTheTextsInTheirOrderOnEveryPage) {
  QTemporaryDir dir;
  const PreparedReport r = pedido(60);
  ASSERT_EQ(r.pages.size(), 2u);
  const QString pdf = dir.filePath(u"pedido.pdf"_qs);
  QString error;
  ASSERT_TRUE(writePdf(r, pdf, &error)) << error.toStdString();
  const QString text = test::pdfText(pdf);
  // Form feeds part the pages; empty parts are skipped so that a closing form feed doesn't count
  // as a page.
  const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
  ASSERT_GE(pages.size(), 2);
  qsizetype last = -1;
  for (const QString& expected :
       {u"Pedido de José Conceição"_qs, u"Produto 001"_qs, u"2,00"_qs, u"Produto 002"_qs, u"Página 1 de 2"_qs}) {
    // The search starts just after the previous hit, so a text that comes too early counts as
    // missing. indexOf then gives -1, which is never greater than last, and the check fails.
    const qsizetype at = pages[0].indexOf(expected, last + 1);
    EXPECT_GT(at, last) << expected.toStdString() << "\n" << pages[0].toStdString();
    last = at;
  }
  EXPECT_TRUE(pages[1].contains(u"Produto 060"_qs));
  // 60 * 61 = 3660, with a dot for thousands and a comma for decimals.
  EXPECT_TRUE(pages[1].contains(u"Total 3.660,00"_qs));
  EXPECT_TRUE(pages[1].contains(u"Página 2 de 2"_qs));
  EXPECT_FALSE(pages[1].contains(u"Produto 001"_qs));
}

TEST(ReportRender, JoinedCopiesShareOneSheet) {
  QTemporaryDir dir;
  // Two copies of 148.5 mm make 297 mm, the height of A4, so both fit on one sheet and the heading
  // is found twice in a file of one page.
  const PreparedReport r = pedido(3, u"<page width=\"210\" height=\"148.5\" copies=\"2\" join=\"true\"/>"_qs);
  const QString pdf = dir.filePath(u"vias.pdf"_qs);
  QString error;
  ASSERT_TRUE(writePdf(r, pdf, &error)) << error.toStdString();
  const QString info = test::run(u"pdfinfo"_qs, {pdf});
  EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+1\\n"_qs))) << info.toStdString();
  EXPECT_TRUE(info.contains(u"(A4)"_qs)) << info.toStdString();
  EXPECT_EQ(test::pdfText(pdf).count(u"Pedido de José Conceição"_qs), 2);
}

TEST(ReportRender, AFailedPdfLeavesNoFileAndSaysWhy) {
  QTemporaryDir dir;
  QString error;
  const QString pdf = dir.filePath(u"nao/existe/pedido.pdf"_qs);
  EXPECT_FALSE(writePdf(pedido(1), pdf, &error));
  EXPECT_TRUE(error.startsWith(u"Não foi possível gravar o PDF"_qs)) << error.toStdString();
  EXPECT_FALSE(QFileInfo::exists(pdf));

  // An existing file is replaced whole, never left half-written.
  const QString ok = dir.filePath(u"ok.pdf"_qs);
  ASSERT_TRUE(writePdf(pedido(1), ok, &error));
  // Produto 060 is only in this second report, so finding it shows that the file with one item was
  // replaced.
  ASSERT_TRUE(writePdf(pedido(60), ok, &error));
  EXPECT_TRUE(test::pdfText(ok).contains(u"Produto 060"_qs));
}

TEST(ReportRender, AnUnknownPrinterIsAMessage) {
  QString error;
  EXPECT_FALSE(printToPrinter(pedido(1), u"Fila-Que-Nao-Existe"_qs, &error));
  EXPECT_EQ(error, u"Impressora não encontrada: Fila-Que-Nao-Existe"_qs);
}

TEST(ReportRender, PreviewWalksTheSheetsAndSavesAPdf) {
  QTemporaryDir dir;
  ReportPreview preview(pedido(130));  // 43 rows a page
  // 130 = 3 * 43 + 1, so the last row falls on a fourth sheet.
  ASSERT_EQ(preview.sheetCount(), 4);
  EXPECT_EQ(preview.lblPagina->text(), u"Página 1 de 4"_qs);
  EXPECT_FALSE(preview.btnAnterior->isEnabled());
  preview.btnProxima->click();
  preview.btnProxima->click();
  EXPECT_EQ(preview.lblPagina->text(), u"Página 3 de 4"_qs);
  preview.btnUltima->click();
  // currentSheet() counts from 0 while the label counts from 1, so 3 is the last of four sheets.
  EXPECT_EQ(preview.currentSheet(), 3);
  EXPECT_FALSE(preview.btnProxima->isEnabled());
  preview.btnPrimeira->click();
  EXPECT_EQ(preview.currentSheet(), 0);
  preview.btnAmpliar->click();
  EXPECT_DOUBLE_EQ(preview.zoom(), 1.25);

  const QString pdf = dir.filePath(u"previa.pdf"_qs);
  // The hooks answer for the user, so a click runs to its end by itself. They hold references to
  // locals that die before preview does, so they serve only for clicks made inside this test.
  preview.askPdfPath = [&] { return pdf; };
  QStringList errors;
  preview.showError = [&](const QString& m) { errors << m; };
  preview.btnSalvarPdf->click();
  EXPECT_TRUE(test::pdfText(pdf).contains(u"Produto 130"_qs));

  preview.askPdfPath = [&] { return dir.filePath(u"sem/pasta.pdf"_qs); };
  preview.btnSalvarPdf->click();
  // One message in all: the first save worked and must not have added any.
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].startsWith(u"Não foi possível gravar o PDF"_qs));

  int printed = 0;
  preview.print = [&](const PreparedReport& r, QString*) {
    printed = int(r.pages.size());
    return true;
  };
  preview.btnImprimir->click();
  EXPECT_EQ(printed, 4);
}

}  // namespace
}  // namespace vd::report

namespace vd::report {
namespace {

TEST(ReportRender, AnImageFromTheDataIsDrawnAndBytesThatAreNoPictureDrawNothing) {
  QImage verde(8, 8, QImage::Format_RGB32);
  verde.fill(Qt::green);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(verde.save(&buffer, "PNG"));
  const Template t = test::templateFrom(
      uR"(<band kind="summary" height="40"><image x="0" y="0" width="40" height="40" data="P.LOGO"/></band>)"_qs);
  // A real PNG, bytes that merely spell a file path, and no bytes at all. The last two must count
  // as data without a picture, not as an error.
  const struct {
    QVariant bytes;
    bool desenhada;
  } casos[] = {{png, true}, {QByteArray("/pasta/que/nao/existe/logo.bmp"), false}, {QByteArray(), false}};
  for (const auto& c : casos) {
    ReportContext ctx;
    ctx.addDataset(u"P"_qs, test::table({u"LOGO"_qs}, {{c.bytes}}));
    const PreparedReport r = prepare(t, ctx);
    ASSERT_EQ(r.pages.size(), 1u);
    // The item stays on the page even without a picture; only its image is null.
    EXPECT_EQ(r.pages[0].items.at(0).image.isNull(), !c.desenhada);
    // At 72 dots per inch, 25 mm is 25 / 25.4 * 72 = 70.9, cut to pixel 70.
    const QImage folha = renderSheet(r, layoutSheets(r).at(0), 72);
    // The middle of the image's place on the sheet (5 mm margins, 40 mm picture).
    const QColor meio = folha.pixelColor(int(25 / 25.4 * 72), int(25 / 25.4 * 72));
    EXPECT_EQ(meio, c.desenhada ? QColor(Qt::green) : QColor(Qt::white));
  }
  // A wide picture keeps its proportions: a band across the middle of its place, white above it.
  QImage largo(16, 4, QImage::Format_RGB32);
  largo.fill(Qt::green);
  ReportContext ctx;
  ctx.addDataset(u"P"_qs, test::table({u"LOGO"_qs}, {{QVariant()}}));
  const Template wide = test::templateFrom(
      uR"(<band kind="summary" height="40"><image x="0" y="0" width="40" height="40" data="P.LOGO"/></band>)"_qs);
  PreparedReport r = prepare(wide, ctx);
  // The picture goes straight into the prepared item, so only the drawing is tested here. At 4 to
  // 1 it is 40 mm wide and 10 mm high, centred from 20 to 30 mm down the sheet: 25 mm is green, 10
  // mm is white.
  r.pages[0].items.at(0).image = largo;
  const QImage folha = renderSheet(r, layoutSheets(r).at(0), 72);
  const auto px = [](double mm) { return int(mm / 25.4 * 72); };
  EXPECT_EQ(folha.pixelColor(px(25), px(25)), QColor(Qt::green));
  EXPECT_EQ(folha.pixelColor(px(25), px(10)), QColor(Qt::white));

  // The field is checked like any other name.
  ReportContext vazio;
  vazio.addDataset(u"P"_qs, test::table({u"OUTRO"_qs}, {{1}}));
  try {
    // t was read without any data, so an unknown field can only show up here, where the template
    // meets its datasets.
    prepare(t, vazio);
    ADD_FAILURE();
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(u"Campo desconhecido no modelo teste: P.LOGO"_qs)) << e.message().toStdString();
  }
}

}  // namespace
}  // namespace vd::report
