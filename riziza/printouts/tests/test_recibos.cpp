// The sale receipts on the workstation's text printer: which receipt the close prints by the receipt
// setting and the kind of sale, their bytes, and the lines whose arithmetic matters.
#include <gtest/gtest.h>

#include <QFile>

#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/recibos.h"
#include "riziza/printouts/tests/pedidoteste.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::impressao;
using namespace riziza::impressao::teste;
using namespace riziza::teste;

namespace {

QByteArray le(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList linhas(const QByteArray& bytes) {
  return Legivel(bytes).split(u'\n');
}

// n lines from i, one text to compare.
std::string bloco(const QStringList& l, qsizetype i, qsizetype n) {
  return l.mid(i, n).join(u'\n').toStdString();
}
std::string bloco(const QStringList& l) {
  return l.join(u'\n').toStdString();
}

// Order 000042 with its first instalment settled at the sale, an open instalment of
// an older order with its own correction, and the correcting payment form on the screen.
struct Recibos : Impressao {
  QString arquivo;
  Recibos() : Impressao("Cupom") {
    auto& db = inst.db();
    db.exec("UPDATE PEDIVEV SET PEDVV_VALORBAIXADO = 50 WHERE PEDVV_DOCTO = '000042-1'");
    db.exec(
        "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
        "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_CORRECAO, PEDVV_BAIXADOSN) VALUES ('01', '000040', '000123', "
        "'2026-03-01', '000040-1/C', 'DINHEIRO', 1234.5, 2.5, 'N')");
    db.exec("UPDATE COBRA SET COB_CORRIGE = 'True', COB_VALORCORRECAO = 1.02 WHERE COB_DESCRICAO = 'CREDIARIO'");
    venda->VPedvv_Cobranca->addItem("CREDIARIO");
    venda->VPedvv_Cobranca->setCurrentIndex(venda->VPedvv_Cobranca->findText("CREDIARIO"));
    venda->PCliente->setText("JOSÉ DA CONCEIÇÃO");
    inst.parametro("4.18.244", "FAST");
    arquivo = porta("Impressao/RECIBO.TXT");
  }
};

}  // namespace

// The close prints the sale's receipt for "Sim" and "Modelo 1" when the sale is not on the fiscal printer;
// "Modelo 2" asks when an instalment was settled in the sale and prints the instalments' receipt on Yes.
TEST(Recibos, CloseChoosesTheReceiptBySettingAndSale) {
  struct Caso {
    const char* parametro;
    bool fiscal;
    bool baixada;             // the order has a settled instalment
    std::optional<bool> sim;  // the answer to "Deseja emitir Recibo ?", when asked
    const char* golden;       // nullptr: nothing printed
  };
  for (const Caso& c : {Caso{"Sim", false, true, {}, "Recibo"}, Caso{"Modelo 1", false, true, {}, "Recibo"},
                        Caso{"Sim", true, true, {}, nullptr}, Caso{"Modelo 1", true, true, {}, nullptr},
                        Caso{"Modelo 2", false, true, true, "Recibo2"}, Caso{"Modelo 2", true, true, true, "Recibo2"},
                        Caso{"Modelo 2", false, true, false, nullptr}, Caso{"Modelo 2", false, false, {}, nullptr},
                        Caso{"Não", false, true, {}, nullptr}}) {
    SCOPED_TRACE(std::string(c.parametro) + (c.fiscal ? " fiscal" : " non-fiscal"));
    Recibos r;
    r.inst.parametro("4.18.058", c.parametro);
    r.venda->estacao().ImpressoraConectada = c.fiscal;
    if (!c.baixada) r.inst.db().exec("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'N'");
    if (c.sim) pergunta(*r.inst.dialogos, QStringLiteral("VENDRINO"), QStringLiteral("Deseja emitir Recibo ?"), *c.sim);
    ImprimeFechamento(*r.venda, "000042");
    if (c.golden)
      ConfereGolden(c.golden, le(r.arquivo));
    else
      EXPECT_FALSE(QFile::exists(r.arquivo));
    r.inst.dialogos->verifyDone();
  }
}

// A sale from a tab, when the installation sells with tabs, shows the tab at the end of the title line.
TEST(Recibos, TabEndsTheTitleAtTheLastColumn) {
  Recibos r;
  r.inst.parametro("4.18.036", "Sim, com comandas");
  r.venda->sale.DescricaoTipoComanda = "MESA EXTRA";
  r.venda->sale.NumeroComanda = "17";
  Recibo(*r.venda, "000042");
  const QStringList l = linhas(le(r.arquivo));
  ASSERT_GT(l.size(), 1);
  // "MESA EXTRA" + four blanks + "000017": 20 characters after 23 blanks.
  EXPECT_EQ(l[1], "R E C I B O" + QString(23, u' ') + "MESA EXTRA    000017");
  EXPECT_EQ(l[1].size(), 54);
}

// The total is the items less the order's discount: a sale without items prints minus its discount, a
// negative discount (a surcharge) raises it; amounts are right-aligned at column 54 with thousands grouped.
TEST(Recibos, TotalLessTheDiscount) {
  struct Caso {
    std::vector<double> itens;
    double desconto;
    const char* total;
  };
  for (const Caso& c : {Caso{{}, 0, "0,00"}, Caso{{}, 13.78, "-13,78"}, Caso{{100, 20}, -5, "125,00"},
                        Caso{{1000, 234.56}, 0, "1.234,56"}}) {
    DadosPedido d;
    d.pedido.insert("PEDV_VLRDESCONTO", c.desconto);
    for (double v : c.itens) d.itens.push_back({Row{{"PEDVI_VALORTOTAL", v}}, std::nullopt, {}});
    d.pagamentos.push_back(Row{{"PEDVV_COBRANCA", "CARTAO DE CREDITO"}, {"PEDVV_VALOR", 1234.5}});
    TelaVenda t = TelaDoPedido();
    const QStringList l = linhas(Recibo(d, t));
    ASSERT_GT(l.size(), 9);
    EXPECT_EQ(l[7], "T O T A L  DA  C O N T A            R$ " + QString(c.total).rightJustified(15)) << c.total;
    // The payment form cut to 10 characters.
    EXPECT_EQ(l[8], "Pago em CARTAO DE " + QString(18, u' ') + "R$ " + QString("1.234,50").rightJustified(15));
    EXPECT_EQ(l[10], "Data: TERCA-FEIRA, 10/03/2026    Hora: 10:05:30");
  }
}

// The open instalments' interest comes from the payment form on the screen, whatever form they were sold
// with; a customer without open instalments gets the heading and a zero total.
TEST(Recibos, OpenInstalmentsInterestByTheScreensForm) {
  Recibos r;
  const TelaVenda tela = TelaDaVenda(*r.venda);
  const auto d = CarregaPedido(r.inst.db(), "01", "000042", "000123");
  ASSERT_TRUE(d);
  {
    const auto abertas = CarregaParcelasEmAberto(r.inst.db(), "01", "000123", "CREDIARIO");
    const QStringList l = linhas(Recibo2(*d, tela, abertas));
    const qsizetype i = l.indexOf("Vencimento    Docto        Juros           Valor");
    ASSERT_GE(i, 0) << Legivel(Recibo2(*d, tela, abertas)).toStdString();
    // 1234.50 x 1.02 + 2.50 = 1261.69; 74.00 x 1.02 = 75.48.
    EXPECT_EQ(bloco(l, i + 1, 3), bloco({"01/03/2026   000040-1/C    27,19" + QString(10, u' ') + "1234,50",
                                         "10/04/2026   000042-2       1,48" + QString(11, u' ') + "74,00",
                                         "     Total em aberto...: " + QString(6 + 10, u' ') + "1337,17"}));
  }
  {
    const auto abertas = CarregaParcelasEmAberto(r.inst.db(), "01", "000999", "CREDIARIO");
    const QStringList l = linhas(Recibo2(*d, tela, abertas));
    const qsizetype i = l.indexOf("Vencimento    Docto        Juros           Valor");
    ASSERT_GE(i, 0);
    EXPECT_EQ(l[i + 1], "     Total em aberto...: " + QString(9, u' ') + QString(10, u' ') + "0,00");
  }
}

// The settled instalments of the sale: the document cut or filled to 11 columns, the amount paid
// right-aligned in 13 (a longer one cut), their total with thousands grouped; rows not settled are left out.
TEST(Recibos, SettledInstalmentsColumns) {
  DadosPedido d;
  d.empresa.insert("EMP_DESCRICAO", "LOJA");
  for (const auto& [docto, pago, baixado] : {std::tuple{"000042-1/ABCDE", 1500.0, "S"},
                                             {"000042-2", 25.5, "S"},
                                             {"000042-3", 99.0, "N"},
                                             {"X", 1234567890123.0, "S"}})
    d.pagamentos.push_back(Row{{"PEDVV_DOCTO", docto}, {"PEDVV_VALORBAIXADO", pago}, {"PEDVV_BAIXADOSN", baixado}});
  const QStringList l = linhas(Recibo2(d, TelaDoPedido(), {}));
  const qsizetype i = l.indexOf("PARCELA            VALOR");
  ASSERT_GE(i, 0);
  EXPECT_EQ(bloco(l, i + 1, 4), bloco({"000042-1/AB      1500,00", "000042-2           25,50",
                                       "X          1234567890123", "TOTAL  1.234.567.891.648,50"}));
}

// A printer port that cannot be opened ends the receipt with the port's error, nothing written.
TEST(Recibos, PortErrorReachesTheCaller) {
  Recibos r;
  r.venda->ws.PortaImpressoraTexto = r.inst.arquivo("nao/existe/LPT.TXT");
  EXPECT_THROW(Recibo(*r.venda, "000042"), vd::devices::PrinterError);
  EXPECT_FALSE(QFile::exists(r.inst.arquivo("nao/existe/LPT.TXT")));
}
