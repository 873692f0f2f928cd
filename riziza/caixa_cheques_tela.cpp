/*
 * Runs the cheque entry screen: one cheque at a time is typed, loaded, recorded or deleted, above
 * a searchable grid. Arriving in edtNumero begins a fresh entry; leaving it finds out whether the
 * number is free or belongs to a recorded cheque, and the Gravar and Excluir buttons follow from
 * that. These steps hang on focus events caught in eventFilter, so a setFocus call here also
 * triggers work, and its place among the assignments matters. RegistroCheques does the reading and
 * writing of cheques, while busca_ and valorBusca_ hold the search that atualizaGrade repeats.
 * ClienteCheque travels beside the endorser's name as the customer code to be recorded.
 */
#include "riziza/caixa_cheques_tela.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/core/format.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "riziza/consultas.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Same order as BuscaCheque: the constructor casts a button's index to the enum, so label 6,
// "CMC7", stands for BuscaCheque::Cmc7. A new search has to be added at the same place in both.
const char* const kOpcoes[] = {"Número", "Banco", "Num. Cheque", "Entrada", "Saida", "Vencimento", "CMC7", "Ver Todos"};
// Listing the cheques of every company is the right of the report of cheques by branch.
const char* const kDireitoTodasEmpresas = "5.08.04.010";

vd::MaskEdit* mascara(QWidget* pai, const char* nome, const QString& mask) {
  auto* e = new vd::MaskEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setEditMask(mask);
  return e;
}

// Upper-casing hangs on textEdited, which Qt emits for the operator's typing but not for setText.
// The setText inside the handler therefore does not call it again, and values set by the program
// keep their case.
QLineEdit* texto(QWidget* pai, const char* nome, int max, bool maiusculas = true) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  e->setMaxLength(max);
  if (maiusculas)
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
      // setText sends the cursor to the end, so its position is kept and put back; otherwise a
      // letter typed in the middle of a name would throw the operator to its end.
      const int p = e->cursorPosition();
      e->setText(t.toUpper());
      e->setCursorPosition(p);
    });
  return e;
}

// An invalid date gives an empty string, which shows as a blank grid cell or an empty date field.
QString dataTexto(const QDate& d) {
  return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The slashes of this mask must agree with the dd/MM/yyyy pattern by which dataCampo reads the
// masked text and dataTexto writes it.
const QString kData = QStringLiteral("99/99/9999;1;_");

// Empties a search field, whatever its kind.
void limpa(QWidget* campo) {
  // MaskEdit is tested before QLineEdit because it is itself a QLineEdit: in the other order its
  // own branch would not be reached.
  if (auto* m = qobject_cast<vd::MaskEdit*>(campo))
    m->setMaskedText(QString());
  else if (auto* e = qobject_cast<QLineEdit*>(campo))
    e->clear();
  else if (auto* cb = qobject_cast<QComboBox*>(campo))
    cb->setEditText(QString());
}

}  // namespace

