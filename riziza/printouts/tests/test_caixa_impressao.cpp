// The cash register's printouts: the receipt printer's tagged lines and their bytes per printer model,
// the plain text printer's bytes, the Bematech managerial texts, the printer settings of NFC-e and SAT
// workstations and the managerial report's values, over a register day on embedded Firebird.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/core/cp1252.h"
#include "riziza/printouts/caixa_posprinter.h"
#include "riziza/printouts/caixa_texto.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using riziza::teste::Instalacao;

namespace {

// The expected texts further down spell this day as 10/03/2026, so the fixture's date and those
// literals have to change together.
const QDate kHoje = Instalacao::hoje();

// A register day: company with accents and symbols, the cash book of register 101 and the day's orders of
// registers 101, 201 (another point of sale, same register number) and 102.
struct Dia {
  // Declared as a member so that it exists before the constructor body runs, which hands its
  // connection to the global context and then fills its tables.
  Instalacao inst;
  // Sets the global connection and company first, then writes the rows. Register 101 ends with 40
  // + 10 = 50 in DINHEIRO and 30 in CARTÃO CRÉDITO; the expected summaries below are built on
  // these sums, so a changed amount here changes them too.
  Dia() {
    ::funcoes::contexto().conexao = inst.db().conexaoCompartilhada();
    ::funcoes::contexto().Empresa = "01";
    // The accents, the parentheses and the hyphen of 12-A are there to be filtered out by the
    // company header; the postal code and telephones are bare digits because the header adds their
    // punctuation.
    inst.db().exec(
        "UPDATE EMPRESA SET EMP_DESCRICAO = 'PADARIA SÃO JOSÉ (FILIAL)', EMP_ENDERECO = 'RUA DAS FLORES', "
        "EMP_NUMERO = '12-A', EMP_CEP = '01310100', EMP_CIDADE = 'SÃO PAULO', EMP_ESTADO = 'SP', "
        "EMP_TELEFONE = '1133334444', EMP_FAX = '1133335555' WHERE EMP_CODIGO = '01'");
    livro(1, "C", "ABERTURA DE CAIXA", 100, "DINHEIRO");
    livro(2, "C", "REFORÇO - TROCO", 50, "DINHEIRO");
    livro(3, "D", "SANGRIA - COFRE", 30, "DINHEIRO");
    livro(4, "I", "VENDAS EM CARTÃO", 80, "CARTÃO CRÉDITO");
    livro(5, "C", "RECEBIMENTOS - PIX", 25, "PIX");
    pedido("000001", "101", "F", "DINHEIRO", 40);
    // Two calls with one number make one order with two payment rows: 10 in DINHEIRO and 30 in
    // CARTÃO CRÉDITO.
    pedido("000002", "101", "F", "DINHEIRO", 10);
    pedido("000002", "101", "F", "CARTÃO CRÉDITO", 30, 2);
    // The amounts 999, 888 and 777 are far from those of the counted orders, so a row let in by a
    // wrong register or status filter shows at once in the totals.
    pedido("000003", "201", "F", "DINHEIRO", 999);
    pedido("000004", "102", "F", "DINHEIRO", 888);
    pedido("000005", "101", "C", "DINHEIRO", 777);
  }
  void livro(int ordem, const char* tipo, const QString& descricao, double valor, const QString& cobranca) {
    inst.db().exec(
        "INSERT INTO CAIXALA (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM, CXLA_TIPO, CXLA_DESCRICAO, CXLA_VALOR, "
        "CXLA_COBRANCA) VALUES ('01', '101', :D, :O, :T, :DS, :V, :C)",
        {{"D", kHoje}, {"O", ordem}, {"T", tipo}, {"DS", descricao}, {"V", valor}, {"C", cobranca}});
  }
  // Adds one payment row per call, and the order itself only on the first call for its number.
  // Later calls for that number therefore ignore `caixa` and `status`; `parcela` has to differ
  // between them to give each row its own document and due date.
  void pedido(const QString& numero, const QString& caixa, const QString& status, const QString& cobranca, double valor,
              int parcela = 1) {
    if (!inst.db().selectFirst("PEDV_NUMERO", "FROM PEDIVE WHERE PEDV_NUMERO = :N", {{"N", numero}}))
      inst.db().exec(
          "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_CLIENTE, PEDV_CAIXA, PEDV_STATUS, PEDV_DATA) VALUES "
          "('01', :N, '000001', :C, :S, :D)",
          {{"N", numero}, {"C", caixa}, {"S", status}, {"D", kHoje}});
    // The first instalment falls due on the day itself and each further one a month later: parcela
    // 2 of order 000002 becomes document 000002/2, due 10/04/2026.
    inst.db().exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_VALOR, PEDVV_DATALANCTO, PEDVV_COBRANCA) VALUES ('01', :N, '000001', :V, :DC, :VL, :D, :C)",
        {{"N", numero},
         {"V", kHoje.addMonths(parcela - 1)},
         {"DC", numero + "/" + QString::number(parcela)},
         {"VL", valor},
         {"D", kHoje},
         {"C", cobranca}});
  }
};

