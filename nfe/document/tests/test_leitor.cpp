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

// A field is the group's first "<tag>" in any case, up to the first "</tag>" after it; a stop tag standing
// before it hides it. Groups read one after the other, of one length too, each answer for themselves.
TEST(Leitor, WhereAFieldStandsInItsGroup) {
  const struct {
    const char* grupo;
    const char* tag;
    const char* parada;
    const char* valor;
  } casos[] = {
      {"<g><a><v>1</v></a><v>2</v></g>", "v", "", "1"},             // nested deeper comes first
      {"<g></v><v>2</v></g>", "v", "", "2"},                         // a closing before the field
      {"<g></v><v>2</g>", "v", "", ""},                              // never closed after it
      {"<g><v a='1'>1</v><v>2</v></g>", "v", "", "2"},             // a tag with attributes is another text
      {"<g><V>3</v></g>", " v ", "", "3"},                           // any case, the name trimmed
      {"<g><s>x</s><v>4</v></g>", "v", "s", ""},                     // the stop tag first
      {"<g><v>4</v><s>x</s></g>", "v", "s", "4"},                    // the stop tag after
      {"<g><vv>5</vv><v>6</v></g>", "v", "", "6"},                   // a longer name is not the field
      {"<g><x<v>7</v></g>", "v", "", "7"},                           // a '<' with no '>' of its own
      {"<g>a<b<v>>8</v>></g>", "v>", "", "8"},                       // a name with a '>' searched as text
      {"<g><v></v></g>", "v", "", ""},                               // empty
      {"<g><v>9</v>", "w", "", ""},                                  // absent
  };
  TLeitor l;
  for (const auto& k : casos) {
    SCOPED_TRACE(k.grupo);
    l.setGrupo(QString::fromUtf8(k.grupo));
    EXPECT_EQ(l.LerCampo(tdcTexto, QString::fromUtf8(k.tag), QString::fromUtf8(k.parada)).toString(),
              QString::fromUtf8(k.valor));
  }
  for (const char* v : {"1", "2", "3"}) {
    l.setGrupo(QStringLiteral("<g><v>%1</v></g>").arg(QString::fromLatin1(v)));
    EXPECT_EQ(l.LerTexto(QStringLiteral("v")), QString::fromLatin1(v));
  }
  // A copy reads its own group after the original has moved on.
  l.setGrupo(QStringLiteral("<g><v>c</v></g>"));
  EXPECT_EQ(l.LerTexto(QStringLiteral("v")), QStringLiteral("c"));
  const TLeitor copia = l;
  l.setGrupo(QStringLiteral("<g><v>d</v></g>"));
  EXPECT_EQ(copia.LerTexto(QStringLiteral("v")), QStringLiteral("c"));
  EXPECT_EQ(l.LerTexto(QStringLiteral("v")), QStringLiteral("d"));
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
