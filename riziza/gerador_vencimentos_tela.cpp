/*
 * Collects what a new instalment series needs (schedule, first date, down payment, payment forms,
 * bearer, document) and hands it to geraVencimentos in one PedidoVencimentos. Most of the field
 * logic hangs on focus: the event filter reloads a list or proposes a value when a field is
 * entered, so the first date is derived from the schedule and the down payment insists on a valid
 * date. A refusal comes back as RecusaVencimentos and becomes a message and a focus change with
 * the dialog still open; success offers the receipts and closes it.
 */
#include "riziza/gerador_vencimentos_tela.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_emissao.h"
#include "riziza/gerador_vencimentos.h"
#include "riziza/gravacaovenda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

QComboBox* lista(QWidget* pai, const char* nome) {
  auto* c = new QComboBox(pai);
  c->setObjectName(QString::fromLatin1(nome));
  c->setEditable(true);
  // Qt's default policy would add a typed text to the list on Enter; here it stays only in the
  // edit field.
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

// Reads one column of the first INF_CLIENTE row. A missing row gives an empty string, the same as
// an empty value. The column name becomes part of the SQL, so pass literals only.
QString inf(TFVendaRiziza& v, const char* coluna) {
  const auto r = v.db().selectFirst(QString::fromLatin1(coluna), QStringLiteral("FROM INF_CLIENTE"));
  return r ? asText(r->value(QString::fromLatin1(coluna))) : QString();
}

}  // namespace