// The register takes the session's company here, so the dialog stays with that company for as long
// as it lives. The widgets belong to their Qt parents and need no deleting.
TFControleChequesB::TFControleChequesB(TFVendaRiziza& venda)
    : QDialog(&venda), venda_(venda), registro_(venda.db(), venda.sessao().Empresa) {
  setObjectName(QStringLiteral("FControleChequesB"));
  setWindowTitle(titulo());
  auto* raiz = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  raiz->addLayout(g);
  edtNumero = mascara(this, "edtNumero", QStringLiteral("999999;1;_"));
  edtEntrada = mascara(this, "edtEntrada", kData);
  edtVencimento = mascara(this, "edtVencimento", kData);
  edtSaida = mascara(this, "edtSaida", kData);
  // Starts closed to typing, yet takes part in the record: carrega fills it and gravarClick writes
  // its content back. The two destination fields below work the same way.
  edtSaida->setEnabled(false);
  edtEndossante = texto(this, "edtEndossante", 50);
  // Read-only because the name goes with a customer code. It is filled by the sale's customer, the
  // customer search, an earlier cheque on the same account or a loaded row, and each of these sets
  // ClienteCheque too.
  edtEndossante->setReadOnly(true);
  SpeedButton1 = new QToolButton(this);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("..."));
  edtAssinante = texto(this, "edtAssinante", 50);
  edtBanco = new QComboBox(this);
  edtBanco->setObjectName(QStringLiteral("edtBanco"));
  edtBanco->setEditable(true);
  edtCheque = mascara(this, "edtCheque", QStringLiteral("9999999999;0;_"));
  edtValor = new vd::NumericEdit(this);
  edtValor->setObjectName(QStringLiteral("edtValor"));
  edtValor->setDecimals(2);
  edtDestino = new QComboBox(this);
  edtDestino->setObjectName(QStringLiteral("edtDestino"));
  // DEVOLVIDO is the entry gravarClick tests for. The blank first entry is the one limpaEntrada
  // goes back to by index 0, so it must stay first.
  edtDestino->addItems({QString(), QStringLiteral("BANCO"), QStringLiteral("FORNECEDOR"), QStringLiteral("DEVOLVIDO"),
                        QStringLiteral("TROCO")});
  edtDestino->setEnabled(false);
  edtDescDestino = new QComboBox(this);
  edtDescDestino->setObjectName(QStringLiteral("edtDescDestino"));
  edtDescDestino->setEditable(true);
  edtDescDestino->setEnabled(false);
  CBProcessa = new QCheckBox(this);
  CBProcessa->setObjectName(QStringLiteral("CBProcessa"));
  edtCMC7 = texto(this, "edtCMC7", 40);
  edtCodBanco = texto(this, "edtCodBanco", 3);
  edtAgencia = texto(this, "edtAgencia", 4);
  edtCompensacao = texto(this, "edtCompensacao", 3);
  // Seven characters hold the account form of Cmc7: five digits, the dash and the check digit, as
  // in "12345-6".
  edtContaCorrente = texto(this, "edtContaCorrente", 7);
  lblCMC7 = new QLabel(QStringLiteral("CMC7 Cheque"), this);
  lblCodBanco = new QLabel(QStringLiteral("Banco"), this);
  lblAgencia = new QLabel(QStringLiteral("Agência"), this);
  lblCompensacao = new QLabel(QStringLiteral("Comp."), this);
  lblContaCorrente = new QLabel(QStringLiteral("C. Corrente"), this);

  int l = 0;
  // The row l is captured by reference, so each ++l below moves the next call down one row. A
  // field takes two columns: the label at col and the widget at col + 1.
  auto linha = [&](const char* rotulo, QWidget* w, int col = 0, int span = 1) {
    g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), l, col);
    g->addWidget(w, l, col + 1, 1, span);
  };
  linha("Número", edtNumero);
  linha("Entrada", edtEntrada, 2);
  linha("Vencimento", edtVencimento, 4);
  ++l;
  linha("Endossante", edtEndossante, 0, 4);
  g->addWidget(SpeedButton1, l, 5);
  ++l;
  linha("Assinante", edtAssinante, 0, 5);
  ++l;
  linha("Banco", edtBanco, 0, 3);
  linha("Nº do Cheque", edtCheque, 4);
  ++l;
  linha("Valor", edtValor);
  linha("Saída", edtSaida, 2);
  g->addWidget(CBProcessa, l, 4);
  ++l;
  linha("Destino", edtDestino);
  linha("Descrição", edtDescDestino, 2, 3);
  ++l;
  g->addWidget(lblCMC7, l, 0);
  g->addWidget(edtCMC7, l, 1, 1, 5);
  ++l;
  const std::pair<QLabel*, QLineEdit*> codigos[] = {
      {lblCodBanco, edtCodBanco}, {lblAgencia, edtAgencia}, {lblCompensacao, edtCompensacao}};
  int c = 0;
  for (const auto& [rot, e] : codigos) {
    g->addWidget(rot, l, c++);
    g->addWidget(e, l, c++);
  }
  ++l;
  g->addWidget(lblContaCorrente, l, 0);
  g->addWidget(edtContaCorrente, l, 1);

  rgOpcoes = new QGroupBox(QStringLiteral(" Opções de Filtro "), this);
  rgOpcoes->setObjectName(QStringLiteral("rgOpcoes"));
  auto* op = new QGridLayout(rgOpcoes);
  int i = 0;
  for (const char* o : kOpcoes) {
    auto* r = new QRadioButton(QString::fromUtf8(o), rgOpcoes);
    op->addWidget(r, 0, i++);
    opcoes.push_back(r);
  }
  edtNum = mascara(rgOpcoes, "edtNum", QStringLiteral("999999;0;_"));
  edtNomeBanco = new QComboBox(rgOpcoes);
  edtNomeBanco->setObjectName(QStringLiteral("edtNomeBanco"));
  edtNomeBanco->setEditable(true);
  edtNumCheque = mascara(rgOpcoes, "edtNumCheque", QStringLiteral("99999999999999999999;0;_"));
  edtDEntrada = mascara(rgOpcoes, "edtDEntrada", kData);
  edtDSaida = mascara(rgOpcoes, "edtDSaida", kData);
  edtDVencimento = mascara(rgOpcoes, "edtDVencimento", kData);
  edtConsCMC7 = texto(rgOpcoes, "edtConsCMC7", 40);
  Pesquisar = new QPushButton(QStringLiteral("Pesquisar"), rgOpcoes);
  Pesquisar->setObjectName(QStringLiteral("Pesquisar"));
  Pesquisar->setAutoDefault(false);
  i = 0;
  // The seven search fields share one grid cell; escolheOpcao shows the one that belongs to the
  // chosen option and hides the others.
  for (QWidget* w : std::initializer_list<QWidget*>{edtNum, edtNomeBanco, edtNumCheque, edtDEntrada, edtDSaida,
                                                    edtDVencimento, edtConsCMC7})
    op->addWidget(w, 1, 0, 1, 6);
  op->addWidget(Pesquisar, 1, 6);
  raiz->addWidget(rgOpcoes);

  auto* grupo = new QGroupBox(QStringLiteral(" Cheques "), this);
  auto* gl = new QVBoxLayout(grupo);
  grdCheque = new QTableWidget(0, 7, grupo);
  grdCheque->setObjectName(QStringLiteral("grdCheque"));
  grdCheque->setHorizontalHeaderLabels({QStringLiteral("Num."), QStringLiteral("Cheque"), QStringLiteral("Banco"),
                                        QStringLiteral("Vencto"), QStringLiteral("Entrada"), QStringLiteral("Saída"),
                                        QStringLiteral("Valor")});
  grdCheque->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdCheque->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdCheque->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
  gl->addWidget(grdCheque);
  raiz->addWidget(grupo);

  auto* botoes = new QHBoxLayout;
  gravar = new QPushButton(QStringLiteral("Gravar"), this);
  gravar->setObjectName(QStringLiteral("gravar"));
  gravar->setToolTip(QStringLiteral("Gravar"));
  excluir = new QPushButton(QStringLiteral("Excluir"), this);
  excluir->setObjectName(QStringLiteral("excluir"));
  excluir->setToolTip(QStringLiteral("Excluir"));
  sair = new QPushButton(QStringLiteral("Sair"), this);
  sair->setObjectName(QStringLiteral("sair"));
  sair->setToolTip(QStringLiteral("Sair"));
  for (QPushButton* b : {gravar, excluir, sair}) {
    // A push button in a dialog is auto-default unless told otherwise, and Enter on a focused one
    // would click it. With this off, the key goes on to keyPressEvent.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  gravar->setEnabled(false);
  excluir->setEnabled(false);
  raiz->addLayout(botoes);

  // Handlers may leave early through vd::abortSilently, so they are connected through the guarded
  // form; the plain connect for Sair runs none of them.
  vd::connectGuarded(gravar, &QPushButton::clicked, this, [this](bool) { gravarClick(); });
  vd::connectGuarded(excluir, &QPushButton::clicked, this, [this](bool) { excluirClick(); });
  connect(sair, &QPushButton::clicked, this, &QDialog::close);
  vd::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this](bool) { ConsultaEndossante(); });
  vd::connectGuarded(Pesquisar, &QPushButton::clicked, this, [this](bool) { PesquisarClick(); });
  vd::connectGuarded(grdCheque, &QTableWidget::cellDoubleClicked, this, [this](int, int) { grdChequeDblClick(); });
  vd::connectGuarded(edtCMC7, &QLineEdit::textChanged, this, [this](const QString&) { edtCMC7Change(); });
  for (size_t k = 0; k < opcoes.size(); ++k)
    vd::connectGuarded(opcoes[k], &QRadioButton::clicked, this,
                       [this, k](bool) { escolheOpcao(static_cast<BuscaCheque>(k)); });
  // The fields whose focus changes or F2 key eventFilter acts on. A field given an enter or exit
  // step there must be added to this list as well.
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtNumero, edtEndossante, edtAssinante, edtCheque, edtNum, edtNumCheque})
    w->installEventFilter(this);

  const auto inf = venda.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // Comes out true when INF_CLIENTE has no row and for a value other than exactly "False"; Enter
  // then does not move to the next field.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");

  // Returns the chosen customer's code, or nothing when the operator picks none. Parameter
  // 4.18.277 selects the query, "Simples" or "Completa"; with another value no search opens and
  // the endorser stays as it was.
  consultaCliente = [this]() -> std::optional<QString> {
    const QString modelo = ::funcoes::LeParametroG(QStringLiteral("4.18.277"));
    if (modelo != u"Simples" && modelo != u"Completa") return std::nullopt;
    venda_.sale.FormOrigemConsulta = QStringLiteral("ControleChequesB");
    consultas::ContextoCliente c;
    c.empresa = registro_.empresa();
    c.ocultaIndisponiveis = ::funcoes::LeParametroG(QStringLiteral("4.18.168")) == u"Sim";
    c.restringeEmpresa = ::funcoes::LeParametroG(QStringLiteral("4.18.379")) == u"Sim";
    auto d = ExecutaConsulta(venda_.db().conexao(),
                             modelo == u"Simples" ? consultas::ClientesB(c) : consultas::Clientes(c), this);
    const auto codigo = d->answer();
    if (!codigo) return std::nullopt;
    return codigo->toString().trimmed();
  };
  // An empty answer covers a missing bank connection, a blank code, a database without the BANCOS
  // table and an unknown code. Callers then leave the bank name already in the field.
  nomeBanco = [this](const QString& codigo) -> QString {
    Database* bancos = venda_.ConexaoBanco.get();
    if (!bancos || codigo.trimmed().isEmpty() || !bancos->tableExists(QStringLiteral("BANCOS"))) return {};
    const auto r =
        bancos->selectFirst(QStringLiteral("BANCOS_DESCRICAO"), QStringLiteral("FROM BANCOS WHERE BANCOS_CODIGO = :C"),
                            {{QStringLiteral("C"), codigo.trimmed()}});
    return r ? asText(r->value(QStringLiteral("BANCOS_DESCRICAO"))) : QString();
  };
  resize(820, 640);
}

