/*
 * Drives the cash register dialog, from opening a register day through bleeds, reinforcements,
 * receipts and phone top-ups to its closing. GravarClick picks the handler by the current tab and
 * operation; the handler checks rights and the state of the register, prints or takes the payment
 * where the operation has one, and records through LivroCaixa with an audit text. The closing
 * differs: it records first and prints afterwards. A refusal leaves through vd::abortSilently,
 * which unwinds the whole handler, so code after a check may rely on it. Register, date and
 * employee are read from the sale form's panels at each call, and Calculo carries the closing's
 * figures from the calculation to the panels, the audit text and the printout.
 */
#include "riziza/caixa_movimento.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_cartao.h"
#include "riziza/caixa_impressao.h"
#include "riziza/ecf_inicio.h"
#include "riziza/ecf_virtual.h"
#include "riziza/funcoesnfce.h"
#include "riziza/orbe_formas.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

// Besides captioning the boxes it is passed to LogOperacao with each audit text, so a change here
// reaches further than the screen.
const QString kTitulo = QStringLiteral("Venda Balcão");
// These texts identify the operations: operacaoE compares the combo's text with the same literals,
// so an entry renamed here must be renamed in each of those calls. The opening has to stay first,
// because FormActivate and several refusals go back to index 0.
const char* const kOperacoes[] = {"Abertura de Caixa",
                                  "Fechamento Automático",
                                  "Reabrir Caixa",
                                  "Recebimentos",
                                  "Recarga de Celular",
                                  "Reforço",
                                  "Sangria"};
const QString kSemOrbe = QStringLiteral(
    "Funcionalidade disponível apenas para ECF configurada via ORBE.\rEntre em contato com seu revendedor para "
    "efetuar a configuração necessária.");
const QString kEcfDesabilitada = QStringLiteral(
    "Não é possível efetuar Recebimentos com a ECF desabilitada. \rHabilite através dos parâmetros do EcfSetup ou "
    "teclando F9 no campo cliente deixando o quadro no canto direito inferior da tela em vermelho.");

void erro(const QString& texto) {
  vd::messageBox(texto, kTitulo, vd::BoxIcon::Error);
}

QLabel* painel(const QString& nome, QWidget* pai) {
  auto* l = new QLabel(QStringLiteral("0,00"), pai);
  l->setObjectName(nome);
  l->setFrameShape(QFrame::Panel);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return l;
}

// Pads with zeros to three digits, so 7 shows as "007"; a number of four digits is shown whole.
QString ordem3(int n) {
  return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

}  // namespace

