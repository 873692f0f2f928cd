// The text writer: field rules become alerts in the configured format and the element is still
// written; groups, CNPJ/CPF choice, indentation and validation-only mode.
#include <gtest/gtest.h>

#include "nfe/document/tests/fixtures.h"
#include "nfe/document/xml/gerador.h"

namespace vd::nfe {
namespace {

// One call of GerarCampo with the element text and the alert it must produce. The alert is given
// without the path, field identification and final full stop, which the loop adds.
struct CasoCampo {
  const char* nome;
  TTipoDadoCampo tipo;
  // With ocorrencia 0 an empty or zero value leaves the element out; with 1 it is written anyway.
  // For integers min is also the padding width: 1001000 with min 8 becomes 01001000.
  int min, max, ocorrencia;
  Valor valor;
  const char* xml;
  const char* alerta;  // empty: none
};

TEST(Gerador, FieldRulesAndAlerts) {
  teste::fixarRelogio();
  // An alert does not stop the element from being written. The length check for decimals counts
  // the formatted text: 1e15 becomes 1000000000000000.00, 19 characters against a maximum of 15,
  // while the alert quotes the value in its short form.
  const CasoCampo casos[] = {
      {"optional empty text", tdcTexto, 1, 60, 0, QString(), "", ""},
      {"required empty text", tdcTexto, 2, 60, 1, QString(), "<t/>", "Nenhum valor informado"},
      {"one character under minimum 2", tdcTexto, 2, 60, 1, "A", "<t>A</t>", ""},
      {"two characters under minimum 3", tdcTexto, 3, 60, 1, "AB", "<t>AB</t>",
       "Tamanho menor que o mínimo permitido [AB]"},
      {"above maximum", tdcTexto, 1, 3, 1, "ABCD", "<t>ABCD</t>", "Tamanho maior que o máximo permitido [ABCD]"},
      {"integer zero required", tdcInteiro, 2, 2, 1, 0, "<t>00</t>", ""},
      {"integer zero optional", tdcInteiro, 2, 2, 0, 0, "", ""},
      {"integer padded", tdcInteiro, 8, 8, 1, 1001000, "<t>01001000</t>", ""},
      {"integer from text that is no number", tdcInteiro, 1, 3, 1, "abc", "<t>0</t>", ""},
      {"decimal 2 required", tdcDecimal2, 1, 15, 1, 10.0, "<t>10.00</t>", ""},
      {"decimal 2 from currency", tdcDecimal2, 1, 15, 1, *Currency::parse(u"1.235"), "<t>1.24</t>", ""},
      {"decimal 2 optional zero", tdcDecimal2, 1, 15, 0, 0.0, "", ""},
      {"decimal 2 too long", tdcDecimal2, 1, 15, 1, 1e15, "<t>1000000000000000.00</t>",
       "Tamanho maior que o máximo permitido [1e+15]"},
      {"decimal 10", tdcDecimal10, 0, 21, 1, 12.5, "<t>12.5000000000</t>", ""},
      {"digits with a letter", tdcDigitos, 4, 4, 1, "12A4", "<t>12A4</t>", "Conteúdo inválido"},
      {"date", tdcData, 10, 10, 1, teste::dataHora(2016, 2, 29), "<t>2016-02-29</t>", ""},
      {"empty date required", tdcData, 10, 10, 1, TDateTime{}, "<t/>", "Nenhum valor informado"},
      {"date-time", tdcDataHora, 19, 19, 1, teste::dataHora(2016, 1, 2, 3, 4, 5), "<t>2016-01-02T03:04:05</t>", ""},
      {"time", tdcHora, 8, 8, 1, teste::dataHora(2016, 1, 2, 13, 4, 5), "<t>13:04:05</t>", ""},
      {"compact date", tdcDataCompacta, 8, 8, 1, teste::dataHora(2016, 1, 2), "<t>20160102</t>", ""},
      {"day month year", tdcDataDMA, 10, 10, 1, teste::dataHora(2016, 1, 2), "<t>02/01/2016</t>", ""},
      {"escaped text", tdcTexto, 1, 60, 1, "a<b & \"c\"", "<t>a&lt;b &amp; &quot;c&quot;</t>", ""},
  };
  for (const auto& c : casos) {
    // A new writer for each row keeps alerts and open groups of one case out of the next.
    TGerador g;
    g.GerarGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    // The group's opening tag is already in the buffer; remembering its length lets the check
    // below look at the field's text alone.
    const int antes = g.ArquivoFormatoXML.size();
    // The blanks around the tag and the description are deliberate input: the element and the
    // alert must both come out with them trimmed.
    g.GerarCampo(c.tipo, QStringLiteral("B99"), QStringLiteral("t "), c.min, c.max, c.ocorrencia, c.valor,
                 QStringLiteral(" Campo "));
    EXPECT_EQ(g.ArquivoFormatoXML.mid(antes), QString::fromUtf8(c.xml)) << c.nome;
    const QString alerta = QString::fromUtf8(c.alerta);
    if (alerta.isEmpty()) {
      EXPECT_TRUE(g.ListaDeAlertas.isEmpty()) << c.nome << ": " << g.ListaDeAlertas.join('|').toStdString();
    } else {
      // This must be an ASSERT, since the next line indexes the list and an empty one would end
      // the whole test program.
      ASSERT_EQ(g.ListaDeAlertas.size(), 1) << c.nome;
      EXPECT_EQ(g.ListaDeAlertas[0], QStringLiteral("TAG:<ide> ID:B99/t(Campo) - ") + alerta + u'.') << c.nome;
    }
  }
}

TEST(Gerador, UnescapedAndSuppressedDecimals) {
  TGerador g;
  g.GerarCampo(tdcTexto, QStringLiteral("X"), QStringLiteral("t"), 1, 60, 1, QStringLiteral("a<b"), QString(), false);
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<t>a<b</t>"));
  // The writer appends to this text, so it is emptied between the steps; the options set so far
  // stay in force.
  g.ArquivoFormatoXML.clear();
  g.Opcoes.SuprimirDecimais = true;
  g.GerarCampo(tdcDecimal2, QStringLiteral("X"), QStringLiteral("t"), 1, 15, 1, 10.0);
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<t>10</t>"));
  g.ArquivoFormatoXML.clear();
  // With this option off, an empty required element is written as an opening and a closing tag
  // instead of the short form.
  g.Opcoes.TagVaziaNoFormatoResumido = false;
  g.GerarCampo(tdcTexto, QStringLiteral("X"), QStringLiteral("t"), 0, 5, 1, QString());
  EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<t></t>"));
}

// After punctuation is dropped, the number of digits chooses the element: up to 11 give CPF and
// more give CNPJ, while an empty required value is written as CNPJ. Filling with zeros goes to 11
// or 14 digits, so the nine digits of "111444777" become 00111444777.
TEST(Gerador, CnpjOrCpfElement) {
  struct Caso {
    const char* valor;
    // When false, a short number is written at its own length, which adds a length alert to the
    // check digit alert, as in the last row.
    bool zeros;
    int ocorrencia;
    const char* xml;
    int alertas;
  } casos[] = {
      {"11.222.333/0001-81", true, 1, "<CNPJ>11222333000181</CNPJ>", 0},
      {"111444777", true, 1, "<CPF>00111444777</CPF>", 1},  // zero-filled, check digits then fail
      {"111.444.777-35", false, 1, "<CPF>11144477735</CPF>", 0},
      {"", true, 1, "<CNPJ>00000000000000</CNPJ>", 1},  // zero-filled from nothing: no one's CNPJ
      {"", true, 0, "", 0},
      {"112223330001", false, 1, "<CNPJ>112223330001</CNPJ>", 2},  // invalid CNPJ and wrong length
  };
  for (const auto& c : casos) {
    TGerador g;
    g.GerarCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QString::fromLatin1(c.valor), c.ocorrencia,
                        c.zeros);
    EXPECT_EQ(g.ArquivoFormatoXML, QString::fromLatin1(c.xml)) << c.valor;
    EXPECT_EQ(g.ListaDeAlertas.size(), c.alertas) << c.valor << ": " << g.ListaDeAlertas.join('|').toStdString();
  }
  TGerador g;
  g.GerarCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("112223330001"), 1, false);
  // The field may be either element, so the alert carries both identifiers and both names joined
  // by a dash.
  EXPECT_TRUE(g.ListaDeAlertas.last().contains(QStringLiteral("ID:C02-C02a/CNPJ-CPF(CNPJ/CPF)")));
}