TFControleChequesB::~TFControleChequesB() = default;

QString TFControleChequesB::numero() const {
  return edtNumero->text().trimmed();
}

// A blank, half-filled or impossible date such as 31/02/2024 gives an invalid QDate, which callers
// must test or pass on as "no date".
QDate TFControleChequesB::dataCampo(vd::MaskEdit* campo) const {
  return QDate::fromString(campo->maskedText(), QStringLiteral("dd/MM/yyyy"));
}

bool TFControleChequesB::direito(const char* codigo) const {
  return ::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, QString::fromLatin1(codigo));
}

// Control does not come back to the caller: gravarClick has no return after its refusals and
// relies on abortSilently to leave the handler. The focus must therefore be set before that call.
void TFControleChequesB::recusa(const QString& texto, QWidget* campo) {
  ::funcoes::MensagemSistema(texto);
  campo->setFocus();
  vd::abortSilently();
}

void TFControleChequesB::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  vd::runGuarded([this] {
    FormShow();
    FormActivate();
  });
}

// The closing setFocus matters beyond the cursor: when the focus reaches edtNumero, edtNumeroEnter
// clears the entry and proposes the next number.
void TFControleChequesB::FormShow() {
  escolheOpcao(BuscaCheque::Numero);
  edtBanco->clear();
  edtBanco->addItems(registro_.bancos());
  // Filling an empty combo selects its first item; -1 leaves the bank blank, so that a name nobody
  // chose does not pass the check in gravarClick.
  edtBanco->setCurrentIndex(-1);
  edtDescDestino->clear();
  edtDescDestino->addItem(QString());
  edtDescDestino->addItems(registro_.descDestinos());
  edtNumero->setFocus();
}

