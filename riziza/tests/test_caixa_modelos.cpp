// The cash register's printouts on the fiscal printers their makers' libraries drive, each a golden text read
// back from the emulated printer's journal: opening, reinforcement, bleed and closing, a refused line leaving
// the operation unrecorded.
#include <gtest/gtest.h>

#include "riziza/tests/caixafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QDate kHoje = Instalacao::hoje();

struct CaixaNaImpressora : CaixaFiscal {
  explicit CaixaNaImpressora(const QString& modelo) : CaixaFiscal(modelo) {
    // The emulated paper is 48 columns wide: the Sweda printouts in the 40 columns of a printer without MFD.
    if (modelo == "SWEDA") venda->estacao().ImpressoraMFD = false;
    abreTela();
  }
  // The last document's journal lines.
  QStringList ultimo() const { return ecf->journalLines(ecf->counters().coo); }
  int linhasDoLivro() {
    return int(inst.db().select("SELECT * FROM CAIXALA WHERE CXLA_DATA = :D", {{"D", kHoje}}).size());
  }
};

// Whether `esperado` appears in `fita` as one run of lines; the journal is shown when not.
::testing::AssertionResult impresso(const QStringList& fita, const QStringList& esperado) {
  for (qsizetype i = 0; i + esperado.size() <= fita.size(); ++i)
    if (fita.mid(i, esperado.size()) == esperado) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "journal:\n"
                                       << fita.join('\n').toStdString() << "\nexpected:\n"
                                       << esperado.join('\n').toStdString();
}

QStringList rodape(bool comData) {
  QStringList l{QString(42, '-'), QString(10, ' ') + "ASSINATURA DO OPERADOR"};
  if (comData) l << "10/03/2026 10:00:00";  // the test clock
  return l << "PDV: 0"
           << "Caixa: 01"
           << "Cod. Vend: 0001"
           << "Nome Vend: ANA";
}

