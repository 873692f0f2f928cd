// The issuer's logo on the DANFE forms: from a file, from the picture data itself, and the prints
// that go on without it when the file is missing or no picture.
#include <QBuffer>
#include <QImage>

#include "nfe/document/danfe/tests/danfetest.h"
#include "platform/core/cp1252.h"

namespace vd::nfe::teste {
namespace {

// A logo of a colour no form uses.
const QColor kCor(20, 60, 200);

QByteArray logoPng() {
  QImage img(60, 30, QImage::Format_RGB32);
  img.fill(kCor);
  QByteArray png;
  QBuffer b(&png);
  b.open(QIODevice::WriteOnly);
  img.save(&b, "PNG");
  return png;
}

// Whether the first sheet shows the logo's colour anywhere.
bool temLogo(const vd::report::PreparedReport& r) {
  const QImage folha = vd::report::renderSheet(r, vd::report::layoutSheets(r).at(0), 60);
  for (int y = 0; y < folha.height(); ++y)
    for (int x = 0; x < folha.width(); ++x)
      if (folha.pixelColor(x, y) == kCor) return true;
  return false;
}

TEST(DanfeLogo, EveryFormShowsTheLogoFromAFileOrFromItsDataAndPrintsWithoutOneItCannotRead) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(u"logo.png"_qs);
  const QString estragado = pasta.filePath(u"estragado.png"_qs);
  {
    QFile f(arquivo), g(estragado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && g.open(QIODevice::WriteOnly));
    f.write(logoPng());
    g.write("isto nao e uma imagem");
  }
  const struct {
    const char* caso;
    QString logo;
    bool aparece;
  } casos[] = {
      {"arquivo", arquivo, true},
      {"dados da imagem", vd::cp1252::decode(logoPng()), true},
      {"arquivo inexistente", pasta.filePath(u"nao-existe.png"_qs), false},
      {"arquivo que nao e imagem", estragado, false},
      {"sem logo", QString(), false},
  };
  const struct {
    const char* form;
    const char* documento;
  } forms[] = {{"DANFeRetrato", "nfe55.xml"},
               {"DANFePaisagem", "nfe55.xml"},
               {"DANFeSimplificado", "proc55.xml"},
               {"DANFeNFCe", "nfce65.xml"},
               {"DANFeNFCeA4", "nfce65.xml"}};
  for (const auto& f : forms) {
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(f.form) + ": " + c.caso);
      Impressao p(modelo(QString::fromLatin1(f.form)));
      p.carregar(QString::fromLatin1(f.documento));
      p.danfe.Logo = c.logo;
      std::vector<vd::report::PreparedReport> impressos;
      p.danfe.Imprimir_ = [&](const vd::report::PreparedReport& r) { impressos.push_back(r); };
      p.danfe.Imprimir(nullptr);
      ASSERT_EQ(impressos.size(), 1u);
      EXPECT_EQ(temLogo(impressos[0]), c.aparece);
      // The issuer is printed whatever became of the logo.
      EXPECT_TRUE(impressos[0].texts().join(u'\n').contains(u"CNPJ"_qs));
    }
  }
}

TEST(DanfeLogo, TheLogoReachesThePdf) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(u"logo.png"_qs);
  {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(logoPng());
  }
  Impressao p(modelo(u"DANFeRetrato"_qs));
  p.carregar(u"nfe55.xml"_qs);
  p.danfe.Logo = arquivo;
  p.danfe.SetPathPDF(pasta.path());
  p.danfe.ImprimirDANFEPDF(nullptr);
  ASSERT_EQ(p.danfe.ArquivosPDF().size(), 1);
  // pdfimages lists the pictures a PDF holds: the logo, at its own size.
  const QString lista = vd::report::test::run(u"pdfimages"_qs, {u"-list"_qs, p.danfe.ArquivosPDF()[0]});
  EXPECT_TRUE(lista.contains(QRegularExpression(u"\\n\\s*1\\s+\\d+\\s+image\\s+60\\s+30\\s"_qs)))
      << lista.toStdString();
}

}  // namespace
}  // namespace vd::nfe::teste
