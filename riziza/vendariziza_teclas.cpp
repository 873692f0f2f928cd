// The keys of the sale screen: every key press is seen by the form first (FormKeyDown), then by the key
// handler of the field that has the focus. The buttons of the function-key column run the same handlers.
#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>

#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/focuscontroller.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza {

using namespace itens;
namespace vk = vd::vk;

namespace {

const QString kDireitoOperacoes = QStringLiteral("4.19.01.001");
const QString kDireitoCancelaItem = QStringLiteral("4.19.02.016");

// A click on a button of the function-key column (its panel, captions or pictures) runs its handler.
class CliqueBotoes final : public QObject {
 public:
  CliqueBotoes(TFVendaRiziza& v) : QObject(&v), v_(v) {}

 protected:
  bool eventFilter(QObject* w, QEvent* e) override {
    if (e->type() != QEvent::MouseButtonRelease) return false;
    QObject* painel = w;
    while (painel && painel->parent() != v_.Panel1) painel = painel->parent();
    if (!painel) return false;
    const QString nome = painel->objectName();
    const std::pair<const char*, void (TFVendaRiziza::*)()> botoes[] = {
        {"Panel4", &TFVendaRiziza::Panel4Click},   {"Panel2", &TFVendaRiziza::Panel2Click},
        {"Panel10", &TFVendaRiziza::Panel10Click}, {"Panel7", &TFVendaRiziza::Panel7Click},
        {"Panel8", &TFVendaRiziza::Panel8Click},   {"Panel6", &TFVendaRiziza::Panel6Click},
        {"Panel3", &TFVendaRiziza::Panel3Click},   {"Panel5", &TFVendaRiziza::Panel5Click}};
    for (const auto& [n, handler] : botoes) {
      if (nome == QLatin1String(n)) {
        vd::runGuarded([&] { (v_.*handler)(); });
        return true;
      }
    }
    // F7 and F12 are their keys' operations.
    int tecla = nome == u"Panel9" ? vk::F(7) : nome == u"Panel11" ? vk::F(12) : 0;
    if (tecla != 0) vd::runGuarded([&] { v_.FormKeyDown(tecla, Qt::NoModifier); });
    return tecla != 0;
  }

 private:
  TFVendaRiziza& v_;
};

}  // namespace

void TFVendaRiziza::LigaTeclas() {
  teclas_ = new vd::FocusController(this);
  teclas_->onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
    QWidget* foco = QApplication::focusWidget();
    // Tab and Shift+Tab leave the customer field through its checks, as Enter does: the checks choose the
    // next field themselves, so the key does not move the focus.
    if (foco == VPedv_Cliente && key == vk::Tab && !(shift & (Qt::AltModifier | Qt::ControlModifier))) {
      key = 0;
      VPedv_ClienteExit();
      return;
    }
    if (foco == VPedvv_Cobranca) VPedvv_CobrancaKeyDown(key, shift);
    if (key == 0) return;
    FormKeyDown(key, shift);
    // Alt with a letter or digit is a command of the screen, never typing.
    if ((shift & Qt::AltModifier) && !(shift & Qt::ControlModifier) && QChar(key).isLetterOrNumber()) {
      if (foco == VPedvi_Produto) VPedvi_ProdutoKeyDown(key, shift);
      if (foco == VPedvv_Valor) VPedvv_ValorKeyDown(key, shift);
      key = 0;
    }
    if (key == 0) return;
    if (foco == VPedvi_Produto) VPedvi_ProdutoKeyDown(key, shift);
    if (foco == VPedvi_Qtde) VPedvi_QtdeKeyDown(key);
    if (foco == VPedvi_ValorUnit) VPedvi_ValorUnitKeyDown(key);
    if (foco == VPedvi_ValorTotal) VPedvi_ValorTotalKeyDown(key);
    if (foco == VPedvv_Valor) VPedvv_ValorKeyDown(key, shift);
    if (foco == VPedv_PorDesconto) VPedv_PorDescontoKeyDown(key, shift);
  };
  teclas_->onKeyPress = [this](QChar& key) {
    QWidget* foco = QApplication::focusWidget();
    if (foco == VPedvi_Produto) VPedvi_ProdutoKeyPress(key);
    if (foco == VPedvi_ValorUnit) VPedvi_ValorUnitKeyPress(key);
    if (foco == VPedvi_ValorTotal) VPedvi_ValorTotalKeyPress(key);
    if (foco == VPedvv_Cobranca) VPedvv_CobrancaKeyPress(key);
    if (foco == VPedvv_Valor || foco == VPedv_PorDesconto) FiltraDigitosValor(key);
  };
  teclas_->onEnter(VPedvv_Valor, [this] { VPedvv_ValorEnter(); });
  teclas_->onGroupEnter(GroupBox3, [this] { GroupBox3Enter(); });
  teclas_->onEnter(VPedvv_Cobranca, [this] { VPedvv_CobrancaEnter(); });
  teclas_->onExit(VPedvv_Cobranca, [this] { VPedvv_CobrancaExit(); });
  teclas_->onEnter(VPedv_PorDesconto, [this] { VPedv_PorDescontoEnter(); });
  teclas_->onExit(VPedv_PorDesconto, [this] { VPedv_PorDescontoExit(); });
  connect(VPedvi_ValorUnit, &QLineEdit::textEdited, this,
          [this] { vd::runGuarded([this] { VPedvi_ValorUnitChange(); }); });
  auto* clique = new CliqueBotoes(*this);
  for (QObject* o : Panel1->findChildren<QObject*>()) o->installEventFilter(clique);
}