// Each operation of the day on each model, in the order a day has them: what the printer prints (nothing: no
// document), and the row written either way.
TEST(CaixaModelos, OpeningReinforcementAndBleedOnEachModel) {
  struct Operacao {
    const char* nome;
    double valor;
    QStringList esperado;  // empty: no document printed
  };
  struct Caso {
    const char* modelo;
    std::vector<Operacao> operacoes;
  };
  const QStringList valorUrano{"Valor da Operacao:             R$ 1.234,56"};
  const Caso casos[] = {
      {"URANO 2EFC",
       {{"Abertura de Caixa", 1234.56,
         QStringList{QString(12, ' ') + "ABERTURA DE CAIXA"} + valorUrano + QStringList{"", "", ""} + rodape(true)},
        {"Reforço", 10,
         QStringList{QString(13, ' ') + "REFORCO DE CAIXA", "Valor da Operacao:                R$ 10,00", "", "", ""} +
             rodape(false)},
        {"Sangria", 30,
         QStringList{QString(13, ' ') + "SANGRIA DE CAIXA", "Valor da Operacao:                R$ 30,00", "", "", ""} +
             rodape(false)}}},
      {"EPSON",
       {{"Abertura de Caixa",
         1234.56,
         {"Abertura de Caixa", "Data 10/03/2026", "PDV 0", "Caixa 01", "Valor da Operacao R$ 1234,56",
          "Cod. Operador 0001", "Operador ANA"}},
        {"Reforço", 10, {}},
        {"Sangria", 30, {}}}},
      // After the X reading (a document of its own), the free text centred in 40 columns, "RS " before the amount.
      {"SWEDA",
       {{"Abertura de Caixa",
         1234.56,
         {"            ABERTURA DE CAIXA", "Valor da Operacao:           RS 1.234,56", "", QString(40, '-'),
          "         ASSINATURA DO OPERADOR", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA"}},
        {"Reforço",
         10,
         {"            REFORCO DE CAIXA", "Valor da Operacao:              RS 10,00", "", QString(40, '-'),
          "         ASSINATURA DO OPERADOR", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA"}}}},
      // The report is named after the operation; each text ends with the driver's line break.
      {"DATAREGIS MFD",
       {{"Abertura de Caixa",
         1234.56,
         {"ABERTURA DE CAIXA", "Valor da Operacao: R$ 1234,56", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001",
          "Nome Vend: ANA", "Data 10/03/2026", ""}},
        {"Reforço",
         10,
         {"REFORCO DE CAIXA", "Valor da Operacao: R$ 10,00", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA",
          ""}},
        {"Sangria",
         30,
         {"SANGRIA DE CAIXA", "Valor da Operacao: R$ 30,00", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA",
          ""}}}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.modelo);
    CaixaNaImpressora caixa(c.modelo);
    int linhas = 0;
    for (const Operacao& o : c.operacoes) {
      SCOPED_TRACE(o.nome);
      const int coo = caixa.ecf->counters().coo;
      ASSERT_TRUE(caixa.grava(o.nome, o.valor, o.nome == QString("Abertura de Caixa") ? "" : "DINHEIRO", "COFRE"));
      if (o.esperado.isEmpty()) {
        EXPECT_EQ(caixa.ecf->counters().coo, coo);
      } else {
        EXPECT_GT(caixa.ecf->counters().coo, coo);
        EXPECT_TRUE(impresso(caixa.ultimo(), o.esperado));
      }
      EXPECT_EQ(caixa.linhasDoLivro(), ++linhas);
    }
    EXPECT_TRUE(caixa.dialogos->done());
  }
}

// The closing of a day with an opening of 100,00 and a reinforcement of 10,00, counted 115,00: money over.
TEST(CaixaModelos, TheClosingPrintsItsLinesDivergenceAndCount) {
  struct Caso {
    const char* modelo;
    QStringList esperado;
  };
  const Caso casos[] = {
      // The line feeds around the divergence are the printer's: it prints the one before, and the line that
      // follows starts a new line anyway.
      {"URANO 2EFC",
       QStringList{QString(12, ' ') + "FECHAMENTO DE CAIXA", "ABERTURA DE CAIXA                R$ 100,00",
                   "REFORÇO - TROCO EM DINHEIRO       R$ 10,00", "", "DIVERGENCIA DE CAIXA (+)           R$ 5,00",
                   "Valor da Operacao:               R$ 115,00", "", "", ""} +
           rodape(true)},
      {"EPSON",
       {"Fechamento de Caixa", "Data 10/03/2026", "PDV 0", "Caixa 01", "Cod. Operador 0001", "Operador ANA",
        "ABERTURA DE CAIXA                  R$ 100,00", "REFORÇO - TROCO EM DINHEIRO         R$ 10,00",
        "DIVERGENCIA DE CAIXA (+)             R$ 5,00", "Valor da Operacao                  R$ 115,00"}},
      // Each closing line is a text of its own, then a line break alone, then the rest in one text.
      // The time is the test clock's after the printer's pauses.
      {"SWEDA",
       {"          FECHAMENTO DE CAIXA", "ABERTURA DE CAIXA              R$ 100,00",
        "REFORÇO - TROCO EM DINHEIRO     R$ 10,00", "", "DIVERGENCIA DE CAIXA (+)         RS 5,00",
        "Valor da Operacao:             R$ 115,00", "", QString(40, '-'), "         ASSINATURA DO OPERADOR",
        "10/03/2026 10:00:10", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA"}},
      {"TERMOPRINTER",
       {"FECHAMENTO DE CAIXA", "ABERTURA DE CAIXA                      R$ 100,00", "",
        "REFORÇO - TROCO EM DINHEIRO             R$ 10,00", "", "", "",
        "DIVERGENCIA DE CAIXA (+)                 R$ 5,00", "Valor da Operacao: R$ 115,00", "PDV: 0", "Caixa: 01",
        "Cod. Vend: 0001", "Nome Vend: ANA", "Data 10/03/2026", ""}},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.modelo);
    CaixaNaImpressora c(k.modelo);
    ASSERT_TRUE(c.grava("Abertura de Caixa", 100));
    ASSERT_TRUE(c.grava("Reforço", 10, "DINHEIRO", "TROCO"));
    // The Dataregis MFD and Termoprinter printouts end with the sale screen's drawer key, whose drawer hangs on
    // the fiscal printer.
    c.venda->estacao().UsaGaveta = true;
    mensagem(*c.dialogos, "O processo de fechamento do caixa foi realizado com sucesso!");
    ASSERT_TRUE(c.fecha(kHoje, 115));
    EXPECT_TRUE(impresso(c.ultimo(), k.esperado));
    if (QString(k.modelo) == "TERMOPRINTER") EXPECT_TRUE(c.ecf->drawerOpen());
    EXPECT_TRUE(c.dialogos->done());
  }
}

// A printer out of paper refuses the opening's report: its text is shown and the operation is not written.
TEST(CaixaModelos, APrinterThatRefusesTheReportLeavesTheOperationUnrecorded) {
  for (const auto& [modelo, texto] : {std::pair{"URANO 2EFC", "Falta Papel"}, std::pair{"EPSON", "Falta de papel"},
                                      std::pair{"DATAREGIS MFD", "Impressora está sem papel para imprimir."},
                                      std::pair{"SWEDA", "Leitura X Erro: .-E004}"}}) {
    SCOPED_TRACE(modelo);
    CaixaNaImpressora c(modelo);
    c.ecf->setPaperOut(true);
    mensagem(*c.dialogos, texto);
    EXPECT_FALSE(c.grava("Abertura de Caixa", 100));
    EXPECT_EQ(c.linhasDoLivro(), 0);
    EXPECT_TRUE(c.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

}  // namespace
