// Every fixture document is written without alerts, validates against the official schema, reads
// back into an equal model and writes again byte for byte.
#include <gtest/gtest.h>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/tests/xsd.h"
#include "nfe/document/xml/nfer.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

using teste::corpus;

// Runs once for each corpus document, with the clock fixed before each run so that no output
// depends on the current time.
class Corpus : public ::testing::TestWithParam<teste::Fixture> {
 protected:
  void SetUp() override { teste::fixarRelogio(); }
};

TEST_P(Corpus, WritesValidXmlThatReadsBackAndRewritesIdentically) {
  TNFe nfe = GetParam().montar();
  TNFeW w(nfe);
  ASSERT_TRUE(w.GerarXML()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  const QString xml = w.Gerador.ArquivoFormatoXML;
  // A protocol number means the document is written inside its procNFe envelope, which has a
  // schema of its own; validating it against the plain NFe schema would fail at the root.
  const bool autorizado = !nfe.procNFe.nProt.isEmpty();
  const QString erros = teste::validar(
      xml, autorizado ? QStringLiteral("PL_008i2/procNFe_v3.10.xsd") : QStringLiteral("PL_008i2/nfe_v3.10.xsd"));
  EXPECT_TRUE(erros.isEmpty()) << erros.toStdString() << "\n" << xml.toStdString();

  TNFe lido;
  TNFeR r(lido);
  r.Leitor.setArquivo(xml);
  ASSERT_TRUE(r.LerXML());
  // The comparison covers the whole model; the ones by group that follow just show where a
  // difference lies.
  EXPECT_TRUE(lido == nfe);
  // Narrow the difference down when the models differ.
  EXPECT_TRUE(lido.Ide == nfe.Ide);
  EXPECT_TRUE(lido.Emit == nfe.Emit);
  EXPECT_TRUE(lido.Dest == nfe.Dest);
  EXPECT_TRUE(lido.Det == nfe.Det);
  EXPECT_TRUE(lido.Total == nfe.Total);
  EXPECT_TRUE(lido.Transp == nfe.Transp);
  EXPECT_TRUE(lido.Cobr == nfe.Cobr);
  EXPECT_TRUE(lido.pag == nfe.pag);
  EXPECT_TRUE(lido.InfAdic == nfe.InfAdic);
  EXPECT_TRUE(lido.signature == nfe.signature);
  EXPECT_TRUE(lido.procNFe == nfe.procNFe);
  EXPECT_TRUE(lido.infNFeSupl == nfe.infNFeSupl);

  // The second writer starts from the model that was read, so its output also depends on what the
  // reader kept.
  TNFeW w2(lido);
  ASSERT_TRUE(w2.GerarXML()) << w2.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  EXPECT_EQ(w2.Gerador.ArquivoFormatoXML.toStdString(), xml.toStdString());
}

// The fixture's name becomes part of the test name, so it must be unique and made of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Documentos, Corpus, ::testing::ValuesIn(corpus()),
                         [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
}  // namespace vd::nfe