TFMovimentoCaixaRiziza::TFMovimentoCaixaRiziza(TFVendaRiziza& venda)
    : QDialog(&venda), venda_(venda), livro_(venda.db(), venda.sessao().Empresa) {
  setObjectName(QStringLiteral("FMovimentoCaixaRiziza"));
  setWindowTitle(titulo());
  auto* raiz = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  raiz->addWidget(PageControl1);

  Operacoes = new QWidget;
  Operacoes->setObjectName(QStringLiteral("Operacoes"));
  auto* op = new QGridLayout(Operacoes);
  cmbOperacoes = new QComboBox(Operacoes);
  cmbOperacoes->setObjectName(QStringLiteral("cmbOperacoes"));
  for (const char* o : kOperacoes) cmbOperacoes->addItem(QString::fromUtf8(o));
  Label5 = new QLabel(Operacoes);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label6 = new QLabel(Operacoes);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label7 = new QLabel(Operacoes);
  Label7->setObjectName(QStringLiteral("Label7"));
  edtValor = new vd::NumericEdit(Operacoes);
  edtValor->setObjectName(QStringLiteral("edtValor"));
  edtValor->setDecimals(2);
  edtDescricao = new QLineEdit(Operacoes);
  edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
  edtDescricao->setMaxLength(100);
  // textEdited fires for the user's typing and not for setText, so the handler does not call
  // itself. setText moves the cursor to the end, hence the saved position: without it, typing in
  // the middle of the text would jump.
  connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
    const int p = edtDescricao->cursorPosition();
    edtDescricao->setText(t.toUpper());
    edtDescricao->setCursorPosition(p);
  });
  cmbCobranca = new QComboBox(Operacoes);
  cmbCobranca->setObjectName(QStringLiteral("cmbCobranca"));
  op->addWidget(new QLabel(QStringLiteral("Operação"), Operacoes), 0, 0);
  op->addWidget(cmbOperacoes, 0, 1);
  op->addWidget(new QLabel(QStringLiteral("Caixa"), Operacoes), 0, 2);
  op->addWidget(Label5, 0, 3);
  op->addWidget(new QLabel(QStringLiteral("Data"), Operacoes), 0, 4);
  op->addWidget(Label6, 0, 5);
  op->addWidget(new QLabel(QStringLiteral("Nº Ordem"), Operacoes), 0, 6);
  op->addWidget(Label7, 0, 7);
  op->addWidget(new QLabel(QStringLiteral("Valor"), Operacoes), 1, 0);
  op->addWidget(edtValor, 1, 1);
  op->addWidget(new QLabel(QStringLiteral("Cobrança"), Operacoes), 1, 2);
  op->addWidget(cmbCobranca, 1, 3, 1, 5);
  op->addWidget(new QLabel(QStringLiteral("Descrição"), Operacoes), 2, 0);
  op->addWidget(edtDescricao, 2, 1, 1, 7);
  DBGrid1 = new QTableWidget(0, 7, Operacoes);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("CX"), QStringLiteral("Data"), QStringLiteral("Nº O"),
                                      QStringLiteral("Tipo"), QStringLiteral("Descrição"), QStringLiteral("Status"),
                                      QStringLiteral("Valor")});
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);
  op->addWidget(DBGrid1, 3, 0, 1, 8);
  PageControl1->addTab(Operacoes, QStringLiteral("Abertura, Sangria ou Reforço"));

  FechaCaixa = new QWidget;
  FechaCaixa->setObjectName(QStringLiteral("FechaCaixa"));
  auto* fe = new QGridLayout(FechaCaixa);
  edtDataLancto = new vd::MaskEdit(FechaCaixa);
  edtDataLancto->setObjectName(QStringLiteral("edtDataLancto"));
  edtDataLancto->setEditMask(QStringLiteral("99/99/9999;1;_"));
  btnCalcula = new QPushButton(QStringLiteral("Calcular"), FechaCaixa);
  btnCalcula->setObjectName(QStringLiteral("btnCalcula"));
  btnCalcula->setToolTip(QStringLiteral("Clique aqui para calcular o fechamento de caixa"));
  edtContagem = new vd::NumericEdit(FechaCaixa);
  edtContagem->setObjectName(QStringLiteral("edtContagem"));
  edtContagem->setDecimals(2);
  pnlCreditos = painel(QStringLiteral("pnlCreditos"), FechaCaixa);
  pnlDebitos = painel(QStringLiteral("pnlDebitos"), FechaCaixa);
  pnlSaldoInicial = painel(QStringLiteral("pnlSaldoInicial"), FechaCaixa);
  pnlSaldo = painel(QStringLiteral("pnlSaldo"), FechaCaixa);
  pnlContagem = painel(QStringLiteral("pnlContagem"), FechaCaixa);
  pnlDivergencia = painel(QStringLiteral("pnlDivergencia"), FechaCaixa);
  pnlvendabruta = painel(QStringLiteral("pnlvendabruta"), FechaCaixa);
  DBGrid7 = new QTableWidget(0, 3, FechaCaixa);
  DBGrid7->setObjectName(QStringLiteral("DBGrid7"));
  DBGrid7->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("Pgto.")});
  DBGrid7->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid7->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid7->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  fe->addWidget(new QLabel(QStringLiteral("Data"), FechaCaixa), 0, 0);
  fe->addWidget(edtDataLancto, 0, 1);
  fe->addWidget(btnCalcula, 0, 2);
  fe->addWidget(DBGrid7, 1, 0, 8, 3);
  const std::pair<const char*, QLabel*> paineis[] = {{"Créditos", pnlCreditos},
                                                     {"Débitos", pnlDebitos},
                                                     {"Saldo Inicial", pnlSaldoInicial},
                                                     {"Saldo Calculado", pnlSaldo},
                                                     {"Valor da Contagem", pnlContagem},
                                                     {"Divergência de Caixa", pnlDivergencia},
                                                     {"Venda Bruta do Dia", pnlvendabruta}};
  // The seven panels take rows 1 to 7 and leave linha at 8 for the count field, level with the
  // last of the eight rows that the grid spans from row 1.
  int linha = 1;
  for (const auto& [rotulo, p] : paineis) {
    fe->addWidget(new QLabel(QString::fromUtf8(rotulo), FechaCaixa), linha, 3);
    fe->addWidget(p, linha++, 4);
  }
  fe->addWidget(new QLabel(QStringLiteral("Contagem"), FechaCaixa), linha, 3);
  fe->addWidget(edtContagem, linha, 4);
  PageControl1->addTab(FechaCaixa, QStringLiteral("Fechamento do Caixa"));

  PAuxMensagemTEF_NF = new QFrame(this);
  PAuxMensagemTEF_NF->setObjectName(QStringLiteral("PAuxMensagemTEF_NF"));
  PAuxMensagemTEF_NF->setFrameShape(QFrame::Panel);
  pMensagemTEF = new QFrame(PAuxMensagemTEF_NF);
  pMensagemTEF->setObjectName(QStringLiteral("pMensagemTEF"));
  auto* mensagens = new QVBoxLayout(pMensagemTEF);
  QFont grande = font();
  grande.setPixelSize(24);
  // The loop runs over the addresses of the members, so each new label is stored in its member.
  // The event filter is what lets a click on either message hide the message area.
  for (QLabel** l : {&lMensagemOperador, &lMensagemCliente}) {
    *l = new QLabel(pMensagemTEF);
    (*l)->setAlignment(Qt::AlignCenter);
    (*l)->setWordWrap(true);
    (*l)->setFont(grande);
    (*l)->installEventFilter(this);
    (*l)->hide();
    mensagens->addWidget(*l);
  }
  lMensagemOperador->setObjectName(QStringLiteral("lMensagemOperador"));
  lMensagemCliente->setObjectName(QStringLiteral("lMensagemCliente"));
  (new QVBoxLayout(PAuxMensagemTEF_NF))->addWidget(pMensagemTEF);
  PAuxMensagemTEF_NF->hide();
  pMensagemTEF->hide();
  raiz->addWidget(PAuxMensagemTEF_NF);

  auto* botoes = new QHBoxLayout;
  Gravar = new QPushButton(QStringLiteral("Gravar"), this);
  Gravar->setObjectName(QStringLiteral("Gravar"));
  Gravar->setEnabled(false);
  // A QDialog presses an auto-default button when Enter is typed in a field. With it off on the
  // three buttons, Enter is left to keyPressEvent.
  Gravar->setAutoDefault(false);
  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  Sair->setAutoDefault(false);
  btnCalcula->setAutoDefault(false);
  botoes->addStretch();
  botoes->addWidget(Gravar);
  botoes->addWidget(Sair);
  raiz->addLayout(botoes);
  // Closes the dialog 200 ms after confereNFCeEmDigitacao is refused, which gives the aborted
  // handler time to unwind before the window goes.
  Timer1 = new QTimer(this);
  Timer1->setInterval(200);
  Timer1->setSingleShot(true);
  resize(760, 520);

  // The signals are connected only after the combo is filled and the tabs are added, so building
  // the dialog does not run cmbOperacoesChange or OperacoesShow on half-made widgets.
  vd::connectGuarded(Gravar, &QPushButton::clicked, this, [this](bool) { GravarClick(); });
  vd::connectGuarded(Sair, &QPushButton::clicked, this, [this](bool) { SairClick(); });
  vd::connectGuarded(btnCalcula, &QPushButton::clicked, this, [this](bool) { btnCalculaClick(); });
  vd::connectGuarded(cmbOperacoes, &QComboBox::currentIndexChanged, this, [this](int) { cmbOperacoesChange(); });
  connect(Timer1, &QTimer::timeout, this, &QDialog::close);
  // Fires for tab changes made by code too. perguntaFechamento counts on this: its
  // setCurrentWidget runs FechaCaixaShow before the next statement.
  vd::connectGuarded(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 0)
      OperacoesShow();
    else
      FechaCaixaShow();
  });
  // Entering and leaving these fields has no signal to connect to, so eventFilter turns their
  // focus events into the Enter and Exit methods.
  edtValor->installEventFilter(this);
  cmbOperacoes->installEventFilter(this);
  edtContagem->installEventFilter(this);

  // On unless the parameter reads exactly "Não", so any other answer, an empty one included, shows
  // the order count.
  MostraQtdePedidos = ::funcoes::LeParametroG(QStringLiteral("4.18.429")) != u"Não";
  const auto inf = venda.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // Becomes false only when the column reads "False"; a missing row or any other content leaves it
  // true. keyPressEvent moves to the next field on Enter only when it is false.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  edtDescricao->setEnabled(false);
  cmbCobranca->setEnabled(false);
  // Printing goes through this function member, which imprimeOperacao tests before the call, so it
  // can be replaced or emptied without touching the operations.
  imprime = [this](const ImpressaoCaixa& i) { ImprimeCaixa(venda_, i); };
  PageControl1->setCurrentWidget(Operacoes);
  const QString modelo = venda_.estacao().ModeloImpressora;
  // On other stations OrbeTEFDNF stays unset, which is why cmbOperacoesEnter and executaRecarga
  // test it first.
  if (cartaoSiTef() && (modelo == u"ORBE" || modelo == u"SAT")) {
    UOrbeFuncoes::LeConfiguracaoECF(venda_, QStringLiteral("RECTEF"));
    OrbeTEFDNF = new CartaoCaixa(venda_, this);
    OrbeTEFDNF->paineis = {PAuxMensagemTEF_NF, pMensagemTEF, lMensagemOperador, lMensagemCliente};
    // Reads the field when it is called, so the card client sees the amount of that moment and not
    // the one at construction.
    OrbeTEFDNF->ValorDigitado = [this] { return edtValor->value(); };
    // A client that does not start declines every card of the screen; nothing is taken without it.
    OrbeTEFDNF->Inicializa();
  }
}

bool TFMovimentoCaixaRiziza::cartaoSiTef() const {
  return venda_.estacao().TEFConectado && venda_.ws.TipoTEF == u"SiTEF";
}

TFMovimentoCaixaRiziza::~TFMovimentoCaixaRiziza() = default;

QString TFMovimentoCaixaRiziza::empresa() const {
  return venda_.sessao().Empresa;
}
QString TFMovimentoCaixaRiziza::caixa() const {
  return venda_.panel(1);
}
QString TFMovimentoCaixaRiziza::funcionario() const {
  return venda_.panel(3);
}
QString TFMovimentoCaixaRiziza::nomeFuncionario() const {
  return venda_.panel(4);
}
// The panel's text is the only source of the working date. Text in another format gives an invalid
// QDate, which btnCalculaClick refuses.
QDate TFMovimentoCaixaRiziza::dataTrabalho() const {
  return QDate::fromString(venda_.panel(6), QStringLiteral("dd/MM/yyyy"));
}
// Chooses the scope of the checks: with "Sim" each register stands alone, otherwise the registers
// of a point of sale are taken together. The grid, the opening and the reopening all follow it.
bool TFMovimentoCaixaRiziza::variosCaixas() const {
  return ::funcoes::LeParametroG(QStringLiteral("4.18.060")) == u"Sim";
}
bool TFMovimentoCaixaRiziza::operacaoE(const char* nome) const {
  return cmbOperacoes->currentText() == QString::fromUtf8(nome);
}

bool TFMovimentoCaixaRiziza::event(QEvent* e) {
  // Prepared once when shown: a message box closing over it must not reset the operation being typed.
  if (e->type() == QEvent::Show && !e->spontaneous()) {
    // Forgets a register set aside by perguntaFechamento in an earlier showing; otherwise the next
    // closing would put that old code back in the panel.
    CaixaAnterior.clear();
    // Delayed to the next turn of the event loop so that the reset and the focus change happen
    // after the show event is handled. It is guarded because no caller is left there to catch an
    // exception.
    QTimer::singleShot(0, this, [this] { vd::runGuarded([this] { FormActivate(); }); });
  }
  return QDialog::event(e);
}

