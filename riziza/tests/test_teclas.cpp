// The keys of the sale screen and of its quantity, price and payment fields: each key reaches its operation,
// or its refusal when the user lacks the right and no supervisor releases it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "platform/core/currency.h"
#include "platform/core/format.h"
#include "platform/devices/drawer.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/guard.h"
#include "platform/ui/keys.h"
#include "riziza/senhariziza.h"
#include "riziza/tests/vendateste.h"

using namespace riziza;
using namespace riziza::teste;

namespace {

// The operations that other parts of the program build, recorded when a key reaches them.
const char* const kTelas[] = {"TFIF",         "TFTiraTeima",    "TFCons_ProdutoB",  "TFCons_ProdutoCustB",
                              "Panel11Click", "TFCheque",       "LeituraX",         "TFDesconto",
                              "Cancela",      "GravaPagamento", "GavetaImpressora", "TFCons_PedidoB"};

// A sale at the product field with one item recorded, its dialogs answered by a script that notes the
// text of each notice and presses OK, and a supervisor who releases or not.
struct Teclas {
  std::shared_ptr<vd::devices::EmulatedDrawer> gaveta = std::make_shared<vd::devices::EmulatedDrawer>();
  Venda v{Motor::Firebird, comGaveta()};
  std::shared_ptr<vd::DialogScript> script =
      std::make_shared<vd::DialogScript>([](const QString& m) { ADD_FAILURE() << m.toStdString(); });
  std::shared_ptr<vd::DialogHost> anterior;
  QStringList alcancadas, avisos, supervisores;
  bool libera = false;

  DeviceSet comGaveta() {
    DeviceSet d;
    d.gaveta = gaveta;
    return d;
  }
  Teclas() {
    for (const char* t : kTelas) {
      const QString nome = QString::fromLatin1(t);
      v.venda->telas.registra(nome, [this, nome] { alcancadas << nome; });
    }
    v.venda->mostraSenha = [this](TFSenhaRiziza& d) {
      supervisores << d.CodigoPermissao;
      d.Liberado = libera;
      d.UsuarioAutorizador = libera ? "CAIO" : "";
    };
    v.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', '4.19.02.016')");
    v.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('CAIO', '4.19.02.019')");
    anterior = vd::setDialogHost(script);
  }
  ~Teclas() {
    script->verifyDone();
    vd::setDialogHost(anterior);
  }
  void direito(const char* codigo) {
    v.inst.db().exec("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL) VALUES ('ANA', :N)", {{"N", codigo}});
  }
  // The next dialog: a notice (or box) whose text is noted, closed with the given button.
  void aviso(const char* botao = "OK") {
    script->expect(std::nullopt, std::nullopt)
        .check([this](QDialog& d) {
          QString t = vd::DialogScript::textOf(d);
          const int fim = t.lastIndexOf(QStringLiteral("\r\r"));
          avisos << (fim >= 0 ? t.left(fim) : t);
        })
        .press(QString::fromUtf8(botao));
  }
  void vende(const QString& produto) {
    v.entra(produto);
    ASSERT_FALSE(v.gravacao->itens.empty());
  }
  // The form is the active window again after a dialog, as for the operator.
  void ativa() {
    QApplication::setActiveWindow(v.venda.get());
    QApplication::processEvents();
  }
  void tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    ativa();
    QTest::keyClick(w, k, m);
    QApplication::processEvents();
  }
  // A click of the mouse at the middle of the widget, delivered to the form's window as the platform does.
  void clica(QWidget* w) {
    ativa();
    QTest::mouseClick(v.venda->windowHandle(), Qt::LeftButton, {}, w->mapTo(v.venda.get(), w->rect().center()));
    QApplication::processEvents();
  }
  void digita(QWidget* w, const QString& texto) {
    ativa();
    QTest::keyClicks(w, texto);
  }
};