// Parameter 4.18.028 opens or closes the CMC7 fields, their labels and the CMC7 search option
// together. Closed fields are still cleared, filled by carrega and recorded.
void TFControleChequesB::FormActivate() {
  const bool cmc7 = ::funcoes::LeParametroG(QStringLiteral("4.18.028")) == u"Sim";
  for (QWidget* w : std::initializer_list<QWidget*>{edtCMC7, edtCodBanco, edtAgencia, edtCompensacao, edtContaCorrente,
                                                    lblCMC7, lblCodBanco, lblAgencia, lblCompensacao, lblContaCorrente,
                                                    opcoes[size_t(BuscaCheque::Cmc7)]})
    w->setEnabled(cmc7);
  edtNomeBanco->clear();
  edtNomeBanco->addItems(registro_.bancos());
}

// Blanks the entry for the next cheque. The endorser and ClienteCheque go together, and they are
// kept when parameter 4.18.068 is "Sim" or has no row at all; the row is read directly here so
// that its absence can be told apart.
void TFControleChequesB::limpaEntrada() {
  const auto mantem =
      venda_.db().selectFirst(QStringLiteral("PARG_STATUS"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :C"),
                              {{QStringLiteral("C"), QStringLiteral("4.18.068")}});
  if (mantem && asText(mantem->value(QStringLiteral("PARG_STATUS"))) != u"Sim") {
    edtEndossante->clear();
    ClienteCheque.clear();
  }
  // Clearing edtCMC7 fires edtCMC7Change, which does nothing here because leCmc7 gives no codes
  // for an empty line.
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtNumero), edtAssinante, edtCMC7, edtCodBanco, edtAgencia,
                       edtCompensacao, edtContaCorrente, static_cast<QLineEdit*>(edtCheque)})
    e->clear();
  for (vd::MaskEdit* d : {edtVencimento, edtEntrada, edtSaida}) d->setMaskedText(QString());
  edtDestino->setCurrentIndex(0);
  edtDescDestino->setCurrentIndex(-1);
  edtDescDestino->setEditText(QString());
  edtBanco->setCurrentIndex(-1);
  edtBanco->setEditText(QString());
  edtValor->setValue(0);
  CBProcessa->setChecked(true);
}

