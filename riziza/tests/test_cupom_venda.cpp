// The counter sale on the emulated Bematech printer and the database together: each item printed and
// recorded, the printer's journal equal to the order's rows after every fault on either side, and a sale that
// an interrupted run left half printed found and undone at the next start.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/devices/bematech.h"
#include "platform/ui/inputgate.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/tests/vendateste.h"
#include "riziza/vendariziza.h"

using namespace riziza;
using namespace riziza::teste;
using namespace vd::devices;
using vd::Currency;

namespace {

const QString kRecusaImpressora = QStringLiteral("Status da impressora diferente de 6,0,0 (ACK, ST1, ST2)");
const QString kSemResposta = QStringLiteral("Impressora Não Responde.");

// A sale form on a fiscal Bematech workstation, recording on the database, at the product field.
struct VendaFiscal {
  Venda v;
  std::shared_ptr<EmulatedBematech> bema;

  VendaFiscal() {
    v.produto({"0000101", "7891000101018", "Arroz tipo 1 5kg", "ARROZ 5KG", 21.90, "False", "False", "FF"});
    v.produto({"0000102", "7891000101025", "Feijao carioca 1kg", "FEIJAO 1KG", 8.49, "False", "False", "FF"});
    v.produto({"0000103", "7891000101032", "Oleo de soja 900ml", "OLEO SOJA", 7.35, "False", "False", "FF"});
    // Started again, the program reads the workstation's printer from its file.
    v.inst.escreve("IMPFIS.TXT",
                   "Nome=BEMATECH\r\nConectada=1\r\nNumero de Fabricação=EMU000000000001\r\nImpressora MFD=1\r\n"
                   "Empresa=01\r\nVendedor Padrão=0001\r\n");
    abre();
  }
  // The program (re)started: a new form, and a new library over the printer kept in the installation folder.
  void abre() {
    bema = std::make_shared<EmulatedBematech>();
    DeviceSet d;
    d.bematech = bema;
    v.abre(d);
    v.venda->gravacao = std::make_shared<GravacaoRiziza>();
    auto& e = v.venda->estacao();
    e.ModeloImpressora = "BEMATECH";
    e.ImpressoraConectada = true;
    e.NumeroFabricacao = "EMU000000000001";
    e.ImpressoraMFD = true;
    v.venda->setPanel(4, "LIA");
  }
  TFVendaRiziza& form() { return *v.venda; }
  FiscalPrinterCore& ecf() { return bema->core(); }
  Database& db() { return v.inst.db(); }
  QString pedido() const { return v.venda->sale.NumeroPedido; }
  void espera(const QString& texto) { mensagem(*v.inst.dialogos, texto); }

