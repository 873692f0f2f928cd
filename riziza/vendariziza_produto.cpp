// The product field: its enter event (the start of a sale at the first product, the totals at every
// later one) and its exit (a bar code typed short, a weighed-item label turned into its product).
#include <QFocusEvent>
#include <QPointer>

#include "platform/core/format.h"
#include "platform/ui/guard.h"
#include "riziza/carencia.h"
#include "riziza/debitob.h"
#include "riziza/entradaitens_p.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/vendariziza.h"
#include "shared/comuns.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"
#include "shared/produtos.h"

namespace riziza {

using namespace itens;

namespace {

const QString kCaptionOrcamento = QStringLiteral("Venda com Orçamento");

// Routes the focus changes of the item fields to the form's enter and exit events. The focus a handler gives
// while another window is active (a dialog the handler opened) arrives only when the form is active again,
// as a window-activation focus: that is an entry when the field differs from the one entered last, and no
// new entry when the operator merely comes back to the field he was in.
class FiltroItens final : public QObject {
 public:
  explicit FiltroItens(TFVendaRiziza& v) : QObject(&v), v_(v) {}

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::FocusIn) {
      if (reativacao(e) && w == entrou_) return false;
      entrou_ = w;
      if (w == v_.VPedvi_Produto) vd::runGuarded([this] { v_.VPedvi_ProdutoEnter(); });
      if (w == v_.VPedvi_Qtde) vd::runGuarded([this] { v_.VPedvi_QtdeEnter(); });
    } else if (e->type() == QEvent::FocusOut) {
      if (reativacao(e)) return false;
      if (w == entrou_) entrou_ = nullptr;
      if (w == v_.VPedvi_Produto) vd::runGuarded([this] { v_.VPedvi_ProdutoExit(); });
      if (w == v_.VPedvi_ValorTotal) vd::runGuarded([this] { v_.VPedvi_ValorTotalExit(); });
    }
    return false;
  }

 private:
  static bool reativacao(QEvent* e) {
    const auto motivo = static_cast<QFocusEvent*>(e)->reason();
    return motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason;
  }

  TFVendaRiziza& v_;
  QPointer<QWidget> entrou_;
};

}  // namespace

// A field with a number of decimals shows the value with them; the value itself is kept beside the text,
// so a unit price made from a typed total (3,333...) still gives that total back until the operator types
// over the field.
double TFVendaRiziza::valorCampo(const QLineEdit* campo) {
  const QVariantList exato = campo->property(kValorExato).toList();
  if (exato.size() == 2 && exato[0].toString() == campo->text()) return exato[1].toDouble();
  return vd::strToFloat(campo->text().trimmed()).value_or(0);
}

void TFVendaRiziza::defineCampo(QLineEdit* campo, double valor) {
  const QVariant casas = campo->property(kCasasDecimais);
  if (!casas.isValid()) {
    campo->setText(vd::floatToStr(valor));
    return;
  }
  const QString texto = vd::floatToStrF(valor, casas.toInt());
  // Set before the text: the item total follows the unit price's change signal.
  campo->setProperty(kValorExato, QVariantList{texto, valor});
  campo->setText(texto);
}

void TFVendaRiziza::LigaEntradaItens() {
  filtroItens_ = new FiltroItens(*this);
  for (QWidget* w : {static_cast<QWidget*>(VPedvi_Produto), static_cast<QWidget*>(VPedvi_Qtde),
                     static_cast<QWidget*>(VPedvi_ValorTotal)})
    w->installEventFilter(filtroItens_);
  LigaSaidaClientePeloMouse();
  // Another customer in the field is read again at its first use.
  connect(VPedv_Cliente, &QLineEdit::textChanged, this, [this] { esqueceClienteDaVenda(); });
  // The item total follows every change of the unit price.
  connect(VPedvi_ValorUnit, &QLineEdit::textChanged, this,
          [this] { defineCampo(VPedvi_ValorTotal, valorCampo(VPedvi_Qtde) * valorCampo(VPedvi_ValorUnit)); });
  for (QLineEdit* preco : {VPedvi_ValorUnit, VPedvi_ValorTotal})
    connect(preco, &QLineEdit::textEdited, preco, [preco] { preco->setProperty(kValorExato, QVariant()); });
}

// A sale starts in the installation's default mode: selling tabs or products (4.18.036); any other value keeps the
// mode the screen is in.
void TFVendaRiziza::DefineModoEntrada() {
  const QString modo = ::funcoes::LeParametroG(QStringLiteral("4.18.036"));
  if (modo == u"Sim, default Comanda") {
    GroupBox2->setTitle(QStringLiteral("Venda com Comanda"));
    TrataCabecalho(QStringLiteral("COMANDA"));
  } else if (modo == u"Sim, default Produto") {
    GroupBox2->setTitle(QStringLiteral("&Produtos (ALT+P)"));
    TrataCabecalho(QStringLiteral("PRODUTO"));
  } else {
    return;
  }
  sale.ImportandoComanda = false;
}