// Both buttons are closed until edtNumeroExit or carrega has settled which cheque the screen
// stands for.
void TFControleChequesB::edtNumeroEnter() {
  gravar->setEnabled(false);
  excluir->setEnabled(false);
  gravar->setDefault(false);
  limpaEntrada();
  // Must follow limpaEntrada, which blanks edtNumero too.
  edtNumero->setText(registro_.proximoNumero());
  // Back to the company's cheques, unless every company's are listed.
  if (busca_ != BuscaCheque::Todos) {
    busca_ = BuscaCheque::Numero;
    valorBusca_ = {};
  }
  atualizaGrade();
}

// Pads the number to the six digits of the control number, so "42" is looked up as "000042". A
// free number opens Gravar and closes Excluir; a taken one leads to the question below. An empty
// field stops after the grid is refreshed.
void TFControleChequesB::edtNumeroExit() {
  if (!numero().isEmpty()) edtNumero->setText(numero().rightJustified(6, QLatin1Char('0')));
  atualizaGrade();
  if (numero().isEmpty()) return;
  const auto c = registro_.busca(numero());
  if (!c) {
    gravar->setEnabled(true);
    excluir->setEnabled(false);
    // Panel 6 holds the date as dd/MM/yyyy text; gravarClick parses the same panel for the working
    // date.
    edtEntrada->setMaskedText(venda_.panel(6));
    return;
  }
  if (::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                QStringLiteral("Este Número de Cheque já existe, deseja cadastrar um novo?"),
                                vd::MsgDlgType::Information)) {
    // Answering yes sends the focus back to edtNumero, whose enter step clears the entry and
    // proposes the next number. Answering no goes on to load the recorded cheque.
    edtNumero->setFocus();
    return;
  }
  carrega(*c);
}

void TFControleChequesB::carrega(const Cheque& c) {
  // The endorser's enter event runs first, so the row's own values win.
  edtEndossante->setFocus();
  ClienteCheque = c.cliente;
  edtNumero->setText(c.numero);
  edtEntrada->setMaskedText(dataTexto(c.entrada));
  edtEndossante->setText(c.endossante);
  edtAssinante->setText(c.assinante);
  edtBanco->setEditText(c.banco);
  edtCheque->setText(c.numeroCheque);
  edtVencimento->setMaskedText(dataTexto(c.vencimento));
  edtValor->setValue(c.valor.toDouble());
  edtSaida->setMaskedText(dataTexto(c.saida));
  // A destination outside the fixed list is appended and selected, so that recording the cheque
  // again writes back its own value instead of whichever entry was current.
  const int d = edtDestino->findText(c.destino);
  if (d >= 0)
    edtDestino->setCurrentIndex(d);
  else {
    edtDestino->addItem(c.destino);
    edtDestino->setCurrentIndex(edtDestino->count() - 1);
  }
  edtDescDestino->setEditText(c.descDestino);
  CBProcessa->setChecked(c.processa);
  {
    // Unblocked, edtCMC7Change would look for a cheque on the same account and put that one's
    // endorser, signer and customer over the values just loaded.
    const QSignalBlocker b(edtCMC7);  // a loaded line is not read again
    edtCMC7->setText(c.cmc7);
  }
  edtCodBanco->setText(c.cmc7Codigos.banco);
  edtAgencia->setText(c.cmc7Codigos.agencia);
  edtCompensacao->setText(c.cmc7Codigos.compensacao);
  edtContaCorrente->setText(c.cmc7Codigos.conta);
  gravar->setEnabled(true);
  excluir->setEnabled(true);
}

void TFControleChequesB::grdChequeDblClick() {
  const int r = grdCheque->currentRow();
  // currentRow is -1 when no row is current, and item() would then return null.
  if (r < 0 || r >= grdCheque->rowCount()) return;
  // The row is read again: the grid may show what another station has changed since.
  const auto c = registro_.busca(grdCheque->item(r, 0)->text());
  if (c) carrega(*c);
}