TEST(Teclas, EachKeyReachesItsOperationOrItsRefusal) {
  enum Direito { Sem, Com };
  const struct Caso {
    const char* nome;
    Qt::Key tecla;
    Qt::KeyboardModifiers mods;
    const char* direito;  // the right the case gives the operator ("" none)
    bool supervisor;      // the supervisor releases
    std::function<void(Teclas&)> prepara;
    const char* alcancada;  // the operation reached ("" none)
    const char* aviso;      // the refusal or notice shown ("" none)
  } casos[] = {
      {"F8 sem direito", Qt::Key_F8, {}, "", false, {}, "", "Operação Bloqueada."},
      {"F8", Qt::Key_F8, {}, "4.19.01.001", false, {}, "TFIF", ""},
      {"F11", Qt::Key_F11, {}, "", false, {}, "TFTiraTeima", ""},
      {"F11 consulta",
       Qt::Key_F11,
       {},
       "",
       false,
       [](Teclas& t) {
         t.v.inst.parametro("4.18.304", "Sim");
         t.v.inst.parametro("4.18.049", "Não");
       },
       "TFCons_ProdutoB",
       ""},
      {"F12 farmácia",
       Qt::Key_F12,
       {},
       "",
       false,
       [](Teclas& t) { t.v.inst.ajusta("UPDATE INF_CLIENTE SET FARMACIA = 'True'"); },
       "Panel11Click",
       ""},
      {"F12 sem farmácia", Qt::Key_F12, {}, "", false, {}, "", ""},
      {"F7 sem impressora",
       Qt::Key_F7,
       {},
       "",
       false,
       [](Teclas& t) { t.v.venda->estacao().ImpressoraConectada = false; },
       "",
       "Não é possível cancelar um item sem a impressora estar conectada"},
      {"F7 sem direito",
       Qt::Key_F7,
       {},
       "",
       false,
       [](Teclas& t) { t.v.inst.parametro("4.18.010", "Sim"); },
       "",
       "Usuário sem permissão para cancelar ítem! - (4.19.02.016 - Cancelar item Balcão/Orçamento)"},
      {"F7 liberado",
       Qt::Key_F7,
       {},
       "",
       true,
       [](Teclas& t) {
         t.v.inst.parametro("4.18.010", "Sim");
         t.v.venda->estacao().ModeloImpressora = "BEMATECH";
       },
       "",
       ""},
      {"F7 outro modelo",
       Qt::Key_F7,
       {},
       "4.19.02.016",
       false,
       [](Teclas& t) {
         t.v.inst.parametro("4.18.010", "Sim");
         t.aviso("&Yes");
       },
       "Cancela",
       "Você tem certeza de que deseja cancelar o último item impresso ?"},
      {"F6 sem direito",
       Qt::Key_F6,
       {},
       "",
       false,
       {},
       "",
       "Usuário sem permissão para abrir gaveta! - (4.19.02.019 - Permite abrir gaveta no balcão/orçamento)"},
      {"F6",
       Qt::Key_F6,
       {},
       "4.19.02.019",
       false,
       [](Teclas& t) {
         t.v.venda->estacao().ImpressoraConectada = true;
         t.v.venda->estacao().UsaGaveta = true;
       },
       "GavetaImpressora",
       ""},
      {"F4", Qt::Key_F4, {}, "", false, {}, "TFDesconto", ""},
      {"F2",
       Qt::Key_F2,
       {},
       "",
       false,
       [](Teclas& t) { t.v.inst.parametro("4.18.049", "Não"); },
       "TFCons_ProdutoB",
       ""},
      {"F2 parametrizável",
       Qt::Key_F2,
       {},
       "",
       false,
       [](Teclas& t) { t.v.inst.parametro("4.18.049", "Sim"); },
       "TFCons_ProdutoCustB",
       ""},
      {"F3 com itens",
       Qt::Key_F3,
       {},
       "",
       false,
       {},
       "",
       "Não é permitido trocar de vendedor ou caixa no meio de uma venda! Verifique!"},
      {"F10 sem cobrança padrão",
       Qt::Key_F10,
       {},
       "",
       false,
       [](Teclas& t) { t.v.inst.ajusta("UPDATE INF_CLIENTE SET COBRANCA = ''"); },
       "",
       "Não há nenhuma cobrança padrão selecionada!\rPor favor verifique no Retaguarda antes de continuar!"},
      {"F10",
       Qt::Key_F10,
       {},
       "",
       false,
       [](Teclas& t) {
         t.v.inst.db().exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_BLOQFINALIZACAO) VALUES ('A VISTA', 'False')");
         t.v.venda->sale.Negociacao = "A VISTA";
       },
       "GravaPagamento",
       ""},
      {"F10 negociação bloqueia", Qt::Key_F10, {}, "", false, {}, "", ""},
      {"Alt+S", Qt::Key_S, Qt::AltModifier, "", false, [](Teclas& t) { t.aviso("&No"); }, "",
       "Você tem certeza de que deseja Sair do Módulo Vendas Balcão ?"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Teclas t;
    t.vende("7891000100103");
    if (*c.direito) t.direito(c.direito);
    t.libera = c.supervisor;
    if (c.prepara) c.prepara(t);
    if (*c.aviso && t.script->done()) t.aviso();
    t.tecla(QApplication::focusWidget(), c.tecla, c.mods);
    EXPECT_EQ(t.alcancadas.join(",").toStdString(), c.alcancada);
    EXPECT_EQ(t.avisos.join(" / ").toStdString(), c.aviso);
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// F10 with items: the payment box opens, the discount field's amount becomes the sale's adjustment, the
// default payment form is entered with the totals and, when the negotiation lets it, the payment is recorded
// at once through the value field; a hidden default form records no instalments.
TEST(Teclas, F10StartsThePaymentThroughTheFieldsOwnSteps) {
  const struct Caso {
    const char* nome;
    const char* negociacao;  // NEG_BLOQFINALIZACAO of the sale's negotiation ("" no row)
    bool oculta;             // the payment form is hidden at the counter since the form listed it
    const char* desconto;    // typed in the discount field (a percentage discount)
    double total;            // the TOTAL and balance panels
    const char* fase;        // FaseEntrada after F10
    bool grava;              // the payment reached the recording
    const char* aviso;
  } casos[] = {
      {"sem negociação", "", false, "0", 21.90, "", false, ""},
      {"negociação bloqueia", "True", false, "10", 19.71, "", false, ""},
      {"pagamento direto", "False", false, "10", 19.71, "Vencimentos", true, ""},
      {"cobrança oculta", "False", true, "0", 21.90, "SemVencimentos", true,
       "Não é permitido finalizar com esta forma de cobrança!\rPor favor, escolha outra para finalização!"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Teclas t;
    TFVendaRiziza& v = *t.v.venda;
    t.vende("7891000100103");
    if (c.oculta) t.v.inst.db().exec("UPDATE COBRA SET COB_OCULTARIZIZA = 'True' WHERE COB_DESCRICAO = 'DINHEIRO'");
    if (*c.negociacao) {
      t.v.inst.db().exec("INSERT INTO NEGOCIA (NEG_DESCRICAO, NEG_BLOQFINALIZACAO) VALUES ('A VISTA', :B)",
                         {{"B", c.negociacao}});
      v.sale.Negociacao = "A VISTA";
    }
    ASSERT_TRUE(v.VPedv_PorDesconto->isVisible() && v.VPedv_PorDesconto->isEnabled());
    v.VPedv_PorDesconto->setText(c.desconto);
    v.sale.FaseEntrada = "Itens";
    v.DefineModoCancelamento(true);
    if (*c.aviso) t.aviso();
    t.tecla(v.VPedvi_Produto, Qt::Key_F10);
    EXPECT_EQ(t.avisos.join(" / ").toStdString(), c.aviso);
    EXPECT_TRUE(v.GroupBox3->isVisible());
    EXPECT_FALSE(v.screen.ModoCancelamento);
    EXPECT_EQ(v.VPedvv_Cobranca->currentText(), "DINHEIRO");
    const QString total = vd::currToStrF(vd::Currency::fromDouble(c.total), 2, true);
    EXPECT_EQ(v.PTotal->text(), total);
    EXPECT_EQ(v.PSaldo->text(), total);
    EXPECT_EQ(v.sale.FaseEntrada == "Itens" ? "" : v.sale.FaseEntrada.toStdString(), c.fase);
    EXPECT_EQ(t.alcancadas.join(","), c.grava ? "GravaPagamento" : "");
    // The discount field keeps what was typed; the box was entered.
    EXPECT_EQ(v.VPedv_PorDesconto->text().toStdString(), c.desconto);
    EXPECT_TRUE(v.sale.EntrouFinalizacao || !c.grava);
    if (!*c.aviso) EXPECT_EQ(QApplication::focusWidget(), v.VPedvv_Valor);
    EXPECT_FALSE(vd::inputGate().isBlocked());
  }
}

// The sale's discount field: Ctrl+D, Ctrl+A and Ctrl+5 choose the kind and the unit while no payment is
// recorded; Enter makes the amount the sale's adjustment, the same however often it is pressed.
TEST(Teclas, TheSalesDiscountFieldSetsTheAdjustmentFromItsKindAndUnit) {
  Teclas t;
  TFVendaRiziza& v = *t.v.venda;
  t.vende("7891000100103");  // 21,90
  v.GroupBox3->show();
  QWidget* campo = v.VPedv_PorDesconto;
  t.ativa();
  campo->setFocus();
  const struct {
    const char* nome;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> teclas;
    const char* usaDesconto;  // PAR_USADESCONTO as read into the form
    const char* valor;
    const char* rotulo;
    double ajuste;
    double total;
  } casos[] = {
      {"desconto em %", {}, "True", "10", "Acr/Des(%)", -2.19, 19.71},
      {"desconto em R$",
       {{Qt::Key_D, Qt::ControlModifier}, {Qt::Key_5, Qt::ControlModifier}},
       "True",
       "1,5",
       "Desconto(R$)",
       -1.50,
       20.40},
      {"acréscimo em R$", {{Qt::Key_A, Qt::ControlModifier}}, "True", "5", "Acréscimo(R$)", 5.00, 26.90},
      {"acréscimo em %", {{Qt::Key_5, Qt::ControlModifier}}, "True", "10", "Acréscimo(%)", 2.19, 24.09},
      {"sem uso de desconto", {}, "False", "10", "Acréscimo(%)", -2.19, 19.71},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    v.ws.UsaDesconto = c.usaDesconto;
    for (const auto& [k, m] : c.teclas) {
      campo->setFocus();
      t.tecla(campo, k, m);
    }
    if (!c.teclas.empty()) EXPECT_EQ(v.Label37->text().toStdString(), c.rotulo);
    v.VPedv_PorDesconto->setText(c.valor);
    // Pressed twice: the same adjustment, the amount as typed.
    for (int vez = 0; vez < 2; ++vez) {
      campo->setFocus();
      t.tecla(campo, Qt::Key_Return);
      EXPECT_EQ(v.sale.AcrescimoDescontoVenda, vd::Currency::fromDouble(c.ajuste)) << vez;
      EXPECT_EQ(v.VPedv_PorDesconto->text().toStdString(), c.valor);
    }
    EXPECT_EQ(v.PTotal->text(), vd::currToStrF(vd::Currency::fromDouble(c.total), 2, true));
    EXPECT_EQ(v.VPedvv_Valor->text(), vd::formatFloat(u"0.00", c.total));
    EXPECT_EQ(v.PDesconto->text(), vd::currToStrF(vd::Currency::fromDouble(c.ajuste), 2, true));
  }
  // After a payment the kind and unit stay as they are.
  t.v.inst.db().exec(
      "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
      "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES (:E, :P, '000001', :D, '1', 'DINHEIRO', 5, 'S')",
      {{"E", v.sessao().Empresa}, {"P", v.sale.NumeroPedido}, {"D", QDate(2026, 3, 10)}});
  for (Qt::Key k : {Qt::Key_D, Qt::Key_5}) {
    campo->setFocus();
    t.tecla(campo, k, Qt::ControlModifier);
  }
  EXPECT_EQ(v.Label37->text(), "Acréscimo(%)");
  EXPECT_EQ(v.ws.AcrescimoDesconto, "A");
}

// Entering the payment box (Alt+F, its caption's key) with an order without items goes back to the customer
// field: quietly the first time, with the notice once the box was entered before; the payment form's own
// entry does not run then.
TEST(Teclas, ThePaymentBoxOfAnOrderWithoutItemsGoesBackToTheCustomer) {
  Teclas t;
  TFVendaRiziza& v = *t.v.venda;
  v.GroupBox3->show();
  v.TrataCabecalho("PRODUTO");
  t.ativa();
  for (int vez = 0; vez < 2; ++vez) {
    SCOPED_TRACE(vez);
    t.avisos.clear();
    if (vez == 1) t.aviso();
    v.VPedvi_Produto->setFocus();
    t.tecla(v.VPedvi_Produto, Qt::Key_F, Qt::AltModifier);
    t.ativa();  // back from the notice
    EXPECT_EQ(QApplication::focusWidget(), v.VPedv_Cliente);
    EXPECT_TRUE(v.sale.EntrouFinalizacao);
    EXPECT_EQ(t.avisos.join(" / "), vez == 0 ? "" : "Não foi vendido nenhum produto,\rNão é possível finalizar.");
    v.TrataCabecalho("PRODUTO");
  }
}

// With items the box is entered through its payment form, which proposes the balance; moving inside the box
// or coming back to it from a dialog of the sale keeps the sale as it is.
TEST(Teclas, ThePaymentBoxWithItemsIsEnteredThroughItsPaymentForm) {
  Teclas t;
  TFVendaRiziza& v = *t.v.venda;
  t.vende("7891000100103");  // 21,90
  v.GroupBox3->show();
  v.VPedvv_Cobranca->setCurrentText("DINHEIRO");
  t.tecla(v.VPedvi_Produto, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(QApplication::focusWidget(), v.VPedvv_Cobranca);
  EXPECT_TRUE(v.sale.EntrouFinalizacao);
  EXPECT_EQ(v.VPedvv_Valor->text(), "21,90");
  EXPECT_EQ(v.PSaldo->text(), vd::currToStrF(vd::Currency::fromDouble(21.90), 2, true));
  // The operator types another amount and moves to the value field inside the box: nothing is recomputed.
  v.VPedvv_Valor->setText("10,00");
  t.tecla(v.VPedvv_Cobranca, Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), v.VPedvv_Valor);
  EXPECT_EQ(v.VPedvv_Valor->text(), "10,00");
  EXPECT_TRUE(t.avisos.isEmpty());
}

// Leaving the sale's discount field checks the amount against the installation's limit (a percentage, or a
// value as a percentage of the items), or a tab sale's against its tab type's; above it the operator goes on
// only with the right or a supervisor's release, which the order's attendance and an audit row keep.
TEST(Teclas, LeavingTheSalesDiscountFieldChecksItsLimit) {
  const struct Caso {
    const char* nome;
    const char* tipo;  // "D" discount, "A" surcharge
    bool emValor;
    const char* valor;
    bool direito;      // the operator holds 4.01.10.008
    bool libera;       // the supervisor releases
    bool comanda;      // a tab sale whose type allows up to 9
    bool pedeSenha;
    const char* aviso;
    const char* auditoria;
  } casos[] = {
      {"desconto % no limite", "D", false, "10", false, false, false, false, "", ""},
      {"desconto % acima liberado", "D", false, "15", false, true, false, true, "",
       "Permissão concedida pelo usuário: CAIO para dar um Desconto de 15,00 % no pedido 000123 ocorrido em "
       "10/03/2026"},
      {"desconto R$ acima recusado", "D", true, "3", false, false, false, true, "Desconto superior ao permitido!", ""},
      {"desconto R$ no limite", "D", true, "2,19", false, false, false, false, "", ""},
      {"acréscimo % acima com direito", "A", false, "15", true, false, false, false, "", ""},
      {"acréscimo % acima recusado", "A", false, "15", false, false, false, true, "Acréscimo superior ao permitido!",
       ""},
      {"comanda acima do tipo", "D", false, "10", false, false, true, true, "Desconto superior ao permitido!", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Teclas t;
    TFVendaRiziza& v = *t.v.venda;
    t.vende("7891000100103");  // 21,90
    t.v.inst.ajusta("UPDATE PARAMP SET PAR_MARGEMSUP = 10, PAR_MARGEMINF = 10");
    t.v.inst.parametro("4.18.517", "Sim");  // the order's attendance is kept
    if (c.direito) t.direito("4.01.10.008");
    if (c.comanda) {
      t.v.inst.parametro("4.18.036", "Sim");
      t.v.inst.db().exec("INSERT INTO TIPOCOMANDA (TCOM_CODIGO, TCOM_PERMITEDESCTOACIMA) VALUES ('01', 9)");
      v.sale.TipoComandaVenda = "01";
      v.GroupBox2->setTitle("Venda com Comanda");
    }
    t.libera = c.libera;
    v.ws.AcrescimoDesconto = c.tipo;
    v.sessao().ParAcrDesValor = c.emValor ? "True" : "False";
    v.GroupBox3->show();
    t.ativa();
    v.VPedv_PorDesconto->setFocus();
    v.VPedv_PorDesconto->setText(c.valor);
    if (*c.aviso) t.aviso();
    v.VPedvv_Cobranca->setFocus();  // on to the payment form
    t.ativa();
    EXPECT_EQ(t.supervisores.join(","), c.pedeSenha ? "4.01.10.008" : "");
    EXPECT_EQ(t.avisos.join(" / ").toStdString(), c.aviso);
    // A refusal keeps the operator in the field.
    EXPECT_EQ(v.focusWidget() == v.VPedv_PorDesconto, *c.aviso != 0)
        << (v.focusWidget() ? v.focusWidget()->objectName().toStdString() : "none");
    EXPECT_EQ(t.v.gravacao->logs.join(" / ").toStdString(),
              *c.auditoria ? std::string("000123|000001|") + c.auditoria + "|Venda Balcão " : "");
    const auto atendimento =
        t.v.inst.db().select("SELECT PEDVAT_USUARIO, PEDVAT_COMENTARIO1 FROM PEDIVEATENDIMENTO");
    ASSERT_EQ(atendimento.size(), *c.auditoria ? 1u : 0u);
    if (*c.auditoria)
      EXPECT_EQ(atendimento[0].value("PEDVAT_COMENTARIO1").toString(),
                "Motivo: Usuário \"ANA\" sem permissão para vender item com Desconto superior ao permitido. Ação: "
                "Permissão concedida pelo usuário \"CAIO\" mediante digitação de senha.");
  }
}

// Entering the discount field: the installation's default amount in an empty field; after the first payment
// the operator is sent on to the payment form.
TEST(Teclas, EnteringTheSalesDiscountFieldProposesTheDefaultUntilAPaymentIsRecorded) {
  Teclas t;
  TFVendaRiziza& v = *t.v.venda;
  t.vende("7891000100103");
  t.v.inst.ajusta("UPDATE PARAMP SET PAR_DESCACRESPADRAO = 5");
  v.GroupBox3->show();
  v.Label37->show();
  v.VPedv_PorDesconto->setText("0");
  t.ativa();
  v.VPedv_PorDesconto->setFocus();
  EXPECT_EQ(v.VPedv_PorDesconto->text(), "5");
  EXPECT_TRUE(v.sale.EntrouFinalizacao);
  EXPECT_TRUE(v.VPedv_PorDesconto->hasFocus());
  t.v.inst.db().exec(
      "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
      "PEDVV_COBRANCA, PEDVV_VALOR, PEDVV_BAIXADOSN) VALUES (:E, :P, '000001', :D, '1', 'DINHEIRO', 5, 'S')",
      {{"E", v.sessao().Empresa}, {"P", v.sale.NumeroPedido}, {"D", QDate(2026, 3, 10)}});
  v.VPedvi_Produto->setFocus();
  v.VPedv_PorDesconto->setFocus();
  EXPECT_EQ(QApplication::focusWidget(), v.VPedvv_Cobranca);
}

// F12 in the discount field reprices every item from its product's list price less the product's discount:
// a grade item by its own grade's price, whatever the product field holds; No changes nothing.
TEST(Teclas, F12InTheDiscountFieldRepricesTheItems) {
  for (const bool sim : {false, true}) {
    SCOPED_TRACE(sim);
    Teclas t;
    TFVendaRiziza& v = *t.v.venda;
    Database& db = t.v.inst.db();
    t.vende("7891000100103");  // 21,90
    t.vende("7899000000218");  // the grade of 59,90
    // The recording keeps the code typed for each item, the grade's bar code for the grade item.
    db.exec("UPDATE PEDIVEI SET PEDVI_CODIGOBARRA = '7899000000218', PEDVI_QTDE = 2 WHERE PEDVI_PRODUTO = '0000020'");
    db.exec("UPDATE PRODUTO SET PRO_DESCONTO = 1.90 WHERE PRO_CODIGO = '0000001'");  // PAR_DESCVP "V": a value
    db.exec("UPDATE PRODUTOG SET PRG_VALORVENDA = 50 WHERE PRG_PRODUTO = '0000020'");
    v.GroupBox3->show();
    t.ativa();
    v.VPedv_PorDesconto->setFocus();
    v.VPedvi_Produto->setText("7890000000017");  // another product left in the product field
    t.script->expect(std::nullopt, QStringLiteral("Deseja alterar os valores unitários?")).answer(sim ? vd::MsgDlgBtn::Yes : vd::MsgDlgBtn::No);
    t.tecla(v.VPedv_PorDesconto, Qt::Key_F12);
    const auto linhas = db.select(
        "SELECT PEDVI_VALORUNIT, PEDVI_VALORTOTAL FROM PEDIVEI WHERE PEDVI_NUMEROPED = '000123' ORDER BY "
        "PEDVI_SEQUENCIA");
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_DOUBLE_EQ(linhas[0].value("PEDVI_VALORUNIT").toDouble(), sim ? 20.00 : 21.90);
    EXPECT_DOUBLE_EQ(linhas[1].value("PEDVI_VALORUNIT").toDouble(), sim ? 50.00 : 59.90);
    EXPECT_DOUBLE_EQ(linhas[1].value("PEDVI_VALORTOTAL").toDouble(), sim ? 100.00 : 59.90);
    const QString lista = v.MemItens->toPlainText();
    EXPECT_EQ(lista.contains("20,00"), sim) << lista.toStdString();
    EXPECT_EQ(lista.contains("100,00"), sim) << lista.toStdString();
  }
}

TEST(Teclas, TheItemCancelModeAndTheReleasesAreKeptWithTheSupervisorsName) {
  Teclas t;
  t.vende("7891000100103");
  t.v.inst.parametro("4.18.010", "Sim");
  t.v.inst.parametro("4.18.517", "Sim");
  t.v.venda->estacao().ModeloImpressora = "BEMATECH";
  t.libera = true;
  QWidget* produto = t.v.venda->VPedvi_Produto;
  t.tecla(produto, Qt::Key_F7);
  EXPECT_TRUE(t.v.venda->screen.ModoCancelamento);
  EXPECT_EQ(t.supervisores, QStringList{"4.19.02.016"});
  const auto atendimento = t.v.inst.db().select("SELECT PEDVAT_USUARIO, PEDVAT_COMENTARIO1 FROM PEDIVEATENDIMENTO");
  ASSERT_EQ(atendimento.size(), 1u);
  EXPECT_EQ(atendimento[0].value("PEDVAT_USUARIO").toString().trimmed(), "CAIO");
  EXPECT_EQ(atendimento[0].value("PEDVAT_COMENTARIO1").toString(),
            "Motivo: Usuário \"ANA\" sem permissão para cancelar item. Ação: Permissão concedida pelo usuário \"CAIO\" "
            "mediante digitação de senha.");
  // Pressed again, the mode goes off without cancelling anything or asking again.
  t.tecla(produto, Qt::Key_F7);
  EXPECT_FALSE(t.v.venda->screen.ModoCancelamento);
  EXPECT_TRUE(t.alcancadas.isEmpty());

  // The drawer released by the supervisor: opened on its own port, audited without any password.
  t.v.venda->estacao().PortaGaveta = "COM2";
  t.tecla(produto, Qt::Key_F6);
  EXPECT_TRUE(t.gaveta->aberta());
  EXPECT_EQ(t.v.gravacao->logs.value(0),
            "||Permissão concedida pelo usuário: CAIO para abrir a gaveta, ocorrido em 10/03/2026|Venda Balcão");
}

TEST(Teclas, AButtonOfTheColumnRunsItsKeysHandler) {
  Teclas t;
  t.vende("7891000100103");
  TFVendaRiziza& v = *t.v.venda;
  const struct {
    const char* painel;
    const char* alcancada;
  } botoes[] = {{"Panel10", "TFDesconto"}, {"Panel3", "TFTiraTeima"}};
  for (const auto& b : botoes) {
    t.alcancadas.clear();
    auto* botao = v.Panel1->findChild<QFrame*>(b.painel);
    ASSERT_NE(botao, nullptr);
    QTest::mouseClick(botao, Qt::LeftButton);
    EXPECT_EQ(t.alcancadas.join(",").toStdString(), b.alcancada);
    for (QLabel* l : botao->findChildren<QLabel*>()) EXPECT_EQ(l->styleSheet(), "color:blue");  // released
  }
}

TEST(Teclas, MiniKeyboardCharactersReachTheOperationsOnlyWithTheKeyboardInUse) {
  Teclas t;
  t.vende("7891000100103");
  TFVendaRiziza& v = *t.v.venda;
  // The map the form reads at every activation.
  t.v.inst.escreve("MINITECLADO.TXT", "Operações=o\r\nLeitura X=x\r\nApaga Caracter=a\r\nMultiplica Item=m\r\n");
  QWidget* produto = v.VPedvi_Produto;
  t.v.inst.parametro("4.18.185", "Sim");  // letters may be typed in the product field
  // Off: the characters are plain typing.
  t.digita(produto, "1oa");
  EXPECT_EQ(v.VPedvi_Produto->text(), "1oa");
  EXPECT_TRUE(t.avisos.isEmpty());
  v.VPedvi_Produto->clear();

  v.estacao().MiniTeclado = true;
  v.CarregaMiniTeclado();
  t.aviso();
  t.tecla(produto, Qt::Key_O);  // the operations, without their right
  EXPECT_EQ(t.avisos, QStringList{"Operação Bloqueada."});
  EXPECT_TRUE(v.VPedvi_Produto->text().isEmpty());
  t.tecla(produto, Qt::Key_X);
  EXPECT_EQ(t.alcancadas, QStringList{"LeituraX"});
  v.VPedvi_Produto->clear();
  t.digita(produto, "250");
  t.tecla(produto, Qt::Key_A);  // the keyboard's backspace
  EXPECT_EQ(v.VPedvi_Produto->text(), "25");
  t.tecla(produto, Qt::Key_M);  // a quantity typed before the product
  EXPECT_EQ(v.VPedvi_Qtde->text(), "25");
  EXPECT_TRUE(v.VPedvi_Produto->text().isEmpty());
  EXPECT_TRUE(v.item.QtdeAntesProduto);
}

TEST(Teclas, TheQuantityAndPaymentFieldsTakeTheMiniKeyboardAndEnterConfirmsAPaymentOrRefusesIt) {
  Teclas t;
  t.vende("7891000100103");
  TFVendaRiziza& v = *t.v.venda;
  v.estacao().MiniTeclado = true;
  v.mini.TeclaVirgula = "v";
  v.mini.TeclaApagaCaracter = "a";
  // The quantity field's own handler (focusing the field would start the entry of the product).
  v.VPedvi_Qtde->setText("1,5");
  int tecla = vd::vk::Back;
  EXPECT_FALSE(vd::runGuarded([&] { v.VPedvi_QtdeKeyDown(tecla); }));  // the key press ends there
  EXPECT_EQ(v.VPedvi_Qtde->text(), "1,");
  EXPECT_EQ(tecla, 0);
  // The payment value through the keyboard: the keyboard's comma once, its backspace.
  v.GroupBox3->show();
  v.VPedvv_Cobranca->setCurrentText("DINHEIRO");
  t.ativa();
  v.VPedvv_Valor->setFocus();
  v.VPedvv_Valor->clear();
  t.digita(v.VPedvv_Valor, "1v5v0");
  EXPECT_EQ(v.VPedvv_Valor->text(), "1,50");
  t.tecla(v.VPedvv_Valor, Qt::Key_Backspace);
  EXPECT_EQ(v.VPedvv_Valor->text(), "1,5");

  v.estacao().MiniTeclado = false;
  t.v.inst.parametro("4.18.009", "Não");
  t.v.inst.db().exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO) VALUES ('000002', 'OUTRO')");
  const struct {
    const char* cliente;
    const char* valor;
    const char* aviso;
    bool grava;
  } casos[] = {
      {"000001", "0", "Valor da Finalizadora é igual a 0.", false},
      {"000001", "12x", "Valor da Finalizadora inválido: 12x", false},
      {"000002", "10,00",
       "Não é possível finalizar com uma forma de pagamento à vista para\rum cliente que não seje o padrão!", false},
      {"000001", "21,90", "", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor);
    t.avisos.clear();
    t.alcancadas.clear();
    v.VPedv_Cliente->setText(c.cliente);
    v.VPedvv_Cobranca->setCurrentText("DINHEIRO");
    t.ativa();
    v.VPedvv_Valor->setFocus();
    v.VPedvv_Valor->setText(c.valor);
    if (*c.aviso) t.aviso();
    t.tecla(v.VPedvv_Valor, Qt::Key_Return);
    EXPECT_EQ(t.avisos.join(" / ").toStdString(), c.aviso);
    EXPECT_EQ(t.alcancadas.join(","), c.grava ? "GravaPagamento" : "");
    // A refusal sends the operator back to the payment form, which proposes the balance again.
    EXPECT_EQ(v.VPedvv_Valor->text(), "21,90");
    EXPECT_FALSE(v.VPedvv_Valor->isReadOnly());
  }
  EXPECT_EQ(v.sale.FaseEntrada, "Vencimentos");
}

// Tab and Shift+Tab leave the customer field through the same checks as Enter: the typed code is completed
// and the product field takes the focus, or a refused customer keeps it there.
TEST(Teclas, LeavingTheCustomerFieldAnyWayRunsItsChecks) {
  const struct {
    const char* nome;
    std::function<void(Teclas&, TFVendaRiziza&)> sai;
  } modos[] = {
      {"Enter", [](Teclas& t, TFVendaRiziza& v) { t.tecla(v.VPedv_Cliente, Qt::Key_Return); }},
      {"Tab", [](Teclas& t, TFVendaRiziza& v) { t.tecla(v.VPedv_Cliente, Qt::Key_Tab); }},
      {"Shift+Tab", [](Teclas& t, TFVendaRiziza& v) { t.tecla(v.VPedv_Cliente, Qt::Key_Backtab, Qt::ShiftModifier); }},
      {"click on the quantity", [](Teclas& t, TFVendaRiziza& v) { t.clica(v.VPedvi_Qtde); }},
      {"click on the sale list", [](Teclas& t, TFVendaRiziza& v) { t.clica(v.MemItens); }},
  };
  for (const auto& m : modos) {
    for (const bool indisponivel : {false, true}) {
      SCOPED_TRACE(std::string(m.nome) + (indisponivel ? " indisponível" : ""));
      Teclas t;
      TFVendaRiziza& v = *t.v.venda;
      Database& db = t.v.inst.db();
      db.exec("UPDATE INF_CLIENTE SET MUDARCAMPO = 'False'");
      t.v.inst.parametro("4.18.187", "Sim");
      t.v.inst.parametro("4.18.103", "Não");
      db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_INDISPONIVEL) VALUES ('000012', 'PARADO', 'True')");
      v.TrataCabecalho("CLIENTE");
      v.VPedv_Cliente->setFocus();
      t.ativa();
      v.VPedv_Cliente->setReadOnly(false);
      v.VPedv_Cliente->clear();
      t.digita(v.VPedv_Cliente, indisponivel ? "12" : "1");
      if (indisponivel) t.aviso();
      m.sai(t, v);
      t.ativa();  // back at the form after the notice, as the operator is
      if (indisponivel) {
        EXPECT_EQ(t.avisos.join(" / "), "Cliente indisponível para vendas!");
        EXPECT_TRUE(v.VPedv_Cliente->hasFocus());
        EXPECT_FALSE(v.sale.ClienteConfirmado);
      } else {
        EXPECT_EQ(t.avisos.join(" / "), "");
        EXPECT_EQ(v.VPedv_Cliente->text(), "000001");
        EXPECT_TRUE(v.VPedvi_Produto->hasFocus());
        EXPECT_TRUE(v.sale.ClienteConfirmado);
      }
      EXPECT_TRUE(t.v.gravacao->itens.empty());
    }
  }
}

// A sale typed as a cashier does: the customer code and Enter (a customer beyond its credit limit is refused,
// the next one taken), then each product and Enter, a price table chosen with Alt+T, item discounts given
// before their product (one within the margin, one released by a supervisor), an inactive product refused.
TEST(Teclas, ASaleTypedAtTheKeyboard) {
  Teclas t;
  TFVendaRiziza& v = *t.v.venda;
  Database& db = t.v.inst.db();
  db.exec("UPDATE INF_CLIENTE SET MUDARCAMPO = 'False'");
  t.v.inst.parametro("4.18.187", "Sim");
  t.v.inst.parametro("4.18.565", "Sim");
  t.v.inst.parametro("4.18.103", "Não");  // no cash register checks here
  db.exec("INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_VALORLIMITE) VALUES ('000009', 'DEVEDOR', 100)");
  db.exec(
      "INSERT INTO PEDIVEV (PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, PEDVV_VALOR, "
      "PEDVV_BAIXADOSN) VALUES ('02', '000050', '000009', :D, '1', 150, 'N')",
      {{"D", QDate(2026, 2, 1)}});
  db.exec("INSERT INTO TABELAPRECO (TP_EMPRESA, TP_ID, TP_DESCRICAO) VALUES ('01', 1, 'ATACAREJO')");
  db.exec(
      "INSERT INTO TABELAPRECOPRODUTOS (TPP_EMPRESA, TPP_IDTABELAPRECO, TPP_PRODUTO, TPP_VALORVENDA) VALUES "
      "('01', 1, '0000001', 19.5)");
  t.direito("4.19.04.003");
  v.estacao().ModeloBalanca = "FILIZOLA";
  t.v.balanca->setPeso(1.25);
  // The discount dialog of another part: here it gives the discount the test asks for.
  double desconto = 0;
  v.telas.registra("TFDesconto", [&] { v.item.DescontoItem = desconto; });

  v.TrataCabecalho("CLIENTE");
  v.VPedv_Cliente->setFocus();
  t.ativa();
  v.VPedv_Cliente->setReadOnly(false);  // as a sale after the first leaves it
  auto digita = [&](QWidget* w, const QString& texto) {
    t.digita(w, texto);
    t.tecla(w, Qt::Key_Return);
  };
  // The customer beyond its limit: the supervisor does not release it.
  t.aviso();
  t.aviso();
  v.VPedv_Cliente->clear();
  digita(v.VPedv_Cliente, "9");
  EXPECT_EQ(t.avisos.join(" / "),
            "Pedido Recusado,\rO Cliente não tem mais limite para compras. / Usuário sem permissão!");
  EXPECT_EQ(t.supervisores, QStringList{"4.01.11.016"});
  EXPECT_EQ(v.focusWidget(), v.VPedv_Cliente);
  EXPECT_FALSE(v.sale.ClienteConfirmado);
  v.VPedv_Cliente->clear();
  digita(v.VPedv_Cliente, "1");
  ASSERT_TRUE(v.VPedvi_Produto->hasFocus());
  EXPECT_EQ(v.VPedv_Cliente->text(), "000001");
  EXPECT_TRUE(v.sale.ClienteConfirmado);

  digita(v.VPedvi_Produto, "7891000100103");              // plain, by bar code
  digita(v.VPedvi_Produto, "2001200123455");              // weighed-item label
  digita(v.VPedvi_Produto, "7890000000017");              // weight from the scale
  digita(v.VPedvi_Produto, "7899000000218");              // grade bar code
  t.tecla(v.VPedvi_Produto, Qt::Key_T, Qt::AltModifier);  // the next price table
  EXPECT_EQ(v.LbClienteProd->text(), "Produto - ATACAREJO");
  digita(v.VPedvi_Produto, "7891000100103");              // at the table's price
  t.tecla(v.VPedvi_Produto, Qt::Key_T, Qt::AltModifier);  // past the last table: none
  desconto = 2.00;                                        // within the margin of 10 % of 21,90
  t.tecla(v.VPedvi_Produto, Qt::Key_F4);
  digita(v.VPedvi_Produto, "7891000100103");
  desconto = 3.00;  // beyond it: released by the supervisor
  t.libera = true;
  t.tecla(v.VPedvi_Produto, Qt::Key_F4);
  digita(v.VPedvi_Produto, "7891000100103");
  t.aviso();
  digita(v.VPedvi_Produto, "7890000000300");  // inactive

  const auto& itens = t.v.gravacao->itens;
  ASSERT_EQ(itens.size(), 7u) << t.avisos.join(" / ").toStdString();
  const struct {
    const char* descricao;
    double qtde, unit, total, desconto;
  } esperados[] = {
      {"ARROZ TIPO 1 5KG", 1, 21.90, 21.90, 0},    {"QUEIJO PRATO", 123.45 / 39.90, 39.90, 123.45, 0},
      {"FRANGO RESFRIADO", 1.25, 12.00, 15.00, 0}, {"CAMISA POLO (MEDIO) (AZUL)", 1, 59.90, 59.90, 0},
      {"ARROZ TIPO 1 5KG", 1, 19.50, 19.50, 0},    {"ARROZ TIPO 1 5KG", 1, 19.90, 19.90, 2.00},
      {"ARROZ TIPO 1 5KG", 1, 18.90, 18.90, 3.00},
  };
  double soma = 0;
  for (size_t i = 0; i < itens.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(itens[i].Descricao, QString::fromUtf8(esperados[i].descricao));
    EXPECT_NEAR(itens[i].Qtde, esperados[i].qtde, 1e-9);
    EXPECT_NEAR(itens[i].ValorUnit, esperados[i].unit, 1e-9);
    EXPECT_NEAR(itens[i].ValorTotal, esperados[i].total, 1e-9);
    EXPECT_DOUBLE_EQ(itens[i].DescontoItem, esperados[i].desconto);
    EXPECT_EQ(itens[i].FaseEntrada, "Itens");
    soma += esperados[i].total;
  }
  EXPECT_EQ(t.avisos.mid(2).join(" / "), "Produto Inativo,\rInforme um Produto Ativo.");
  EXPECT_EQ(t.supervisores.mid(1), QStringList{"4.01.10.008"});
  EXPECT_EQ(v.PTotal->text(), vd::currToStrF(vd::Currency::fromDouble(soma), 2, true));
  const QStringList linhas = v.MemItens->toPlainText().split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(linhas.value(0), "001 7891000100103 ARROZ 5KG            ");
  EXPECT_EQ(linhas.value(1), "       1,000 x    21,90 =       21,90");
  EXPECT_TRUE(v.VPedvi_Produto->hasFocus());
}

}  // namespace

// A restricted customer: its kind is shown, and the sale goes on only when the operator the supervisor dialog
// leaves logged in holds the restriction right.
TEST(Teclas, ARestrictedCustomerNeedsTheRestrictionRight) {
  for (const bool comDireito : {false, true}) {
    SCOPED_TRACE(comDireito ? "with the right" : "without it");
    Teclas t;
    TFVendaRiziza& v = *t.v.venda;
    Database& db = t.v.inst.db();
    db.exec("UPDATE INF_CLIENTE SET MUDARCAMPO = 'False'");
    t.v.inst.parametro("4.18.187", "Sim");
    t.v.inst.parametro("4.18.103", "Não");
    db.exec(
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_RESTRICAO, CLI_TIPORESTRICAO) VALUES ('000007', "
        "'RESTRITO', 'True', 'CHEQUE')");
    if (comDireito) t.direito("4.01.12.013");
    v.TrataCabecalho("CLIENTE");
    v.VPedv_Cliente->setFocus();
    t.ativa();
    v.VPedv_Cliente->setReadOnly(false);
    t.aviso();
    if (!comDireito) t.aviso();
    v.VPedv_Cliente->clear();
    t.digita(v.VPedv_Cliente, "7");
    t.tecla(v.VPedv_Cliente, Qt::Key_Return);
    EXPECT_EQ(t.avisos.join(" / "), comDireito ? "Restrição: CHEQUE" : "Restrição: CHEQUE / Usuário sem Permissão!");
    EXPECT_EQ(t.supervisores, QStringList{QString()});
    EXPECT_EQ(v.sale.ClienteConfirmado, comDireito);
  }
}