TFGeradorB::TFGeradorB(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FGeradorB"));
  setWindowTitle(titulo());
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  VPedv_Vencimentos = lista(this, "VPedv_Vencimentos");
  VPedvv_Docto = new QLineEdit(this);
  VPedvv_Docto->setObjectName(QStringLiteral("VPedvv_Docto"));
  VPedvv_Docto->setMaxLength(8);
  GeraDocto = new QCheckBox(QStringLiteral("Gera"), this);
  GeraDocto->setObjectName(QStringLiteral("GeraDocto"));
  GeraDocto->setChecked(true);
  VCobranca = lista(this, "VCobranca");
  VDataGeracao = new vd::MaskEdit(this);
  VDataGeracao->setObjectName(QStringLiteral("VDataGeracao"));
  VDataGeracao->setEditMask(QStringLiteral("99/99/9999;1;_"));
  VEntrada = new vd::NumericEdit(this);
  VEntrada->setObjectName(QStringLiteral("VEntrada"));
  VEntrada->setDecimals(2);
  VCobrancaEntrada = lista(this, "VCobrancaEntrada");
  VPortador = lista(this, "VPortador");
  int l = 0;
  // The row counter is shared by the calls below, so their order is the order of the fields on the
  // screen.
  auto linha = [&](const char* rotulo, QWidget* w, QWidget* extra = nullptr) {
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), l, 0);
    g->addWidget(w, l, 1);
    if (extra) g->addWidget(extra, l, 2);
    ++l;
  };
  linha("Vencimentos (Separação por ponto)", VPedv_Vencimentos);
  linha("Documento", VPedvv_Docto, GeraDocto);
  linha("Cobrança", VCobranca);
  linha("Data 1ª Parc.", VDataGeracao);
  linha("Entrada", VEntrada);
  linha("Cobrança da Entrada", VCobrancaEntrada);
  linha("Portador", VPortador);
  auto* botoes = new QHBoxLayout;
  Gerar = new QPushButton(QStringLiteral("Gerar"), this);
  Gerar->setObjectName(QStringLiteral("Gerar"));
  Gerar->setToolTip(QStringLiteral("Gera Vencimentos"));
  sair = new QPushButton(QStringLiteral("Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  ajuda = new QPushButton(QStringLiteral("Ajuda"), this);
  ajuda->setObjectName(QStringLiteral("ajuda"));
  for (QPushButton* b : {Gerar, sair, ajuda}) {
    // Without autoDefault, "Sair" and "Ajuda" ignore Enter while focused, and the key reaches
    // keyPressEvent, which decides what it does.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);

  vd::connectGuarded(Gerar, &QPushButton::clicked, this, [this](bool) { GerarClick(); });
  connect(sair, &QPushButton::clicked, this, &QDialog::reject);
  vd::connectGuarded(VPedv_Vencimentos, &QComboBox::editTextChanged, this,
                     [this](const QString&) { VPedv_VencimentosChange(); });
  for (QWidget* w : std::initializer_list<QWidget*>{VPedv_Vencimentos, VPedvv_Docto, VCobranca, VDataGeracao, VEntrada,
                                                    VCobrancaEntrada, VPortador})
    w->installEventFilter(this);

  // Only the exact text "False" turns this off; a missing row or an empty value leaves it on. On,
  // Enter generates the instalments; off, Enter moves to the next field.
  mudarCampo_ = inf(venda, "MUDARCAMPO") != u"False";
  vd::inputGate().unblock();
  preencheCobrancas(VCobranca);
  preencheCobrancas(VCobrancaEntrada);
  preenchePortadores();
}

QString TFGeradorB::pedido() const {
  return venda_.sale.NumeroPedido;
}

// Parsed from the text of a panel on the sale form; a text that is not dd/MM/yyyy gives an invalid
// date, which the callers receive as it is.
QDate TFGeradorB::dataVenda() const {
  return QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
}

// Clearing the combo also empties its edit field, so the text is saved first and put back last. A
// text that is not in the list gives index -1, which blanks the field again; that is why
// setEditText must follow setCurrentIndex.
void TFGeradorB::preencheCobrancas(QComboBox* combo) {
  const QString atual = combo->currentText();
  combo->clear();
  // In SQL a NULL compared with 'True' is not true, so without the IS NULL test the payment forms
  // that have no value in this column would drop out of the list.
  for (const Row& r : venda_.db().select(QStringLiteral(
           "SELECT COB_DESCRICAO FROM COBRA WHERE COB_OCULTARIZIZA IS NULL OR COB_OCULTARIZIZA <> 'True' ORDER BY "
           "COB_DESCRICAO")))
    combo->addItem(asText(r.value(QStringLiteral("COB_DESCRICAO"))));
  combo->setCurrentIndex(combo->findText(atual));
  combo->setEditText(atual);
}

void TFGeradorB::preenchePortadores() {
  const QString atual = VPortador->currentText();
  VPortador->clear();
  for (const Row& r : venda_.db().select(QStringLiteral("SELECT POR_DESCRICAO FROM PORTADOR ORDER BY POR_DESCRICAO")))
    VPortador->addItem(asText(r.value(QStringLiteral("POR_DESCRICAO"))));
  VPortador->setCurrentIndex(VPortador->findText(atual));
  VPortador->setEditText(atual);
}

void TFGeradorB::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  vd::runGuarded([this] { FormShow(); });
  if (!mudarCampo_) return;
  // Reached only when Enter is meant to generate; otherwise a default button would compete with
  // moving from field to field.
  Gerar->setDefault(true);
}

void TFGeradorB::FormShow() {
  VPedv_Vencimentos->setEditText(QString());
  VPedvv_Docto->clear();
  for (QComboBox* c : {VCobranca, VCobrancaEntrada, VPortador}) {
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
  VPedv_VencimentosEnter();
  VPedv_Vencimentos->setFocus();
}

// Offers the price types registered for the representative linked to the logged user and otherwise
// those of TPRECOS, then lets PegaTipoPReco put the order's own schedule in the field.
void TFGeradorB::VPedv_VencimentosEnter() {
  Database& db = venda_.db();
  VPedv_Vencimentos->clear();
  QStringList itens;
  const auto rep = db.selectFirst(QStringLiteral("REP_CODIGO"), QStringLiteral("FROM REPRESE WHERE REP_USUARIO = :U"),
                                  {{QStringLiteral("U"), venda_.sessao().UsuarioLogado}});
  if (rep)
    for (const Row& r :
         db.select(QStringLiteral("SELECT REPT_PRECODESC FROM REPRESETPRECOS WHERE REPT_CODIGO = :C ORDER BY 1"),
                   {{QStringLiteral("C"), rep->value(QStringLiteral("REP_CODIGO"))}}))
      itens << asText(r.value(QStringLiteral("REPT_PRECODESC")));
  // Reached both when the user is no representative and when the representative has no price types
  // of his own.
  if (itens.isEmpty()) {
    // With "PARCELAS" the list shows schedules such as "30.60.90", with any other value the names
    // of the price types. ORDER BY 1 sorts by whichever column was chosen.
    const bool parcelas = ::funcoes::LeParametroG(QStringLiteral("4.18.573")) == u"PARCELAS";
    const QString coluna = parcelas ? QStringLiteral("PRE_DESCREC") : QStringLiteral("PRE_DESCRICAO");
    for (const Row& r : db.select(QStringLiteral("SELECT ") + coluna + QStringLiteral(" AS T FROM TPRECOS ORDER BY 1")))
      if (!asText(r.value(QStringLiteral("T"))).trimmed().isEmpty()) itens << asText(r.value(QStringLiteral("T")));
  }
  VPedv_Vencimentos->addItems(itens);
  // Filling an empty combo makes its first item current; without this reset the first price type
  // would look like the operator's choice.
  VPedv_Vencimentos->setCurrentIndex(-1);
  PegaTipoPReco();
}

// Looks up the order's price type and shows its schedule. An order without a price type, an
// unknown one, or one with an empty PRE_DESCREC leaves the field as the caller left it. The sale
// form's payment form, when filled, is proposed for the down payment.
void TFGeradorB::PegaTipoPReco() {
  Database& db = venda_.db();
  const auto cab = db.selectFirst(QStringLiteral("PEDV_TIPOPRECO"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                                  {{QStringLiteral("E"), venda_.sessao().Empresa}, {QStringLiteral("P"), pedido()}});
  const QString tipo = cab ? asText(cab->value(QStringLiteral("PEDV_TIPOPRECO"))) : QString();
  const auto preco = tipo.isEmpty() ? std::nullopt
                                    : db.selectFirst(QStringLiteral("PRE_DESCREC"),
                                                     QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                                                     {{QStringLiteral("D"), tipo}});
  const QString mostrado = preco ? asText(preco->value(QStringLiteral("PRE_DESCREC"))) : QString();
  if (!mostrado.isEmpty()) VPedv_Vencimentos->setEditText(mostrado);
  const QString cobranca = venda_.VPedvv_Cobranca->currentText().trimmed();
  if (!cobranca.isEmpty()) {
    VCobrancaEntrada->setCurrentIndex(VCobrancaEntrada->findText(cobranca));
    VCobrancaEntrada->setEditText(cobranca);
  }
  Gerar->setEnabled(!VPedv_Vencimentos->currentText().trimmed().isEmpty());
  // The order's own price type fixes its schedule unless the schedule may always be changed.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.209")) != u"Sim") VPedv_Vencimentos->setEnabled(mostrado.isEmpty());
}

// Also fires for texts set by code: emptying the list disables "Gerar" until a text is back.
void TFGeradorB::VPedv_VencimentosChange() {
  Gerar->setEnabled(!VPedv_Vencimentos->currentText().isEmpty());
}

// When no price type has this text as its schedule, TipoPrecoPedido keeps its earlier value.
void TFGeradorB::VPedv_VencimentosExit() {
  const auto r =
      venda_.db().selectFirst(QStringLiteral("PRE_DESCRICAO"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCREC = :D"),
                              {{QStringLiteral("D"), VPedv_Vencimentos->currentText().trimmed()}});
  if (r) TipoPrecoPedido = asText(r->value(QStringLiteral("PRE_DESCRICAO")));
}

// Proposes the installation's bearer and payment form only where the fields are blank, but resets
// the document to the order number on each entry. Whether it can be edited follows GeraDocto as it
// stands at that moment, so a change of the check box counts from the next entry.
void TFGeradorB::VPedvv_DoctoEnter() {
  const QString portador = inf(venda_, "PORTADOR");
  const QString cobranca = inf(venda_, "COBRANCA");
  if (VPortador->currentText().trimmed().isEmpty()) VPortador->setEditText(portador);
  if (VCobranca->currentText().trimmed().isEmpty()) VCobranca->setEditText(cobranca);
  VPedvv_Docto->setText(pedido());
  VPedvv_Docto->setReadOnly(GeraDocto->isChecked());
}

// A text without letters, such as "30.60.90", is returned as it is. A name is looked up only when
// the parameter says that names are listed; an unknown name gives an empty schedule.
QString TFGeradorB::cronograma(const QString& texto) const {
  if (texto.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))) &&
      ::funcoes::LeParametroG(QStringLiteral("4.18.573")) == u"DESCRIÇÃO") {
    const auto r =
        venda_.db().selectFirst(QStringLiteral("PRE_DESCREC"), QStringLiteral("FROM TPRECOS WHERE PRE_DESCRICAO = :D"),
                                {{QStringLiteral("D"), texto}});
    return r ? asText(r->value(QStringLiteral("PRE_DESCREC"))).trimmed() : QString();
  }
  return texto;
}

// Proposes the sale date plus the first number of the schedule, worked out afresh on each entry.
// With "30.60.90" and a sale on 10/03/2024 the first part is 30 and the field shows 09/04/2024. A
// first part that is zero or not a whole number shows the sale date itself.
void TFGeradorB::VDataGeracaoEnter() {
  const QString texto = VPedv_Vencimentos->currentText().trimmed();
  if (texto.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Selecione um tipo de vencimento!"));
    VPedv_Vencimentos->setFocus();
    vd::abortSilently();
  }
  const QString primeiro = cronograma(texto).section(QLatin1Char('.'), 0, 0);
  bool ok = false;
  const int dias = primeiro.toInt(&ok);
  const QDate venda = dataVenda();
  VDataGeracao->setMaskedText((ok && dias != 0 ? venda.addDays(dias) : venda).toString(QStringLiteral("dd/MM/yyyy")));
}

// Sending the focus back to the date field also runs VDataGeracaoEnter, which proposes a date
// again from the schedule.
void TFGeradorB::VEntradaEnter() {
  if (QDate::fromString(VDataGeracao->maskedText(), QStringLiteral("dd/MM/yyyy")).isValid()) return;
  ::funcoes::MensagemSistema(QStringLiteral("Data Inválida"));
  VDataGeracao->setFocus();
  vd::abortSilently();
}

void TFGeradorB::GerarClick() {
  PedidoVencimentos p;
  p.empresa = venda_.sessao().Empresa;
  p.pedido = pedido();
  p.cliente = venda_.VPedv_Cliente->text().trimmed();
  p.usuario = venda_.sessao().UsuarioLogado;
  p.venda = dataVenda();
  // An unreadable date goes on as an invalid QDate; the checks are left to geraVencimentos.
  p.primeira = QDate::fromString(VDataGeracao->maskedText(), QStringLiteral("dd/MM/yyyy"));
  p.cronograma = VPedv_Vencimentos->currentText().trimmed();
  p.entrada = vd::Currency::fromDouble(VEntrada->value());
  p.cobranca = VCobranca->currentText().trimmed();
  p.cobrancaEntrada = VCobrancaEntrada->currentText().trimmed();
  p.portador = VPortador->currentText().trimmed();
  p.documento = VPedvv_Docto->text().trimmed();
  p.dependente = venda_.sale.CodigoDependente;
  // The callback holds a reference to the very structure that carries it, so it may be used only
  // while this method runs. Without a gravacao object on the sale form no audit row is written.
  p.auditoria = [this, &p](const QString& texto) {
    if (venda_.gravacao) venda_.gravacao->LogOperacao(venda_, p.pedido, p.cliente, texto, QStringLiteral("Ger. Vencs"));
  };
  try {
    // Disabled before the work starts, so neither a click nor Enter, which checks this state, can
    // start a second replacement meanwhile.
    Gerar->setEnabled(false);
    geraVencimentos(venda_.db(), p);
  } catch (const RecusaVencimentos& e) {
    Gerar->setEnabled(true);
    const QString texto = QString::fromStdString(e.what());
    ::funcoes::MensagemSistema(texto);
    // The field the refusal is about.
    QWidget* campo = VPedv_Vencimentos;
    // The field is chosen by the wording of the message, so rewording a refusal in the generator
    // can move the focus elsewhere. The tests are not exclusive and the last match wins: a text
    // that starts with "Portador" and contains "entrada" ends on VEntrada.
    if (texto.startsWith(QLatin1String("Data"))) campo = VDataGeracao;
    if (texto.startsWith(QLatin1String("Portador"))) campo = VPortador;
    if (texto.contains(QLatin1String("entrada"))) campo = VEntrada;
    if (texto.startsWith(QLatin1String("Cobrança")) || texto.startsWith(QLatin1String("Não é permitido")))
      campo = VCobranca;
    campo->setFocus();
    // Control must not pass this point after a refusal, or the receipts would be offered and the
    // dialog closed as if the rows had been written.
    vd::abortSilently();
  }
  OfereceRecibos(venda_, p.pedido, p.venda, saidaRecibo);
  accept();
}

bool TFGeradorB::eventFilter(QObject* watched, QEvent* e) {
  // Closing a combo's drop-down list gives the focus back with the popup reason. Treating that as
  // an entry would reload the list and lose the item just picked.
  if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    if (watched == VPedv_Vencimentos) vd::runGuarded([this] { VPedv_VencimentosEnter(); });
    if (watched == VPedvv_Docto) vd::runGuarded([this] { VPedvv_DoctoEnter(); });
    if (watched == VDataGeracao) vd::runGuarded([this] { VDataGeracaoEnter(); });
    if (watched == VEntrada) vd::runGuarded([this] { VEntradaEnter(); });
    if (watched == VCobranca || watched == VCobrancaEntrada)
      vd::runGuarded([this, watched] { preencheCobrancas(static_cast<QComboBox*>(watched)); });
    if (watched == VPortador) vd::runGuarded([this] { preenchePortadores(); });
  } else if (e->type() == QEvent::FocusOut && watched == VPedv_Vencimentos && isVisible() &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    // The visibility test spares the lookup when the focus is lost because the dialog is already
    // hidden.
    vd::runGuarded([this] { VPedv_VencimentosExit(); });
  }
  // The handlers above only react; the event still goes on, so the fields keep their normal focus
  // behaviour.
  return vd::SuiteDialog::eventFilter(watched, e);
}

// Enter is consumed in both modes, even with "Gerar" disabled, so QDialog's own default-button
// handling does not see it. Other keys, Escape among them, go to the base class.
void TFGeradorB::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!mudarCampo_) {
      focusNextChild();
      return;
    }
    if (Gerar->isEnabled()) vd::runGuarded([this] { GerarClick(); });
    return;
  }
  vd::SuiteDialog::keyPressEvent(e);
}

void GeraVencimentosPedido(TFVendaRiziza& venda) {
  TFGeradorB dialogo(venda);
  vd::dialogHost().exec(dialogo);
}

}  // namespace riziza