// The customer of the sale in progress becomes the endorser if his code has a name; otherwise the
// endorser already shown stays. Since this runs on gaining focus, carrega and edtCMC7Change focus
// the field first and assign their own values afterwards.
void TFControleChequesB::edtEndossanteEnter() {
  const QString cliente = venda_.VPedv_Cliente->text().trimmed();
  const QString nome = registro_.nomeCliente(cliente);
  if (!nome.isEmpty()) {
    edtEndossante->setText(nome);
    ClienteCheque = cliente;
  }
  const QString banco = nomeBanco(edtCodBanco->text());
  if (!banco.isEmpty()) edtBanco->setEditText(banco);
}

void TFControleChequesB::ConsultaEndossante() {
  const auto codigo = consultaCliente();
  if (!codigo) return;
  edtEndossante->setText(registro_.nomeCliente(*codigo));
  ClienteCheque = *codigo;
  edtEndossante->setFocus();
}

// A number already recorded keeps its signer. For a new cheque, parameter 4.18.045 set to "Sim"
// copies the endorser's name over the signer each time the field is entered.
void TFControleChequesB::edtAssinanteEnter() {
  if (registro_.busca(numero())) return;
  if (::funcoes::LeParametroG(QStringLiteral("4.18.045")) == u"Sim") edtAssinante->setText(edtEndossante->text());
}

// Gives a notice and blocks nothing. The cheque's own control number is left out, so passing
// through the field of a loaded cheque does not report it as its own duplicate.
void TFControleChequesB::edtChequeExit() {
  const QString cheque = edtCheque->text().trimmed();
  if (cheque.isEmpty()) return;
  const auto outro = registro_.numeroDoCheque(cheque);
  if (outro && *outro != numero())
    ::funcoes::MensagemSistema(QStringLiteral("Cheque já digitado para controle ") + *outro);
}

// Runs at each change of the text, but leCmc7 answers only past 33 characters, so a line typed by
// hand takes effect at its 34th and is read again for each one after it.
void TFControleChequesB::edtCMC7Change() {
  const auto c = leCmc7(edtCMC7->text());
  if (!c) return;
  edtCodBanco->setText(c->banco);
  edtAgencia->setText(c->agencia);
  edtCompensacao->setText(c->compensacao);
  edtCheque->setText(c->cheque);
  edtContaCorrente->setText(c->conta);
  const QString banco = nomeBanco(c->banco);
  if (!banco.isEmpty()) edtBanco->setEditText(banco);
  // Focus comes before the lookup: its enter step may put in the sale's customer, and an earlier
  // cheque on the same account must win over that.
  edtEndossante->setFocus();
  if (const auto anterior = registro_.mesmaConta(*c)) {
    edtEndossante->setText(anterior->endossante);
    edtAssinante->setText(anterior->assinante);
    ClienteCheque = anterior->cliente;
  }
}

