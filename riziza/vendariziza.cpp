/*
 * Builds the sale window in code and ties its timers, serial packets, focus changes and keys to
 * the form's handlers. The constructor sets the error handler first, then creates the widgets, and
 * montaTela ends by linking item entry and keys and drawing the stored state. Most handlers
 * connected here run inside a guard, so an error in one of them ends in the program's error box
 * instead of passing through Qt's event loop. Status texts live in the screen state and are
 * mirrored to the labels, so a full redraw can restore them.
 */
#include "riziza/vendariziza.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/core/format.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_movimento.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

namespace {
// Each width gets 20 more pixels when the status bar is drawn, so the first label is 55 wide and
// the second starts at x 55.
const int kLarguraPainel[12] = {35, 30, 55, 40, 130, 35, 75, 35, 55, 45, 290, 5};

QLabel* painelTotal(QWidget* parent, const QString& name, int x, int y, const QString& cor) {
  auto* l = new QLabel(QStringLiteral("0,00"), parent);
  l->setObjectName(name);
  l->setGeometry(x, y, 180, 34);
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  l->setAutoFillBackground(true);
  l->setStyleSheet(QStringLiteral("background:%1; font: bold 18px;").arg(cor));
  return l;
}

// A maxLen of zero leaves Qt's own default limit in place.
QLineEdit* campo(QWidget* parent, const QString& name, int x, int y, int w, int maxLen = 0) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setGeometry(x, y, w, 30);
  if (maxLen > 0) e->setMaxLength(maxLen);
  return e;
}
}  // namespace

// The error handler is global to the process, not held by the form. Two forms alive at once would
// share it, and the first one destroyed would clear it for both.
TFVendaRiziza::TFVendaRiziza(DeviceSet devs, QWidget* parent) : QWidget(parent), devices(std::move(devs)) {
  setObjectName(QStringLiteral("FVendaRiziza"));
  // An error that escapes a handler is shown in the sale program's own error box.
  vd::setErrorHandler(
      [](const std::exception& e) { ::funcoes::MensagemRiziza(QString::fromUtf8(e.what()), QStringLiteral("E")); });
  montaTela();
  comandosVenda = new ComandosVenda(this);
  // The dialog is created on the stack when it is opened, so each opening starts with a fresh one
  // and nothing of it outlives the call. The name must match the one AbreTelaMovimentoCaixa
  // passes, or the screen is not found.
  telas.registra(QStringLiteral("TFMovimentoCaixaRiziza"), [this] {
    TFMovimentoCaixaRiziza tela(*this);
    vd::dialogHost().exec(tela);
  });
}

TFVendaRiziza::~TFVendaRiziza() {
  vd::setErrorHandler({});
}