void TFMovimentoCaixaRiziza::FormActivate() {
  FocarContagem = true;
  Calculo = {};
  cmbOperacoes->setCurrentIndex(0);
  edtDescricao->clear();
  // The register code is one character for the point of sale followed by a two-digit number, so
  // "103" shows as "03". The same mid(1, 2) is used wherever the number alone is needed.
  Label5->setText(caixa().mid(1, 2));
  Label6->setText(venda_.panel(6));
  AtualizaGrade();
  if (PageControl1->currentWidget() == Operacoes) cmbOperacoes->setFocus();
}

void TFMovimentoCaixaRiziza::AtualizaGrade() {
  const QDate data = dataTrabalho();
  // Only a preview: the order actually written is read again inside the transaction.
  Label7->setText(ordem3(livro_.proximaOrdem(caixa(), data)));
  std::vector<Row> linhas;
  // With registers on their own the grid holds this register's day, otherwise the whole point of
  // sale's. confereHoje and gravaReabertura test the grid's row count, so this choice affects them
  // as well.
  if (variosCaixas()) {
    linhas = livro_.linhas(caixa(), data);
  } else {
    // Every register of the day of this point of sale.
    linhas = livro_.db().select(
        QStringLiteral("SELECT * FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_DATA = :D AND CXLA_CAIXA LIKE :P "
                       "ORDER BY CXLA_EMPRESA, CXLA_DATA, CXLA_CAIXA, CXLA_ORDEM"),
        {{QStringLiteral("E"), empresa()},
         {QStringLiteral("D"), data},
         {QStringLiteral("P"), pdv() + QLatin1Char('%')}});
  }
  DBGrid1->setRowCount(int(linhas.size()));
  for (int i = 0; i < int(linhas.size()); ++i) {
    const Row& l = linhas[size_t(i)];
    const int ordem = l.value(QStringLiteral("CXLA_ORDEM")).toInt();
    // Only the opening row carries the open or closed state, so the other rows show an empty
    // status.
    const QString status =
        ordem != 1 ? QString()
                   : (asText(l.value(QStringLiteral("CXLA_FECHADO"))) == u"True" ? QStringLiteral("Fechado")
                                                                                 : QStringLiteral("Aberto"));
    const QStringList celulas{
        asText(l.value(QStringLiteral("CXLA_CAIXA"))).mid(1, 2),
        asDate(l.value(QStringLiteral("CXLA_DATA"))).toString(QStringLiteral("dd/MM/yyyy")),
        QString::number(ordem),
        asText(l.value(QStringLiteral("CXLA_TIPO"))) == u"C" ? QStringLiteral("Crédito") : QStringLiteral("Débito"),
        asText(l.value(QStringLiteral("CXLA_DESCRICAO"))),
        status,
        vd::formatCurr(u"#,#0.00", valorCaixa(l.value(QStringLiteral("CXLA_VALOR"))))};
    for (int c = 0; c < celulas.size(); ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(celulas[c]));
  }
}

vd::Currency TFMovimentoCaixaRiziza::CalculaSaldoAnterior() const {
  return livro_.saldoAnterior(caixa());
}

void TFMovimentoCaixaRiziza::OperacoesShow() {
  edtValor->setValue(0);
  cmbOperacoes->setFocus();
  // Comes last because focusing the combo can run cmbOperacoesEnter, which turns Gravar on for
  // operations without a typed amount.
  Gravar->setEnabled(false);
}

// Runs each time the operation combo gains focus and throws away what was typed for the previous
// operation. Handlers that end with cmbOperacoes->setFocus() therefore also get their fields
// cleared.
void TFMovimentoCaixaRiziza::cmbOperacoesEnter() {
  cmbCobranca->clear();
  cmbCobranca->setEnabled(false);
  edtDescricao->clear();
  edtDescricao->setEnabled(false);
  edtValor->setValue(0);
  // Ends a top-up left unfinished, so that the card logic does not treat the next operation as
  // part of it.
  if (OrbeTEFDNF) OrbeTEFDNF->logica.RecargaEmAndamento = false;
  cmbOperacoesChange();
}

void TFMovimentoCaixaRiziza::cmbOperacoesChange() {
  // These three take no typed amount: a reopening keeps the recorded one, the closing calculates
  // it and the top-up gets it from the card client. Gravar is therefore available at once, while
  // the others wait for cmbOperacoesExit.
  const bool semValor =
      operacaoE("Reabrir Caixa") || operacaoE("Fechamento Automático") || operacaoE("Recarga de Celular");
  edtValor->setEnabled(!semValor);
  Gravar->setEnabled(semValor);
  // Only the bleed and the reinforcement carry a free note. The payment form is also asked for in
  // receipts and top-ups, while the opening is fixed to DINHEIRO.
  const bool nota = operacaoE("Sangria") || operacaoE("Reforço");
  const bool cobranca = nota || operacaoE("Recebimentos") || operacaoE("Recarga de Celular");
  edtDescricao->setEnabled(nota);
  if (!nota) edtDescricao->clear();
  cmbCobranca->setEnabled(cobranca);
  cmbCobranca->clear();
  if (cobranca) {
    cmbCobranca->addItems(livro_.cobrancas());
    // addItems selects the first form by itself. Clearing the selection makes the operator choose,
    // and the handlers refuse an empty form.
    cmbCobranca->setCurrentIndex(-1);
  }
}

void TFMovimentoCaixaRiziza::cmbOperacoesExit() {
  // Rebuilds the fields once more for the operation finally chosen, then enables Gravar whatever
  // it is. The order counts, since cmbOperacoesChange would switch the button off for operations
  // with an amount.
  cmbOperacoesChange();
  Gravar->setEnabled(true);
}

void TFMovimentoCaixaRiziza::edtValorEnter() {
  // An opening proposes the balance the register's last day left. It is read again at each entry
  // into the field, so a value typed earlier is replaced on coming back.
  if (operacaoE("Abertura de Caixa")) edtValor->setValue(CalculaSaldoAnterior().toDouble());
}

void TFMovimentoCaixaRiziza::limpaCampos() {
  // Gravar goes off before the focus moves: when the combo gains focus, cmbOperacoesEnter clears
  // the note and sets the button again to suit the selected operation.
  Gravar->setEnabled(false);
  edtValor->setValue(0);
  cmbCobranca->setCurrentIndex(-1);
  cmbOperacoes->setFocus();
}

// The permission check reports a refusal by throwing SilentAbort. The clean-up runs and the abort
// is thrown on, so callers need no test of their own; other exceptions pass without running the
// clean-up.
void TFMovimentoCaixaRiziza::direito(const QString& codigo, const QString& recusa,
                                     const std::function<void()>& aoRecusar) {
  try {
    ::funcoes::VerificaPermissaoSupervisor(codigo, recusa);
  } catch (const vd::SilentAbort&) {
    if (aoRecusar) aoRecusar();
    throw;
  }
}

void TFMovimentoCaixaRiziza::auditoria(const QString& texto) {
  // Without a gravacao object no audit row is written and the operation goes on. Called from the
  // cash book's callbacks, this runs inside their transaction.
  if (venda_.gravacao) venda_.gravacao->LogOperacao(venda_, QString(), QString(), texto, kTitulo);
}