// Checks the fields in screen order, then the user's right, and hands the cheque to
// RegistroCheques. The first failed check ends the handler, so nothing has been written by then.
void TFControleChequesB::gravarClick() {
  if (numero().isEmpty()) vd::abortSilently();
  if (edtEndossante->text().trimmed().isEmpty())
    recusa(QStringLiteral("Favor preencher o campo Endossante!"), edtEndossante);
  if (edtAssinante->text().trimmed().isEmpty())
    recusa(QStringLiteral("Favor preencher o campo Assinante!"), edtAssinante);
  if (edtCheque->text().trimmed().isEmpty()) recusa(QStringLiteral("Favor preencher o campo Nº do Cheque!"), edtCheque);
  if (edtBanco->currentText().trimmed().isEmpty()) recusa(QStringLiteral("Favor preencher o campo Banco!"), edtBanco);
  const vd::Currency valor = vd::Currency::fromDouble(edtValor->value());
  if (valor <= vd::Currency()) recusa(QStringLiteral("O valor do cheque deve ser maior que 0!"), edtValor);
  // Read afresh because the answer decides the right required: 5.08.02 to change a recorded
  // cheque, 5.08.01 to add one. It also supplies the stored due date and customer used further
  // down.
  const auto atual = registro_.busca(numero());
  if (!direito(atual ? "5.08.02" : "5.08.01")) vd::abortSilently();
  Cheque c;
  c.numero = numero();
  c.entrada = dataCampo(edtEntrada);
  c.vencimento = dataCampo(edtVencimento);
  c.saida = dataCampo(edtSaida);
  c.endossante = edtEndossante->text().trimmed();
  c.assinante = edtAssinante->text().trimmed();
  c.banco = edtBanco->currentText().trimmed();
  c.numeroCheque = edtCheque->text().trimmed();
  c.valor = valor;
  c.destino = edtDestino->currentText().trimmed();
  c.descDestino = edtDescDestino->currentText().trimmed();
  c.processa = CBProcessa->isChecked();
  c.cmc7 = edtCMC7->text().trimmed();
  // The cheque member of the codes stays empty here; the cheque number goes into numeroCheque
  // above.
  c.cmc7Codigos = {edtCodBanco->text().trimmed(), edtAgencia->text().trimmed(), edtCompensacao->text().trimmed(),
                   QString(), edtContaCorrente->text().trimmed()};
  // Case is ignored, so a stored "Devolvido" appended to the list by carrega counts as returned
  // too.
  const bool devolvido = c.destino.compare(QStringLiteral("DEVOLVIDO"), Qt::CaseInsensitive) == 0;
  // A returned cheque becomes an instalment keyed by its due date.
  if (devolvido && !c.vencimento.isValid() && !(atual && atual->vencimento.isValid()))
    recusa(QStringLiteral("Favor preencher o campo Vencimento!"), edtVencimento);
  // The customer written is the endorser's, as shown now; a cheque loaded before keeps its own customer.
  const QString cliente = ClienteCheque.isEmpty() && atual ? atual->cliente : ClienteCheque;
  registro_.grava(c, cliente, QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy")));
  if (devolvido && ::funcoes::LeParametroG(QStringLiteral("4.18.046")) == u"Sim") {
    // limpaEntrada may keep the endorser under parameter 4.18.068, so after a returned cheque the
    // name and its customer code are cleared explicitly.
    limpaEntrada();
    edtEndossante->clear();
    ClienteCheque.clear();
  }
  atualizaGrade();
  // Brings the focus back to edtNumero, and with it the enter step that begins the next cheque.
  edtNumero->setFocus();
}

void TFControleChequesB::excluirClick() {
  if (!direito("5.08.03")) vd::abortSilently();
  // Looked up before the question, so the operator is not asked to confirm deleting a number that
  // has no row.
  if (numero().isEmpty() || !registro_.busca(numero())) return;
  if (!::funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                 QStringLiteral("Tem certeza que deseja excluir o registro?"),
                                 vd::MsgDlgType::Confirmation))
    return;
  registro_.exclui(numero());
  atualizaGrade();
  edtNumero->setFocus();
}

BuscaCheque TFControleChequesB::opcaoAtual() const {
  return busca_;
}

// Switches the search kind and drops the old search value, so the grid goes back to the full list
// until Pesquisar supplies a new one. It is called by the radio buttons and by FormShow.
void TFControleChequesB::escolheOpcao(BuscaCheque busca) {
  if (busca == BuscaCheque::Todos && !direito(kDireitoTodasEmpresas)) {
    // Without the right the grid stays on the company's cheques.
    busca = BuscaCheque::Numero;
  }
  for (size_t k = 0; k < opcoes.size(); ++k) opcoes[k]->setChecked(k == size_t(busca));
  QWidget* campos[] = {edtNum, edtNomeBanco, edtNumCheque, edtDEntrada, edtDSaida, edtDVencimento, edtConsCMC7};
  for (size_t k = 0; k < std::size(campos); ++k) campos[k]->setVisible(k == size_t(busca));
  Pesquisar->setVisible(busca != BuscaCheque::Todos);
  busca_ = busca;
  valorBusca_ = {};
  if (busca == BuscaCheque::Todos) {
    atualizaGrade();
    edtNumero->setFocus();
    return;
  }
  QWidget* campo = campos[size_t(busca)];
  limpa(campo);
  atualizaGrade();
  campo->setFocus();
}