// Values shared by all the printouts, so each test changes only what it is about. `divergencia` is
// the signed difference of the closing, positive for money missing and negative for money over;
// left out, it is zero.
DadosImpressaoCaixa dados(vd::Currency divergencia = {}) {
  DadosImpressaoCaixa d;
  d.empresa = "01";
  d.caixa = "101";
  d.funcionario = "0001";
  d.nomeFuncionario = "JOÃO VENDEDOR";
  d.nota = "TROCO DO DIA";
  d.valor = vd::Currency::fromDouble(1234.56);
  d.dataTrabalho = kHoje;
  d.agora = QDateTime(kHoje, QTime(18, 30, 5));
  d.divergencia = divergencia;
  // Already formatted text, and different from `valor` on purpose: the Bematech closing below
  // shows R$ 140,00 where the opening shows R$ 1234,56.
  d.valorOperacao = "R$ 140,00";
  d.dataLivro = kHoje;
  d.dataVendas = kHoje;
  // The last row is a divergence whatever the argument says. It checks that the closing takes its
  // divergence line from `divergencia` and drops this row: with zero no such line may print, and
  // with another value just one.
  d.linhas = {{"SALDO INICIAL", vd::Currency::fromUnits(100)},
              {"REFORÇO - TROCO", vd::Currency::fromUnits(50)},
              {"SANGRIA - COFRE", vd::Currency::fromUnits(30)},
              {"VENDAS EM DINHEIRO (2)", vd::Currency::fromUnits(50)},
              {"DIVERGENCIA DE CAIXA (-)", vd::Currency::fromUnits(5)}};
  return d;
}

// Turns tagged lines into the bytes a golden file can hold. Each line, the last included, ends in
// CR LF, and CP1252 gives one byte per accented letter, so Ã is stored as C3 and shown as <C3>. A
// tag's opening '<' is itself shown as <3C>.
QByteArray bytes(const QStringList& linhas) {
  return vd::cp1252::encode(linhas.join("\r\n") + "\r\n");
}

// One golden printout. `golden` names both the file compared and the case in failure messages, so
// it has to be unique: two cases sharing a name would overwrite each other's file when the golden
// files are rewritten.
struct CasoPos {
  const char* golden;
  OperacaoCaixa op;
  double divergencia;
  bool resumoPedidos;  // general parameter 4.18.189
  bool firebird;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoPos. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasoPos& c, std::ostream* os) {
  *os << c.golden;
}

// The instantiated cases run under the suite name Operacoes/ImpressaoPosCaixa, which is why the
// plain TESTs below can use the same name without clashing with this fixture class.
class ImpressaoPosCaixa : public ::testing::TestWithParam<CasoPos> {};

TEST_P(ImpressaoPosCaixa, GoldenLines) {
  const CasoPos& c = GetParam();
  Dia dia;
  // Written in both cases, so that the result does not hang on the parameter's default in the
  // template database, and before the lines are built, which is when it matters.
  dia.inst.parametro("4.18.189", c.resumoPedidos ? "Sim" : "Não");
  DadosImpressaoCaixa d = dados(vd::Currency::fromDouble(c.divergencia));
  d.firebird = c.firebird;
  ConfereGolden(c.golden, bytes(LinhasImpressaoCaixa(dia.inst.db(), c.op, d)));
}