void TFMovimentoCaixaRiziza::escolheModelo() {
  auto& est = venda_.estacao();
  // The sale form's own status function decides when it is set; otherwise the printer's connected
  // flag stands in for it.
  const bool vermelho = venda_.sessao().statusVermelho ? venda_.sessao().statusVermelho() : est.ImpressoraConectada;
  if (::funcoes::LeParametroG(QStringLiteral("4.18.276")) == u"Sim" && !vermelho) {
    // Quotes print on the plain text printer; the model is put back when the recording ends.
    if (ModeloImpressoraSalvo.isEmpty()) ModeloImpressoraSalvo = est.ModeloImpressora;
    // A model already saved is not overwritten: on a second pass the station would hold "PADRÃO"
    // itself, and saving that would lose the real one.
    est.ModeloImpressora = QStringLiteral("PADRÃO");
  } else if (vermelho && est.ModeloImpressora == u"PADRÃO") {
    // Coming from the plain text printer to the red status, the real model is read back from the
    // installation's file. If it cannot be opened the model stays as it is.
    QFile f(vd::programFile(QStringLiteral("IMPFIS.TXT")));
    if (!f.open(QIODevice::ReadOnly)) return;
    for (const QByteArray& l : f.readAll().split('\n')) {
      const QString linha = QString::fromLatin1(l).trimmed();
      // Skips the four letters of "Nome" and one separator, then takes up to 13 characters:
      // "Nome=NFC-e" gives "NFC-e". The loop does not stop at a match, so the last such line wins.
      if (linha.startsWith(QLatin1String("Nome"))) est.ModeloImpressora = linha.mid(5, 13).trimmed();
    }
  }
}

void TFMovimentoCaixaRiziza::restauraModelo() {
  if (!ModeloImpressoraSalvo.isEmpty()) venda_.estacao().ModeloImpressora = ModeloImpressoraSalvo;
  // Emptied so that the next operation saves the model afresh.
  ModeloImpressoraSalvo.clear();
}

void TFMovimentoCaixaRiziza::imprimeOperacao(const QString& operacao, vd::Currency valor, const QString& cobranca) {
  // Must come before i.modelo is filled, since it may change the station's model.
  escolheModelo();
  ImpressaoCaixa i;
  i.operacao = operacao;
  i.empresa = empresa();
  i.caixa = caixa();
  i.funcionario = funcionario();
  i.nomeFuncionario = nomeFuncionario();
  i.modelo = venda_.estacao().ModeloImpressora;
  i.data = dataTrabalho();
  i.valor = valor;
  i.cobranca = cobranca;
  i.nota = edtDescricao->text().trimmed().toUpper();
  // The amount is taken from the count panel as displayed, so mostraCalculo must have run for a
  // closing to print its count.
  i.valorOperacao = QStringLiteral("R$ ") + pnlContagem->text();
  // A pointer to the member, not a copy: the printout has to finish with it before Calculo is
  // reset or calculated again.
  i.fechamento = operacao == u"FECHAMENTO" ? &Calculo : nullptr;
  if (imprime) imprime(i);
}

// Looks the panel's employee up in REPRESE before anything is written under that code. On failure
// it shows the message and clears the amount; stopping is left to the caller, which aborts on
// false.
bool TFMovimentoCaixaRiziza::confereOperador() {
  const bool existe =
      livro_.db()
          .selectFirst(QStringLiteral("REP_CODIGO"), QStringLiteral("FROM REPRESE WHERE REP_CODIGO = :C"),
                       {{QStringLiteral("C"), funcionario()}})
          .has_value();
  if (existe) return true;
  erro(QStringLiteral("O Representante ") + funcionario() + QStringLiteral(" não foi encontrado"));
  cmbOperacoes->setFocus();
  edtValor->setValue(0);
  return false;
}

void TFMovimentoCaixaRiziza::GravarClick() {
  const bool automatico = operacaoE("Fechamento Automático");
  // Decided before the operator check because gravaFechamento makes that check itself. On the
  // closing tab the operation selected in the other tab is ignored.
  if (PageControl1->currentWidget() == FechaCaixa || automatico) {
    gravaFechamento(automatico);
    return;
  }
  // Common to every handler below. The abort leaves through the guard that wraps the button's
  // click, so nothing after it runs.
  if (!confereOperador()) vd::abortSilently();
  if (operacaoE("Abertura de Caixa"))
    gravaAbertura();
  else if (operacaoE("Reabrir Caixa"))
    gravaReabertura();
  else if (operacaoE("Sangria"))
    gravaSangriaReforco(true);
  else if (operacaoE("Reforço"))
    gravaSangriaReforco(false);
  else if (operacaoE("Recebimentos"))
    gravaRecebimento();
  else if (operacaoE("Recarga de Celular"))
    gravaRecarga();
  // Shows the new row and the next order number before the station's model is put back.
  AtualizaGrade();
  restauraModelo();
}

// Does not return, whichever the answer: the operation that found the open register is given up,
// and a yes only prepares the closing tab for it. Callers may take the register as closed on the
// lines after the call.
void TFMovimentoCaixaRiziza::perguntaFechamento(const AberturaCaixa& aberta, const QString& operacao, bool reabertura) {
  const bool sim = ::funcoes::PerguntaSimNao(
      kTitulo, QStringLiteral("Não é possível fazer uma ") + operacao + QStringLiteral(" pois o caixa nº ") +
                   aberta.caixa.mid(1, 2) + QStringLiteral(" do dia ") +
                   aberta.data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" ainda esta aberto.") +
                   QLatin1Char('\r') + QStringLiteral("Deseja fazer um fechamento de caixa?"));
  if (sim) {
    if (reabertura) {
      PageControl1->setCurrentWidget(FechaCaixa);
      // Set after the tab change, because FechaCaixaShow runs during it and writes its own date
      // into the field.
      edtDataLancto->setMaskedText(aberta.data.toString(QStringLiteral("dd/MM/yyyy")));
    } else {
      // The panel is switched to the open register before the tab opens, so that FechaCaixaShow
      // finds that register's last date. The operator's own register is kept here for
      // gravaFechamento to put back.
      CaixaAnterior = caixa();
      venda_.setPanel(1, aberta.caixa);
      PageControl1->setCurrentWidget(FechaCaixa);
    }
  } else {
    cmbOperacoes->setFocus();
    edtValor->setValue(0);
  }
  vd::abortSilently();
}

// NFC-e of the working day still being typed are transmitted from the order list before the register opens
// or closes; those left need a supervisor, and a refusal closes the screen.
void TFMovimentoCaixaRiziza::confereNFCeEmDigitacao(const QString& operacao, const QString& codigo,
                                                    const QString& recusa) {
  // Only NFC-e stations on a Firebird database are checked; elsewhere the operation goes on at
  // once.
  if (!venda_.db().isFirebird() || venda_.estacao().ModeloImpressora != u"NFC-e") return;
  if (ContaNFCePendentes(venda_.db(), empresa(), dataTrabalho()) == 0) return;
  vd::messageBox(QStringLiteral("Existem NFC-e com seu Status atual [Em Digitação].\r\nEfetua a transmissão de cada "
                                "Nota Fiscal antes de ") +
                     operacao + QStringLiteral(" o caixa."),
                 QStringLiteral("Atenção- Venda Balcão"), vd::BoxIcon::Information);
  venda_.sale.ChamadorConsultaPedido = QStringLiteral("FMovimentoCaixaRiziza");
  venda_.telas.abre(QStringLiteral("TFCons_PedidoB"));
  // Counted again after the order list, since the operator may have transmitted them all there and
  // then no supervisor is needed.
  if (ContaNFCePendentes(venda_.db(), empresa(), dataTrabalho()) == 0) return;
  // A refusal starts the closing timer and the abort thrown on by direito stops the caller, so the
  // register is neither opened nor closed.
  direito(codigo, recusa, [this] { Timer1->start(); });
}