bool TFVendaRiziza::TeclaMini(int key, const QString& tecla) const {
  return estacao().MiniTeclado && !tecla.isEmpty() && key > 0 && QChar(key & 0xFF) == tecla.at(0).toUpper();
}

void TFVendaRiziza::DefineModoCancelamento(bool ligado) {
  screen.ModoCancelamento = ligado;
  if (QFrame* f7 = Panel1->findChild<QFrame*>(QStringLiteral("Panel9"))) {
    for (QLabel* l : f7->findChildren<QLabel*>())
      l->setStyleSheet(ligado ? QStringLiteral("color:red") : QStringLiteral("color:blue"));
  }
}

bool TFVendaRiziza::MudarCampo() {
  const auto inf = linhaParametros("INF_CLIENTE");
  return inf && itens::texto(*inf, "MUDARCAMPO") == u"False";
}

bool TFVendaRiziza::EmPagamento() const {
  return VPedvv_Cobranca->hasFocus() || VPedvv_Valor->hasFocus();
}

void TFVendaRiziza::FocaCliente() {
  TrataCabecalho(QStringLiteral("CLIENTE"));
  VPedv_Cliente->setFocus();
  VPedv_Cliente->selectAll();
}

void TFVendaRiziza::FormKeyDown(int& key, Qt::KeyboardModifiers shift) {
  login.ContandoDescanso = false;
  if (!Conexao) return;
  const bool alt = shift & Qt::AltModifier;
  auto altCom = [&](char letra) { return alt && ((key & 0xFF) == letra || (key & 0xFF) == letra + 32); };
  auto mini = [&](const QString& tecla) { return TeclaMini(key, tecla); };

  if (key == vk::F(10)) IniciaPagamento();
  if (key == vk::Return && !VPedvv_Valor->hasFocus() && MudarCampo()) {
    // Leaving the customer field goes through its checks, which choose the next field themselves.
    if (VPedv_Cliente->hasFocus())
      VPedv_ClienteExit();
    else
      focusNextChild();
  }
  if (key == vk::F(8) || mini(this->mini.TeclaOperacoes)) {
    if (!::funcoes::TemPermissao(sessao().UsuarioLogado, kDireitoOperacoes)) {
      ::funcoes::MensagemSistema(QStringLiteral("Operação Bloqueada."));
      vd::abortSilently();
    }
    {
      BotaoPressionado botao(Panel1, "Panel6");
      TrataCabecalho(QStringLiteral("CLIENTE"));
      AbreTela(QStringLiteral("TFIF"));
    }
    FocaCliente();
  }
  if (key == vk::F(11) || mini(this->mini.TeclaConsultaItem)) Panel3Click();
  if (key == vk::F(12)) {
    const auto inf = linhaParametros("INF_CLIENTE");
    if (inf && itens::texto(*inf, "FARMACIA") == u"True") AbreTela(QStringLiteral("Panel11Click"));
  }
  if (mini(this->mini.TeclaImprimeCheque)) ImprimeCheque();
  if (key == vk::F(7) || mini(this->mini.TeclaCancelaItem)) CancelaItemTecla();
  if ((key == vk::F(6) || mini(this->mini.TeclaAbreGaveta)) && Panel8->isEnabled()) {
    sale.GavetaLiberada = false;
    Panel8Click();
  }
  if (altCom('C') || mini(this->mini.TeclaSelecionaCliente)) TrocaCliente();
  if (altCom('P') || mini(this->mini.TeclaSelecionaProduto)) VoltaParaProduto();
  if (altCom('S') || mini(this->mini.TeclaSairSistema)) {
    SairSistema();
    key = 0;  // the form's own Alt+S must not ask again
    return;
  }
  if (!estacao().MiniTeclado) return;
  if (mini(this->mini.TeclaLeituraX))
    AbreTela(QStringLiteral("LeituraX"));
  else if (mini(this->mini.TeclaSetaEsquerda))
    key = vk::Left;
  else if (mini(this->mini.TeclaSetaDireita))
    key = vk::Right;
  else if (mini(this->mini.TeclaApagaCaracter))
    key = vk::Back;
}

