/*
 * Checks how report templates are read from XML and found on disk. One full template is parsed and
 * its parts compared with what was written, then a table of damaged ones must be refused with a
 * ReportError that tells the fault and the template's name. The last test writes real templates
 * and pictures into a temporary folder, because the order of folders and the tie between a picture
 * and its template's folder only show with files.
 */
#include <QDir>
#include <QImage>

#include "platform/report/tests/reporttest.h"

namespace vd::report {
namespace {

using test::templateFrom;

TEST(ReportTemplateFile, ReadsPageBandsAndObjects) {
  const Template t = parseTemplate(R"(<?xml version="1.0" encoding="UTF-8"?>
<report format="1">
  <page width="148" height="105" left="4" top="6" right="4" bottom="8" copies="2" join="true" sheetHeight="297"/>
  <variables><variable name="PEDIDO"/><variable name="VgEndEntrega"/></variables>
  <band kind="pageHeader" height="12" printOnFirstPage="false">
    <text x="0" y="0" width="80" height="6" size="12" bold="true" align="center" valign="middle">Pedido [PEDIDO]</text>
    <line x1="0" y1="11" x2="140" y2="11" width="0.5"/>
  </band>
  <band kind="groupHeader" condition="ITENS.GRUPO" height="5"><box x="0" y="0" width="140" height="5"/></band>
  <band kind="masterData" dataset="ITENS" height="5" visible="ITENS.QTDE &gt; 0" startNewPage="true">
    <text x="100" y="0" width="40" height="5" align="right" format=",0.00" wrap="true" frame="true">[ITENS.VALOR]</text>
    <barcode x="0" y="0" width="40" height="5" type="ean13" text="false">[ITENS.EAN]</barcode>
    <qrcode x="50" y="0" width="5" height="5">[ITENS.EAN]</qrcode>
  </band>
  <band kind="groupFooter" height="5"><text x="0" y="0" width="40" height="5">[SUM(ITENS.VALOR)] [COUNT()]</text></band>
  <band kind="summary" height="5"><text x="0" y="0" width="40" height="5">[Page]/[TotalPages]</text></band>
</report>)",
                                   u"pedido.fr3"_qs);
  EXPECT_EQ(t.page.size, QSizeF(148, 105));
  EXPECT_EQ(t.page.left, 4);
  EXPECT_EQ(t.page.bottom, 8);
  EXPECT_EQ(t.page.copies, 2);
  EXPECT_TRUE(t.page.join);
  // Only sheetHeight is in the XML. The sheet's width of 210 is filled in without being given, and
  // it is not the page's own 148.
  EXPECT_EQ(t.page.sheet, QSizeF(210, 297));
  EXPECT_EQ(t.variables, (QStringList{u"PEDIDO"_qs, u"VgEndEntrega"_qs}));
  ASSERT_EQ(t.bands.size(), 5u);
  EXPECT_EQ(t.bands[0].kind, BandKind::PageHeader);
  EXPECT_FALSE(t.bands[0].printOnFirstPage);
  const ReportObject& title = t.bands[0].objects[0];
  EXPECT_EQ(title.style.fontSize, 12);
  EXPECT_TRUE(title.style.bold);
  // align and valign end up joined in one set of flags.
  EXPECT_EQ(title.style.align, Qt::AlignHCenter | Qt::AlignVCenter);
  EXPECT_EQ(t.bands[0].objects[1].kind, ObjectKind::Line);
  // A line is kept as the rectangle between its end points, here 140 wide and 0 high, so code that
  // handles objects can't take a flat rectangle for a missing one.
  EXPECT_EQ(t.bands[0].objects[1].rect, QRectF(QPointF(0, 11), QPointF(140, 11)));
  EXPECT_EQ(t.bands[1].kind, BandKind::GroupHeader);
  EXPECT_TRUE(t.bands[1].condition);
  const Band& master = t.bands[2];
  EXPECT_EQ(master.dataset, u"ITENS"_qs);
  // This only checks that an expression is there, as for condition above. The XML escape is undone
  // before parsing, so the expression read is ITENS.QTDE > 0.
  EXPECT_TRUE(master.visible);
  EXPECT_TRUE(master.startNewPage);
  EXPECT_EQ(master.objects[0].numberFormat, u",0.00"_qs);
  EXPECT_TRUE(master.objects[0].style.wordWrap);
  EXPECT_TRUE(master.objects[0].style.frame);
  EXPECT_EQ(master.objects[1].style.barcodeType, BarcodeType::Ean13);
  EXPECT_FALSE(master.objects[1].style.barcodeText);
  EXPECT_EQ(master.objects[2].kind, ObjectKind::QrCode);
  // SUM and COUNT in the group footer make 2; the count is kept for the whole template, not for a
  // band.
  EXPECT_EQ(t.aggregateCount, 2);
  // A single [TotalPages], here in the summary, is enough to set this.
  EXPECT_TRUE(t.usesTotalPages);
}

TEST(ReportTemplateFile, DamagedTemplatesGiveAClearMessage) {
  // Each row pairs a template with a piece of the message it must cause, so a refusal for some
  // other reason fails the test too. The row with the margins is an edge case: 20 - 10 - 10 = 0,
  // and a page left with no height at all is refused as well.
  const struct {
    const char* xml;
    const char16_t* fault;
  } cases[] = {
      {"", u"arquivo vazio"},
      {"<report format=\"1\"><band kind=\"masterData\" dataset=\"X\" height=\"5\">", u"Modelo de relatório danificado"},
      {"<TfrxReport Version=\"6\"/>", u"formato não reconhecido"},
      {"<report><band kind=\"summary\"/></report>", u"falta a versão"},
      {"<report format=\"1\"><band kind=\"lateral\"/></report>", u"tipo de banda \"lateral\""},
      {"<report format=\"1\"><band kind=\"masterData\"/></report>", u"banda de dados sem dataset"},
      {"<report format=\"1\"><band kind=\"groupHeader\"/></report>", u"cabeçalho de grupo sem condition"},
      {"<report format=\"1\"><band kind=\"summary\" height=\"abc\"/></report>", u"valor inválido em height"},
      {"<report format=\"1\"><band kind=\"summary\"><text bold=\"sim\"/></band></report>", u"true ou false"},
      {"<report format=\"1\"><band kind=\"summary\"><circle/></band></report>", u"elemento <circle>"},
      {"<report format=\"1\"><band kind=\"summary\"><text>[1 +]</text></band></report>", u"Expressão inválida"},
      {"<report format=\"1\"><band kind=\"summary\"><barcode type=\"pdf417\"/></band></report>", u"pdf417"},
      {"<report format=\"1\"><page height=\"20\" top=\"10\" bottom=\"10\"/></report>", u"margens maiores"},
      {"<report format=\"1\"><band kind=\"summary\"><image file=\"x.png\"/></band></report>", u"imagem sem pasta"},
  };
  for (const auto& c : cases) {
    try {
      // Only bytes and a name are passed, so there is no folder in which to look for pictures.
      // That is why the row with x.png is refused without regard to the file.
      parseTemplate(QByteArray(c.xml), u"modelo.fr3"_qs);
      // ADD_FAILURE lets the loop go on, so one run lists every template that was wrongly
      // accepted.
      ADD_FAILURE() << "accepted " << c.xml;
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.fault))) << c.xml << " -> " << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(u"modelo.fr3"_qs)) << e.message().toStdString();
    }
  }
}