void TFMovimentoCaixaRiziza::gravaAbertura() {
  direito(QStringLiteral("4.19.02.008"), QStringLiteral("Usuário sem permissão para Abrir Caixa"));
  confereNFCeEmDigitacao(QStringLiteral("abrir"), QStringLiteral("4.19.02.027"),
                         QStringLiteral("Usuário sem permissão para efetuar a abertura de caixa com NFC-e com status "
                                        "[Em Digitação].\r\nOperação será Cancelada."));
  // With registers on their own only this register's last opening matters; otherwise an open
  // register anywhere in the point of sale blocks the new one.
  const auto ultima = livro_.ultimaAberturaPdv(pdv(), variosCaixas() ? caixa() : QString());
  if (ultima && ultima->caixa.startsWith(pdv())) {
    if (!ultima->fechado) perguntaFechamento(*ultima, QStringLiteral("nova Abertura de Caixa"), false);
    // Reached only when the last opening is closed, as perguntaFechamento does not return. The
    // same number on the same date means the day was already worked, and it has to be reopened
    // instead.
    if (ultima->data == dataTrabalho() && ultima->caixa.mid(1, 2) == caixa().mid(1, 2)) {
      erro(QStringLiteral("A Abertura do caixa nº ") + caixa().mid(1, 2) + QStringLiteral(" já foi efetuada hoje.") +
           QLatin1Char('\r') + QStringLiteral("Para voltar a usar este caixa faça uma Reabertura de Caixa."));
      vd::abortSilently();
    }
  }
  const vd::Currency valor = vd::Currency::fromDouble(edtValor->value());
  // Printed before it is recorded: a printer that throws leaves the book without an opening row,
  // and the operator can try again.
  imprimeOperacao(QStringLiteral("ABERTURA"), valor, QStringLiteral("DINHEIRO"));
  const bool escrito =
      livro_.abre(caixa(), dataTrabalho(), valor, funcionario(), vd::clock().now().time(), [&](const QString&) {
        auditoria(QStringLiteral("ABERTURA DE CAIXA - Caixa: ") + caixa() + QStringLiteral(" - Valor(R$): ") +
                  formataValorCaixa(valor) + QStringLiteral(" - Cob.: DINHEIRO - Funcionário: ") + funcionario() +
                  QLatin1Char('-') + nomeFuncionario());
      });
  // A register day that already has rows is not opened over them: the operator is told, not left guessing.
  if (!escrito) {
    erro(QStringLiteral("A Abertura do caixa nº ") + caixa().mid(1, 2) + QStringLiteral(" já foi efetuada hoje.") +
         QLatin1Char('\r') + QStringLiteral("Para voltar a usar este caixa faça uma Reabertura de Caixa."));
    vd::abortSilently();
  }
  limpaCampos();
}

void TFMovimentoCaixaRiziza::gravaReabertura() {
  // The right is checked first, then an open register, then whether there is a day to reopen, and
  // last whether the operator is signed in on that register.
  direito(QStringLiteral("4.19.02.012"), QStringLiteral("Usuário sem permissão para efetuar Reabrir o Caixa"));
  const auto ultima = livro_.ultimaAberturaPdv(pdv(), variosCaixas() ? caixa() : QString());
  if (ultima && ultima->caixa.startsWith(pdv()) && !ultima->fechado)
    perguntaFechamento(*ultima, QStringLiteral("Reabertura de Caixa"), true);
  // Also protects the lines below, which use ultima without testing it.
  if (DBGrid1->rowCount() == 0 || !ultima) {
    erro(QStringLiteral("Não há nenhum caixa com a data de hoje para ser reaberto!"));
    vd::abortSilently();
  }
  // Only the register shown on the screen can be reopened. If the last opening is of "102" and the
  // label shows "03", the operator is told to sign in on 02.
  if (Label5->text() != ultima->caixa.mid(1, 2)) {
    erro(QStringLiteral("Para reabrir o caixa nº ") + ultima->caixa.mid(1, 2) +
         QStringLiteral(" você deve fazer a entrada no sistema com o caixa correspondente!"));
    Gravar->setEnabled(false);
    vd::abortSilently();
  }
  if (::funcoes::PerguntaSimNao(kTitulo, QStringLiteral("Tem certeza que deseja reabrir o caixa nº ") +
                                             ultima->caixa.mid(1, 2) + QStringLiteral("?"))) {
    // Read for the audit text, which quotes the opening's amount, payment form and employee code;
    // the name beside them is that of the current operator.
    const auto linha = livro_.abertura(ultima->caixa, ultima->data);
    livro_.reabre(ultima->caixa, ultima->data, [&](const QString&) {
      auditoria(QStringLiteral("REABERTURA DE CAIXA - Caixa: ") + ultima->caixa + QStringLiteral(" - Valor(R$): ") +
                formataValorCaixa(linha ? valorCaixa(linha->value(QStringLiteral("CXLA_VALOR"))) : vd::Currency()) +
                QStringLiteral(" - Cob.: ") +
                (linha ? asText(linha->value(QStringLiteral("CXLA_COBRANCA"))) : QString()) +
                QStringLiteral(" - Funcionário: ") +
                (linha ? asText(linha->value(QStringLiteral("CXLA_FUNCIONARIO"))) : QString()) + QLatin1Char('-') +
                nomeFuncionario());
    });
  }
  limpaCampos();
}

// Needs both a filled grid and an open opening row for today's register. The grid may hold other
// registers of the point of sale, so its rows alone do not prove that this one is open.
void TFMovimentoCaixaRiziza::confereHoje(const QString& mensagem, const QString& mensagemGradeVazia,
                                         bool voltaPrimeira) {
  if (DBGrid1->rowCount() > 0 && livro_.aberto(caixa(), dataTrabalho())) return;
  ::funcoes::MensagemSistema(DBGrid1->rowCount() == 0 ? mensagemGradeVazia : mensagem);
  edtValor->setValue(0);
  // Receipts and top-ups go back to the first operation; a bleed or reinforcement keeps its
  // selection.
  if (voltaPrimeira) {
    cmbCobranca->setCurrentIndex(-1);
    cmbOperacoes->setCurrentIndex(0);
  }
  cmbOperacoes->setFocus();
  vd::abortSilently();
}

void TFMovimentoCaixaRiziza::gravaSangriaReforco(bool sangria) {
  const QString cobranca = cmbCobranca->currentText().trimmed();
  // The form is validated before the right is asked for, so a supervisor is not called for an
  // entry that would be refused anyway.
  if (cobranca.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Cobrança Não Informada!"));
    cmbCobranca->setFocus();
    vd::abortSilently();
  }
  if (!livro_.cobrancaExiste(cobranca)) {
    ::funcoes::MensagemSistema(QStringLiteral("Cobrança Não Cadastrada!"));
    cmbCobranca->setFocus();
    vd::abortSilently();
  }
  if (sangria)
    direito(QStringLiteral("4.19.02.009"), QStringLiteral("Usuário sem permissão para efetuar Sangria de Caixa"));
  else
    direito(QStringLiteral("4.19.02.010"), QStringLiteral("Usuário sem permissão para efetuar Reforço de Caixa"));
  if (sangria)
    confereHoje(QStringLiteral("Não é possível fazer um Sangria pois não há caixa aberto com a data de hoje"),
                QStringLiteral("Não é possível fazer uma Sangria pois não há caixa aberto com a data de hoje"), false);
  else
    confereHoje(QStringLiteral("Não é possível fazer um Reforço pois não há caixa aberto com a data de hoje"),
                QStringLiteral("Não é possível fazer um Reforço pois não há caixa aberto com a data de hoje"), false);
  const vd::Currency valor = vd::Currency::fromDouble(edtValor->value());
  // The printout precedes the record, as in the opening, so a failed print leaves no row behind.
  imprimeOperacao(sangria ? QStringLiteral("SANGRIA") : QStringLiteral("REFORÇO"), valor, cobranca);
  const QString nome = sangria ? QStringLiteral("SANGRIA") : QStringLiteral("REFORÇO");
  const QString nota = edtDescricao->text().trimmed().toUpper();
  // A bleed noted "TROCO" becomes a "D" row "SANGRIA - TROCO" with type "SA" and no ledger
  // account; a reinforcement is a "C" row with "EN" and the account. Without a note the
  // description is the name and a trailing blank. The values are positional and follow the order
  // of the struct's fields.
  LancamentoCaixa l{sangria ? QStringLiteral("D") : QStringLiteral("C"),
                    nota.isEmpty() ? nome + QLatin1Char(' ') : nome + QStringLiteral(" - ") + nota,
                    valor,
                    cobranca,
                    sangria ? QStringLiteral("SA") : QStringLiteral("EN"),
                    !sangria};
  // The audit callback runs once for each row, so a payment form with double entry leaves two
  // audit texts.
  livro_.lanca(caixa(), dataTrabalho(), l, livro_.geraPartidaDobrada(cobranca), funcionario(),
               [&](const LancamentoCaixa& r) {
                 auditoria(r.descricao + QStringLiteral(" - Caixa: ") + caixa() + QStringLiteral(" - Valor(R$): ") +
                           formataValorCaixa(r.valor) + QStringLiteral(" - Cob.: ") + r.cobranca +
                           QStringLiteral(" - Funcionário: ") + funcionario() + QLatin1Char('-') + nomeFuncionario());
               });
  limpaCampos();
}