// Most kinds just set valor and campo and share the steps after the switch. CMC7 returns on its
// own, because it must tell "none found" from a result and goes on to open the cheque.
void TFControleChequesB::PesquisarClick() {
  QVariant valor;
  QWidget* campo = nullptr;
  switch (busca_) {
    case BuscaCheque::Numero:
      if (edtNum->text().trimmed().isEmpty()) {
        ::funcoes::MensagemSistema(QStringLiteral("Digite um número!"));
        return;
      }
      // Padded like the stored control numbers: "42" searches for "000042".
      valor = edtNum->text().trimmed().rightJustified(6, QLatin1Char('0'));
      campo = edtNum;
      break;
    case BuscaCheque::Banco:
      if (edtNomeBanco->currentText().trimmed().isEmpty()) return;
      valor = edtNomeBanco->currentText().trimmed();
      campo = edtNomeBanco;
      break;
    case BuscaCheque::NumeroCheque:
      if (edtNumCheque->text().trimmed().isEmpty()) return;
      valor = edtNumCheque->text().trimmed();
      campo = edtNumCheque;
      break;
    case BuscaCheque::Entrada:
    case BuscaCheque::Saida:
    case BuscaCheque::Vencimento: {
      auto* e = busca_ == BuscaCheque::Entrada ? edtDEntrada
                : busca_ == BuscaCheque::Saida ? edtDSaida
                                               : edtDVencimento;
      const QDate d = dataCampo(e);
      if (!d.isValid()) {
        ::funcoes::MensagemSistema(QStringLiteral("Data Inválida,\rInformar uma data Correta."));
        return;
      }
      valor = d;
      campo = e;
      break;
    }
    case BuscaCheque::Cmc7: {
      const QString linha = edtConsCMC7->text().trimmed();
      // The same limit as leCmc7, which needs more than 33 characters.
      if (linha.size() < 34) {
        vd::messageBox(QStringLiteral("CMC7 Inválido!"), QStringLiteral("VENDRINO"), vd::BoxIcon::Error);
        return;
      }
      const auto achados = registro_.lista(BuscaCheque::Cmc7, linha);
      if (achados.empty()) {
        vd::messageBox(QStringLiteral("Cheque não cadastrado!"), QStringLiteral("VENDRINO"), vd::BoxIcon::Error);
        busca_ = BuscaCheque::Cmc7;
        // With no value held, later refreshes show the company's whole list instead of repeating a
        // search that found nothing.
        valorBusca_ = {};
        mostra(registro_.lista());
        return;
      }
      // Set before edtNumeroExit runs, since that refreshes the grid from valorBusca_ and would
      // otherwise replace the rows found.
      valorBusca_ = linha;
      mostra(achados);
      edtNumero->setText(achados.front().numero);
      // Called directly, as though the operator had typed the number and left the field: it asks
      // whether a new cheque is wanted and, on a no, loads the one found.
      edtNumeroExit();
      edtConsCMC7->setFocus();
      return;
    }
    case BuscaCheque::Todos:
      return;
  }
  valorBusca_ = valor;
  atualizaGrade();
  // The field can be emptied now because valorBusca_ holds its own copy of the value for later
  // refreshes.
  limpa(campo);
  edtEndossante->setFocus();
}

// Repeats the current search from busca_ and valorBusca_. An invalid QVariant means no search is
// active and gives the company's full list.
void TFControleChequesB::atualizaGrade() {
  if (busca_ == BuscaCheque::Todos) {
    mostra(registro_.lista(BuscaCheque::Todos));
    return;
  }
  mostra(valorBusca_.isValid() ? registro_.lista(busca_, valorBusca_) : registro_.lista());
}

// Column 0 must stay the control number, as grdChequeDblClick reads it to find the cheque; the
// other cells follow the header labels. setItem hands each item to the table, which deletes the
// one it replaces.
void TFControleChequesB::mostra(const std::vector<Cheque>& linhas) {
  grdCheque->setRowCount(int(linhas.size()));
  for (int i = 0; i < int(linhas.size()); ++i) {
    const Cheque& c = linhas[size_t(i)];
    const QStringList celulas{c.numero,
                              c.numeroCheque,
                              c.banco,
                              dataTexto(c.vencimento),
                              dataTexto(c.entrada),
                              dataTexto(c.saida),
                              vd::formatCurr(u",0.00", c.valor)};
    for (int k = 0; k < celulas.size(); ++k) grdCheque->setItem(i, k, new QTableWidgetItem(celulas[k]));
  }
}

// Turns focus changes into enter and exit steps. Popup focus changes are skipped, so opening a
// context menu does not clear an entry or ask about a number, and exit steps need a visible
// dialog, so closing it does not start them. Focus events still go on to the widget; F2 on the
// endorser is consumed.
bool TFControleChequesB::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    if (watched == edtNumero) vd::runGuarded([this] { edtNumeroEnter(); });
    if (watched == edtEndossante) vd::runGuarded([this] { edtEndossanteEnter(); });
    if (watched == edtAssinante) vd::runGuarded([this] { edtAssinanteEnter(); });
    if (watched == edtNum || watched == edtNumCheque) gravar->setEnabled(false);
  } else if (e->type() == QEvent::FocusOut && isVisible() &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    if (watched == edtNumero) vd::runGuarded([this] { edtNumeroExit(); });
    if (watched == edtCheque) vd::runGuarded([this] { edtChequeExit(); });
  } else if (e->type() == QEvent::KeyPress && watched == edtEndossante &&
             static_cast<QKeyEvent*>(e)->key() == Qt::Key_F2) {
    vd::runGuarded([this] { ConsultaEndossante(); });
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

// Passing Enter to QDialog would click the default button if there is one, so it stops here; other
// keys, such as Escape, keep the dialog's usual handling.
void TFControleChequesB::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The Enter character is always swallowed; it moves on only when MUDARCAMPO is "False".
    if (!mudarCampo_) focusNextChild();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace riziza