void TFVendaRiziza::VPedvi_ProdutoEnter() {
  BloqueioEntrada bloqueio;
  if (Conexao) comandosVenda->mantem(db().conexaoCompartilhada());
  esqueceLeiturasDoItem();
  VPedvi_Qtde->setEnabled(true);
  // Whether the order has items and its totals, read together.
  const SomasPedido somas = LeSomasPedido();
  const bool semItens = somas.itens == 0;
  const bool zeraValores = ::funcoes::ParametroIgual(QStringLiteral("4.18.281"), QStringLiteral("Não"));
  if (!semItens) {
    // A later product: the entry is reset and the totals follow the recorded items.
    item.ValorServico = 0;
    if (zeraValores) {
      defineCampo(VPedvi_ValorUnit, 0);
      defineCampo(VPedvi_ValorTotal, 0);
    }
    defineCampo(VPedvi_Qtde, 1);
    MostraTotais(somas);
    return;
  }

  // The start of a sale.
  if (zeraValores) {
    defineCampo(VPedvi_ValorUnit, 0);
    defineCampo(VPedvi_ValorTotal, 0);
  }
  defineCampo(VPedvi_Qtde, 1);
  item.DescontoConvenio = item.ValorPromocao = item.ValorServico = 0;
  sale.ValorNotaGerada = 0;
  const auto paramp = linhaParametros("PARAMP");
  VPedvi_Qtde->setReadOnly(!paramp || itens::texto(*paramp, "PAR_ALTERAQTDE") != u"True");
  // A coupon that a printer time-out left open during a card sale is cancelled before this sale begins.
  if (estacao().TEFConectado) operacoesfiscais::VerificaCupomAberto(*this);
  fundoBranco(VPedv_Cliente);

  // The salesperson must not have left the shop before the sale date.
  const auto vendedor =
      db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"), {{"C", panel(3)}});
  const QDate dataVenda = QDate::fromString(panel(6), QStringLiteral("dd/MM/yyyy"));
  if (vendedor && vendedor->contains(QStringLiteral("REP_DATASAIDA"))) {
    const QDate saida = dataColuna(*vendedor, "REP_DATASAIDA");
    if (saida.isValid() && dataVenda > saida) {
      vd::inputGate().unblock();
      vd::MessageDialog d(QStringLiteral("Não é possível vender com este representante: ") +
                              itens::texto(*vendedor, "REP_NOME") +
                              QStringLiteral("\rPois sua data de saída é "
                                             "inferior a data atual!"),
                          vd::MsgDlgType::Error, {vd::MsgDlgBtn::OK});
      vd::dialogHost().exec(d);
      TrataCabecalho(QStringLiteral("CLIENTE"));
      VPedv_Cliente->setFocus();
      vd::abortSilently();
    }
  }
  DefineModoEntrada();
  sale.EtapaEntrada = QStringLiteral("PRODUTO");
  item.DescontoItemInformado = 0;
  sale.GravaCabecalho = false;

  // The customer of the sale: registered, or the walk-in customer.
  const QString cliente = VPedv_Cliente->text().trimmed();
  auto recusaCliente = [this](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->clear();
    VPedv_Cliente->setFocus();
    vd::abortSilently();
  };
  if (cliente.isEmpty()) recusaCliente(QStringLiteral("Código do Cliente está em branco,\rFavor informar um Código."));
  const auto inf = linhaParametros("INF_CLIENTE");
  const bool cadastro = db().tableExists(QStringLiteral("CLIENTE"));
  // Longer than a customer code (six characters) it is no code: Firebird refuses such a key outright.
  auto linha = cadastro && cliente.size() <= 6
                   ? db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                      {{"C", cliente}})
                   : std::nullopt;
  const bool avulso = inf && itens::texto(*inf, "CLIENTEVISTA") == cliente;
  if (!linha && !avulso && cadastro) {
    // Typed by CPF or CNPJ: the field takes the customer's code, and the customer's rules apply as to one
    // typed by code, so the document is no way round the grace-days right nor the order's header.
    linha =
        db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM CLIENTE WHERE CLI_CGCCPF = :D ORDER BY CLI_CODIGO"),
                         {{"D", cliente}});
    if (linha) VPedv_Cliente->setText(itens::texto(*linha, "CLI_CODIGO"));
  }
  if (!linha && !avulso) recusaCliente(QStringLiteral("Cliente não Cadastrado,\rFavor informar um já Cadastrado."));
  if (linha) RegrasClienteInicioVenda(*linha, dataVenda);
  if (linha) {
    QString nome = itens::texto(*linha, "CLI_RAZAO");
    if (!sale.NomeDependente.trimmed().isEmpty()) nome += QStringLiteral(" - ") + sale.NomeDependente;
    if (!itens::texto(*linha, "CLI_TIPOCLIENTE").isEmpty())
      nome += u'(' + itens::texto(*linha, "CLI_TIPOCLIENTE") + u')';
    PCliente->setText(nome);
  }
  if (MostraDebitoCliente(*this)) AbreTela(QStringLiteral("TFDebitoB"));
  sale.GravaCabecalho = true;
  VendeOrcamentoConsultado();
  AtualizaTotais();
  sale.ChecaLimiteCredito = true;
  VPedvi_Produto->selectAll();
  // A sale under a Transaction Centre agreement starts from the pre-authorisation stored for the card.
  if (sale.HabilitaTrnCentre) AbreTela(QStringLiteral("TrnCentreRecuperacao"));
  // The pre-sale (4.18.313): the items are collected there first, and a finalised pre-sale is the sale's tab.
  sale.PreVendaAtiva = ::funcoes::ParametroIgual(QStringLiteral("4.18.313"), QStringLiteral("Sim"));
  if (sale.PreVendaAtiva && MemItens->toPlainText().trimmed().isEmpty()) {
    AbreTela(QStringLiteral("TFPreVenda"));
    if (sale.PreVendaFinalizada && !VPedvi_Produto->text().trimmed().isEmpty()) ImportaComanda();
  }
}

