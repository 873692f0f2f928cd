// The cash register's printouts on the fiscal printers their makers' libraries drive, each a golden text read
// back from the emulated printer's journal: opening, reinforcement, bleed and closing, a refused line leaving
// the operation unrecorded.
#include <gtest/gtest.h>

#include "riziza/caixa_orbe.h"
#include "riziza/tests/caixafiscal.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

const QDate kHoje = Instalacao::hoje();

struct CaixaNaImpressora : CaixaFiscal {
  explicit CaixaNaImpressora(const QString& modelo) : CaixaFiscal(modelo == "DIGIARTE" ? "BEMATECH" : modelo) {
    // The emulated paper is 48 columns wide: the Sweda printouts in the 40 columns of a printer without MFD.
    if (modelo == "SWEDA") venda->estacao().ImpressoraMFD = false;
    // The Digiarte printer sells no coupon here; its bleeds print through its library on the installation's
    // emulated printer.
    if (modelo == "DIGIARTE") {
      venda->estacao().ModeloImpressora = modelo;
      ecf = ecf::Emulador<vd::devices::EmulatedDigiarte, &DeviceSet::digiarte>(*venda);
    }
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

// A line of `largura` columns (the emulated printer's 48 unless said): the text at the left, the value at the right.
QString margem(const QString& esquerda, const QString& direita, int largura = 48) {
  return esquerda + QString(largura - esquerda.size() - direita.size(), ' ') + direita;
}
// The closing's own lines (an opening of 100,00, a reinforcement of 10,00, counted 115,00) in `largura` columns.
QStringList linhasFechamento(int largura, const QString& contagem) {
  return {margem("ABERTURA DE CAIXA", "R$ 100,00", largura), margem("REFORÇO - TROCO EM DINHEIRO", "R$ 10,00", largura),
          margem("DIVERGENCIA DE CAIXA (+) ", "R$ 5,00", largura), margem(contagem, "R$ 115,00", largura)};
}
// The printer's own change fund and bleed documents.
QStringList suprimento(const char* valor) {
  return {margem("Suprimento R$", valor)};
}
QStringList sangria(const char* valor) {
  return {margem("Sangria R$", valor)};
}
// The opening's managerial report of the printers that take it one line per call.
const QStringList kAberturaPorLinhas{"Abertura de Caixa",  "Data 10/03/2026",    "PDV 0",       "Caixa 01",
                                     "Valor da Operacao R$ 1234,56", "Cod. Operador 0001", "Operador ANA"};
// The Dataregis printout's operator lines after the three blank ones.
QStringList rodapeDataregis(bool comData) {
  QStringList l{" ", " ", " ", QString(42, '-'), QString(9, ' ') + "ASSINATURA DO OPERADOR"};
  if (comData) l << "10/03/2026 10:00:00";
  return l << "PDV: 0"
           << "Caixa: 01"
           << "Cod. Vend: 0001"
           << "Nome Vend: ANA";
}
// What the Orbe printer's change fund and bleed carry below their amount: the operator's observation.
QStringList observacaoOrbe() {
  return {" ", " ", QString(48, '-'), "ASSINATURA DO OPERADOR", "COFRE", "PDV: 0 Caixa: 01", "Operador: 0001 ANA",
          "Tipo: DINHEIRO"};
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
      // The change fund and the bleed are the printer's own documents; the Epson library takes the amount in cents.
      {"EPSON",
       {{"Abertura de Caixa", 1234.56, kAberturaPorLinhas},
        {"Reforço", 1234.56, suprimento("1.234,56")},
        {"Sangria", 30, sangria("30,00")}}},
      {"BEMATECH",
       {{"Abertura de Caixa", 1234.56, kAberturaPorLinhas},
        {"Reforço", 10, suprimento("10,00") + QStringList{margem("Forma de pagamento", "Dinheiro")}},
        {"Sangria", 30, sangria("30,00")}}},
      {"DARUMA",
       {{"Abertura de Caixa", 1234.56, kAberturaPorLinhas},
        {"Reforço", 10, suprimento("10,00")},
        {"Sangria", 30, sangria("30,00")}}},
      {"ELGIN",
       {{"Abertura de Caixa", 1234.56, kAberturaPorLinhas},
        {"Reforço", 10, suprimento("10,00")},
        {"Sangria", 30, sangria("30,00")}}},
      // Laid out in 40 columns, each line a report line of its own.
      {"DATAREGIS",
       {{"Abertura de Caixa", 1234.56,
         QStringList{QString(12, ' ') + "ABERTURA DE CAIXA", "Valor da Operacao:" + QString(11, ' ') + "R$ 1.234,56"} +
             rodapeDataregis(true)},
        {"Reforço", 10,
         QStringList{QString(12, ' ') + "REFORCO DE CAIXA", "Valor da Operacao:" + QString(14, ' ') + "R$ 10,00"} +
             rodapeDataregis(false)}}},
      // Bleeds only, after the X reading.
      {"DIGIARTE",
       {{"Abertura de Caixa", 1234.56, {}},
        {"Reforço", 10, {}},
        {"Sangria", 30,
         {QString(13, ' ') + "SANGRIA DE CAIXA", "Valor da Operacao:" + QString(16, ' ') + "R$ 30,00", QString(42, '-'),
          QString(10, ' ') + "ASSINATURA DO OPERADOR", "PDV: 0", "Caixa: 01", "Cod. Vend: 0001", "Nome Vend: ANA"}}}},
      // The opening in the workstation's managerial report; the change fund and the bleed with the operator's
      // observation.
      {"ORBE",
       {{"Abertura de Caixa", 1234.56,
         {QString(15, ' ') + "ABERTURA DE CAIXA" + QString(16, ' '), " ", "Data:10/03/2026 Hora: 10:00:00", "PDV : 0",
          "Caixa: 01", "Valor da Operacao " + QString(16, ' ') + "R$ 1234,56", " ", " ", QString(48, '-'),
          "Operador: 0001 ANA", " "}},
        {"Reforço", 10,
         suprimento("10,00") + QStringList{margem("Forma de pagamento", "DINHEIRO")} + observacaoOrbe()},
        {"Sangria", 30, sangria("30,00") + QStringList{margem("Forma de pagamento", "DINHEIRO")} + observacaoOrbe()}}},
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
      // One line per call, in the paper's 48 columns.
      {"DARUMA", QStringList{"Fechamento de Caixa", "Data 10/03/2026", "PDV 0", "Caixa 01", "Cod. Operador 0001",
                             "Operador ANA"} +
                     linhasFechamento(48, "Valor da Operacao")},
      {"ELGIN", QStringList{"Fechamento de Caixa", "Data 10/03/2026", "PDV 0", "Caixa 01", "Cod. Operador 0001",
                            "Operador ANA"} +
                    linhasFechamento(48, "Valor da Operacao")},
      // The line breaks around the divergence are inside its line: the printer prints the one before.
      {"DATAREGIS",
       QStringList{QString(10, ' ') + "FECHAMENTO DE CAIXA", margem("ABERTURA DE CAIXA", "R$ 100,00", 40),
                   margem("REFORÇO - TROCO EM DINHEIRO", "R$ 10,00", 40), "",
                   margem("DIVERGENCIA DE CAIXA (+) ", "R$ 5,00", 40), margem("Valor da Operacao: ", "R$ 115,00", 40), " ", " ", " ", QString(42, '-'),
                   QString(9, ' ') + "ASSINATURA DO OPERADOR"}},
      // The workstation's managerial report, the amounts ending at column 44.
      {"ORBE", QStringList{QString(13, ' ') + "FECHAMENTO DE CAIXA" + QString(16, ' '), " ",
                           "Data 10/03/2026 Hora: 10:00:00", "PDV 0", "Caixa 01", " ", " ", QString(48, '-'),
                           "Operador: 0001 ANA", " "} +
                   linhasFechamento(44, "Valor da Operacao")},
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

// A printer out of paper refuses the operation's printout: its text is shown (once) and the operation is not
// written.
TEST(CaixaModelos, APrinterThatRefusesThePrintoutLeavesTheOperationUnrecorded) {
  struct Caso {
    const char* modelo;
    const char* operacao;  // after an opening printed with paper, when not the opening itself
    const char* texto;
  };
  const Caso casos[] = {
      {"URANO 2EFC", "Abertura de Caixa", "Falta Papel"},
      {"EPSON", "Abertura de Caixa", "Falta de papel"},
      {"EPSON", "Sangria", "Falta de papel"},
      {"DATAREGIS MFD", "Abertura de Caixa", "Impressora está sem papel para imprimir."},
      {"SWEDA", "Abertura de Caixa", "Leitura X Erro: .-E004}"},
      {"DARUMA", "Reforço", "Fim da bobina de papel"},
      {"DATAREGIS", "Abertura de Caixa", "Fim de Papel"},
      {"DIGIARTE", "Sangria", "A impressora fiscal não executou o comando (retorno 2)."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.modelo) + " " + k.operacao);
    CaixaNaImpressora c(k.modelo);
    const bool abertura = QString(k.operacao) == "Abertura de Caixa";
    if (!abertura) ASSERT_TRUE(c.grava("Abertura de Caixa", 100));
    c.ecf->setPaperOut(true);
    mensagem(*c.dialogos, k.texto);
    EXPECT_FALSE(c.grava(k.operacao, 30, abertura ? "" : "DINHEIRO"));
    EXPECT_EQ(c.linhasDoLivro(), abertura ? 0 : 1);
    EXPECT_TRUE(c.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// The Elgin printer's refusals are shown and the operation goes on: the bleed is written without its document.
TEST(CaixaModelos, AnElginRefusalIsShownAndTheOperationRecorded) {
  CaixaNaImpressora c("ELGIN");
  ASSERT_TRUE(c.grava("Abertura de Caixa", 100));
  const int coo = c.ecf->counters().coo;
  c.ecf->setPaperOut(true);
  mensagem(*c.dialogos, [](const QString& t) { EXPECT_TRUE(t.startsWith("Erro Nº ")) << t.toStdString(); });
  EXPECT_TRUE(c.grava("Sangria", 30, "DINHEIRO"));
  EXPECT_EQ(c.linhasDoLivro(), 2);
  EXPECT_EQ(c.ecf->counters().coo, coo);
  EXPECT_TRUE(c.dialogos->done());
}

}  // namespace

namespace {

// The "ORBE" closing sums the cash book per payment form when it holds more than one; the observation of a
// bleed without note or payment form ends at the operator's line.
TEST(CaixaModelos, OrbeClosingSummaryPerPaymentFormAndBareObservation) {
  CaixaNaImpressora c("ORBE");
  ASSERT_TRUE(c.grava("Abertura de Caixa", 100));
  ASSERT_TRUE(c.grava("Reforço", 10, "TICKET", "TROCO"));
  mensagem(*c.dialogos, "O processo de fechamento do caixa foi realizado com sucesso!");
  ASSERT_TRUE(c.fecha(kHoje, 110));
  EXPECT_TRUE(impresso(c.ultimo(), {" ", "Resumo por Cobrança ", margem("DINHEIRO", "R$ 100,00", 44),
                                    margem("TICKET", "R$ 10,00", 44), QString(48, '-'),
                                    margem("TOTAL", "R$ 110,00", 44)}));
  EXPECT_TRUE(c.dialogos->done());

  impressao::DadosImpressaoCaixa d;
  d.caixa = "001";
  d.funcionario = "0001";
  d.nomeFuncionario = "ANA";
  EXPECT_EQ(UOrbeFuncoes::ObservacaoMovimentoCaixa(d).split('\n'),
            (QStringList{" ", " ", QString(48, '-'), "ASSINATURA DO OPERADOR", "PDV: 0 Caixa: 01",
                         "Operador: 0001 ANA", ""}));
}

}  // namespace