// F10 (and a handed-over tab on Firebird): the payment phase starts when the sale has items and a total (for
// a fiscal sale), with the installation's payment form; a negotiation that does not block it enters the payment
// at once.
void TFVendaRiziza::IniciaPagamento() {
  if (pagamentoSemItens()) return;
  confereTotalParaPagamento();
  abreCaixaFinalizacao();
  const QString cobranca = cobrancaPadraoDoPagamento();
  confirmaAcrescimoDescontoVenda();
  entraCobrancaPadrao(cobranca);
  if (negociacaoFinalizaDireto())
    finalizaComCobrancaPadrao();
  else
    VPedvv_Valor->setFocus();  // the operator enters the payments
}

// An order without items has nothing to finish: back to the customer field.
bool TFVendaRiziza::pagamentoSemItens() {
  if (!PedidoSemItens()) return false;
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(QStringLiteral("Não foi vendido nenhum produto,\rNão é possível finalizar."));
  FocaCliente();
  return true;
}

namespace {

[[noreturn]] void voltaAoProduto(TFVendaRiziza& v, const QString& texto) {
  vd::inputGate().unblock();
  ::funcoes::MensagemSistema(texto);
  v.TrataCabecalho(QStringLiteral("PRODUTO"));
  v.VPedvi_Produto->setFocus();
  vd::abortSilently();
}

}  // namespace

// A fiscal document needs a total above zero; a non-fiscal order may go on with none.
void TFVendaRiziza::confereTotalParaPagamento() {
  const double total = ::funcoes::TotalItensPedido(sessao().Empresa, sale.NumeroPedido);
  if (total <= 0 && estacao().ImpressoraConectada)
    voltaAoProduto(*this, QStringLiteral("O total da compra deve ser maior que zero!"));
}

void TFVendaRiziza::abreCaixaFinalizacao() {
  DefineModoCancelamento(false);
  GroupBox3->show();
  GroupBox5->hide();
  QApplication::processEvents();
}

QString TFVendaRiziza::cobrancaPadraoDoPagamento() {
  const auto inf = linhaParametros("INF_CLIENTE");
  const QString cobranca = inf ? itens::texto(*inf, "COBRANCA") : QString();
  if (cobranca.isEmpty())
    voltaAoProduto(*this,
                   QStringLiteral("Não há nenhuma cobrança padrão selecionada!\rPor favor verifique no Retaguarda "
                                  "antes de continuar!"));
  return cobranca;
}

// What stands in the sale's discount field becomes the sale's adjustment.
void TFVendaRiziza::confirmaAcrescimoDescontoVenda() {
  if (!VPedv_PorDesconto->isVisible() || !VPedv_PorDesconto->isEnabled()) return;
  int enter = vk::Return;
  VPedv_PorDescontoKeyDown(enter, Qt::NoModifier);
}

void TFVendaRiziza::entraCobrancaPadrao(const QString& cobranca) {
  VPedvv_Cobranca->setCurrentIndex(VPedvv_Cobranca->findText(cobranca));
  VPedvv_CobrancaEnter();
}