// The customer's rules at the start of a sale: an out-of-date credit bureau consultation refuses it; once per
// sale, instalments overdue beyond the grace days need the user's right or a supervisor's release, which is
// kept in the order's attendance and the audit.
void TFVendaRiziza::RegrasClienteInicioVenda(const Row& cliente, const QDate& dataVenda) {
  auto recusa = [this](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    TrataCabecalho(QStringLiteral("CLIENTE"));
    VPedv_Cliente->setFocus();
    VPedv_Cliente->selectAll();
    vd::abortSilently();
  };
  const int dias = int(itens::numero(cliente, "CLI_DIAS"));
  const QDate serasa = dataColuna(cliente, "CLI_CONSERASA");
  if (dias > 0 && serasa.isValid() && dataVenda > serasa.addDays(dias))
    recusa(QStringLiteral("Consulta do Serasa está Vencido,\rFavor Consultar o Cliente e Alterar o Cadastro."));
  if (!sale.PrimeiroProduto) return;
  const auto carencia = ConfereCarencia(cliente);
  if (!carencia.permitido) recusa(QStringLiteral("Usuário sem permissão!"));
  if (!carencia.achado) return;
  sale.PrimeiroProduto = false;
  if (carencia.liberado)
    RegistraCarenciaLiberada(*this, carencia.supervisor, QString(), VPedv_Cliente->text(), sale.PedidoAtual);
}

QString TFVendaRiziza::validaCodigoBarraDivergente(const QString& empresa, const QString& codigo) {
  if (!db().isFirebird() || codigo.size() >= 13 || !codigo.startsWith(u'0')) return codigo;
  if (db().selectFirst(QStringLiteral("PRO_CODIGO"),
                       QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :C"),
                       {{"E", empresa}, {"C", codigo}}))
    return codigo;
  if (db().selectFirst(QStringLiteral("PRG_PRODUTO"),
                       QStringLiteral("FROM PRODUTOG WHERE PRG_EMPRESA = :E AND PRG_CODIGOBARRAS = :C"),
                       {{"E", empresa}, {"C", codigo}}))
    return codigo;
  return u'0' + codigo;
}

void TFVendaRiziza::VPedvi_ProdutoExit() {
  BloqueioEntrada bloqueio;
  QString texto = validaCodigoBarraDivergente(sessao().Empresa, VPedvi_Produto->text());
  // A weighed-item label: found by its whole text, by its product number or as a grade bar code; a
  // label of nothing known with "9" in its fourth place is read with "0" there.
  const auto inf = linhaParametros("INF_CLIENTE");
  if (inf && itens::texto(*inf, "CODIGORIZIZA") == u"B" && texto.size() == 13) {
    const bool soNumero = ::funcoes::ParametroIgual(QStringLiteral("4.18.185"), QStringLiteral("Não"));
    const QString numeroProduto = QString::number(texto.mid(1, 4).toInt());
    const bool achou = produtoDoItem({}, texto) || (soNumero && produtoDoItem({}, numeroProduto)) || gradeDoItem(texto);
    if (!achou && texto.at(3) == u'9') texto = texto.left(3).trimmed() + u'0' + texto.mid(4, 9).trimmed();
  }
  if (sale.PedidoRetomado.isEmpty() && GroupBox2->title() == kCaptionOrcamento && !texto.trimmed().isEmpty())
    texto = vd::formatFloat(u"000000", texto.trimmed().toDouble());
  VPedvi_Produto->setText(texto);
  fundoBranco(VPedvi_Produto);
  sale.EtapaEntrada.clear();
  if (db().isFirebird() && ::funcoes::ParametroIgual(QStringLiteral("4.18.581"), QStringLiteral("Sim"))) {
    const auto p = ::funcoes::ConsultaProduto({}, texto);
    const QString dados = ::funcoes::DadosUltimaVendaProduto(sessao().Empresa, sale.NumeroPedido,
                                                             p ? itens::texto(*p, "PRO_CODIGO") : texto);
    if (!dados.isEmpty()) ::funcoes::MensagemSistemaLista(dados.split(QStringLiteral("\r\n")));
  }
}

}  // namespace riziza