  // The invariant: the coupon on the printer charges exactly what the order's rows hold.
  void confere() {
    SCOPED_TRACE("coupon against order " + pedido().toStdString());
    const Coupon& c = ecf().coupon();
    const auto cab = db().select(
        "SELECT PEDV_COO, PEDV_FABRICACAOIF FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND "
        "PEDV_NUMERO = :P",
        {{"P", pedido()}});
    ASSERT_EQ(cab.size(), 1u);
    EXPECT_EQ(cab[0].value("PEDV_COO").toString(), QStringLiteral("%1").arg(c.coo, 6, 10, QChar('0')));
    EXPECT_EQ(cab[0].value("PEDV_FABRICACAOIF").toString(), "EMU000000000001");
    const auto itens = db().select(
        "SELECT PEDVI_ORDEM, PEDVI_VALORTOTAL, PEDVI_CANCELADOIF FROM PEDIVEI WHERE PEDVI_EMPRESA = '01' AND "
        "PEDVI_NUMEROPED = :P AND PEDVI_ORDEM > 0 ORDER BY PEDVI_ORDEM",
        {{"P", pedido()}});
    std::vector<std::pair<int, Currency>> vivosBanco, vivosCupom;
    Currency somaBanco;
    for (const Row& r : itens) {
      if (r.value("PEDVI_CANCELADOIF").toString() == u"True") continue;
      const Currency t = Currency::fromDouble(r.value("PEDVI_VALORTOTAL").toDouble());
      vivosBanco.emplace_back(r.value("PEDVI_ORDEM").toInt(), t);
      somaBanco += t;
    }
    for (const CouponItem& i : c.items)
      if (!i.cancelled) vivosCupom.emplace_back(i.number, i.total);
    EXPECT_EQ(vivosCupom, vivosBanco);
    EXPECT_EQ(c.itemsTotal(), somaBanco);
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
  std::string status() {
    const auto r =
        db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = :P", {{"P", pedido()}});
    return r.empty() ? std::string() : r[0].value("PEDV_STATUS").toString().toStdString();
  }
};

// Made before the sale: the register's statements kept during a sale run with the triggers of the moment they
// were prepared.
void recusaNoBanco(Database& db, const char* produto) {
  db.exec("CREATE EXCEPTION TESTE_RECUSA 'linha recusada pelo banco'");
  db.exec(QStringLiteral("CREATE TRIGGER TESTE_PEDIVEI FOR PEDIVEI BEFORE INSERT AS BEGIN IF (NEW.PEDVI_PRODUTO = "
                         "'%1') THEN EXCEPTION TESTE_RECUSA; END")
              .arg(QString::fromLatin1(produto)));
}

}  // namespace

// Each item is printed and recorded: the coupon opened at the first item, its number and the printer's
// manufacturing number on the order, each line's coupon number in PEDVI_ORDEM; an item cancelled in item-cancel
// mode leaves the coupon too.
TEST(CupomVenda, ItensImpressosEGravadosECancelamentoDeItem) {
  VendaFiscal f;
  f.v.entra("7891000101018");
  f.v.entra("7891000101025");
  f.v.entra("7891000101032");
  EXPECT_EQ(f.ecf().couponState(), CouponState::Selling);
  EXPECT_EQ(f.ecf().coupon().items.size(), 3u);
  EXPECT_EQ(f.ecf().coupon().itemsTotal(), *Currency::parse(QStringLiteral("37.74")));
  f.confere();
  f.form().screen.ModoCancelamento = true;
  f.v.entra("7891000101025");
  EXPECT_TRUE(f.ecf().coupon().items[1].cancelled);
  f.confere();
  const QString fita = f.ecf().journalLines(f.ecf().coupon().coo).join('\n');
  EXPECT_TRUE(fita.contains("FEIJAO 1KG")) << fita.toStdString();
}

// The database refuses an item after the printer printed it: the item leaves the coupon and one message says
// so. When the printer refuses that cancel too, the item leaves the coupon before the next item is printed.
TEST(CupomVenda, ItemImpressoERecusadoPeloBancoSaiDoCupom) {
  struct Caso {
    const char* nome;
    bool impressoraRecusaCancelamento;
  };
  for (const Caso& k : {Caso{"cancelado na hora", false}, Caso{"cancelado no passo seguinte", true}}) {
    SCOPED_TRACE(k.nome);
    VendaFiscal f;
    recusaNoBanco(f.db(), "0000102");
    f.v.entra("7891000101018");
    if (k.impressoraRecusaCancelamento) {
      // The item's sale is the next command; the cancel that follows it is refused.
      f.ecf().setFaults({2, 0, false});
      f.espera(kRecusaImpressora);
    }
    mensagem(*f.v.inst.dialogos, [&](const QString& t) {
      EXPECT_TRUE(t.startsWith("O item não foi gravado: ")) << t.toStdString();
      EXPECT_TRUE(t.contains("linha recusada pelo banco")) << t.toStdString();
      EXPECT_TRUE(t.endsWith(k.impressoraRecusaCancelamento
                                 ? "Ele será cancelado no cupom fiscal assim que a impressora responder; registre-o "
                                   "novamente."
                                 : "Ele foi cancelado no cupom fiscal; registre-o novamente."))
          << t.toStdString();
    });
    f.v.entra("7891000101025");
    EXPECT_EQ(f.ecf().coupon().items.size(), 2u);
    EXPECT_EQ(f.ecf().coupon().items[1].cancelled, !k.impressoraRecusaCancelamento);
    EXPECT_FALSE(vd::inputGate().isBlocked());
    f.v.entra("7891000101032");
    ASSERT_EQ(f.ecf().coupon().items.size(), 3u);
    EXPECT_TRUE(f.ecf().coupon().items[1].cancelled);
    f.confere();
  }
}

// Printer faults at an item, the first (which opens the coupon) or a later one: the maker's text, nothing
// recorded, keyboard and mouse free; after the operator's recovery the item goes through once.
TEST(CupomVenda, FalhasDaImpressoraNoItem) {
  struct Caso {
    const char* nome;
    bool primeiro;
    FiscalFaults falha;
    bool semPapel;
    QString mensagem;
  };
  const Caso casos[] = {
      {"sem resposta na abertura", true, {0, 0, true}, false, kSemResposta},
      {"recusa na abertura", true, {1, 0, false}, false, kRecusaImpressora},
      {"sem papel no primeiro item", true, {}, true, "Fim de Papel"},
      {"ocupada além da espera num item", false, {0, EmulatedBematech::kBusyTries, false}, false, kSemResposta},
      {"recusa num item", false, {1, 0, false}, false, kRecusaImpressora},
      {"sem resposta num item", false, {0, 0, true}, false, kSemResposta},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    VendaFiscal f;
    if (!k.primeiro) f.v.entra("7891000101018");
    const size_t antes = f.ecf().coupon().items.size();
    f.ecf().setFaults(k.falha);
    f.ecf().setPaperOut(k.semPapel);
    f.espera(k.mensagem);
    f.v.entra("7891000101025");
    EXPECT_TRUE(f.v.inst.dialogos->done());
    EXPECT_FALSE(vd::inputGate().isBlocked());
    EXPECT_EQ(f.db()
                  .select("SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = '01' AND PEDVI_NUMEROPED = :P AND "
                          "PEDVI_PRODUTO = '0000102'",
                          {{"P", f.pedido()}})
                  .size(),
              0u);
    // Paper in, the printer answering again: the same item is entered again.
    f.ecf().setFaults({});
    f.ecf().setPaperOut(false);
    f.v.entra("7891000101025");
    EXPECT_EQ(f.ecf().coupon().items.size(), antes + 1);
    f.confere();
  }
}

// The program stopped between an item's print and its rows. Started again, the next sale finds the coupon
// left open, cancels its order (this register's, still open) and the coupon, says so once, and sells on a
// coupon of its own: the journal and the database agree on both sales.
TEST(CupomVenda, VendaInterrompidaEntreImpressaoEGravacaoERetomadaNoInicio) {
  struct Caso {
    const char* nome;
    bool noPrimeiroItem;  // stopped at the first item: the order has its header and no item
  };
  for (const Caso& k : {Caso{"num item seguinte", false}, Caso{"no primeiro item", true}}) {
    SCOPED_TRACE(k.nome);
    VendaFiscal f;
    if (!k.noPrimeiroItem) f.v.entra("7891000101018");
    // The print goes through and the rows never reach the database: the header written as at every first
    // item, the item printed directly, as the recording does before its transaction, and the program started
    // again.
    if (f.form().sale.GravaCabecalho) {
      f.form().gravacao->GravarPedido(f.form());
      f.form().sale.GravaCabecalho = false;
    }
    ItemEntregue item;
    item.Produto = item.CodigoBusca = "7891000101025";
    item.ProdutoLinha =
        f.db().select("SELECT * FROM PRODUTO WHERE PRO_EMPRESA = '01' AND PRO_CODIGO = '0000102'").front();
    item.Qtde = 1;
    item.ValorUnit = item.ValorTotal = 8.49;
    ImprimeItens(f.form(), item, !f.form().dev.CupomAberto);
    vd::inputGate().unblock();  // the recording's guard, gone with the process
    const QString interrompido = f.pedido();
    const int cooInterrompido = f.ecf().coupon().coo;
    ASSERT_TRUE(f.ecf().couponOpen());
    f.abre();

    f.espera(QStringLiteral("A venda do pedido %1 foi interrompida com o cupom fiscal COO %2 aberto. O pedido e o "
                            "cupom foram cancelados; registre essa venda novamente.")
                 .arg(interrompido)
                 .arg(cooInterrompido, 6, 10, QChar('0')));
    f.v.entra("7891000101032");
    EXPECT_NE(f.pedido(), interrompido);
    EXPECT_EQ(f.status(), "V");
    ASSERT_EQ(f.ecf().coupon().items.size(), 1u);
    EXPECT_NE(f.ecf().coupon().coo, cooInterrompido);
    f.confere();
    // The interrupted sale: its order cancelled, its coupon cancelled on the printer.
    const auto velho = f.db().select("SELECT PEDV_STATUS FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = :P",
                                     {{"P", interrompido}});
    ASSERT_EQ(velho.size(), 1u);
    EXPECT_EQ(velho[0].value("PEDV_STATUS").toString(), "C");
    EXPECT_EQ(f.ecf().counters().cancelledCoupons, 1);
    EXPECT_TRUE(f.ecf().journalLines(cooInterrompido).join('\n').contains("CANCELADO"))
        << f.ecf().journalLines(cooInterrompido).join('\n').toStdString();
  }
}
