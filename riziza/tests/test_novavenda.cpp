// The new sale started by the customer field: the reset of the sale, the interrupted card sale on the
// "ORBE" printer, the off-line load files, the tab poll, the logo, the fiscal mode and the field's keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <algorithm>

#include "platform/ui/keys.h"
#include "riziza/caixa_movimento.h"
#include "riziza/tests/fixture.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/contexto.h"

using namespace riziza;
using namespace riziza::teste;
using vd::devices::EstadoOrbe;

namespace {

// The printer as the sale form sees it, noting for each command whether input was blocked meanwhile.
class OrbeObservado final : public vd::devices::OrbeECF {
 public:
  // Does the work and keeps the log. Tests reach into it directly to set model, state or refusals,
  // and such set-up calls bypass nota(), so they leave no entry in bloqueado.
  vd::devices::EmulatedOrbeECF ecf;
  // One entry per command, in the order sent. Queries such as Estado() or NumCupom() add none, so
  // a list of true values means input was blocked at every command.
  std::vector<bool> bloqueado;
  // Optional hook, run just before a command reaches the emulator. A test can read the form in it
  // to see what the user sees while the printer works.
  std::function<void()> aoComando;
  vd::devices::EstadoOrbe Estado() override { return ecf.Estado(); }
  bool AguardandoResposta() override { return ecf.AguardandoResposta(); }
  QString ModeloStr() override { return ecf.ModeloStr(); }
  bool FiscNET() override { return ecf.FiscNET(); }
  int LinhasEntreCupons() override { return ecf.LinhasEntreCupons(); }
  // The comma operator runs nota() first, so the note is taken even when the emulator then refuses
  // the command by throwing. The forwarding commands below use the same form.
  void SetLinhasEntreCupons(int l) override { nota(), ecf.SetLinhasEntreCupons(l); }
  void EnviaComando(const QByteArray& c, int e) override { nota(), ecf.EnviaComando(c, e); }
  void CancelaCupom() override { nota(), ecf.CancelaCupom(); }
  void CorrigeEstadoErro(bool z) override { nota(), ecf.CorrigeEstadoErro(z); }
  void AbreRelatorioGerencial(int i) override { nota(), ecf.AbreRelatorioGerencial(i); }
  void PulaLinhas(int l) override { nota(), ecf.PulaLinhas(l); }
  bool PoucoPapel() override { return ecf.PoucoPapel(); }
  void CortaPapel(bool p) override { nota(), ecf.CortaPapel(p); }
  void TestaPodeAbrirCupom() override { nota(), ecf.TestaPodeAbrirCupom(); }
  void AbreCupom(const QString& d, const QString& n, const QString& e) override { nota(), ecf.AbreCupom(d, n, e); }
  QString NumCupom() override { return ecf.NumCupom(); }
  void VendeItem(const vd::devices::ItemOrbe& i) override { nota(), ecf.VendeItem(i); }
  void CancelaItemFiscal(int n) override { nota(), ecf.CancelaItemFiscal(n); }
  void SubtotalizaCupom(double v) override { nota(), ecf.SubtotalizaCupom(v); }
  void EfetuaPagamento(const QString& f, double v, const QString& o) override { nota(), ecf.EfetuaPagamento(f, v, o); }
  void FechaCupom(const QString& o) override { nota(), ecf.FechaCupom(o); }
  QString NumCCF() override { return ecf.NumCCF(); }
  void AbreGaveta() override { nota(), ecf.AbreGaveta(); }
  void AbreCupomVinculado(const QString& f) override { nota(), ecf.AbreCupomVinculado(f); }
  void LinhaCupomVinculado(const QString& l) override { nota(), ecf.LinhaCupomVinculado(l); }
  void FechaCupomVinculado() override { nota(), ecf.FechaCupomVinculado(); }
  void LinhaRelatorioGerencial(const QString& l) override { nota(), ecf.LinhaRelatorioGerencial(l); }
  void FechaRelatorio() override { nota(), ecf.FechaRelatorio(); }
  void Sangria(double v, const QString& o, const QString& r, const QString& p, int f) override {
    nota(), ecf.Sangria(v, o, r, p, f);
  }
  void Suprimento(double v, const QString& o, const QString& r, const QString& p, int f) override {
    nota(), ecf.Suprimento(v, o, r, p, f);
  }

 private:
  // The returned 0 carries no meaning; callers discard it through the comma operator.
  int nota() {
    // Read before the hook runs, so whatever aoComando does cannot change the entry.
    bloqueado.push_back(vd::inputGate().isBlocked());
    if (aoComando) aoComando();
    return 0;
  }
};

// A sale form on a Firebird installation, logged in, shown, with its first new sale behind it.
struct Venda {
  // Declared first so that it exists before the form and is destroyed after it, since members are
  // destroyed in reverse order.
  Instalacao inst;
  // Shared with the form through DeviceSet: the test holds the very printer object that the form
  // commands.
  std::shared_ptr<OrbeObservado> orbe = std::make_shared<OrbeObservado>();
  std::shared_ptr<vd::devices::EmulatedPrinterPresence> impressoras =
      std::make_shared<vd::devices::EmulatedPrinterPresence>();
  std::unique_ptr<TFVendaRiziza> venda;
  // Lookup forms requested through the abreConsulta hook, in order of request.
  QStringList consultas;
  int encerramentos = 0;

