// What the reader refuses before reading: truncated text, another namespace, a later layout, a
// DOCTYPE, a text node far beyond any field and a file far beyond any document. Each refusal names
// its problem and leaves the model as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/entradadocumento.h"
#include "nfe/document/xml/leitor.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

QString documentoValido() {
  teste::fixarRelogio();
  TNFe n = teste::corpus().front().montar();
  TNFeW w(n);
  w.GerarXML();
  return w.Gerador.ArquivoFormatoXML;
}

// The reader's message for a text, empty when it read it.
QString erroAoLer(const QString& xml, TNFe& nfe) {
  TNFeR r(nfe);
  r.Leitor.setArquivo(xml);
  try {
    r.LerXML();
  } catch (const ELeituraDocumento& e) {
    return QString::fromStdString(e.what());
  }
  return {};
}

TEST(EntradaDocumento, TheReaderRefusesWhatIsNoWholeDocumentOfItsLayout) {
  const QString valido = documentoValido();
  const qsizetype meio = valido.indexOf(QStringLiteral("<total>"));
  ASSERT_GT(meio, 0);
  QString doctype = valido;
  doctype.insert(valido.indexOf(QStringLiteral("<NFe")), QStringLiteral("<!DOCTYPE NFe [<!ENTITY nome \"EMPRESA\">]>"));
  doctype.replace(QStringLiteral("<xNome>"), QStringLiteral("<xNome>&nome;"));
  QString enorme = valido;
  enorme.replace(QStringLiteral("<infCpl>"), QStringLiteral("<infCpl>") + QString(200000, u'A'));
  if (!valido.contains(QStringLiteral("<infCpl>")))
    enorme.replace(QStringLiteral("<natOp>"), QStringLiteral("<natOp>") + QString(200000, u'A'));

  const struct {
    const char* nome;
    QString xml;
    const char* mensagem;
  } casos[] = {
      {"truncated before the totals", valido.left(meio), "incompleto"},
      {"truncated inside a tag", valido.left(valido.size() - 3), "incompleto"},
      {"another namespace",
       QString(valido).replace(QStringLiteral("http://www.portalfiscal.inf.br/nfe"),
                               QStringLiteral("http://example.com/nfe")),
       "namespace"},
      {"layout 4.00", QString(valido).replace(QStringLiteral("versao=\"3.10\""), QStringLiteral("versao=\"4.00\"")),
       "4.00"},
      {"DOCTYPE with an entity", doctype, "DOCTYPE"},
      {"a text node of 200,000 characters", enorme, "excede o limite"},
      {"no NFe at all", QStringLiteral("<?xml version=\"1.0\"?><outro/>"), "NFe"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNFe nfe = teste::nfeBase(65);
    const TNFe antes = nfe;
    const QString erro = erroAoLer(c.xml, nfe);
    EXPECT_TRUE(erro.contains(QLatin1String(c.mensagem), Qt::CaseInsensitive)) << erro.toStdString();
    EXPECT_TRUE(nfe == antes);
  }
  TNFe nfe;
  EXPECT_EQ(erroAoLer(valido, nfe), QString());
  EXPECT_GT(nfe.Det.Count(), 0);
}

TEST(EntradaDocumento, AFileFarLargerThanAnyDocumentIsRefusedBeforeItIsRead) {
  QTemporaryDir dir;
  const QString caminho = dir.filePath(QStringLiteral("grande.xml"));
  QFile f(caminho);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A sparse file: its size is what counts, nothing of it is read.
  ASSERT_TRUE(f.resize(kTamanhoMaximoArquivoNFe + 1));
  f.close();
  try {
    LerArquivoDocumento(caminho);
    FAIL() << "read";
  } catch (const ELeituraDocumento& e) {
    EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("excede o limite")));
  }
  TLeitor l;
  EXPECT_THROW(l.CarregarArquivo(caminho), EConvertError);
  EXPECT_TRUE(l.Arquivo().isEmpty());
}

}  // namespace
}  // namespace vd::nfe