void TFMovimentoCaixaRiziza::gravaRecebimento() {
  auto& est = venda_.estacao();
  const QString modelo = est.ModeloImpressora;
  // Only these three models can take a receipt, and the printer must also be enabled.
  const bool modeloOk = modelo == u"ORBE" || modelo == u"NFC-e" || modelo == u"SAT";
  if (!modeloOk || !est.ImpressoraConectada) {
    ::funcoes::MensagemSistema(modelo != u"ORBE" ? kSemOrbe : kEcfDesabilitada);
    vd::abortSilently();
  }
  // On refusal the form goes back to the first operation with amount and payment form cleared, the
  // same state confereHoje leaves with voltaPrimeira.
  direito(QStringLiteral("4.19.02.017"),
          QStringLiteral("Usuário sem permissão para efetuar Recebimento no Caixa (Nível - Operações - Recebimento no "
                         "Caixa)"),
          [this] {
            edtValor->setValue(0);
            cmbCobranca->setCurrentIndex(-1);
            cmbOperacoes->setCurrentIndex(0);
          });
  const QString msg = QStringLiteral("Não é possível fazer um Recebimento pois não há caixa aberto com a data de hoje");
  confereHoje(msg, msg, true);
  const vd::Currency valor = vd::Currency::fromDouble(edtValor->value());
  // Checked before the printer or the card client is involved, so a zero amount never reaches
  // either.
  if (valor <= vd::Currency()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Não é possível efetuar Recebimentos com valor menor ou igual a 0 (zero)!"));
    edtValor->setFocus();
    vd::abortSilently();
  }
  const QString cobranca = cmbCobranca->currentText().trimmed();
  if (cobranca.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível efetuar Recebimentos sem selecionar a cobrança!"));
    cmbCobranca->setFocus();
    vd::abortSilently();
  }
  // With the card client in use, recebimentoCartao prints through the non-fiscal document and
  // answers whether the payment stands. Without it the ordinary printout is enough.
  if (cartaoSiTef()) {
    if (!recebimentoCartao(valor, cobranca)) {
      desisteOperacao();
      vd::abortSilently();
    }
  } else {
    // Keeps the button from being pressed again while the printout runs.
    Gravar->setEnabled(false);
    imprimeOperacao(QStringLiteral("RECEBIMENTO"), valor, cobranca);
    Gravar->setEnabled(true);
  }
  // Reached only after the printout or payment went through, so a declined card leaves no row in
  // the cash book.
  lancaOperacao(QStringLiteral("RECEBIMENTOS - ") + cobranca, QStringLiteral("RC"), valor, cobranca);
}

// Shared by receipts ("RC") and top-ups ("CE"). The first row is a credit with the ledger account;
// where the payment form asks for double entry, lanca adds the matching debit.
void TFMovimentoCaixaRiziza::lancaOperacao(const QString& descricao, const QString& lacto, vd::Currency valor,
                                           const QString& cobranca) {
  livro_.lanca(caixa(), dataTrabalho(), {QStringLiteral("C"), descricao, valor, cobranca, lacto, true},
               livro_.geraPartidaDobrada(cobranca), funcionario(), [&](const LancamentoCaixa& r) {
                 auditoria(r.descricao + QStringLiteral(" - Caixa: ") + caixa() + QStringLiteral(" - Valor(R$): ") +
                           formataValorCaixa(r.valor) + QStringLiteral(" - Cob.: ") + r.cobranca +
                           QStringLiteral(" - Funcionário: ") + funcionario() + QLatin1Char('-') + nomeFuncionario());
               });
  limpaCampos();
}

void TFMovimentoCaixaRiziza::desisteOperacao() {
  // A failed card receipt left the button off. When the focus then reaches the combo,
  // cmbOperacoesEnter sets it according to the operation.
  Gravar->setEnabled(true);
  edtValor->setValue(0);
  cmbCobranca->setCurrentIndex(-1);
  cmbOperacoes->setFocus();
}

bool TFMovimentoCaixaRiziza::recebimentoCartao(vd::Currency valor, const QString& cobranca) {
  // Ends in an abort, so the checks below may use cob and the other results without testing them
  // again. The input gate is opened before the message so that the operator can work the screen.
  const auto recusa = [this](const QString& texto) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(texto);
    cmbCobranca->setFocus();
    vd::abortSilently();
  };
  const auto cob = livro_.db().selectFirst(QStringLiteral("COB_CODIGO, COB_HABILITATEF, COB_TIPOOPERACAO"),
                                           QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"),
                                           {{QStringLiteral("D"), cobranca}});
  if (!cob) {
    cmbOperacoes->setCurrentText(QStringLiteral("Recebimentos"));
    recusa(QStringLiteral("Forma de Pagamento: ") + cobranca + QStringLiteral("\n\nnão encontrada no Cadastro de Cobranças !"));
  }
  const bool tef = asText(cob->value(QStringLiteral("COB_HABILITATEF"))) == u"True";
  const bool cartao = asText(cob->value(QStringLiteral("COB_TIPOOPERACAO"))).trimmed() == u"0";
  // A form enabled for TEF must have operation type "0". One without TEF passes here and is taken
  // as an ordinary receipt further down.
  if (tef && !cartao)
    recusa(QStringLiteral("Forma de Pagamento: ") + cobranca +
           QStringLiteral("\n\nestá com o Tipo da Operação diferente de Cartão no cadastro, verifique!"));
  // The printer takes the payment under its own index of the form.
  CartaoCaixa& c = *OrbeTEFDNF;
  // Cleared before the lookup, so that a form not found cannot leave the previous receipt's index
  // in place.
  c.FormaPagamentoECF.clear();
  const auto forma =
      UOrbeFuncoes::LocalizaFormaPagamento(venda_, asText(cob->value(QStringLiteral("COB_CODIGO"))).trimmed(), cobranca);
  if (!forma) {
    cmbCobranca->setFocus();
    vd::abortSilently();
  }
  c.FormaPagamentoECF = *forma;
  const bool virtualNaoFiscal = venda_.devices.orbe->propriedades.ecfVirtual;
  // A virtual non-fiscal printer has its state corrected instead of judged; any other printer must
  // report "Livre" or the receipt is refused.
  if (virtualNaoFiscal) UOrbeFuncoes::CorrigeEstadoECFNaoFiscal(venda_);
  const QString estado = ::funcoes::EstadoECF();
  if (estado != u"Livre" && !virtualNaoFiscal)
    recusa(QStringLiteral("O estado atual do ECF é: ") + estado + QStringLiteral(" não é possível efetuar o recebimento!"));
  Gravar->setEnabled(false);
  c.novoRecebimento();
  // Only a form with both TEF and card type goes through the SiTEF ending; the rest print a plain
  // receipt.
  const bool impresso = UOrbeFuncoes::ImprimeNaoFiscal(
      venda_, c, tef && cartao ? UOrbeFuncoes::ModoNaoFiscal::FinalizaSiTef : UOrbeFuncoes::ModoNaoFiscal::Recebimento,
      valor, cobranca);
  QApplication::processEvents();
  // Both conditions count: a document may have been printed and the card transaction still have
  // failed, and then nothing is recorded.
  return impresso && !c.logica.FalhaTEF;
}

