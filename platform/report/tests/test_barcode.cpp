/*
 * Checks barcodes and QR codes by drawing them through the whole chain of template, prepare and
 * renderSheet, then reading the picture back with zbarimg. Other tests call the encoders directly,
 * for symbol sizes, refused data and the EAN-13 check digit. The last one follows data that can't
 * be encoded onto the page, where it must appear as text. The image tests need zbarimg installed,
 * and the PDF test pdftotext.
 */
#include "platform/report/barcode.h"
#include "platform/report/render.h"
#include "platform/report/tests/reporttest.h"

namespace vd::report {
namespace {

using test::templateFrom;

// A page with one code drawn at 300 dpi, read back by zbarimg.
QStringList drawAndDecode(const QString& element, const QString& data, const QTemporaryDir& dir) {
  ReportContext ctx;
  ctx.setVariable(u"DADO"_qs, data);
  // The page sets no margins, so the default 10 mm applies on each side: 120 x 60 leaves 100 x 40,
  // just enough for a barcode 100 wide and a band 40 high.
  const Template t = templateFrom(QStringLiteral("<band kind=\"summary\" height=\"40\">%1</band>").arg(element),
                                  u"<page width=\"120\" height=\"60\"/>"_qs);
  const PreparedReport r = prepare(t, ctx);
  const QString png = dir.filePath(u"codigo.png"_qs);
  // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a function
  // that returns a list. The same file name is overwritten by each case.
  EXPECT_TRUE(renderSheet(r, layoutSheets(r).at(0), 300).save(png));
  return test::decodeImage(png);
}

// The Code 128 data mixes letters with digits and includes an odd run of 17 digits. For EAN-13,
// twelve digits gain their check digit: 789123456789 weighs 36 + 3 x 33 = 135, so 5 is added, and
// the thirteen-digit form must give the same symbol. The QR text has accents, to prove that UTF-8
// survives.
TEST(ReportBarcode, DrawnCodesDecodeBackToTheirData) {
  const struct {
    const char16_t* element;
    const char16_t* data;
    const char16_t* decoded;
  } cases[] = {
      {uR"(<barcode x="0" y="0" width="100" height="25">[DADO]</barcode>)", u"PED000123", u"CODE-128:PED000123"},
      {uR"(<barcode x="0" y="0" width="100" height="25">[DADO]</barcode>)", u"78912345678901234",
       u"CODE-128:78912345678901234"},
      {uR"(<barcode x="0" y="0" width="100" height="25">[DADO]</barcode>)", u"ab12345678x", u"CODE-128:ab12345678x"},
      {uR"(<barcode x="0" y="0" width="100" height="25" type="ean13">[DADO]</barcode>)", u"789123456789",
       u"EAN-13:7891234567895"},
      {uR"(<barcode x="0" y="0" width="100" height="25" type="ean13">[DADO]</barcode>)", u"7891234567895",
       u"EAN-13:7891234567895"},
      {uR"(<barcode x="0" y="0" width="100" height="25" type="itf">[DADO]</barcode>)", u"12345678901234",
       u"I2/5:12345678901234"},
      {uR"(<qrcode x="0" y="0" width="40" height="40">[DADO]</qrcode>)", u"https://exemplo.br/nfce?p=1|2|ção",
       u"QR-Code:https://exemplo.br/nfce?p=1|2|ção"},
  };
  QTemporaryDir dir;
  // Joining the decoded lines makes the comparison fail on an extra symbol as well as on a missing
  // one.
  for (const auto& c : cases)
    EXPECT_EQ(drawAndDecode(QString::fromUtf16(c.element), QString::fromUtf16(c.data), dir).join(u'\n').toStdString(),
              QString::fromUtf16(c.decoded).toStdString());
}

TEST(ReportBarcode, QrLevelFromTheTemplateSizesTheSymbolAndStillDecodes) {
  const QByteArray data = QByteArray("https://exemplo.br/nfce?chNFe=").append(QByteArray(44, '3'));
  // A higher correction level spends more of the symbol on redundancy, so the same 74 bytes need a
  // larger one at H than at L.
  EXPECT_LT(encodeQr(data, 'L').size, encodeQr(data, 'H').size);
  // Pins the default argument to M, the level the template reader also uses when none is given.
  EXPECT_EQ(encodeQr(data).size, encodeQr(data, 'M').size);
  const Template t = templateFrom(
      uR"(<band kind="summary" height="40"><qrcode x="0" y="0" width="40" height="40" level="L">[DADO]</qrcode></band>)"_qs);
  EXPECT_EQ(t.bands.at(0).objects.at(0).style.qrLevel, 'L');
  QTemporaryDir dir;
  EXPECT_EQ(drawAndDecode(uR"(<qrcode x="0" y="0" width="40" height="40" level="L">[DADO]</qrcode>)"_qs,
                          QString::fromLatin1(data), dir),
            QStringList(u"QR-Code:"_qs + QString::fromLatin1(data)));
  // The bad level is caught while the template is read, so nothing has to be prepared or drawn
  // here.
  try {
    templateFrom(
        uR"(<band kind="summary" height="40"><qrcode x="0" y="0" width="40" height="40" level="X">A</qrcode></band>)"_qs);
    ADD_FAILURE() << "level X accepted";
  } catch (const ReportError& e) {
    EXPECT_TRUE(e.message().contains(u"nível de correção"_qs)) << e.message().toStdString();
  }
}

// Each case breaks one rule: 7891234567890 should end in 5, EAN-13 takes 12 or 13 digits and
// nothing else, ITF encodes digits in pairs and so needs an even count, and Code 128 refuses empty
// text and accented letters.
TEST(ReportBarcode, DataASymbologyCannotCarryIsRefused) {
  const struct {
    BarcodeType type;
    const char16_t* data;
    const char16_t* fault;
  } cases[] = {
      {BarcodeType::Ean13, u"7891234567890", u"dígito verificador errado"},
      {BarcodeType::Ean13, u"78912345", u"12 ou 13 dígitos"},
      {BarcodeType::Ean13, u"78912345678a", u"12 ou 13 dígitos"},
      {BarcodeType::Itf, u"123", u"número par"},
      {BarcodeType::Itf, u"12a4", u"número par"},
      {BarcodeType::Code128, u"", u"vazio"},
      {BarcodeType::Code128, u"ação", u"fora do Code 128"},
  };
  for (const auto& c : cases) {
    try {
      encodeBarcode(c.type, QString::fromUtf16(c.data));
      ADD_FAILURE() << QString::fromUtf16(c.data).toStdString();
    } catch (const ReportError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.fault))) << e.message().toStdString();
    }
  }
  // Worked by hand: the odd positions add up to 22 and the even ones to 17, so 22 + 3 x 17 = 73,
  // and 7 more reach 80.
  EXPECT_EQ(ean13CheckDigit(u"789100031550"_qs), 7);
}