  // Builds the form on emulated devices, runs FormCreate, fills in the session and the hooks, then
  // shows the window and enters the customer field once. A test therefore starts after one
  // complete new sale, and its own entra() or tecla() is what it measures.
  Venda() {
    DeviceSet d;
    d.orbe = orbe;
    d.impressoras = impressoras;
    venda = std::make_unique<TFVendaRiziza>(d);
    EXPECT_TRUE(venda->FormCreate());
    venda->sessao().Empresa = "01";
    venda->sessao().Caixa = "001";
    venda->sessao().UsuarioLogado = "ANA";
    venda->login.PrimeiraAtivacao = false;
    // The same register as Caixa above; the cash key test at the end finds it again on the cash
    // screen.
    venda->setPanel(1, "001");
    venda->setPanel(6, "10/03/2026");
    ::funcoes::contexto().Empresa = "01";
    ::funcoes::contexto().UsuarioLogado = "ANA";
    // This hook and the next capture this, so a Venda has to stay where it was built: moved
    // elsewhere, it would leave both writing to the old object.
    venda->abreConsulta = [this](const QString& f) { consultas << f; };
    venda->encerraPrograma = [this] { ++encerramentos; };
    venda->show();
    QApplication::processEvents();
    venda->VPedv_Cliente->setFocus();
    // The handler is run directly because Qt delivers a focus event only to an active window,
    // which a test run does not guarantee.
    entra();
  }
  TFVendaRiziza& v() { return *venda; }
  // Inserts an order header for company 01 straight into the database. sitef is the text 'True' or
  // 'False' that tells a card sale from another. The status starts as 'A' by default, so a later
  // 'C' or 'F' shows what the form did to the order.
  void pedido(const QString& numero, const QString& sitef, const QString& status = "A") {
    inst.db().exec(
        "INSERT INTO PEDIVE (PEDV_EMPRESA, PEDV_NUMERO, PEDV_TRANSACAOSITEF, PEDV_STATUS) VALUES "
        "('01', :N, :T, :S)",
        {{"N", numero}, {"T", sitef}, {"S", status}});
  }
  // An order with one item, on which the item view stands: a sale in progress.
  void vendaEmAndamento() {
    pedido("000050", "False");
    inst.db().exec(
        "INSERT INTO PEDIVEI (PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA) VALUES "
        "('01', '000050', '0000001', 1)");
    v().AbreVisoesVenda();
    // Both ends of the range are the same key, so the view holds just the items of order 000050,
    // here one row. The form then sees an order that has items.
    v().TPedivei->setRange({"01", "000050"}, {"01", "000050"});
  }
  // Reads the status back from the database, not from the form's views. Call it only for an order
  // inserted before, as the row found is used at once.
  QString status(const QString& numero) {
    return asText(
        inst.db()
            .selectFirst("PEDV_STATUS", "FROM PEDIVE WHERE PEDV_EMPRESA = '01' AND PEDV_NUMERO = :N", {{"N", numero}})
            ->value("PEDV_STATUS"));
  }
  // The enter event as the focus change runs it: errors shown, input released.
  void entra() {
    // runGuarded keeps an exception from reaching the test. A test that wants to see SilentAbort
    // or the printer's error calls VPedv_ClienteEnter() itself.
    vd::runGuarded([this] { v().VPedv_ClienteEnter(); });
  }
  void tecla(int vk) {
    vd::runGuarded([&] {
      int k = vk;
      v().VPedv_ClienteKeyDown(k, {});
    });
  }
};

// The fiscal mode shows as a red PStatus panel; tests compare this with ImpressoraConectada to see
// that flag and colour agree.
bool vermelho(TFVendaRiziza& v) {
  return v.PStatus->palette().color(QPalette::Window) == QColor(Qt::red);
}

// Collects the style sheets of the labels inside one frame of Panel1, which has to exist under
// that name. Callers compare the whole list, so the number of labels counts as well as their
// colour: three labels in red give three times "color:red".
QStringList rotulos(TFVendaRiziza& v, const char* painel) {
  QStringList cores;
  for (QLabel* l : v.Panel1->findChild<QFrame*>(painel)->findChildren<QLabel*>()) cores << l->styleSheet();
  return cores;
}

// Runs the enter event three times on one form: over a sale left full of old values, then on an
// order without items, then with a quantity already typed. The later passes build on the state and
// settings of the earlier ones, so the blocks cannot change places.
TEST(NovaVenda, ResetsTheSaleAndTheViews) {
  Venda t;
  TFVendaRiziza& v = t.v();
  t.inst.parametro("4.18.281", "Não");
  t.inst.parametro("4.18.060", "Sim");
  t.inst.ajusta("UPDATE INF_CLIENTE SET VLRUNITARIO = 'True', CODIGORIZIZA = 'B'");
  t.inst.ajusta("UPDATE PARAMP SET PAR_ALTERAQTDE = 'True'");
  t.inst.abreCaixa("001", Instalacao::hoje(), false);
  // A second open register gives the cash book check something to catch: without the filter
  // TCaixaLa would count 2 records instead of 1.
  t.inst.abreCaixa("002", Instalacao::hoje(), false);
  t.vendaEmAndamento();
  // What the previous sale left behind.
  v.sale.ClienteConfirmado = v.sale.PagamentoTEFNoECF = v.sale.CarneImpresso = v.sale.RecuperaPedido = true;
  v.sale.IdTabelaPreco = 4;
  v.sale.PedidoAtual = v.sale.NumeroPedido = v.sale.NumeroComanda = "000050";
  v.sale.CodigoDependente = v.sale.NomeDependente = v.sale.CnpjCpfCupom = v.sale.DescricaoTipoComanda = "X";
  v.sale.TipoComanda = "M";
  v.sale.ContadorItensDigiarte = 3;
  // Any amount other than zero would do; the reset is compared with a default Currency.
  v.sale.AcrescimoDescontoVenda = vd::Currency::fromRaw(50000);
  v.item.DescontoConvenio = v.item.DescontoItemInformado = 2;
  v.MemItens->setPlainText("0000001 ITEM");
  v.PTotal->setText("12,00");
  v.VPedvi_Produto->setText("789");
  // Far from the 500 expected afterwards, so the restored interval shows. At nearly three hours
  // the timer cannot fire during the test.
  v.Timer2->setInterval(9999999);
  v.Timer2->start();

  t.entra();
  EXPECT_FALSE(vd::inputGate().isBlocked());
  // Counted since the installation was created, so this covers the new sale run by the constructor
  // too.
  EXPECT_EQ(t.inst.dialogos->dialogsSeen(), 0);
  EXPECT_FALSE(v.sale.ClienteConfirmado || v.sale.PagamentoTEFNoECF || v.sale.CarneImpresso || v.sale.RecuperaPedido);
  EXPECT_TRUE(v.sale.PrimeiroProduto && v.sale.NovoNumeroPedido && v.sale.AcrescimoDescontoPercentual);
  EXPECT_EQ(v.sale.IdTabelaPreco, 0);
  for (const QString& s : {v.sale.PedidoAtual, v.sale.NumeroPedido, v.sale.NumeroComanda, v.sale.CodigoDependente,
                           v.sale.NomeDependente, v.sale.CnpjCpfCupom, v.sale.DescricaoTipoComanda, v.sale.TipoComanda})
    EXPECT_TRUE(s.isEmpty()) << s.toStdString();
  // A marker text and not an empty field; the return to payment test uses it as proof that the
  // early steps ran.
  EXPECT_EQ(v.sale.UltimoPedidoGravado, "Inicio");
  EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
  EXPECT_EQ(v.sale.ContadorItensDigiarte, 0);
  EXPECT_EQ(v.sale.AcrescimoDescontoVenda, vd::Currency());
  EXPECT_EQ(v.item.DescontoConvenio, 0);
  EXPECT_EQ(v.item.DescontoItemInformado, 0);
  EXPECT_TRUE(v.MemItens->toPlainText().isEmpty());
  EXPECT_EQ(v.PTotal->text(), "0,00");
  EXPECT_EQ(v.VPedv_Cliente->text(), "000001");
  EXPECT_TRUE(v.VPedvi_Produto->text().isEmpty());
  EXPECT_EQ(v.VPedvi_Produto->maxLength(), 13);
  EXPECT_FALSE(v.VPedvi_Qtde->isReadOnly());
  EXPECT_TRUE(v.VPedvi_ValorUnit->isEnabled());
  EXPECT_EQ(v.VPedvi_ValorUnit->focusPolicy(), Qt::StrongFocus);
  EXPECT_FALSE(v.VPedvi_ValorTotal->isEnabled());
  EXPECT_TRUE(v.VPedvi_ValorTotal->isReadOnly());
  EXPECT_EQ(v.VPedvi_ValorTotal->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(v.VPedvi_Qtde->text(), "0");
  EXPECT_EQ(v.VPedv_PorDesconto->text(), "0");
  EXPECT_FALSE(v.Timer2->isActive());
  EXPECT_EQ(v.Timer2->interval(), 500);
  EXPECT_FALSE(v.Timer4->isActive());
  EXPECT_EQ(v.VPedvv_Cobranca->count(), 1);  // the payment form hidden at the counter is left out
  EXPECT_EQ(v.VPedvv_Cobranca->currentText(), "DINHEIRO");
  EXPECT_EQ(v.Pagamento->text(), "VISTA");
  // Despite its name this flag carries the fiscal mode: true goes with the red panel, false with a
  // quote.
  EXPECT_TRUE(v.estacao().ImpressoraConectada);
  EXPECT_TRUE(vermelho(v));

  // Nothing of the previous sale shows in the views; the cash book shows this register only.
  for (vd::Table* t : {v.TPedivei.get(), v.TPedivev.get(), v.TAtendim.get(), v.TContasA.get()}) {
    ASSERT_NE(t, nullptr);
    // The view is expected open and limited, yet without rows. An empty table without a range
    // would not prove that it was moved off order 000050. Inside this loop t is the table and
    // hides the Venda of the same name.
    EXPECT_TRUE(t->rangeActive());
    EXPECT_TRUE(t->isEmpty()) << t->tableName().toStdString();
  }
  EXPECT_TRUE(v.PedidoSemItens());
  ASSERT_NE(v.TCaixaLa, nullptr);
  EXPECT_EQ(v.TCaixaLa->recordCount(), 1);
  EXPECT_EQ(v.TCaixaLa->fieldByName("CXLA_CAIXA").asString(), "001");

  // The next new sale finds no items: the discount set-up runs and the walk-in price rules apply.
  t.inst.ajusta("UPDATE INF_CLIENTE SET VLRUNITARIO = 'False', CODIGORIZIZA = 'C'");
  // Several settings change together here, so the checks after the next entra() show their joint
  // effect: the product field drops from 13 characters to 7 and the unit price is locked.
  t.inst.ajusta("UPDATE PARAMP SET PAR_ACRESDESC = 'A', PAR_ACRDESVALOR = 'True'");
  t.inst.parametro("4.18.276", "Sim");
  t.inst.parametro("4.18.187", "Sim");
  t.entra();
  EXPECT_EQ(v.VPedv_Cliente->selectedText(), "000001");  // typing replaces the walk-in customer
  // 'A' in PAR_ACRESDESC with PAR_ACRDESVALOR at 'True' gives a surcharge entered as an amount,
  // hence "(R$)" in the label.
  EXPECT_EQ(v.Label37->text(), "Acréscimo(R$)");
  EXPECT_EQ(v.VPedvi_Produto->maxLength(), 7);
  EXPECT_FALSE(v.VPedvi_ValorUnit->isEnabled());
  EXPECT_FALSE(v.estacao().ImpressoraConectada);  // quotes enabled: a non-fiscal sale
  EXPECT_FALSE(vermelho(v));
  // Once a quantity was typed the fiscal mode stays as it is.
  v.item.QtdeVisitada = true;
  // Changed back so that ImpressoraConectada staying false shows QtdeVisitada holding the mode,
  // not the parameter.
  t.inst.parametro("4.18.276", "Não");
  t.entra();
  EXPECT_FALSE(v.estacao().ImpressoraConectada);
}

TEST(NovaVenda, WithItemsOnTheOrderTheDiscountSetUpIsSkipped) {
  Venda t;
  TFVendaRiziza& v = t.v();
  t.vendaEmAndamento();
  t.inst.ajusta("UPDATE PARAMP SET PAR_ACRESDESC = 'A'");
  // A text the form does not write itself, so finding it afterwards proves the label was left
  // alone. In the test above, where the order had no items, the same 'A' setting rewrote the
  // label.
  v.Label37->setText("antes");
  t.entra();
  EXPECT_EQ(v.Label37->text(), "antes");
}

TEST(NovaVenda, ReturningToThePaymentKeepsTheSale) {
  Venda t;
  TFVendaRiziza& v = t.v();
  // Only a sale with items is in its payment phase; the payment box sends an empty order back to the customer.
  t.vendaEmAndamento();
  v.sale.NumeroPedido = "000050";
  v.sale.RetornaPagamento = true;
  // From here on the fields get values that a full new sale would replace, so each check tells
  // whether its step ran: "PRODUTO" against "CLIENTE", 000777 against 000001, a running Timer2
  // against a stopped one.
  v.sale.EtapaEntrada = "PRODUTO";
  v.sale.NovoNumeroPedido = false;
  v.sale.CnpjCpfCupom = "123";
  v.sale.UltimoPedidoGravado = "000010";
  v.MemItens->setPlainText("0000001 ITEM");
  v.VPedv_Cliente->setText("000777");
  v.Timer2->start();
  // Called directly, the routine ends with the silent abort; the input is released all the same.
  EXPECT_THROW(v.VPedv_ClienteEnter(), vd::SilentAbort);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  EXPECT_FALSE(v.sale.RetornaPagamento);
  // focusWidget() is the form's own record of its focused child, so the check holds even when the
  // window is not the active one.
  EXPECT_EQ(v.focusWidget(), v.VPedvv_Valor);
  // Steps up to the cash book ran; what follows did not.
  EXPECT_EQ(v.sale.UltimoPedidoGravado, "Inicio");
  EXPECT_TRUE(v.sale.CnpjCpfCupom.isEmpty());
  EXPECT_EQ(v.sale.EtapaEntrada, "PRODUTO");
  EXPECT_FALSE(v.sale.NovoNumeroPedido);
  EXPECT_EQ(v.MemItens->toPlainText(), "0000001 ITEM");
  EXPECT_EQ(v.VPedv_Cliente->text(), "000777");
  EXPECT_TRUE(v.Timer2->isActive());
}

// The interrupted card sale on the "ORBE" printer, by the state of the printer and of the last order.
struct CasoCupomTEF {
  // Also becomes the last part of the test's name, so it has to be unique in the table and made of
  // letters and digits.
  const char* nome;
  bool cupom;  // CupomTEFPendente, else RelatorioTEFPendente
  // The card sale mark of order 000042, the last order when the recovery runs.
  const char* sitef;
  EstadoOrbe estado;
  const char* modelo;
  // The bare command name, without the arguments seen in the log: "CorrigeEstadoErro" makes
  // "CorrigeEstadoErro(False)" fail. nullptr means that the printer accepts everything.
  const char* falha;  // a command the printer refuses
  // The complete expected log, in order. A refused command is listed as well, because the emulator
  // logs it before it throws.
  QStringList chamadas;
  const char* status;  // the order's status afterwards
  bool cancelado;      // CupomTEFCancelado
  // The waits the form asks for, in order. A refused CorrigeEstadoErro costs one wait of 1000 and
  // does not end the new sale, unlike a refused CancelaCupom.
  std::vector<int> pausas;
  bool erro;  // the printer's refusal ends the new sale
};
// Found by gtest through argument-dependent lookup. Without it a failing case would print its
// parameter as raw bytes.
void PrintTo(const CasoCupomTEF& c, std::ostream* os) {
  *os << c.nome;
}

const QString kBema = "Bematech MP-4000 TH FI";
const QString kDaruma = "Daruma FS-600 MFD";
// The feed and cut after a cancelled coupon; the 4 is the LinhasEntreCupons set in the test.
// Strings in this file are initialised in order of definition, so this has to stay above the table
// that uses it.
const QStringList kAvanco{"LinhasEntreCupons(4)", "PulaLinhas(4)", "CortaPapel(parcial)"};

// With a coupon pending and no card sale, the coupon is cancelled, then the printer's state is
// corrected, with a feed after both, and the order goes from 'A' to 'C'. For a card sale the
// printer's state decides: an open report is reopened and the order becomes 'F', an open coupon is
// cancelled, a due Z leaves everything as it was. A pending report changes no order: it is closed
// unless a Z is due, and the paper is fed even when the closing is refused. Daruma models get the
// cancel as a raw command.
const CasoCupomTEF kCasosTEF[] = {
    {"NoCardSaleCancelsTheCoupon",
     true,
     "False",
     EstadoOrbe::Venda,
     "Bematech MP-4000 TH FI",
     nullptr,
     QStringList{"CancelaCupom"} + kAvanco + QStringList{"CorrigeEstadoErro(False)"} + kAvanco,
     "C",
     true,
     {},
     false},
    {"NoCardSaleOnDarumaSendsTheRawCancel",
     true,
     "False",
     EstadoOrbe::Pagamento,
     "Daruma FS-600 MFD",
     nullptr,
     QStringList{"EnviaComando(1B CE,100)"} + kAvanco + QStringList{"CorrigeEstadoErro(False)"} + kAvanco,
     "C",
     true,
     {},
     false},
    {"NoCardSaleRefusedRecoveryOnlyWaits",
     true,
     "False",
     EstadoOrbe::Venda,
     "Bematech MP-4000 TH FI",
     "CorrigeEstadoErro",
     QStringList{"CancelaCupom"} + kAvanco + QStringList{"CorrigeEstadoErro(False)"},
     "C",
     true,
     {1000},
     false},
    {"NoCardSaleRefusedCancelEndsTheNewSale",
     true,
     "False",
     EstadoOrbe::Venda,
     "Bematech MP-4000 TH FI",
     "CancelaCupom",
     {"CancelaCupom"},
     "A",
     false,
     {},
     true},
    {"CardSaleInAReportReopensIt",
     true,
     "True",
     EstadoOrbe::Relatorio,
     "Bematech MP-4000 TH FI",
     nullptr,
     {"AbreRelatorioGerencial(0)"},
     "F",
     false,
     {},
     false},
    {"CardSaleInACouponIsCancelled",
     true,
     "True",
     EstadoOrbe::Venda,
     "Bematech MP-4000 TH FI",
     nullptr,
     QStringList{"CorrigeEstadoErro(False)"} + kAvanco,
     "C",
     true,
     {},
     false},
    {"CardSaleOnDaruma",
     true,
     "True",
     EstadoOrbe::Venda,
     "Daruma FS-600 MFD",
     nullptr,
     QStringList{"EnviaComando(1B CE,100)"} + kAvanco,
     "C",
     true,
     {},
     false},
    {"CardSaleWithZDueIsLeftAlone",
     true,
     "True",
     EstadoOrbe::RequerZ,
     "Bematech MP-4000 TH FI",
     nullptr,
     {},
     "A",
     false,
     {},
     false},
    {"CardSaleRefusedCancelOnlyWaits",
     true,
     "True",
     EstadoOrbe::Venda,
     "Bematech MP-4000 TH FI",
     "CorrigeEstadoErro",
     {"CorrigeEstadoErro(False)"},
     "A",
     false,
     {1000},
     false},
    {"OpenReportIsClosed",
     false,
     "True",
     EstadoOrbe::Relatorio,
     "Bematech MP-4000 TH FI",
     nullptr,
     {"CorrigeEstadoErro(False)", "PulaLinhas(4)", "LinhasEntreCupons(4)"},
     "A",
     false,
     {},
     false},
    {"OpenReportRefusedOnlyWaits",
     false,
     "True",
     EstadoOrbe::Relatorio,
     "Bematech MP-4000 TH FI",
     "CorrigeEstadoErro",
     {"CorrigeEstadoErro(False)", "PulaLinhas(4)", "LinhasEntreCupons(4)"},
     "A",
     false,
     {1000},
     false},
    {"OpenReportWithZDue",
     false,
     "True",
     EstadoOrbe::RequerZ,
     "Bematech MP-4000 TH FI",
     nullptr,
     {"PulaLinhas(4)", "LinhasEntreCupons(4)"},
     "A",
     false,
     {},
     false},
};

// Holds no state: each case builds its own Venda, so no order or printer state passes from one row
// to the next.
class CupomTEFPendente : public ::testing::TestWithParam<CasoCupomTEF> {};

TEST_P(CupomTEFPendente, FinishesTheInterruptedCardSale) {
  const CasoCupomTEF& c = GetParam();
  Venda t;
  TFVendaRiziza& v = t.v();
  // An older order, also marked as a card sale and already 'F'. The recovery has to pick 000042
  // and leave this one unchanged.
  t.pedido("000041", "True", "F");
  t.pedido("000042", c.sitef);
  v.estacao().ModeloImpressora = "ORBE";
  // This number comes back in the expected LinhasEntreCupons(4) and PulaLinhas(4).
  v.ws.LinhasEntreCupons = 4;
  auto& ecf = t.orbe->ecf;
  ecf.setModelo(c.modelo);
  ecf.setFiscNET(true);
  ecf.setEstado(c.estado);
  if (c.falha) ecf.falhaEm(c.falha);
  (c.cupom ? v.sale.CupomTEFPendente : v.sale.RelatorioTEFPendente) = true;
  // Becomes "CLIENTE" when the new sale runs to its end and stays "PRODUTO" when the printer's
  // refusal stops it.
  v.sale.EtapaEntrada = "PRODUTO";
  // The constructor has already run a new sale. Clearing pauses and log, and taking the dialog
  // count as a base, leaves just what this run does.
  t.inst.sono->pauses.clear();
  ecf.log().clear();
  const int vistos = t.inst.dialogos->dialogsSeen();
  QStringList paineis;
  t.orbe->aoComando = [&] { paineis << v.PMensagem->text(); };

  if (c.erro) {
    // Called directly, the refusal reaches the caller, and the input is released all the same.
    EXPECT_THROW(v.VPedv_ClienteEnter(), vd::devices::FiscalPrinterError);
  } else {
    t.entra();
  }
  EXPECT_EQ(ecf.log().calls(), c.chamadas);
  EXPECT_EQ(t.status("000042"), c.status);
  EXPECT_EQ(t.status("000041"), "F");
  EXPECT_EQ(v.sale.CupomTEFCancelado, c.cancelado);
  // Both flags drop whatever the outcome, refusals included, so the recovery is tried once and not
  // again at the next new sale.
  EXPECT_FALSE(v.sale.CupomTEFPendente || v.sale.RelatorioTEFPendente);
  EXPECT_EQ(t.inst.sono->pauses, c.pausas);
  EXPECT_FALSE(vd::inputGate().isBlocked());
  // Also true for an empty list, as in the card sale with a Z due, where no command is sent.
  EXPECT_TRUE(std::all_of(t.orbe->bloqueado.begin(), t.orbe->bloqueado.end(), [](bool b) { return b; }));
  // One copy of the notice per command: the first row sends 1 + 3 + 1 + 3 = 8 commands, so 8
  // copies are expected. The notice has to be up before the first command and still there at the
  // last.
  EXPECT_EQ(paineis, QStringList(c.chamadas.size(), "Aguarde, impressora trabalhando..."));
  EXPECT_TRUE(v.PMensagem->isHidden());
  EXPECT_TRUE(v.PMensagem->text().isEmpty());
  // No outcome opens a dialog. A refusal leads either to a wait or to an exception for the caller.
  EXPECT_EQ(t.inst.dialogos->dialogsSeen(), vistos);
  if (c.erro) {
    EXPECT_EQ(v.sale.EtapaEntrada, "PRODUTO");
  } else {
    EXPECT_EQ(v.sale.EtapaEntrada, "CLIENTE");
    EXPECT_TRUE(v.PMsgEcfTef->text().startsWith("Mensagem ECF: "));
  }
}

// Naming the cases after nome lets a single row be run by filter, for instance one ending in
// /CardSaleOnDaruma.
INSTANTIATE_TEST_SUITE_P(Casos, CupomTEFPendente, ::testing::ValuesIn(kCasosTEF),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST(InicioTEF, FirstShowNotesTheOpenCardSale) {
  struct Caso {
    const char* sitef;
    EstadoOrbe estado;
    bool cupom, relatorio;
    std::vector<int> pausas;
  };
  // For a card sale the printer's state picks the flag: a sale or payment under way means a
  // pending coupon, an open report a pending report, a free printer neither. When the last order
  // is no card sale both flags drop and there is no wait of 500.
  const Caso casos[] = {{"True", EstadoOrbe::Venda, true, false, {500}},
                        {"True", EstadoOrbe::Pagamento, true, false, {500}},
                        {"True", EstadoOrbe::Relatorio, false, true, {500}},
                        {"True", EstadoOrbe::Livre, false, false, {500}},
                        {"False", EstadoOrbe::Venda, false, false, {}}};
  for (const Caso& c : casos) {
    Venda t;
    TFVendaRiziza& v = t.v();
    t.pedido("000007", c.sitef);
    v.estacao().ModeloImpressora = "ORBE";
    v.orbeSetup.ModeloECF = 2;  // the printer the workstation's set-up names, activated on showing
    t.orbe->ecf.setEstado(c.estado);
    // Both start as true, so a false afterwards shows that FormShow cleared the flag, not that it
    // was never set.
    v.sale.CupomTEFPendente = v.sale.RelatorioTEFPendente = true;
    t.inst.sono->pauses.clear();
    // Called by hand because the constructor showed the window before the order and the printer's
    // state existed.
    v.FormShow();
    EXPECT_EQ(v.sale.CupomTEFPendente, c.cupom) << c.sitef;
    EXPECT_EQ(v.sale.RelatorioTEFPendente, c.relatorio);
    EXPECT_EQ(t.inst.sono->pauses, c.pausas);
    // Showing the form just notes what is pending. The commands wait for the next new sale.
    EXPECT_TRUE(t.orbe->ecf.log().calls().isEmpty());
  }
}

TEST(InicioTEF, LowPaperIsToldBeforeTheRecovery) {
  Venda t;
  TFVendaRiziza& v = t.v();
  t.inst.escreve("EcfSetup.ini", "[ECF]\r\nMsgPoucoPapel=1\r\nAtivarGuilhotina=1\r\n");
  t.pedido("000042", "False");
  v.estacao().ModeloImpressora = "ORBE";
  t.orbe->ecf.setPoucoPapel(true);
  t.orbe->ecf.setEstado(EstadoOrbe::Venda);
  v.sale.CupomTEFPendente = true;
  // Expected dialogs are registered before the action, since they open while entra() runs;
  // verifyDone() then checks that they came.
  mensagem(*t.inst.dialogos, "ECF Bematech MP-4000 TH FI com pouco papel, por favor verifique.");
  t.entra();
  t.inst.dialogos->verifyDone();
  // Two cuts, because a coupon that was no card sale is fed and cut once after the cancel and once
  // after the corrected state. With this ini file the cut is total where the table above has a
  // partial one.
  EXPECT_EQ(t.orbe->ecf.log().count("CortaPapel(total)"), 2);
  EXPECT_EQ(t.status("000042"), "C");
}

// The off-line load folder: its status and the files waiting there.
struct Carga {
  Venda t;
  QString pasta;
  explicit Carga(bool comCargaPDV = true) {
    // The real folder under the installation. The form is given the same place as C:\Carga, so
    // paths it hands back are compared with pasta.
    pasta = t.inst.arquivo("drives/C/Carga");
    // Without CargaPDV the load folder itself can still be reached; only its subfolder is absent.
    QDir().mkpath(comCargaPDV ? pasta + "/CargaPDV" : pasta);
    t.v().estacao().TrabalharOffLine = true;
    t.v().estacao().CaminhoCarga = "C:\\Carga";
    t.v().estacao().IdentificacaoPDV = "1";
  }
  // Writes one load file. The rights are reduced after closing, since a read-only file could not
  // be opened for writing. A failed ASSERT_TRUE leaves this helper only; the calling test goes on.
  void arquivo(const QString& nome, QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner) {
    const QString caminho = pasta + "/CargaPDV/" + nome;
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PRODUTO]\r\n");
    f.close();
    QFile::setPermissions(caminho, p);
  }
  QStringList recebidos;
  // Kept apart from recebidos because the import may be called with an empty list, which the list
  // alone could not tell from no call.
  int importacoes = 0;
  // Tests that leave files waiting call this first, so that the import records the list it is
  // given.
  void observa() {
    t.v().importaCargaPDV = [this](const QStringList& l) {
      ++importacoes;
      recebidos = l;
    };
  }
};

TEST(CargaPDV, WaitingFilesAreImportedInOrderOrDeferred) {
  {
    Carga c;
    c.observa();
    // With this parameter at "Sim" the files go in without a question, hence the unchanged dialog
    // count. The blocks below do not set it and get the question.
    c.t.inst.parametro("4.18.405", "Sim");
    c.arquivo("b.001");
    c.arquivo("A.001");
    c.arquivo("c.002");  // another point of sale's
    const int vistos = c.t.inst.dialogos->dialogsSeen();
    c.t.entra();
    EXPECT_EQ(c.t.inst.dialogos->dialogsSeen(), vistos);
    // Sorted by name and not by creation, as b.001 was written first. c.002 is left out because
    // point of sale 1 takes the extension .001.
    EXPECT_EQ(c.recebidos, (QStringList{c.pasta + "/CargaPDV/A.001", c.pasta + "/CargaPDV/b.001"}));
    EXPECT_EQ(c.t.v().ArquivosCargaPDV, c.recebidos);
    EXPECT_TRUE(c.t.v().estacao().ModoOffLine);
    EXPECT_EQ(c.t.v().panel(11), "PDV on-line");
  }
  for (bool adia : {true, false}) {
    Carga c;
    c.observa();
    c.arquivo("x.001");
    pergunta(*c.t.inst.dialogos, "VENDRINO - Venda Balcão",
             "Há arquivos de Carga para serem importados!\rDeseja adiar a carga ?", adia);
    c.t.entra();
    c.t.inst.dialogos->verifyDone();
    // The question is whether to defer, so a yes means no import: adia true gives 0 calls, false
    // gives 1.
    EXPECT_EQ(c.importacoes, adia ? 0 : 1);
    // The form itself leaves the file in place either way; the hook here just records the list.
    EXPECT_TRUE(QFile::exists(c.pasta + "/CargaPDV/x.001"));
    EXPECT_EQ(c.t.v().sale.EtapaEntrada, "CLIENTE");
  }
}

TEST(CargaPDV, FilesThatCannotBeImportedStillAskButAreNotHanded) {
  Carga c;
  c.observa();
  // All three entries end in .001 but cannot be taken: a read-only file, a name hidden by its
  // leading dot and a folder. They still bring up the question, and answering No leads to one
  // import with an empty list.
  c.arquivo("ro.001", QFile::ReadOwner);
  c.arquivo(".oculto.001");
  QDir().mkpath(c.pasta + "/CargaPDV/pasta.001");
  c.t.inst.dialogos->expect(std::nullopt, std::nullopt).answer(vd::MsgDlgBtn::No);
  c.t.entra();
  c.t.inst.dialogos->verifyDone();
  EXPECT_EQ(c.importacoes, 1);
  EXPECT_TRUE(c.recebidos.isEmpty());
}

TEST(CargaPDV, SaleInProgressAndFolderStatus) {
  {
    // A sale in progress: no look for load files, and the status text stays.
    Carga c;
    c.observa();
    c.arquivo("x.001");
    // Would turn into "PDV on-line" if the folder were looked at, as the cases below show, so the
    // unchanged text proves that the look was skipped.
    c.t.v().setPanel(11, "PDV off-line");
    c.t.vendaEmAndamento();
    const int vistos = c.t.inst.dialogos->dialogsSeen();
    c.t.entra();
    EXPECT_EQ(c.t.inst.dialogos->dialogsSeen(), vistos);
    EXPECT_EQ(c.importacoes, 0);
    EXPECT_EQ(c.t.v().panel(11), "PDV off-line");
  }
  struct Caso {
    bool cargaPDV;
    const char* antes;
    const char* depois;
  };
  // Panel 11 is rewritten when it is empty or holds one of the two status texts; other content
  // such as "Servidor" stays. Which text it gets depends on whether CargaPDV exists.
  for (const Caso& k : {Caso{true, "PDV off-line", "PDV on-line"}, Caso{true, "", "PDV on-line"},
                        Caso{true, "Servidor", "Servidor"}, Caso{false, "PDV on-line", "PDV off-line"}}) {
    Carga c(k.cargaPDV);
    c.t.v().setPanel(11, k.antes);
    c.t.entra();
    EXPECT_EQ(c.t.v().panel(11), k.depois) << k.antes;
    // ModoOffLine follows the load folder, not its CargaPDV subfolder: it is true in the last case
    // too, where the panel reads "PDV off-line".
    EXPECT_TRUE(c.t.v().estacao().ModoOffLine);
  }
  {
    // The load folder out of reach: the point of sale works on-line.
    Carga c;
    c.t.v().estacao().CaminhoCarga = "C:\\NaoExiste";
    c.t.entra();
    // The mode is false while the panel below still says "PDV off-line". Mode and panel text
    // answer different questions, so do not derive one from the other.
    EXPECT_FALSE(c.t.v().estacao().ModoOffLine);
    EXPECT_EQ(c.t.v().panel(11), "PDV off-line");
  }
  {
    // A point-of-sale number that is no number is told, and the sale goes on.
    Carga c;
    c.observa();
    c.arquivo("x.001");
    // The extension is made from this number, 1 giving .001. "A" gives none, so x.001 is not
    // picked up.
    c.t.v().estacao().IdentificacaoPDV = "A";
    mensagem(*c.t.inst.dialogos,
             [](const QString& t) { EXPECT_TRUE(t.startsWith("Identificação do PDV inválida")) << t.toStdString(); });
    c.t.entra();
    c.t.inst.dialogos->verifyDone();
    EXPECT_EQ(c.importacoes, 0);
    EXPECT_EQ(c.t.v().sale.EtapaEntrada, "CLIENTE");
  }
}

TEST(NovaVenda, TabPollMinimisesUnlessAHandOverFileIsThere) {
  struct Caso {
    const char* parametro;
    const char* arquivo;
    bool minimizada, timer;
  };
  // At "Sim" Timer4 runs in each case, but the window is minimised only when neither
  // RETCOMANDA.TXT nor COMANDA.TXT is there. The fourth row shows that the case of the file name
  // does not matter. At "Não" the form does neither.
  const Caso casos[] = {{"Sim", nullptr, true, true},
                        {"Sim", "RETCOMANDA.TXT", false, true},
                        {"Sim", "COMANDA.TXT", false, true},
                        {"Sim", "comanda.txt", false, true},
                        {"Não", nullptr, false, false}};
  for (const Caso& c : casos) {
    Venda t;
    t.inst.parametro("4.18.059", c.parametro);
    if (c.arquivo) t.inst.escreve(c.arquivo, "OK\r\n");
    t.entra();
    EXPECT_EQ(t.v().isMinimized(), c.minimizada) << c.parametro << (c.arquivo ? c.arquivo : "");
    EXPECT_EQ(t.v().Timer4->isActive(), c.timer);
    // isVisibleTo asks whether the field would show if the form did, so it also holds for a
    // minimised window.
    EXPECT_TRUE(t.v().VPedv_Cliente->isVisibleTo(&t.v()));
  }
}

TEST(NovaVenda, ShopLogoIsTheFirstOfTheList) {
  struct Caso {
    QStringList arquivos;
    const char* mostrado;
  };
  // The form's own order of extensions decides, not the order in which files were written: BMP
  // wins over JPEG and WMF, JPG over BMP, ICO over EMF.
  const Caso casos[] = {{{"LOGORIZIZA.WMF", "LOGORIZIZA.JPEG", "LOGORIZIZA.BMP"}, "LOGORIZIZA.BMP"},
                        {{"LOGORIZIZA.BMP", "LOGORIZIZA.JPG"}, "LOGORIZIZA.JPG"},
                        {{"LOGORIZIZA.EMF", "LOGORIZIZA.ICO"}, "LOGORIZIZA.ICO"},
                        {{}, nullptr}};
  for (const Caso& c : casos) {
    Venda t;
    TFVendaRiziza& v = t.v();
    t.inst.parametro("4.18.125", "Sim");
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    // Written in BMP format whatever the extension, so the choice rests on the name, and loading
    // has to go by the content for the pixmap not to be null.
    for (const QString& a : c.arquivos) ASSERT_TRUE(img.save(v.ws.CaminhoSistema + a, "BMP"));
    t.entra();
    if (c.mostrado) {
      EXPECT_EQ(v.LogoVenda, v.ws.CaminhoSistema + c.mostrado);
      EXPECT_FALSE(v.imgFotoPequena->pixmap().isNull());
    } else {
      EXPECT_TRUE(v.LogoVenda.isEmpty());
    }
    // The two boxes take turns: box 3 is hidden while a logo shows, box 5 while there is none.
    EXPECT_EQ(v.GroupBox3->isHidden(), c.mostrado != nullptr);
    EXPECT_EQ(v.GroupBox5->isHidden(), c.mostrado == nullptr);
  }
}

TEST(TeclasCliente, F9TogglesTheFiscalMode) {
  struct Caso {
    const char* nome;
    const char* orcamento;  // 4.18.276
    bool itens;
    const char* modelo;
    bool fiscalAntes;
    // What the emulated OpenCif returns: 0 is success, and the 1 used below is a failure.
    int openCif;
    bool fiscalDepois;
    QStringList chamadas;
    QStringList mensagens;
    int encerramentos;
  };
  const QString nfce =
      "Atenção!\rSistema parâmetrizado para emissão de NFC-e.\rMas o parâmetro: 4.18.276 - HABILITA "
      "ORÇAMENTO, está com seu Status igual a SIM.\rDesabilite esse parâmetro para dar continuidade "
      "na emissão da NFC-e.";
  // F9 changes the mode only with quotes enabled and no items on the order. For DIGIARTE the port
  // is closed on leaving the fiscal mode and has to open before entering it, so a failed opening
  // keeps the quote mode and shows the error. NFC-e together with quotes is a conflict: the mode
  // stays and the program is asked to end.
  const Caso casos[] = {
      {"QuotesOff", "Não", false, "", true, 0, true, {}, {}, 0},
      {"ItemsOnTheOrder", "Sim", true, "", false, 0, false, {}, {}, 0},
      {"FiscalToQuote", "Sim", false, "", true, 0, false, {}, {}, 0},
      {"QuoteToFiscal", "Sim", false, "", false, 0, true, {}, {}, 0},
      {"DigiarteClosesItsPort", "Sim", false, "DIGIARTE", true, 0, false, {"CloseCif"}, {}, 0},
      {"DigiarteOpensItsPort", "Sim", false, "DIGIARTE", false, 0, true, {"OpenCif"}, {}, 0},
      {"DigiartePortFails", "Sim", false, "DIGIARTE", false, 1, false, {"OpenCif"}, {"Erro na abertura da Porta."}, 0},
      {"NfceConflictEndsTheProgram", "Sim", false, "NFC-e", true, 0, true, {}, {nfce}, 1},
  };
  for (const Caso& c : casos) {
    Venda t;
    TFVendaRiziza& v = t.v();
    if (c.itens) t.vendaEmAndamento();
    t.inst.parametro("4.18.276", c.orcamento);
    v.estacao().ModeloImpressora = c.modelo;
    // Sets the starting mode through the form, so flag and panel colour agree. This may itself
    // work the port, which is why the log is cleared afterwards.
    v.DefineModoFiscal(c.fiscalAntes);
    t.impressoras->setOpenCifResult(c.openCif);
    t.impressoras->log().clear();
    for (const QString& m : c.mensagens) mensagem(*t.inst.dialogos, m);
    t.tecla(vd::vk::F(9));
    t.inst.dialogos->verifyDone();
    EXPECT_EQ(v.estacao().ImpressoraConectada, c.fiscalDepois) << c.nome;
    EXPECT_EQ(vermelho(v), c.fiscalDepois) << c.nome;
    EXPECT_EQ(t.impressoras->log().calls(), c.chamadas) << c.nome;
    EXPECT_EQ(t.encerramentos, c.encerramentos) << c.nome;
  }
}

TEST(TeclasCliente, SalespersonChangeAndLookups) {
  Venda t;
  TFVendaRiziza& v = t.v();
  QStringList coresDurante;
  int vendedores = 0;
  v.mostraVendedor = [&](TFVendedor&) {
    ++vendedores;
    // The labels are read while the salesperson screen is up: red then, blue again once it has
    // closed.
    coresDurante = rotulos(v, "Panel2");
    EXPECT_FALSE(vd::inputGate().isBlocked());
  };
  // Blocked on purpose: the hook checks that the gate is open when the salesperson screen comes
  // up, or the user could not type in it.
  vd::inputGate().block();
  t.tecla(vd::vk::F(3));
  EXPECT_EQ(vendedores, 1);
  EXPECT_EQ(coresDurante, QStringList(3, "color:red"));
  EXPECT_EQ(rotulos(v, "Panel2"), QStringList(3, "color:blue"));
  EXPECT_EQ(v.LbClienteProd->text(), "Cliente");

  // The order lookup.
  v.abreConsulta = [&](const QString& f) {
    t.consultas << f;
    coresDurante = rotulos(v, "Panel7");
  };
  // Set beforehand so that the lookup is seen to clear it.
  v.sale.NotaPelaConsultaPedido = true;
  t.tecla(vd::vk::F(5));
  EXPECT_EQ(t.consultas, QStringList{"TFCons_PedidoB"});
  EXPECT_EQ(coresDurante, QStringList(3, "color:red"));
  EXPECT_EQ(rotulos(v, "Panel7"), QStringList(3, "color:blue"));
  EXPECT_FALSE(v.sale.NotaPelaConsultaPedido);
  // The caller is kept without the leading T of the form name passed to the hook.
  EXPECT_EQ(v.sale.ChamadorConsultaPedido, "FCons_PedidoB");

  // The customer lookups by parameter 4.18.277; the chosen customer shows in the status bar.
  struct Caso {
    const char* modelo;
    const char* consulta;
    const char* origem;
  };
  for (const Caso& c : {Caso{"Simples", "TFCons_ClientesB", "FVendaRiziza"},
                        Caso{"Completa", "TFCons_Clientes", "FVendaRizizaCompleta"}}) {
    t.inst.parametro("4.18.277", c.modelo);
    t.consultas.clear();
    // Plays the part of the lookup: it writes number and name into the sale form, and the key
    // handler then joins them as "000123 - FULANO DE TAL" in panel 10.
    v.abreConsulta = [&](const QString& f) {
      t.consultas << f;
      v.VPedv_Cliente->setText("000123");
      v.PCliente->setText("FULANO DE TAL");
    };
    t.tecla(vd::vk::F(2));
    EXPECT_EQ(t.consultas, QStringList{c.consulta});
    EXPECT_EQ(v.sale.FormOrigemConsulta, c.origem);
    EXPECT_EQ(v.panel(10), "000123 - FULANO DE TAL");
    EXPECT_EQ(v.VPedv_Cliente->selectedText(), "000123");
  }
  // A lookup that leaves the field blank gives the walk-in customer back; another model opens nothing.
  v.abreConsulta = [&](const QString& f) {
    t.consultas << f;
    // Two spaces and not an empty text: a field of blanks has to count as blank too.
    v.VPedv_Cliente->setText("  ");
  };
  t.tecla(vd::vk::F(2));
  EXPECT_EQ(v.VPedv_Cliente->text(), "000001");
  t.inst.parametro("4.18.277", "Outra");
  t.consultas.clear();
  v.VPedv_Cliente->clear();
  t.tecla(vd::vk::F(2));
  EXPECT_TRUE(t.consultas.isEmpty());
  EXPECT_EQ(v.VPedv_Cliente->text(), "000001");

  // Esc empties the field.
  t.tecla(vd::vk::Escape);
  EXPECT_TRUE(v.VPedv_Cliente->text().isEmpty());
}

TEST(TeclasCliente, NoSalespersonChangeDuringASale) {
  Venda t;
  TFVendaRiziza& v = t.v();
  t.vendaEmAndamento();
  v.mostraVendedor = [&](TFVendedor&) { ADD_FAILURE() << "no change during a sale"; };
  int k = vd::vk::F(3);
  mensagem(*t.inst.dialogos, "Não é permitido trocar de vendedor ou caixa no meio de uma venda! Verifique!");
  // Called without runGuarded so that the SilentAbort sent after the message reaches the test.
  EXPECT_THROW(v.VPedv_ClienteKeyDown(k, {}), vd::SilentAbort);
  t.inst.dialogos->verifyDone();
  // The refusal also takes the user back to entering items: the label names the product and the
  // product field has the focus.
  EXPECT_EQ(v.LbClienteProd->text(), "Produto");
  EXPECT_EQ(v.focusWidget(), v.VPedvi_Produto);
}

TEST(TeclasCliente, MiniKeyboardKeys) {
  Venda t;
  TFVendaRiziza& v = t.v();
  // The three keys are configured in lower case while the key codes come in as 'V', 'P' and 'C',
  // so the comparison has to ignore case.
  v.mini.TeclaTrocaVendedor = "v";
  v.mini.TeclaAbreVenda = "p";
  v.mini.TeclaAbreCaixa = "c";
  int vendedores = 0, caixas = 0;
  v.mostraVendedor = [&](TFVendedor&) { ++vendedores; };
  ::funcoes::contexto().abreMovimentoCaixa = [&] { ++caixas; };
  t.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.013')");
  // Off: the keys are plain letters.
  v.estacao().MiniTeclado = false;
  for (int k : {'V', 'P', 'C'}) t.tecla(k);
  EXPECT_EQ(vendedores + caixas, 0);
  EXPECT_TRUE(t.consultas.isEmpty());
  v.estacao().MiniTeclado = true;
  for (int k : {'V', 'P', 'C'}) t.tecla(k);
  // One call each after two rounds of the same keys, so the round with the mini keyboard off did
  // nothing.
  EXPECT_EQ(vendedores, 1);
  EXPECT_EQ(t.consultas, QStringList{"TFCons_PedidoB"});
  EXPECT_EQ(caixas, 1);
  // During a sale the cash-movement screen stays shut.
  t.vendaEmAndamento();
  t.tecla('C');
  EXPECT_EQ(caixas, 1);
}

// The mini keyboard's cash key opens the cash register screen on the register of the status bar.
TEST(TeclasCliente, CashKeyReachesTheCashScreenEntryPoint) {
  Venda t;
  TFVendaRiziza& v = t.v();
  v.mini.TeclaAbreCaixa = "c";
  v.estacao().MiniTeclado = true;
  t.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', '4.19.02.013')");
  t.inst.dialogos->expect("[0997] VENDRINO - Movimento de Caixa", std::nullopt).act([](QDialog& d) {
    // The cast to a reference throws if another dialog has opened, so this checks the type of the
    // screen as well.
    auto& tela = dynamic_cast<TFMovimentoCaixaRiziza&>(d);
    tela.FormActivate();
    // The company and register that Venda() put into the session and the status bar.
    EXPECT_EQ(tela.Label5->text(), "01");
    EXPECT_EQ(tela.Label7->text(), "001");
    tela.close();
  });
  t.tecla('C');
  t.inst.dialogos->verifyDone();
}

TEST(TeclasCliente, OnlyDigitsAndBackspaceReachTheField) {
  Venda t;
  TFVendaRiziza& v = t.v();
  struct Caso {
    bool mini;
    // The handler changes the key in place: an empty QChar as saida means the key is swallowed,
    // QChar(8) is a backspace.
    QChar entrada, saida;
  };
  const Caso casos[] = {{false, '7', '7'},           {false, 'a', QChar()}, {false, '-', QChar()},
                        {false, QChar(8), QChar(8)}, {true, 'a', QChar(8)}, {true, 'A', QChar(8)},
                        {true, 'b', QChar()},        {true, '0', '0'}};
  // Given in upper case, yet both 'a' and 'A' become a backspace, and only with the mini keyboard
  // on. With it off 'a' is swallowed like other letters.
  v.mini.TeclaApagaCaracter = "A";
  for (const Caso& c : casos) {
    v.estacao().MiniTeclado = c.mini;
    QChar k = c.entrada;
    v.VPedv_ClienteKeyPress(k);
    EXPECT_EQ(k, c.saida) << c.mini << " " << QString(c.entrada).toStdString();
  }
  // Through the field itself, once it is editable.
  v.VPedv_Cliente->setReadOnly(false);
  v.VPedv_Cliente->setFocus();
  v.VPedv_Cliente->clear();
  v.estacao().MiniTeclado = true;
  // The x is swallowed on its way, so "12x3" arrives as "123". The A that follows works as a
  // backspace and leaves "12".
  QTest::keyClicks(v.VPedv_Cliente, "12x3");
  EXPECT_EQ(v.VPedv_Cliente->text(), "123");
  QTest::keyClick(v.VPedv_Cliente, Qt::Key_A);
  EXPECT_EQ(v.VPedv_Cliente->text(), "12");
  QTest::keyClick(v.VPedv_Cliente, Qt::Key_Escape);
  EXPECT_TRUE(v.VPedv_Cliente->text().isEmpty());
}

TEST(TeclasCliente, WithoutHooksTheNotAvailableNoticeTheDialogsAndTheProgramEnd) {
  Venda t;
  TFVendaRiziza& v = t.v();
  v.abreConsulta = nullptr;
  v.encerraPrograma = nullptr;
  // F5 opens the order list itself, never an empty window.
  t.inst.dialogos->expect("[0984] VENDRINO - Consulta de Pedidos de Vendas", std::nullopt).press("&Sair");
  // The two dialogs are expected in the order of the keys below: F5 for the order list, then F3
  // for the salesperson.
  t.inst.dialogos->expect("[0963] VENDRINO - Vendedor", std::nullopt);
  t.tecla(vd::vk::F(5));
  t.tecla(vd::vk::F(3));
  t.inst.dialogos->verifyDone();
  // The configuration conflict ends the program through the form, never by exiting the process.
  t.inst.parametro("4.18.276", "Sim");
  v.estacao().ModeloImpressora = "NFC-e";
  mensagem(*t.inst.dialogos, [](const QString& m) {
    EXPECT_TRUE(m.startsWith("Atenção!\rSistema parâmetrizado para emissão de NFC-e.")) << m.toStdString();
  });
  t.tecla(vd::vk::F(9));
  // The form raises its own end flag and hides while the process goes on, which is why the test
  // can still inspect it here.
  EXPECT_TRUE(v.terminar());
  EXPECT_TRUE(v.isHidden());
}

TEST(NovaVenda, OnlyAFocusMoveStartsANewSale) {
  Venda t;
  TFVendaRiziza& v = t.v();
  struct Caso {
    Qt::FocusReason motivo;
    bool novaVenda;
  };
  // Window and popup reasons mean that the focus comes back to a field that had it before, as
  // after a lookup; the other two are real moves into the field.
  for (const Caso& c : {Caso{Qt::ActiveWindowFocusReason, false}, Caso{Qt::PopupFocusReason, false},
                        Caso{Qt::TabFocusReason, true}, Caso{Qt::OtherFocusReason, true}}) {
    // An order chosen in a lookup survives the return to the sale window.
    v.sale.RecuperaPedido = true;
    v.sale.EtapaEntrada = "PRODUTO";
    // Sent straight to the field because setFocus() on a field that already has the focus brings
    // no event.
    QFocusEvent foco(QEvent::FocusIn, c.motivo);
    QApplication::sendEvent(v.VPedv_Cliente, &foco);
    // A new sale clears this flag, so it survives exactly when none was started.
    EXPECT_EQ(v.sale.RecuperaPedido, !c.novaVenda) << c.motivo;
    EXPECT_EQ(v.sale.EtapaEntrada, c.novaVenda ? "CLIENTE" : "PRODUTO") << c.motivo;
  }
}

}  // namespace
