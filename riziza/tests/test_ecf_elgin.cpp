// The Elgin printer's own parts on the sale screen: what its coupon steps send, its fiscal flags at the first
// item, a department item the printer refuses, and its statement report.
#include <gtest/gtest.h>

#include "platform/devices/elgin.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_p.h"
#include "riziza/tests/vendafiscal.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;

namespace {

// A counter sale on an Elgin workstation, with the calls its library received.
struct VendaElgin : VendaFiscal {
  VendaElgin() : VendaFiscal(QStringLiteral("ELGIN")) {}
  EmulatedElgin& lib() { return dynamic_cast<EmulatedElgin&>(*venda->devices.elgin); }
  QStringList chamadas(const QString& nome) {
    QStringList r;
    for (const QString& l : lib().log().calls())
      if (l.startsWith(nome)) r << l;
    return r;
  }
};

const QString kVenda = QStringLiteral("VENDRINO - Venda Balcão");

}  // namespace

// A sale on the sale screen: the coupon opened with the buyer's name, a whole quantity sent as "I" "0001", the
// closing's start "D", "$", "0,00", each payment under its form's code, the closing message without the double
// quotes of the shop's message, and the coupon the printer closed equal to the order, its counter read.
TEST(Elgin, VendaNaTelaEnviaOsPassosDoCupom) {
  VendaElgin f;
  f.inst.db().exec("UPDATE INF_CLIENTE SET MENSAGEM = 'VOLTE \"SEMPRE\"'");
  // The walk-in customer takes no data on the coupon: the shop's message closes it.
  f.inst.db().exec("UPDATE CLIENTE SET CLI_DADOSCLICUPOM = 'False' WHERE CLI_CODIGO = '000001'");
  const int cooAntes = f.ecf->counters().coo;
  f.novaVenda("000001", "CONSUMIDOR");
  f.vende("7891000100103");  // 21,90
  f.vende("0000091");        // 0,50
  const QString pedido = f.venda->sale.NumeroPedido;
  ASSERT_EQ(f.chamadas("Elgin_AbreCupomMFD").size(), 1);
  EXPECT_TRUE(f.chamadas("Elgin_AbreCupomMFD")[0].contains("CONSUMIDOR"));
  const QStringList itens = f.chamadas("Elgin_VendeItem(");
  ASSERT_EQ(itens.size(), 2);
  EXPECT_EQ(itens[0], "Elgin_VendeItem(7891000100103|ARROZ 5KG|FF|I|0001|2|21,90|$|0,00)");
  // Every item opens the port before it is sent.
  bool portaAberta = false;
  for (const QString& l : f.lib().log().calls()) {
    if (l.startsWith("Elgin_AbrePortaSerial")) portaAberta = true;
    if (l.startsWith("Elgin_VendeItem(")) {
      EXPECT_TRUE(portaAberta) << l.toStdString();
      portaAberta = false;
    }
  }

  f.paga("TICKET", "10,00", "VISTA");
  EXPECT_EQ(f.chamadas("Elgin_IniciaFechamentoCupom"), QStringList{"Elgin_IniciaFechamentoCupom(D|$|0,00)"});
  EXPECT_EQ(f.chamadas("Elgin_EfetuaFormaPagamento"), QStringList{"Elgin_EfetuaFormaPagamento(02|10,00)"});
  EXPECT_TRUE(f.ecf->couponOpen());
  f.paga("DINHEIRO", "20,00", "VISTA");
  const QStringList fecha = f.chamadas("Elgin_TerminaFechamentoCupom");
  ASSERT_EQ(fecha.size(), 1);
  EXPECT_TRUE(fecha[0].contains("VOLTE SEMPRE")) << fecha[0].toStdString();
  EXPECT_FALSE(fecha[0].contains(u'"'));
  EXPECT_EQ(f.venda->sale.pagamento.PedidoFechado, pedido);
  f.confereCupom(pedido, cooAntes + 1);
}