// Widgets are created before anything that uses them: the calls at the end write to the status
// labels and link the fields. The object names repeat the member names, so a widget can also be
// found by name.
void TFVendaRiziza::montaTela() {
  setWindowTitle(screen.Caption);
  resize(1024, 768);

  LbClienteProd = new QLabel(QStringLiteral("Cliente"), this);
  LbClienteProd->setObjectName(QStringLiteral("LbClienteProd"));
  LbClienteProd->setGeometry(15, 10, 200, 20);
  VPedv_Cliente = campo(this, QStringLiteral("VPedv_Cliente"), 15, 32, 170, 14);
  VPedv_Cliente->setReadOnly(true);
  VPedv_Cliente->setText(QStringLiteral("000000"));
  // The product field lies exactly over the customer field, and the product name over the customer
  // name. One of each pair is hidden at a time, and the form starts with the customer's.
  VPedvi_Produto = campo(this, QStringLiteral("VPedvi_Produto"), 15, 32, 170, 13);
  VPedvi_Produto->hide();
  PCliente = new QLabel(this);
  PCliente->setObjectName(QStringLiteral("PCliente"));
  PCliente->setGeometry(195, 32, 600, 30);
  PCliente->setStyleSheet(QStringLiteral("background:white"));
  PProduto = new QLabel(this);
  PProduto->setObjectName(QStringLiteral("PProduto"));
  PProduto->setGeometry(195, 32, 600, 30);
  PProduto->setStyleSheet(QStringLiteral("background:white"));
  PProduto->hide();

  GroupBox2 = new QGroupBox(QStringLiteral("&Produtos (ALT+P)"), this);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  GroupBox2->setGeometry(15, 70, 780, 80);
  // Creates a caption and a bold, right-aligned field below it, both children of GroupBox2, so x
  // counts from the group's edge and hiding the group hides them.
  auto numerico = [&](const QString& name, const QString& rotulo, int x) {
    auto* l = new QLabel(rotulo, GroupBox2);
    l->setGeometry(x, 18, 200, 18);
    auto* e = campo(GroupBox2, name, x, 38, 200);
    e->setAlignment(Qt::AlignRight);
    QFont f = e->font();
    f.setBold(true);
    e->setFont(f);
    return e;
  };
  VPedvi_Qtde = numerico(QStringLiteral("VPedvi_Qtde"), QStringLiteral("Quantidade / Peso"), 10);
  VPedvi_ValorUnit = numerico(QStringLiteral("VPedvi_ValorUnit"), QStringLiteral("Valor Unitário"), 260);
  VPedvi_ValorTotal = numerico(QStringLiteral("VPedvi_ValorTotal"), QStringLiteral("Valor Total"), 510);
  // Only the two money fields get two decimals here; the quantity may be a weight and is left
  // without the property.
  VPedvi_ValorUnit->setProperty(kCasasDecimais, 2);
  VPedvi_ValorTotal->setProperty(kCasasDecimais, 2);

  Label37 = new QLabel(QStringLiteral("Acr/Des(%)"), this);
  Label37->setObjectName(QStringLiteral("Label37"));
  Label37->setGeometry(15, 160, 100, 20);
  VPedv_PorDesconto = campo(this, QStringLiteral("VPedv_PorDesconto"), 120, 155, 120);

  GroupBox3 = new QGroupBox(QStringLiteral("&Finalização da Venda (ALT+F)"), this);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  GroupBox3->setGeometry(15, 515, 500, 180);
  VPedvv_Cobranca = new QComboBox(GroupBox3);
  VPedvv_Cobranca->setObjectName(QStringLiteral("VPedvv_Cobranca"));
  VPedvv_Cobranca->setGeometry(10, 30, 250, 30);
  Label8 = new QLabel(QStringLiteral("Valor"), GroupBox3);
  Label8->setObjectName(QStringLiteral("Label8"));
  Label8->setGeometry(270, 10, 100, 18);
  VPedvv_Valor = campo(GroupBox3, QStringLiteral("VPedvv_Valor"), 270, 30, 200);
  // This label is hidden and serves as storage: its text holds the kind of payment, PRAZO at the
  // start, and can be replaced by another such as VISTA.
  Pagamento = new QLabel(QStringLiteral("PRAZO"), GroupBox3);
  Pagamento->setObjectName(QStringLiteral("Pagamento"));
  Pagamento->hide();

  GroupBox5 = new QGroupBox(this);
  GroupBox5->setObjectName(QStringLiteral("GroupBox5"));
  // Takes the same rectangle as GroupBox3, so the two are meant to be shown in turn; being created
  // later, this one would cover the other.
  GroupBox5->setGeometry(15, 515, 500, 180);
  GroupBox5->hide();

  MemItens = new QPlainTextEdit(this);
  MemItens->setObjectName(QStringLiteral("MemItens"));
  MemItens->setReadOnly(true);
  // Only the program writes the list: an undo history of its lines would grow with every item for nothing.
  MemItens->setUndoRedoEnabled(false);
  MemItens->setGeometry(15, 195, 780, 310);
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::Monospace);
  mono.setBold(true);
  MemItens->setFont(mono);

  GroupBox4 = new QGroupBox(this);
  GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
  GroupBox4->setGeometry(530, 515, 265, 180);
  PTotal = painelTotal(GroupBox4, QStringLiteral("PTotal"), 70, 15, QStringLiteral("white"));
  PTroco = painelTotal(GroupBox4, QStringLiteral("PTroco"), 70, 55, QStringLiteral("white"));
  // PSaldo and PVista share one place and PPrazo and PDesconto another. All four start hidden, and
  // showing both of a pair would leave only the later one visible.
  PSaldo = painelTotal(GroupBox4, QStringLiteral("PSaldo"), 70, 95, QStringLiteral("yellow"));
  PVista = painelTotal(GroupBox4, QStringLiteral("PVista"), 70, 95, QStringLiteral("yellow"));
  PPrazo = painelTotal(GroupBox4, QStringLiteral("PPrazo"), 70, 135, QStringLiteral("yellow"));
  PDesconto = painelTotal(GroupBox4, QStringLiteral("PDesconto"), 70, 135, QStringLiteral("yellow"));
  for (QLabel* l : {PSaldo, PVista, PPrazo, PDesconto}) l->hide();

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(810, 10, 200, 690);
  // In rotulos the bar separates captions placed side by side, while a line break stays inside one
  // caption and makes it two lines high.
  struct Botao {
    const char* nome;
    const char* rotulos;
    const char* dica;  // the hint of the button's picture
  };
  // Ten buttons of 64 pixels with 5 between them take 685, which fits the 690 of Panel1. An
  // eleventh would not fit without changing these sizes.
  const Botao botoes[] = {{"Panel4", "F2|Con-|sulta", "Consulta"},
                          {"Panel2", "F3|Troca|Vended", "Troca Vendedor"},
                          {"Panel10", "F4|Desc.|Item", "Desconto no Item"},
                          {"Panel7", "F5|Abre|Venda", "Abre Venda"},
                          {"Panel8", "F6|Abre|Gaveta", "Abre Gaveta"},
                          {"Panel9", "F7|Cancela|Item", "Cancela Item"},
                          {"Panel6", "F8|Opera|ções", "Operações"},
                          {"Panel3", "F11|Cons|Produto", "Consulta Produtos"},
                          {"Panel11", "F12|Conv.\nFarmá.", "Seleciona Convênio Farmárcia"},
                          {"Panel5", "Alt+S|Sair", "Sair"}};
  int y = 0;
  for (const Botao& b : botoes) {
    auto* p = new QFrame(Panel1);
    p->setObjectName(QString::fromLatin1(b.nome));
    p->setGeometry(0, y, 200, 64);
    p->setStyleSheet(QStringLiteral("background:white"));
    p->setToolTip(QString::fromUtf8(b.dica));
    int x = 4;
    // Captions start at 4, 68 and 132 and are 64 wide, so three of them fill the 200 pixels of a
    // button.
    for (const QString& r : QString::fromUtf8(b.rotulos).split(u'|')) {
      auto* l = new QLabel(r, p);
      // Blue is the released look every operation returns to; red means running (or F7's cancel mode).
      l->setStyleSheet(QStringLiteral("color:blue"));
      const bool duasLinhas = r.contains(u'\n');
      // Both heights are centred in the 64 pixels: 8 plus half of 48 and 20 plus half of 24 both
      // give 32.
      l->setGeometry(x, duasLinhas ? 8 : 20, 64, duasLinhas ? 48 : 24);
      // The cancel button shows no key caption.
      if (QLatin1String(b.nome) == QLatin1String("Panel9") && r == u"F7") l->hide();
      x += 64;
    }
    // Only these two buttons get a member pointer; the others have to be reached through their
    // object names.
    if (QLatin1String(b.nome) == QLatin1String("Panel8")) Panel8 = p;
    if (QLatin1String(b.nome) == QLatin1String("Panel5")) Panel5 = p;
    y += 69;
  }

  // The message boxes from here on overlap the item list. Qt draws later siblings on top, so they
  // must be created after the list to be seen over it.
  PMensagem = new QLabel(this);
  PMensagem->setObjectName(QStringLiteral("PMensagem"));
  PMensagem->setGeometry(200, 300, 600, 60);
  PMensagem->hide();
  pnlAguarde = new QLabel(QStringLiteral("Abrindo Cupom, Aguarde..."), this);
  pnlAguarde->setObjectName(QStringLiteral("pnlAguarde"));
  pnlAguarde->setGeometry(200, 370, 600, 60);
  pnlAguarde->hide();
  PMsgEcfTef = new QLabel(this);
  PMsgEcfTef->setObjectName(QStringLiteral("PMsgEcfTef"));
  PMsgEcfTef->setGeometry(15, 700, 780, 22);
  PMsgTrn = new QFrame(this);
  PMsgTrn->setObjectName(QStringLiteral("PMsgTrn"));
  PMsgTrn->setGeometry(200, 300, 600, 80);
  PMsgTrn->setFrameShape(QFrame::Panel);
  PMsgTrn->hide();
  LblMsg = new QLabel(PMsgTrn);
  LblMsg->setObjectName(QStringLiteral("LblMsg"));
  LblMsg->setGeometry(10, 10, 580, 60);
  LblMsg->setAlignment(Qt::AlignCenter);
  PAuxMensagemTEF = new QFrame(this);
  PAuxMensagemTEF->setObjectName(QStringLiteral("PAuxMensagemTEF"));
  PAuxMensagemTEF->setGeometry(100, 195, 700, 310);
  PAuxMensagemTEF->setFrameShape(QFrame::Panel);
  pMensagemTEF = new QFrame(PAuxMensagemTEF);
  pMensagemTEF->setObjectName(QStringLiteral("pMensagemTEF"));
  pMensagemTEF->setGeometry(5, 5, 690, 300);
  // Fills the three member pointers it receives by reference. The operator's and the customer's
  // message are built alike, 150 high, one at 0 and the other at 150, and together they fill the
  // 300 of pMensagemTEF.
  auto mensagemTEF = [this](QFrame*& painel, QLabel*& titulo, QLabel*& texto, const char* nome, const char* nomeTitulo,
                            const QString& rotulo, const char* nomeTexto, int y) {
    painel = new QFrame(pMensagemTEF);
    painel->setObjectName(QString::fromLatin1(nome));
    painel->setGeometry(0, y, 690, 150);
    titulo = new QLabel(rotulo, painel);
    titulo->setObjectName(QString::fromLatin1(nomeTitulo));
    titulo->setGeometry(5, 5, 680, 22);
    texto = new QLabel(painel);
    texto->setObjectName(QString::fromLatin1(nomeTexto));
    texto->setGeometry(5, 30, 680, 115);
    texto->setAlignment(Qt::AlignCenter);
    texto->setWordWrap(true);
    texto->setStyleSheet(QStringLiteral("font: bold 24px;"));
    // Each message is hidden by itself and the outer frame is hidden as well, so a message appears
    // only when both its own panel and PAuxMensagemTEF are shown.
    painel->hide();
  };
  mensagemTEF(pMensagemOperador, Label42, lMensagemOperador, "pMensagemOperador", "Label42",
              QStringLiteral("Mensagem Operador"), "lMensagemOperador", 0);
  mensagemTEF(pMensagemCliente, Label43, lMensagemCliente, "pMensagemCliente", "Label43",
              QStringLiteral("Mensagem Cliente"), "lMensagemCliente", 150);
  PAuxMensagemTEF->hide();
  PStatus = new QFrame(this);
  PStatus->setObjectName(QStringLiteral("PStatus"));
  PStatus->setGeometry(1000, 740, 20, 20);
  PStatus->setAutoFillBackground(true);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->setReadOnly(true);
  // Focus by click only keeps this field out of the Tab order.
  Edit1->setFocusPolicy(Qt::ClickFocus);
  Edit1->hide();

  int x = 0;
  for (int i = 0; i < 12; ++i) {
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    l->setGeometry(x, 746, kLarguraPainel[i] + 20, 22);
    l->setFrameShape(QFrame::Panel);
    StatusBar1[i] = l;
    x += kLarguraPainel[i] + 20;
  }

  auto timer = [&](const QString& name, int ms, bool on) {
    auto* t = new QTimer(this);
    t->setObjectName(name);
    t->setInterval(ms);
    if (on) t->start();
    return t;
  };
  // Timers are armed at creation; the ones running from the start are started by the program start.
  Timer1 = timer(QStringLiteral("Timer1"), 1000, false);
  Timer2 = timer(QStringLiteral("Timer2"), 1000, false);
  Timer3 = timer(QStringLiteral("Timer3"), 1500, false);
  Timer4 = timer(QStringLiteral("Timer4"), 1000, false);
  Timer5 = timer(QStringLiteral("Timer5"), 10000, false);
  Timer6 = timer(QStringLiteral("Timer6"), 1000, false);
  Timer7 = timer(QStringLiteral("Timer7"), 1000, false);
  // The timer stops itself, so each start gives one release of the input gate after 1500 ms. Left
  // running, it would also lift a block set later.
  connect(Timer3, &QTimer::timeout, this, [this] {
    Timer3->stop();
    vd::inputGate().unblock();
  });
  // A slot that throws into Qt's event loop can bring the program down, so each handler runs
  // guarded.
  connect(Timer1, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer1Timer(); }); });
  connect(Timer6, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer6Timer(); }); });
  connect(Timer7, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer7Timer(); }); });
  connect(Timer4, &QTimer::timeout, this, [this] { vd::runGuarded([this] { Timer4Timer(); }); });
  // Packets from the serial port reach the form through this connection, which needs the port
  // object to exist already in the device set. With the form as context, it ends when the form is
  // destroyed.
  connect(devices.balmak.get(), &vd::devices::SerialPacketPort::packet, this,
          [this](const QByteArray& dados) { vd::runGuarded([&] { PacoteDados1Packet(dados); }); });

  VPedv_Cliente->installEventFilter(this);
  VPedvi_Produto->installEventFilter(this);
  // The list is watched so that focus landing on it can be sent back to the product field.
  MemItens->installEventFilter(this);
  // Tab follows the order of a sale: customer, product, quantity, unit price and total.
  setTabOrder(VPedv_Cliente, VPedvi_Produto);
  setTabOrder(VPedvi_Produto, VPedvi_Qtde);
  setTabOrder(VPedvi_Qtde, VPedvi_ValorUnit);
  setTabOrder(VPedvi_ValorUnit, VPedvi_ValorTotal);
  // These calls come last because they work on the widgets created above; atualizaTela alone
  // writes to all twelve status labels and to PStatus.
  LigaEntradaItens();
  LigaTeclas();
  atualizaTela();
}