// Answers the amount topped up, or 0 when there is no card client, when the client throws, or when
// its reply carries no amount. The caller reads 0 as nothing done.
double TFMovimentoCaixaRiziza::executaRecarga(const QString& cobrancaRecarga) {
  if (!OrbeTEFDNF) return 0;
  CartaoCaixa& c = *OrbeTEFDNF;
  c.novoRecebimento();
  c.Recarga = true;
  // The results are cleared first, so that a cancelled menu cannot give back the text and amount
  // of an earlier top-up.
  c.logica.DescricaoRecarga.clear();
  c.logica.ValorRecarga = 0;
  c.logica.CobrancaRecarga = cobrancaRecarga;
  c.logica.RecargaEmAndamento = true;
  c.logica.CobrancaRecargaSelecionada = false;
  try {
    // The menus work on c.logica, so the result is read from there after the call and not from a
    // return value.
    c.tef().ADM(vd::clock().now().date());
  } catch (const std::exception& e) {
    vd::inputGate().unblock();
    ::funcoes::MensagemSistema(QStringLiteral("Erro ao executar funções administrativas : ") +
                               QString::fromLocal8Bit(e.what()));
    vd::sleeper().sleepMs(500);
    // The printer is left where the next document can start.
    vd::devices::OrbeECF& ecf = *venda_.devices.orbe;
    try {
      // The way out depends on the state: an open sale, payment or non-fiscal document is
      // cancelled, an open report is closed, and a blocked printer or one needing a Z or X goes
      // through error correction. Other states are left alone.
      switch (ecf.Estado()) {
        case vd::devices::EstadoOrbe::Venda:
        case vd::devices::EstadoOrbe::Pagamento:
        case vd::devices::EstadoOrbe::NaoFiscal:
          ecf.CancelaCupom();
          break;
        case vd::devices::EstadoOrbe::Relatorio:
          ecf.FechaRelatorio();
          break;
        case vd::devices::EstadoOrbe::Bloqueada:
        case vd::devices::EstadoOrbe::RequerZ:
        case vd::devices::EstadoOrbe::RequerX:
          ecf.CorrigeEstadoErro(false);
          break;
        default:
          break;
      }
    } catch (const std::exception&) {
    }
    // Reached even if the recovery throws as well: that second error is dropped, since the
    // operator has already seen the first one.
    return 0;
  }
  return c.logica.ValorRecarga;
}

// The amount is not typed but comes back from the card client, so everything that can refuse the
// operation is checked before executaRecarga is called. After it only a zero amount stops the
// record.
void TFMovimentoCaixaRiziza::gravaRecarga() {
  auto& est = venda_.estacao();
  const QString modelo = est.ModeloImpressora;
  if ((modelo != u"ORBE" && modelo != u"SAT") || !est.ImpressoraConectada) {
    ::funcoes::MensagemSistema(modelo != u"ORBE" && modelo != u"SAT" ? kSemOrbe : kEcfDesabilitada);
    vd::abortSilently();
  }
  auto voltaPrimeira = [this] {
    edtValor->setValue(0);
    cmbCobranca->setCurrentIndex(-1);
    cmbOperacoes->setCurrentIndex(0);
  };
  direito(
      QStringLiteral("4.19.02.018"),
      QStringLiteral("Usuário sem permissão para efetuar Recarga de Celular no Caixa (Nível - Operações - Recarga de "
                     "Celular no Caixa)"),
      voltaPrimeira);
  const QString msg =
      QStringLiteral("Não é possível fazer um Recarga de Celular pois não há caixa aberto com a data de hoje");
  confereHoje(msg, msg, true);
  const QString cobranca = cmbCobranca->currentText().trimmed();
  auto recusa = [&](const QString& texto) {
    ::funcoes::MensagemSistema(texto);
    cmbCobranca->setFocus();
    cmbOperacoes->setCurrentText(QStringLiteral("Recarga de Celular"));
    vd::abortSilently();
  };
  if (cobranca.isEmpty())
    recusa(QStringLiteral("Não é possível efetuar Recarga de Celular sem selecionar a cobrança!"));
  // The selected form only points to the one used for the top-up: COB_COBRANCARECCELULAR goes to
  // the card client, while the cash book row keeps the form the operator chose.
  const auto cob =
      livro_.db().selectFirst(QStringLiteral("COB_COBRANCARECCELULAR"),
                              QStringLiteral("FROM COBRA WHERE COB_DESCRICAO = :D"), {{QStringLiteral("D"), cobranca}});
  if (!cob)
    recusa(QStringLiteral("Não é possível encontrar está forma de pagamento no cadastro de cobranças, verifique!"));
  if (asText(cob->value(QStringLiteral("COB_COBRANCARECCELULAR"))).trimmed().isEmpty())
    recusa(QStringLiteral(
        "Não é possível encontrar o relacionamento desta forma de cobrança no cadastro de cobrança, verifique!"));
  // The top-up itself runs through the card client's administrative menus; its reply gives the amount.
  const QString relacionada = asText(cob->value(QStringLiteral("COB_COBRANCARECCELULAR"))).trimmed();
  const double recarga = executaRecarga(relacionada);
  // Rounded to cents before the zero test, so a reply of 0.001 counts as no top-up.
  const vd::Currency valor = vd::Currency::fromDouble(recarga).rounded(2);
  edtValor->setValue(valor.toDouble());
  if (valor == vd::Currency()) {
    // The card client's messages are hidden by hand because the operation ends here without a
    // record.
    if (OrbeTEFDNF) OrbeTEFDNF->paineis.esconde(true);
    desisteOperacao();
    vd::abortSilently();
  }
  // Used without a test because an amount other than zero can only have come from an existing card
  // client.
  const QString texto = OrbeTEFDNF->logica.DescricaoRecarga;
  // With the reply text "CREDITO 20" and the form DINHEIRO the row reads "RECARGA CELULAR -
  // CREDITO 20 - DINHEIRO"; with a blank reply only the form follows the name.
  lancaOperacao(texto.trimmed().isEmpty() ? QStringLiteral("RECARGA CELULAR  - ") + cobranca
                                          : QStringLiteral("RECARGA CELULAR - ") + texto + QStringLiteral(" - ") + cobranca,
                QStringLiteral("CE"), valor, cobranca);
}

void TFMovimentoCaixaRiziza::FechaCaixaShow() {
  Gravar->setEnabled(false);
  edtDataLancto->setMaskedText(QString());
  edtContagem->setValue(0);
  // Drops an earlier calculation, so that the panels and Gravar start from nothing until
  // btnCalculaClick has run for the date shown.
  Calculo = {};
  DBGrid7->setRowCount(0);
  mostraCalculo();
  // Proposes the date of the register's latest row, which may be a past day left open. A register
  // without rows gets the working date.
  const auto ultima = livro_.db().selectFirst(
      QStringLiteral("CXLA_DATA"),
      QStringLiteral(
          "FROM CAIXALA WHERE CXLA_EMPRESA = :E AND CXLA_CAIXA = :C ORDER BY CXLA_DATA DESC, CXLA_ORDEM DESC"),
      {{QStringLiteral("E"), empresa()}, {QStringLiteral("C"), caixa()}});
  const QDate data = ultima ? asDate(ultima->value(QStringLiteral("CXLA_DATA"))) : dataTrabalho();
  edtDataLancto->setMaskedText(data.toString(QStringLiteral("dd/MM/yyyy")));
  edtDataLancto->setFocus();
}

void TFMovimentoCaixaRiziza::mostraCalculo() {
  const auto f = [](vd::Currency v) { return formataValorCaixa(v); };
  pnlCreditos->setText(f(Calculo.TotalCreditos));
  pnlDebitos->setText(f(Calculo.TotalDebitos));
  pnlSaldoInicial->setText(f(Calculo.SaldoInicial));
  pnlSaldo->setText(f(Calculo.Saldo));
  pnlContagem->setText(f(Calculo.Contagem));
  pnlvendabruta->setText(f(Calculo.VendaBruta));
  // The panel shows the divergence without its sign and the colour tells the side: 5 shows as
  // "5,00" in red, -5 as "5,00" in black. The closing's audit text copies this panel, so it is
  // unsigned there too.
  pnlDivergencia->setText(f(Calculo.Divergencia < vd::Currency() ? -Calculo.Divergencia : Calculo.Divergencia));
  QPalette p = pnlDivergencia->palette();
  p.setColor(QPalette::WindowText, Calculo.Divergencia > vd::Currency() ? Qt::red : Qt::black);
  pnlDivergencia->setPalette(p);
  DBGrid7->setRowCount(int(Calculo.linhas.size()));
  for (int i = 0; i < int(Calculo.linhas.size()); ++i) {
    const LinhaFechamento& l = Calculo.linhas[size_t(i)];
    DBGrid7->setItem(i, 0, new QTableWidgetItem(l.descricao));
    auto* v = new QTableWidgetItem(f(l.valor));
    v->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBGrid7->setItem(i, 1, v);
    auto* t = new QTableWidgetItem(l.tipo);
    t->setTextAlignment(Qt::AlignCenter);
    DBGrid7->setItem(i, 2, t);
  }
}