// No name generator is given, so the cases are numbered by position: GoldenLines/4 is the closing
// with money missing. Inserting a case renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Operacoes, ImpressaoPosCaixa,
    ::testing::Values(CasoPos{"CaixaPosAbertura", OperacaoCaixa::Abertura, 0, false, true},
                      CasoPos{"CaixaPosRecebimento", OperacaoCaixa::Recebimento, 0, false, true},
                      CasoPos{"CaixaPosSangria", OperacaoCaixa::Sangria, 0, false, true},
                      CasoPos{"CaixaPosReforco", OperacaoCaixa::Reforco, 0, false, true},
                      // Money missing, with the orders' summary of the register.
                      CasoPos{"CaixaPosFechamentoFalta", OperacaoCaixa::Fechamento, 12.50, true, true},
                      // Money over, without the orders' summary.
                      CasoPos{"CaixaPosFechamentoSobra", OperacaoCaixa::Fechamento, -12.50, false, true},
                      // No divergence; the local engine has no summary of the cash book.
                      CasoPos{"CaixaPosFechamentoLocal", OperacaoCaixa::Fechamento, 0, true, false}));

// The divergence label follows its sign, the amount is always positive, and rows of the closing list
// that are divergences never print as rows.
TEST(ImpressaoPosCaixa, DivergenceLabelAndRows) {
  Dia dia;
  dia.inst.parametro("4.18.189", "Não");
  const struct {
    double divergencia;
    const char* linha;
  } casos[] = {{12.50, "DIVERGENCIA DE CAIXA (-) "}, {-12.50, "DIVERGENCIA DE CAIXA (+) "}, {0, nullptr}};
  for (const auto& c : casos) {
    const QStringList l =
        LinhasImpressaoCaixa(dia.inst.db(), OperacaoCaixa::Fechamento, dados(vd::Currency::fromDouble(c.divergencia)));
    // The filter matches any line containing the word, so it would also catch the divergence row
    // that dados() puts in the closing list.
    const QStringList divergencias = l.filter("DIVERGENCIA");
    if (!c.linha) {
      EXPECT_TRUE(divergencias.isEmpty()) << divergencias.join('\n').toStdString();
      continue;
    }
    // ASSERT rather than EXPECT, because the next lines read the first element and an empty list
    // would be read out of range.
    ASSERT_EQ(divergencias.size(), 1) << c.divergencia;
    EXPECT_EQ(divergencias[0], LinhaDuasColunas(c.linha, "R$ 12,50"));
    EXPECT_EQ(divergencias[0].size(), 64);
  }
}

// The orders' summary counts the orders of the whole register code: another point of sale with the same
// register number, another register and cancelled orders stay out; an order paid in two rows counts once.
TEST(ImpressaoPosCaixa, OrdersSummaryOfTheWholeRegisterCode) {
  Dia dia;
  // DINHEIRO is 40 of order 000001 plus 10 of 000002. The total adds the counts of the lines above
  // it, 1 + 2 = 3, so order 000002, paid in two forms, is in both. Names are stripped of accents
  // and cut to 12 characters, and the separator passed in stands before the total.
  EXPECT_EQ(ResumoCobrancasPedidos(dia.inst.db(), "01", "101", kHoje, "</linha_dupla>"),
            (QStringList{"Cobranca    Pedidos       Valor", "CARTAO CREDI      1       30,00",
                         "DINHEIRO          2       50,00", "</linha_dupla>", "TOTAL             3       80,00"}));
  // Register 201 has only order 000003, which shows that the full code is compared and not just
  // its last two digits.
  EXPECT_EQ(ResumoCobrancasPedidos(dia.inst.db(), "01", "201", kHoje, "-").last(), "TOTAL             1      999,00");
}

TEST(ImpressaoPosCaixa, CompanyHeaderFiltersTheDatabaseTexts) {
  Dia dia;
  // The filter works on the stored texts before the header adds its own punctuation: 12-A loses
  // its hyphen, while 01310100 becomes 01310-100 and 1133334444 becomes (11)3333-4444.
  EXPECT_EQ(CabecalhoEmpresa(dia.inst.db(), "01"),
            (QStringList{"<CE><N>PADARIA SAO JOSE FILIAL</N></CE>", "<CE><N>RUA DAS FLORES, 12A</N></CE>",
                         "<CE><N>CEP 01310-100-SAO PAULO-SP</N></CE>",
                         "<CE><N>F/Fax: (11)3333-4444/(11)3333-5555</N></CE>", "</linha_dupla>"}));
  // A company that is not there: the same lines, empty.
  EXPECT_EQ(CabecalhoEmpresa(dia.inst.db(), "99")[0], "<CE><N></N></CE>");
}