// State and label change together. A text set on the label alone would be lost at the next
// atualizaTela. Panel 6 must hold the sale date as dd/MM/yyyy, because the price lookup dialog
// parses it.
void TFVendaRiziza::setPanel(int i, const QString& text) {
  screen.StatusBar1[i] = text;
  StatusBar1[i]->setText(text);
}

void TFVendaRiziza::atualizaTela() {
  for (int i = 0; i < 12; ++i) StatusBar1[i]->setText(screen.StatusBar1[i]);
  setWindowTitle(screen.Caption);
  QPalette p = PStatus->palette();
  // Red stands for ImpressoraConectada being true and yellow for false. The colour shows because
  // PStatus fills its own background from the palette.
  p.setColor(QPalette::Window, estacao().ImpressoraConectada ? Qt::red : Qt::yellow);
  PStatus->setPalette(p);
}

// Returns the first row of a table, or nothing when the table is empty. The query has no order, so
// it suits tables that hold a single row.
std::optional<Row> TFVendaRiziza::linhaParametros(const char* tabela) const {
  const QString nome = QString::fromLatin1(tabela);
  // The row is handed to Lembrado under the table's name, and an invalid value stands for an empty
  // table. The name is joined into the SQL because a table name cannot be a bound parameter.
  const QVariant v = ::funcoes::Lembrado(nome, [&] {
    const auto linha = db().selectFirst(QStringLiteral("*"), QStringLiteral("FROM ") + nome);
    return linha ? QVariant(*linha) : QVariant();
  });
  if (!v.isValid()) return std::nullopt;
  return v.toMap();
}

