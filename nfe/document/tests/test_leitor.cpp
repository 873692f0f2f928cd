// The text reader: groups cut by tag text, fields by kind, attributes.
#include <gtest/gtest.h>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/leitor.h"

namespace vd::nfe {
namespace {

TEST(Leitor, GroupsByOccurrenceAttributesAndMissingClosings) {
  TLeitor l;
  l.setArquivo(QStringLiteral("<a><det nItem=\"1\"><x>1</x></det>\r\n<det nItem=\"2\"><x>2</x></det>  \r\n<y>"));
  EXPECT_EQ(l.ExtrairGrupo(1, QStringLiteral("det"), QString(), 2), QStringLiteral("<det nItem=\"2\"><x>2</x></det>"));
  EXPECT_EQ(l.LerCampo(tdcInteiro, QStringLiteral("x")).toInt(), 2);
  EXPECT_TRUE(l.ExtrairGrupo(1, QStringLiteral("det"), QString(), 3).isEmpty());
  EXPECT_TRUE(l.Grupo().isEmpty());
  EXPECT_TRUE(l.ExtrairGrupo(1, QStringLiteral("y")).isEmpty());  // never closed
  EXPECT_EQ(l.ExtrairGrupo(1, QStringLiteral("det nItem=\"1\""), QStringLiteral("det")),
            QStringLiteral("<det nItem=\"1\"><x>1</x></det>"));
  // Levels: a group extracted inside the one of the level above.
  l.setArquivo(QStringLiteral("<r><g><v>1</v></g><h><v>2</v></h></r>"));
  l.ExtrairGrupo(1, QStringLiteral("h"));
  EXPECT_EQ(l.ExtrairGrupo(2, QStringLiteral("v")), QStringLiteral("<v>2</v>"));
}

// A group ends at its own closing tag: not at a longer name that starts like it, and at a prefixed closing
// ("</g:...>") only when the text has no plain one.
TEST(Leitor, TheGroupEndsAtItsOwnClosingTag) {
  const struct {
    const char* texto;
    const char* grupo;  // "" when none
  } casos[] = {
      {"<r><g><ge>1</ge></gExtra></g></r>", "<g><ge>1</ge></gExtra></g>"},
      {"<r><g><v>1</v></g:fim></g></r>", "<g><v>1</v></g:fim></g>"},
      {"<r><g><v>1</v></g:fim x></r>", "<g><v>1</v></g:fim x>"},
      {"<r><g><v>1</v></gX></r>", ""},
      {"<r><g><v>1</v></g", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.texto);
    TLeitor l;
    l.setArquivo(QString::fromUtf8(k.texto));
    EXPECT_EQ(l.ExtrairGrupo(1, QStringLiteral("g")), QString::fromUtf8(k.grupo));
  }
}

TEST(Leitor, FieldKinds) {
  TLeitor l;
  l.setGrupo(QStringLiteral(
      "<g><cnpj>123</cnpj><n>-5</n><t> a &amp; b </t><d>&amp;x</d><e/><dec>1,5</dec><dec2>1.000,50</dec2>"
      "<dh>2016-05-10T10:20:30-03:00</dh><dt>2016-05-10</dt><h>10:20:30</h><dc>20160510</dc>"
      "<hc>102030</hc><dma>10/05/2016</dma><bad>2016-13-10</bad><stop>x</stop><late>1</late></g>"));
  EXPECT_EQ(l.LerCampo(tdcTexto, QStringLiteral("CNPJ")).toString(), QStringLiteral("123"));
  EXPECT_EQ(l.LerCampo(tdcInteiro, QStringLiteral("n")).toInt(), 5);
  EXPECT_EQ(l.LerCampo(tdcTexto, QStringLiteral("t")).toString(), QStringLiteral("a & b"));
  EXPECT_EQ(l.LerCampo(tdcDigitos, QStringLiteral("d")).toString(), QStringLiteral("&amp;x"));
  EXPECT_EQ(l.LerCampo(tdcDecimal2, QStringLiteral("e")).toDouble(), 0);
  EXPECT_EQ(l.LerCampo(tdcDecimal2, QStringLiteral("dec")).toCurrency().raw(), 15000);
  EXPECT_EQ(l.LerCampo(tdcDecimal2, QStringLiteral("dec2")).toDouble(), 0);
  const QDateTime esperado(QDate(2016, 5, 10), QTime(10, 20, 30));
  EXPECT_EQ(l.LerCampo(tdcDataHora, QStringLiteral("dh")).toDateTime().toDateTime(), esperado);
  EXPECT_EQ(l.LerCampo(tdcData, QStringLiteral("dt")).toDateTime().toDate(), QDate(2016, 5, 10));
  EXPECT_EQ(l.LerCampo(tdcHora, QStringLiteral("h")).toDateTime().toTime(), QTime(10, 20, 30));
  EXPECT_EQ(l.LerCampo(tdcDataCompacta, QStringLiteral("dc")).toDateTime().toDate(), QDate(2016, 5, 10));
  EXPECT_EQ(l.LerCampo(tdcHoraCompacta, QStringLiteral("hc")).toDateTime().toTime(), QTime(10, 20, 30));
  EXPECT_EQ(l.LerCampo(tdcDataDMA, QStringLiteral("dma")).toDateTime().toDate(), QDate(2016, 5, 10));
  EXPECT_THROW(l.LerCampo(tdcData, QStringLiteral("bad")), EConvertError);
  EXPECT_TRUE(l.LerCampo(tdcTexto, QStringLiteral("late"), QStringLiteral("stop")).toString().isEmpty());
  EXPECT_EQ(l.LerCampo(tdcInteiro, QStringLiteral("late")).toInt(), 1);
  EXPECT_TRUE(l.LerCampo(tdcData, QStringLiteral("absent")).toDateTime().isEmpty());
}

TEST(Leitor, AttributesAndCnpjCpf) {
  TLeitor l;
  l.setGrupo(QStringLiteral("<infNFe versao='3.10' Id='NFe1'><CNPJ></CNPJ><CPF>11144477735</CPF>"));
  EXPECT_EQ(l.LerAtributo(QStringLiteral("versao=")), QStringLiteral("3.10"));
  EXPECT_EQ(l.LerAtributo(QStringLiteral("Id")), QStringLiteral("NFe1"));
  EXPECT_TRUE(l.LerAtributo(QStringLiteral("nada")).isEmpty());
  EXPECT_EQ(l.LerCampoCNPJCPF(), QStringLiteral("11144477735"));
  l.setGrupo(QStringLiteral("<x a=\"&amp;\" b=\"\"/>"));
  EXPECT_EQ(l.LerAtributo(QStringLiteral("a=")), QStringLiteral("&"));
  EXPECT_TRUE(l.LerAtributo(QStringLiteral("b=")).isEmpty());
}

}  // namespace
}  // namespace vd::nfe