// The printout reaches the receipt printer's port as the bytes of its model.
TEST(ImpressaoPosCaixa, BytesPerPrinterModel) {
  const struct {
    const char* golden;
    vd::nfe::TPosPrinterModelo modelo;
  } casos[] = {{"CaixaPosEpson", vd::nfe::ppEpson},
               {"CaixaPosBematech", vd::nfe::ppBematech},
               {"CaixaPosDaruma", vd::nfe::ppDaruma}};
  for (const auto& c : casos) {
    // A new installation for each model, so the file read back holds the bytes of one job only.
    Dia dia;
    ConfiguracaoPosPrinter cfg;
    cfg.modelo = c.modelo;
    cfg.porta = dia.inst.arquivo("impressora.prn");
    cfg.linhasEntreCupons = 3;
    ImprimeTextoPosPrinter(LinhasImpressaoCaixa(dia.inst.db(), OperacaoCaixa::Sangria, dados()), cfg);
    // Read straight after the call, so the printing has to have written out and closed its port by
    // the time it returns.
    QFile f(cfg.porta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.golden;
    ConfereGolden(c.golden, f.readAll());
  }
}

TEST(ImpressaoPosCaixa, AnEmptyPortPrintsNothing) {
  Dia dia;
  ConfiguracaoPosPrinter cfg;
  // Cleared explicitly so that the test holds whatever default port the settings carry.
  cfg.porta.clear();
  ImprimeTextoPosPrinter({"x"}, cfg);
  EXPECT_TRUE(QDir(dia.inst.pasta()).entryList({"*.prn"}).isEmpty());
}

// The receipt printer of an NFC-e workstation by its brand, whatever the case; SAT settings by their
// printing kind.
TEST(ImpressaoPosCaixa, PrinterSettingsOfTheWorkstation) {
  Dia dia;
  // A brand outside the three known ones, or none at all, falls back to the Elgin model.
  const struct {
    const char* marca;
    vd::nfe::TPosPrinterModelo modelo;
  } marcas[] = {{"Bematech", vd::nfe::ppBematech},
                {"epson", vd::nfe::ppEpson},
                {"DARUMA", vd::nfe::ppDaruma},
                {"Sweda", vd::nfe::ppElgin},
                {"", vd::nfe::ppElgin}};
  for (const auto& m : marcas) {
    // The file is rewritten for each brand, so the settings have to be read from disk on every
    // call. The blanks around the port check that it is trimmed.
    dia.inst.escreve("ParamNFCe.ini",
                     QString("[NFCe]\r\nMarca=%1\r\nPorta= /dev/usb/lp0 \r\nLinhasCupom=7\r\n").arg(m.marca));
    const ConfiguracaoPosPrinter c = LeConfiguracaoPosPrinter(false);
    EXPECT_EQ(c.modelo, m.modelo) << m.marca;
    EXPECT_EQ(c.porta.toStdString(), "/dev/usb/lp0");
    EXPECT_EQ(c.linhasEntreCupons, 7);
    EXPECT_TRUE(c.usaPosPrinter);
  }
  // TipoImpressao=0 selects the receipt printer. With TipoImpressao=1 it is not used for printing,
  // and its port is filled in only when Gaveta=1.
  const struct {
    const char* impressao;
    bool usaPos;
    const char* porta;
  } sat[] = {{"TipoImpressao=0\r\nGaveta=0", true, "COM3"},
             {"TipoImpressao=1\r\nGaveta=0", false, ""},
             {"TipoImpressao=1\r\nGaveta=1", false, "COM3"}};
  for (const auto& s : sat) {
    dia.inst.escreve(
        "ParamSAT.ini",
        QString("[ConfImp]\r\n%1\r\nModeloImp=1\r\nPortaEscPos=COM3\r\nPrintNameA4=Laser\r\n").arg(s.impressao));
    const ConfiguracaoPosPrinter c = LeConfiguracaoPosPrinter(true);
    EXPECT_EQ(c.usaPosPrinter, s.usaPos) << s.impressao;
    EXPECT_EQ(c.porta.toStdString(), s.porta) << s.impressao;
    // The model is compared only where the receipt printer is in use; ModeloImp=1 stands for
    // Bematech there.
    if (s.usaPos) EXPECT_EQ(c.modelo, vd::nfe::ppBematech);
  }
}

// The managerial report's amount is each printout's own amount; the closing's is the counted amount and
// its divergence goes in the divergence variable.
TEST(ImpressaoPosCaixa, ManagerialReportValues) {
  DadosImpressaoCaixa d = dados(vd::Currency::fromDouble(-7.25));
  d.valorOperacao = "R$ 1.234,56";
  const auto f = VariaveisRelatorioGerencial(OperacaoCaixa::Fechamento, d);
  EXPECT_DOUBLE_EQ(f["VDVALOR"].toDouble(), 1234.56);
  EXPECT_DOUBLE_EQ(f["VDDIVERGENCIA"].toDouble(), -7.25);
  EXPECT_EQ(f["OPERACAO"], "FECHAMENTO DE CAIXA");
  EXPECT_EQ(f["DATAOPERACAO"], "10/03/2026");
  // The register code 101 is split into its first digit, the PDV, and the remaining two, the
  // CAIXA.
  EXPECT_EQ(f["PDV"], "1");
  EXPECT_EQ(f["CAIXA"], "01");
  const auto s = VariaveisRelatorioGerencial(OperacaoCaixa::Sangria, d);
  EXPECT_DOUBLE_EQ(s["VDVALOR"].toDouble(), 1234.56);
  // The same data carries -7.25, yet only the closing passes it on; other operations report zero.
  // The operation date is likewise left empty for them.
  EXPECT_DOUBLE_EQ(s["VDDIVERGENCIA"].toDouble(), 0);
  EXPECT_EQ(s["OBSERVACAO"], "TROCO DO DIA");
  EXPECT_EQ(s["DATAOPERACAO"], "");
}

// A SAT workstation printing on a page printer without its template is told so, and its receipt printer
// stays untouched.
TEST(ImpressaoPosCaixa, MissingManagerialTemplateIsANotice) {
  Dia dia;
  dia.inst.escreve("ParamSAT.ini", "[ConfImp]\r\nTipoImpressao=1\r\nGaveta=0\r\nPortaEscPos=pos.prn\r\n");
  // The answer has to be queued before the printout is called, since the notice comes up during
  // that call. Only the start and the end of the text are compared, leaving out what stands
  // between them.
  riziza::teste::mensagem(*dia.inst.dialogos, [&](const QString& t) {
    EXPECT_TRUE(t.startsWith("Atenção!\r\nO Arquivo não foi localizado na pasta padrão de Relatórios do sistema."));
    EXPECT_TRUE(
        t.contains("e copiar o arquivo: REL_RelatoriosGerenciaisCaixa.fr3.\r\nRelatório desejado não será "
                   "impresso nessa operação."));
  });
  ImprimeCaixaPosPrinter(dia.inst.db(), true, OperacaoCaixa::Abertura, dados());
  EXPECT_FALSE(QFile::exists(dia.inst.arquivo("pos.prn")));
}

struct CasoTexto {
  const char* golden;
  OperacaoCaixa op;
  double divergencia;
  ImpressoraTextoCaixa impressora;
};
void PrintTo(const CasoTexto& c, std::ostream* os) {
  *os << c.golden;
}

class ImpressaoTextoCaixa : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(ImpressaoTextoCaixa, GoldenBytes) {
  const CasoTexto& c = GetParam();
  Dia dia;
  // Its payment is worth nothing and its status is C, so it can only affect the cancelled coupons
  // and not the sales.
  dia.pedido("000009", "101", "C", "DINHEIRO", 0);  // a cancelled coupon of the day
  // pedido() writes no items, so this row is what gives the cancelled coupon a value of its own,
  // 19.90.
  dia.inst.db().exec(
      "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA, PEDVI_VALORTOTAL) "
      "VALUES ('01', '000009', '1', 1, 19.9)");
  ConfereGolden(c.golden,
                TextoCaixaPadrao(dia.inst.db(), c.op, dados(vd::Currency::fromDouble(c.divergencia)), c.impressora));
}

INSTANTIATE_TEST_SUITE_P(
    Operacoes, ImpressaoTextoCaixa,
    ::testing::Values(CasoTexto{"CaixaTextoAbertura", OperacaoCaixa::Abertura, 0, {0, false, {}}},
                      CasoTexto{"CaixaTextoSangriaCorteEpson", OperacaoCaixa::Sangria, 0, {2, true, "EPSON"}},
                      CasoTexto{"CaixaTextoReforco", OperacaoCaixa::Reforco, 0, {1, false, {}}},
                      CasoTexto{"CaixaTextoFechamentoFalta", OperacaoCaixa::Fechamento, 5, {0, true, "BEMATECH"}},
                      CasoTexto{"CaixaTextoFechamentoSobra", OperacaoCaixa::Fechamento, -5, {0, false, {}}}));

// The amount ends at the right margin; a line too long for the width keeps both parts without blanks.
TEST(ImpressaoTextoCaixa, AmountLineEndsAtTheMargin) {
  // The label has 19 characters and the amount 11, so 42 - 30 leaves 12 blanks between them.
  const QString l = LinhaValorCaixa("Valor da Operacao: ", "R$ 1.234,56", 42);
  EXPECT_EQ(l, "Valor da Operacao: " + QString(12, ' ') + "R$ 1.234,56");
  EXPECT_EQ(l.size(), 42);
  // 10 + 7 characters exceed the width of 12; nothing is cut and the line comes out 17 long.
  EXPECT_EQ(LinhaValorCaixa("ABCDEFGHIJ", "R$ 1,00", 12), "ABCDEFGHIJR$ 1,00");
  // The sign moves into the label and the amount prints without it: 25 + 12 + 7 = 44. A third
  // argument replaces the currency prefix, and a zero divergence gives an empty text rather than a
  // line with 0,00.
  EXPECT_EQ(LinhaDivergenciaCaixa(vd::Currency::fromDouble(-5), 44),
            "DIVERGENCIA DE CAIXA (+) " + QString(12, ' ') + "R$ 5,00");
  EXPECT_EQ(LinhaDivergenciaCaixa(vd::Currency::fromDouble(5), 44, "RS "),
            "DIVERGENCIA DE CAIXA (-) " + QString(12, ' ') + "RS 5,00");
  EXPECT_EQ(LinhaDivergenciaCaixa({}, 44), "");
}

TEST(ImpressaoBematechCaixa, OpeningAndClosingTexts) {
  Dia dia;
  dia.inst.parametro("4.18.189", "Sim");
  EXPECT_EQ(RelatorioAberturaBematech(dados()).toStdString(),
            "Abertura de Caixa\nData 10/03/2026\nPDV 1\nCaixa 01\nValor da Operacao R$ 1234,56\nCod. Operador "
            "0001\nOperador JOÃO VENDEDOR");
  const QStringList f = RelatorioFechamentoBematech(dia.inst.db(), dados(vd::Currency::fromDouble(-5)));
  // The cash book rows keep their accents while the summary loses them. The divergence shows (+)
  // from the -5 passed in, not the (-) row of dados(). The cancelled order 000005 counts as one
  // but adds R$ 0,00: it has a payment of 777 and no items, so payments do not enter that amount.
  EXPECT_EQ(
      f.join("|").toStdString(),
      QStringList({"Fechamento de Caixa\nData 10/03/2026\nPDV 1\nCaixa 01\n",
                   "\nSALDO INICIAL                      R$ 100,00", "\nREFORÇO - TROCO                     R$ 50,00",
                   "\nSANGRIA - COFRE                     R$ 30,00", "\nVENDAS EM DINHEIRO (2)              R$ 50,00",
                   "\nDIVERGENCIA DE CAIXA (+)             R$ 5,00",
                   "\nValor da Operacao                  R$ 140,00\nCod. Operador 0001\nOperador JOÃO VENDEDOR", "\n",
                   "\nCobranca    Pedidos       Valor", "\nCARTAO CREDI      1       30,00",
                   "\nDINHEIRO          2       50,00", "\n-------------------------------",
                   "\nTOTAL             3       80,00", "\n", "\nCupons Cancelados: R$ 0,00 (1 ped.)", "\n"})
          .join("|")
          .toStdString());
}

}  // namespace