// Fills Calculo for the closing tab's date or, for an automatic closing, for the working day. It
// returns only with at least one line calculated; otherwise it aborts, and gravaFechamento relies
// on that.
void TFMovimentoCaixaRiziza::btnCalculaClick() {
  const bool abaFechamento = PageControl1->currentWidget() == FechaCaixa;
  // An untouched date field reads as its slashes and blanks, "/  /" once trimmed. The default date
  // is then filled in and the calculation goes on with it.
  if (abaFechamento && edtDataLancto->maskedText().trimmed() == u"/  /") FechaCaixaShow();
  const QDate data =
      abaFechamento ? QDate::fromString(edtDataLancto->maskedText(), QStringLiteral("dd/MM/yyyy")) : dataTrabalho();
  if (!data.isValid()) {
    erro(QStringLiteral("A data informada é inválida!"));
    if (abaFechamento)
      edtDataLancto->setFocus();
    else
      cmbOperacoes->setFocus();
    vd::abortSilently();
  }
  Calculo = calculaFechamento(livro_.db(), empresa(), caixa(), data, vd::Currency::fromDouble(edtContagem->value()),
                              MostraQtdePedidos, ::funcoes::LeParametroG(QStringLiteral("4.18.258")) == u"Sim");
  if (Calculo.linhas.empty()) {
    vd::messageBox(QStringLiteral("Não houve lançamentos no caixa ") + caixa() + QStringLiteral(" nesta data!"),
                   kTitulo, vd::BoxIcon::Information);
    Gravar->setEnabled(false);
    // The empty result is thrown away and the panels redrawn, so no figures of a previous date
    // stay on the screen.
    Calculo = {};
    mostraCalculo();
    if (abaFechamento)
      edtDataLancto->setFocus();
    else
      cmbOperacoes->setFocus();
    vd::abortSilently();
  }
  mostraCalculo();
  if (abaFechamento) {
    Gravar->setEnabled(true);
    // Skipped when the calculation was started by leaving the count field, which would otherwise
    // pull the focus straight back.
    if (FocarContagem) edtContagem->setFocus();
  }
}

void TFMovimentoCaixaRiziza::edtContagemExit() {
  // Leaving the count field recalculates with the new count. The flag stops btnCalculaClick from
  // focusing that field again, so the focus can go on to Gravar.
  FocarContagem = false;
  btnCalculaClick();
  Gravar->setFocus();
  FocarContagem = true;
}

void TFMovimentoCaixaRiziza::gravaFechamento(bool automatico) {
  if (!confereOperador()) vd::abortSilently();
  direito(QStringLiteral("4.19.02.011"), QStringLiteral("Usuário sem permissão para efetuar Fechar o Caixa"), [&] {
    if (automatico)
      cmbOperacoes->setFocus();
    else
      edtDataLancto->setFocus();
  });
  confereNFCeEmDigitacao(QStringLiteral("fechar"), QStringLiteral("4.19.02.026"),
                         QStringLiteral("Usuário sem permissão para efetuar fechar o caixa com NFC-e com status [Em "
                                        "Digitação].\r\nOperação será Cancelada."));
  // Calculated again at the moment of recording, so the figures include rows added and a count
  // changed since the last time. For the automatic closing this is the only calculation.
  btnCalculaClick();
  // Taken from the calculation and not from the field, so the day recorded is the day whose
  // figures were shown.
  const QDate data = Calculo.data;
  const QString textoData = automatico ? venda_.panel(6) : edtDataLancto->maskedText();
  riziza::gravaFechamento(
      venda_.db(), empresa(), caixa(), data, funcionario(), livro_.contaCaixa(), MostraQtdePedidos,
      vd::clock().now().time(), [&] {
        // Count and divergence are copied from the panels, which btnCalculaClick has just redrawn.
        auditoria(QStringLiteral("FECHAMENTO DE CAIXA - Caixa: ") + caixa() + QStringLiteral(" - Data Caixa: ") +
                  textoData + QStringLiteral(" - Vlr. Contagem: ") + pnlContagem->text() +
                  QStringLiteral(" - Divergência: ") + pnlDivergencia->text() + QStringLiteral(" - Funcionário: ") +
                  funcionario() + QLatin1Char('-') + nomeFuncionario());
      });
  // The closing is recorded: a printer that fails now is reported and the register still moves on.
  try {
    imprimeOperacao(QStringLiteral("FECHAMENTO"), Calculo.Saldo, QString());
  } catch (const std::exception& e) {
    erro(QString::fromUtf8(e.what()));
  }
  restauraModelo();
  AtualizaGrade();
  vd::messageBox(QStringLiteral("O processo de fechamento do caixa foi realizado com sucesso!"), kTitulo,
                 vd::BoxIcon::Information);
  // The next register of the point of sale: the following number today, or number 01 after a past day.
  if (!CaixaAnterior.isEmpty()) venda_.setPanel(1, CaixaAnterior);
  const QString hoje = vd::clock().now().date().toString(QStringLiteral("dd/MM/yyyy"));
  // Moves the working date on to today, so the next opening falls on the current day even after a
  // past day was closed.
  venda_.setPanel(6, hoje);
  venda_.login.DataMovimento = hoje;
  // Built from the panel after the operator's register was put back. With "103" there, a closing
  // of today gives "104" and one of an earlier day gives "101". The dates are compared as text, so
  // both sides must be dd/MM/yyyy.
  const QString proximo =
      hoje != textoData ? pdv() + QStringLiteral("01")
                        : pdv() + QStringLiteral("%1").arg(caixa().mid(1, 2).toInt() + 1, 2, 10, QLatin1Char('0'));
  venda_.setPanel(1, proximo);
  // Panel and session must hold the same register, as the sale form and this dialog read it from
  // the panel.
  venda_.sessao().Caixa = proximo;
  close();
}

// Turns focus changes into the Enter and Exit methods, each inside a guard so that an abort or
// error does not travel through Qt's event delivery. Focus events go on to the base class, so the
// fields still behave normally.
bool TFMovimentoCaixaRiziza::eventFilter(QObject* watched, QEvent* e) {
  // A click on a card message hides the message area and goes no further.
  if (e->type() == QEvent::MouseButtonRelease && (watched == lMensagemOperador || watched == lMensagemCliente)) {
    pMensagemTEF->hide();
    PAuxMensagemTEF_NF->hide();
    return true;
  }
  // Opening the combo's own list also takes the focus away, with the popup reason; that is not
  // leaving the field, so it is ignored. The isVisible tests keep the Exit methods from running
  // while the dialog is being closed.
  if (e->type() == QEvent::FocusIn) {
    if (watched == cmbOperacoes) vd::runGuarded([this] { cmbOperacoesEnter(); });
    if (watched == edtValor) vd::runGuarded([this] { edtValorEnter(); });
  } else if (e->type() == QEvent::FocusOut && watched == cmbOperacoes && isVisible() &&
             static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    vd::runGuarded([this] { cmbOperacoesExit(); });
  } else if (e->type() == QEvent::FocusOut && watched == edtContagem && isVisible()) {
    vd::runGuarded([this] { edtContagemExit(); });
  }
  return QDialog::eventFilter(watched, e);
}

void TFMovimentoCaixaRiziza::SairClick() {
  close();
}

void TFMovimentoCaixaRiziza::closeEvent(QCloseEvent* e) {
  // Done here so that it covers Sair, Esc, the timer and the end of a closing alike. A missing
  // file only makes remove answer false, which is ignored.
  QFile::remove(vd::programFile(QStringLiteral("COMANDA.TXT")));
  QDialog::closeEvent(e);
}

void TFMovimentoCaixaRiziza::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    // Goes through close() so that closeEvent runs and clears the file.
    close();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // Enter is consumed in both cases, so the dialog's default handling does not see it. It moves
    // the focus only on installations whose MUDARCAMPO reads "False".
    if (!mudarCampo_) focusNextChild();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace riziza