TEST(ReportTemplateFile, NewerFormatVersionIsRefusedByName) {
  try {
    // Version 1 is the highest that can be read, so 2 is the first one past the limit.
    parseTemplate("<report format=\"2\"/>", u"novo.fr3"_qs);
    FAIL();
  } catch (const ReportError& e) {
    EXPECT_EQ(e.message(),
              u"Modelo de relatório novo.fr3 na versão 2 do formato, que este programa não lê (lê até a versão 1)."_qs);
  }
}

TEST(ReportTemplateFile, FilesAreFoundByNameAndImagesStayInTheirFolder) {
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(u"modelos"_qs);
  QDir(dir.path()).mkpath(u"fixos"_qs);
  const QString modelos = dir.filePath(u"modelos"_qs), fixos = dir.filePath(u"fixos"_qs);
  QImage img(4, 4, QImage::Format_RGB32);
  img.fill(Qt::red);
  ASSERT_TRUE(img.save(modelos + u"/logo.png"_qs));
  // This picture does exist, one level above the template, so the refusal further down is about
  // its place and not about a missing file.
  ASSERT_TRUE(img.save(dir.filePath(u"fora.png"_qs)));
  auto write = [](const QString& path, const QByteArray& body) {
    QFile f(path);
    // ASSERT_TRUE leaves only this lambda, not the test, and requires it to return nothing. The
    // file is closed, and so flushed, when f goes out of scope, before anything reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
  };
  write(fixos + u"/Pedido.fr3"_qs, "<report format=\"1\"/>");
  write(modelos + u"/Pedido.fr3"_qs,
        "<report format=\"1\"><band kind=\"summary\"><image x=\"0\" y=\"0\" width=\"5\" height=\"5\" "
        "file=\"logo.png\"/></band></report>");
  write(modelos + u"/Fora.fr3"_qs,
        "<report format=\"1\"><band kind=\"summary\"><image file=\"../fora.png\"/></band></report>");

  // The first folder that holds the name wins; a name with a folder in it finds nothing.
  EXPECT_EQ(findTemplate(u"Pedido.fr3"_qs, {modelos, fixos}), modelos + u"/Pedido.fr3"_qs);
  EXPECT_EQ(findTemplate(u"Pedido.fr3"_qs, {fixos, modelos}), fixos + u"/Pedido.fr3"_qs);
  EXPECT_EQ(findTemplate(u"Nenhum.fr3"_qs, {modelos, fixos}), QString());
  // Joined to fixos, this name would lead to a file that exists, so the empty result shows that
  // the name itself is turned down.
  EXPECT_EQ(findTemplate(u"../modelos/Pedido.fr3"_qs, {fixos}), QString());

  const Template t = loadTemplate(modelos + u"/Pedido.fr3"_qs);
  ASSERT_EQ(t.bands.at(0).objects.size(), 1u);
  // The picture was found beside the template and decoded during loading; the pixel has the red
  // that was saved in logo.png.
  EXPECT_EQ(t.bands[0].objects[0].image.pixelColor(0, 0), QColor(Qt::red));

  try {
    loadTemplate(modelos + u"/Fora.fr3"_qs);
    ADD_FAILURE() << "read an image outside the template folder";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(u"fora da pasta do modelo"_qs)) << e.message().toStdString();
  }
  try {
    loadTemplate(modelos + u"/Nenhum.fr3"_qs);
    ADD_FAILURE();
  } catch (const ReportError& e) {
    EXPECT_EQ(e.message(), u"Modelo de relatório não encontrado: "_qs + modelos + u"/Nenhum.fr3"_qs);
  }
}

}  // namespace
}  // namespace vd::report