TEST(Gerador, GroupsPathIndentationAndValidationOnly) {
  TGerador g;
  // Groups named between the bars are left out of the path used in alerts, so the path checked
  // below starts at det although NFe is open too.
  g.TagsForaDoCaminho = QStringLiteral("|NFe xmlns|");
  g.Opcoes.IdentarXML = true;
  g.GerarGrupo(QStringLiteral("NFe xmlns=\"x\""));
  g.GerarGrupo(QStringLiteral("det nItem=\"1\""));
  g.GerarGrupo(QStringLiteral("prod"));
  EXPECT_EQ(g.CaminhoGrupos, QStringLiteral("<det nItem=\"1\"><prod>"));
  g.GerarCampo(tdcTexto, QStringLiteral("I02"), QStringLiteral("cProd"), 1, 60, 1, QStringLiteral("7"));
  // Three groups are open, NFe included, at three blanks a level, which accounts for the nine
  // blanks before cProd.
  EXPECT_TRUE(g.ArquivoFormatoXML.endsWith(QStringLiteral("         <cProd>7</cProd>\r\n")));
  // A leading slash closes a group. The closings mirror the openings, which brings the path and
  // the indentation back to their starting values.
  g.GerarGrupo(QStringLiteral("/prod"));
  g.GerarGrupo(QStringLiteral("/det"));
  g.GerarGrupo(QStringLiteral("/NFe"));
  EXPECT_TRUE(g.CaminhoGrupos.isEmpty());
  EXPECT_EQ(g.Opcoes.NivelRecuo, 0);

  TGerador v;
  // VENDA has five characters against a maximum of three, so the rule still raises its alert while
  // no XML is produced.
  v.Opcoes.SomenteValidar = true;
  v.GerarCampo(tdcTexto, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 3, 1, QStringLiteral("VENDA"));
  EXPECT_TRUE(v.ArquivoFormatoXML.isEmpty());
  EXPECT_EQ(v.ListaDeAlertas.size(), 1);

  TGerador f;
  f.Opcoes.FormatoAlerta = QStringLiteral("%ID%|%TAG%|%MSG%");
  f.AdicionarAlerta(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("m"));
  // A message made of blanks adds no alert, so the list keeps the single entry from the call
  // above.
  f.AdicionarAlerta(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("  "));
  EXPECT_EQ(f.ListaDeAlertas, QStringList{QStringLiteral("A|b|m")});
}

