// The TXT record layouts and the writer's TXT mode.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/layouttxt.h"
#include "nfe/document/xml/nfew.h"

namespace vd::nfe {
namespace {

TEST(LayoutTXT, TablesPerVersion) {
  const std::pair<const char*, int> casos[] = {{"3.10", 113}, {"2.00", 105}, {"1.10", 87}, {"3.00", 0}};
  for (const auto& [versao, entradas] : casos) {
    const QString t = CarregarLayoutTXT(QString::fromLatin1(versao));
    // Each record in a table ends in "\n\r", so counting that pair counts records. "3.00" is the
    // case without a table and has to count zero instead of raising.
    EXPECT_EQ(t.count(QStringLiteral("\n\r")), entradas) << versao;
    // Comparing the table with its own uppercase form makes a single lowercase letter fail. U+00A8
    // is put back explicitly because it marks the slots and must survive unchanged.
    EXPECT_EQ(t, t.toUpper().replace(QChar(0x00A8).toUpper(), QChar(0x00A8))) << versao;
  }
  EXPECT_TRUE(CarregarLayoutTXT(QStringLiteral("3.10"))
                  .contains(QStringLiteral("<C01>   C02A|CPF") + QChar(0x00A8) + QStringLiteral("\n\r")));
  EXPECT_TRUE(CarregarLayoutTXT(QStringLiteral("2.00"))
                  .startsWith(QStringLiteral("<B01>   NOTA FISCAL|1\n\r<B01>   A|2.00|^ID^")));
}

TEST(LayoutTXT, WriterFillsTheRecordsInTxtMode) {
  teste::fixarRelogio();
  TNFe n = teste::corpus()[0].montar();
  TNFeW w(n);
  w.Opcoes.GerarTXTSimultaneamente = true;
  ASSERT_TRUE(w.GerarXML()) << w.Gerador.ListaDeAlertas.join(u'\n').toStdString();
  // Written records end in "\r\n", the reverse of the "\n\r" in the layout tables, so splitting on
  // the table's order would not isolate whole records.
  const QStringList linhas = w.Gerador.ArquivoFormatoTXT.split(QStringLiteral("\r\n"));
  EXPECT_TRUE(linhas.contains(QStringLiteral("C02|11222333000181")));
  EXPECT_TRUE(linhas.contains(
      QStringLiteral("C05|RUA DAS FLORES|100||CENTRO|3550308|SAO PAULO|SP|01001000|1058|BRASIL|1133334444")));
  // A leftover U+00A8 would mean a layout slot reached the output unfilled.
  EXPECT_FALSE(w.Gerador.ArquivoFormatoTXT.contains(QChar(0x00A8)));
  // Without TXT mode nothing is produced.
  TNFeW x(n);
  x.GerarXML();
  EXPECT_TRUE(x.Gerador.ArquivoFormatoTXT.isEmpty());
}

}  // namespace
}  // namespace vd::nfe