TEST(ReportBarcode, AnInvalidCodeOnAPagePrintsItsTextInsteadOfBars) {
  QTemporaryDir dir;
  // An empty list means that no bars were found. decodeImage takes zbarimg's exit code itself, so
  // a run that finds nothing isn't counted as a failure.
  EXPECT_EQ(drawAndDecode(uR"(<barcode x="0" y="0" width="100" height="25" type="ean13">[DADO]</barcode>)"_qs,
                          u"7891234567890"_qs, dir),
            QStringList());
  ReportContext ctx;
  ctx.setVariable(u"DADO"_qs, u"7891234567890"_qs);
  const PreparedReport r = prepare(
      templateFrom(
          uR"(<band kind="summary" height="30"><barcode x="0" y="0" width="90" height="25" type="ean13">[DADO]</barcode></band>)"_qs),
      ctx);
  const QString pdf = dir.filePath(u"b.pdf"_qs);
  QString error;
  ASSERT_TRUE(writePdf(r, pdf, &error)) << error.toStdString();
  // Text in the PDF shows that the fallback printed the digits, which the empty decode above
  // couldn't tell from a blank page.
  EXPECT_TRUE(test::pdfText(pdf).contains(u"7891234567890"_qs));
}

}  // namespace
}  // namespace vd::report