// A record's layout is found by its identifier in any letter case, and fields are matched by name
// in the same way, so xLgr fills XLGR. The output keeps the identifier as the caller spelled it:
// C02a, not C02A.
TEST(Gerador, TxtRecordsFilledFromTheLayout) {
  TGerador g;
  // This character ends each field name in the layout and marks the place where the value goes.
  const QChar marca(0x00A8);
  g.LayoutArquivoTXT << QStringLiteral("<C05>   C05|XLGR%1|NRO%1|XCPL%1").arg(marca)
                     << QStringLiteral("<C02A>   C02A|CPF%1").arg(marca);
  g.GerarGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
  g.GerarCampo(tdcTexto, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1, QStringLiteral("RUA A"));
  g.GerarCampo(tdcTexto, QStringLiteral("C07"), QStringLiteral("nro"), 1, 60, 1, QStringLiteral("10"));
  g.IniciarRegistroTXT(QStringLiteral("C02a"));
  g.PreencherCampoTXT(QStringLiteral("CPF"), QStringLiteral("11144477735"));
  g.FinalizarTXT(QStringLiteral("NFe1"));
  // XCPL was not filled, so its place stays empty after the last bar. Records are separated by a
  // line break, with none after the last.
  EXPECT_EQ(g.ArquivoFormatoTXT, QStringLiteral("C05|RUA A|10|\r\nC02a|11144477735"));
}

}  // namespace
}  // namespace vd::nfe