// Under "4.18.050" the item goes as a department item. A printer without the department refuses it: the printer's
// error, then the department notice, and the item is not recorded (nothing on the coupon, nothing in the order),
// keyboard and mouse free; once the department is in the printer the same item sells and the sale closes.
TEST(Elgin, ItemDeDepartamentoRecusadoNaoEGravado) {
  VendaElgin f;
  f.inst.parametro("4.18.050", "Sim");
  f.novaVenda("000001", "CONSUMIDOR");
  caixa(*f.dialogos, DialogKind::Error, QStringLiteral("Erro Elgin"),
        QStringLiteral("Erro Nº 11\r\nDepartamento não programado"));
  caixa(*f.dialogos, DialogKind::Error, kVenda,
        QStringLiteral("Houve um erro na tentativa de imprimir o ítem junto com a apresentação! É provável que nenhum "
                       "Departamento esteja cadastrado na impressora!"));
  f.vende("7891000100103");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_TRUE(f.ecf->coupon().items.empty());
  EXPECT_TRUE(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").empty());

  ASSERT_EQ(f.lib().Elgin_NomeiaDepartamento(1, "GERAL"), 1);
  f.venda->activateWindow();
  QApplication::processEvents();
  f.vende("7891000100103");  // 21,90
  const QString pedido = f.venda->sale.NumeroPedido;
  ASSERT_EQ(f.ecf->coupon().items.size(), 1u);
  EXPECT_EQ(f.chamadas("Elgin_VendeItemDepartamento").last(),
            "Elgin_VendeItemDepartamento(7891000100103|ARROZ 5KG|FF|21,90|1,000|0,00|0,00|01|UN)");
  f.paga("DINHEIRO", "30,00", "VISTA");
  f.confereCupom(pedido, f.ecf->coupon().coo);
}

// The fiscal flags at the first item: the day's Z already issued refuses the item with its notice and records
// nothing.
TEST(Elgin, ReducaoZDoDiaRecusaOItem) {
  VendaElgin f;
  ASSERT_EQ(f.ecf->zReduction(), FiscalAnswer::Ok);
  const int cooAntes = f.ecf->counters().coo;
  f.novaVenda("000001", "CONSUMIDOR");
  caixa(*f.dialogos, DialogKind::Error, kVenda, QStringLiteral("Já houve redução Z no dia, impossível vender!"));
  f.vende("7891000100103");
  EXPECT_TRUE(f.dialogos->done());
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_EQ(f.ecf->counters().coo, cooAntes);
  EXPECT_TRUE(f.chamadas("Elgin_AbreCupomMFD").isEmpty());
  EXPECT_TRUE(f.linhas("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P").empty());
}

// The statement as a managerial report: every line as it is, without pauses, the status read after each, then
// four blank lines and the close; out of paper, the lines are sent and neither the blanks nor the close.
TEST(Elgin, RelatorioGerencialDoExtrato) {
  const QStringList linhas{"TOTAL 50,00", "LOJA CENTRO"};
  for (const bool papel : {true, false}) {
    SCOPED_TRACE(papel);
    VendaElgin f;
    if (!papel) f.ecf->setPaperOut(true);
    ecf::kElgin.relatorioGerencial(*f.venda, linhas);
    const QStringList enviadas = f.chamadas("Elgin_RelatorioGerencial");
    ASSERT_EQ(enviadas.size(), papel ? 6 : 2);
    EXPECT_EQ(enviadas[0], "Elgin_RelatorioGerencial(TOTAL 50,00)");
    EXPECT_EQ(f.chamadas("Elgin_FechaRelatorioGerencial").size(), papel ? 1 : 0);
    EXPECT_EQ(f.chamadas("Elgin_VerificaEstadoImpressora").size(), papel ? 6 : 2);
  }
}

// The debt acknowledgement of a credit sale, in its linked voucher after the coupon, as the Daruma and Elgin
// printers print it: the same lines, the coupon's number only on the Daruma.
TEST(Elgin, ConfissaoDeDividaComoNaDaruma) {
  struct Caso {
    const char* modelo;
    bool comCupom;
  };
  for (const Caso& k : {Caso{"DARUMA", true}, Caso{"ELGIN", false}}) {
    SCOPED_TRACE(k.modelo);
    VendaFiscal f(QString::fromLatin1(k.modelo));
    f.novaVenda("000002", "MARIA DA SILVA");
    f.vende("7891000100103");  // 21,90
    PagamentoCupom p;
    p.Cobranca = QStringLiteral("CONVENIO");
    p.Valor = 21.90;
    p.PrimeiroPagamento = true;
    p.ValorPendenteVinculado = 21.90;
    ASSERT_TRUE(ImprimeFinal(*f.venda, p).Fechou);
    const QStringList fita = f.ecf->journalLines(f.ecf->counters().coo);
    const QString texto = fita.join(u'\n');
    EXPECT_TRUE(texto.contains(QStringLiteral("Reconheco a exatidao do debito abaixo e"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Valor Pendente: 21,90")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Assinatura:____")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Cliente: 000002/MARIA DA SILVA")));
    EXPECT_EQ(texto.contains(QStringLiteral("Cupom Fiscal N: ") + f.venda->dev.NumeroCupomFiscal.trimmed()),
              k.comCupom);
  }
}

// The person the customer authorised to buy, the dependant chosen for the sale, is named on the debt
// acknowledgement of every model that prints one; a sale without a dependant prints no such line.
TEST(ConfissaoDivida, NomeiaODependenteAutorizadoEmCadaModelo) {
  for (const char* modelo : {"BEMATECH", "DARUMA", "ELGIN", "DATAREGIS", "DATAREGIS MFD", "URANO 2EFC", "SWEDA"}) {
    for (const bool dependente : {true, false}) {
      SCOPED_TRACE(std::string(modelo) + (dependente ? " with dependant" : " without"));
      VendaFiscal f(QString::fromLatin1(modelo));
      f.inst.parametro("4.18.327", "CDC");
      f.novaVenda("000002", "MARIA DA SILVA");
      if (dependente) {
        f.venda->sale.CodigoDependente = QStringLiteral("01");
        f.venda->sale.NomeDependente = QStringLiteral("JOAO DA SILVA");
      }
      f.vende("7891000100103");  // 21,90
      PagamentoCupom p;
      p.Cobranca = QStringLiteral("CONVENIO");
      p.Valor = 21.90;
      p.PrimeiroPagamento = true;
      p.ValorPendenteVinculado = 21.90;
      ASSERT_TRUE(ImprimeFinal(*f.venda, p).Fechou);
      const QString texto = f.ecf->journalLines(f.ecf->counters().coo).join(u'\n');
      ASSERT_TRUE(texto.contains(QStringLiteral("Valor Pendente: 21,90"))) << texto.toStdString();
      EXPECT_EQ(texto.contains(QStringLiteral("Autorizado: JOAO DA SILVA")), dependente) << texto.toStdString();
    }
  }
}