bool TFVendaRiziza::negociacaoFinalizaDireto() {
  const auto negocia =
      db().tableExists(QStringLiteral("NEGOCIA"))
          ? db().selectFirst(QStringLiteral("NEG_BLOQFINALIZACAO"),
                             QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"), {{"N", sale.Negociacao}})
          : std::nullopt;
  return negocia && itens::texto(*negocia, "NEG_BLOQFINALIZACAO") != u"True";
}

// The payment with the default form, as the operator's own steps would enter it: the product field left and
// its end of the item phase, the payment box entered, the value field focused, the payment recorded.
void TFVendaRiziza::finalizaComCobrancaPadrao() {
  VPedvi_ProdutoExit();
  int f10 = vk::F(10);
  VPedvi_ProdutoKeyDown(f10, Qt::NoModifier);
  GroupBox3Enter();
  VPedvv_Valor->setFocus();
  sale.FaseEntrada = sale.CobrancaOculta ? QStringLiteral("SemVencimentos") : QStringLiteral("Vencimentos");
  Edit1Enter();
}

// F7: the item-cancel mode (fiscal printers that cancel the next product entered) or the cancellation of
// the last item, under the right 4.19.02.016 or a supervisor's release, which the order's attendance keeps.
void TFVendaRiziza::CancelaItemTecla() {
  if (!estacao().ImpressoraConectada && ::funcoes::LeParametroG(QStringLiteral("4.18.010")) != u"Sim") {
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível cancelar um item sem a impressora estar conectada"));
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    VPedvi_Produto->selectAll();
    vd::abortSilently();
  }
  auto& ctx = sessao();
  if (!screen.ModoCancelamento && !::funcoes::TemPermissao(ctx.UsuarioLogado, kDireitoCancelaItem)) {
    login.UsuarioAnterior = ctx.UsuarioLogado;
    const auto lib = ::funcoes::PedeSenhaSupervisor(kDireitoCancelaItem);
    if (!lib.Liberado || !::funcoes::TemPermissao(lib.UsuarioSupervisor, kDireitoCancelaItem)) {
      ::funcoes::MensagemSistema(
          QStringLiteral("Usuário sem permissão para cancelar ítem! - (4.19.02.016 - Cancelar item "
                         "Balcão/Orçamento)"));
      TrataCabecalho(QStringLiteral("PRODUTO"));
      VPedvi_Produto->clear();
      VPedvi_Produto->setFocus();
      ctx.UsuarioLogado = login.UsuarioAnterior;
      vd::abortSilently();
    }
    ::funcoes::GravaAtendimentoPedido(
        ctx.Empresa, sale.NumeroPedido, lib.UsuarioSupervisor,
        ::funcoes::TextoLiberacaoSupervisor(ctx.UsuarioLogado, QStringLiteral("cancelar item"), lib.UsuarioSupervisor));
  }
  if (screen.ModoCancelamento) {
    DefineModoCancelamento(false);
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
    vd::abortSilently();
  }
  static const char* const modelosComModo[] = {"BEMATECH",   "EPSON",     "DATAREGIS MFD", "TERMOPRINTER",
                                               "URANO 2EFC", "DATAREGIS", "SWEDA",         "DARUMA",
                                               "ELGIN",      "ORBE",      "SAT",           "NFC-e"};
  for (const char* m : modelosComModo) {
    if (estacao().ModeloImpressora == QLatin1String(m)) {
      DefineModoCancelamento(true);
      return;
    }
  }
  if (PedidoSemItens()) return;
  DefineModoCancelamento(true);
  vd::inputGate().unblock();
  const bool cancela =
      ::funcoes::PerguntaSimNao(::funcoes::kTituloVendaBalcao,
                                QStringLiteral("Você tem certeza de que deseja cancelar o último item impresso ?"));
  DefineModoCancelamento(false);
  if (cancela) AbreTela(QStringLiteral("Cancela"));
  TrataCabecalho(QStringLiteral("PRODUTO"));
  VPedvi_Produto->setFocus();
}

// Alt+P: back to the product field.
void TFVendaRiziza::VoltaParaProduto() {
  if (!confereServidorSATPendente()) {
    FocaCliente();
    return;
  }
  item.CodigoBusca.clear();
  if (!VPedv_Cliente->hasFocus()) {
    TrataCabecalho(QStringLiteral("PRODUTO"));
    VPedvi_Produto->setFocus();
  }
}

// Alt+S: the form's close asks the exit question.
void TFVendaRiziza::SairSistema() {
  Panel5Click();
}

void TFVendaRiziza::ImprimeCheque() {
  if (QFileInfo::exists(arquivoSemCaixa(vd::programFolder(), QStringLiteral("CHEQUE.txt"))))
    AbreTela(QStringLiteral("TFCheque"));
  else
    ::funcoes::MensagemSistema(QStringLiteral("O arquivo CHEQUE.TXT não foi encontrado no diretório do executável!"));
}

}  // namespace riziza