QString TFVendaRiziza::pastaDados() const {
  return vd::programFile(QStringLiteral("Dados"));
}

void TFVendaRiziza::keyPressEvent(QKeyEvent* e) {
  // Alt+S leaves the program through the exit question, as the exit panel does.
  if (e->key() == Qt::Key_S && e->modifiers() == Qt::AltModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TFVendaRiziza::AbreTelaMovimentoCaixa() {
  AbreTela(QStringLiteral("TFMovimentoCaixaRiziza"));
}

bool TFVendaRiziza::event(QEvent* e) {
  // FormActivate may open a dialog, and closing that activates this window again. The flag keeps
  // such a nested activation from starting it a second time; it is cleared once the guarded call
  // returns, so the next real activation runs it again.
  if (e->type() == QEvent::WindowActivate && !ativando_) {
    ativando_ = true;
    vd::runGuarded([this] { FormActivate(); });
    ativando_ = false;
  }
  return QWidget::event(e);
}

// Reacts to focus changes without using them up: the event still goes on to the watched widget
// through the base class.
bool TFVendaRiziza::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    if (watched == VPedv_Cliente) vd::runGuarded([this] { VPedv_ClienteEnter(); });
    if (watched == MemItens) {
      // The list gives the focus straight back to the product field, with its text selected so
      // that the next code typed replaces it.
      VPedvi_Produto->setFocus();
      VPedvi_Produto->selectAll();
    }
  } else if (e->type() == QEvent::FocusOut && watched == VPedv_Cliente) {
    // Cleared on leaving the customer field, whatever takes the focus next, even another window.
    sale.NoCampoCliente = false;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace riziza
