/*
 * Runs the register's operations screen: a grid of paired buttons for the fiscal printer, card
 * terminal, registration, cash, pharmacy and shutdown tasks. The constructor builds the buttons
 * and connects them; each show then fits captions and enabled states to the workstation's
 * keyboard, its printer model and the installation. A click checks the operator's right where one
 * applies and hands the work to the fiscal operations, a device routine, an outside program or a
 * screen opened by its registered name. The sale screen passed in supplies session, workstation,
 * database and devices to them. The same buttons are also clicked from code on a screen that is
 * not shown, for a coupon left open and for the mini-keyboard's X reading.
 */
#include "riziza/operacoesif.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QProcess>
#include <vector>

#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/keys.h"
#include "riziza/ecf_cupom.h"
#include "riziza/ecf_inicio.h"
#include "riziza/funcoesnfce.h"
#include "riziza/funcoessat.h"
#include "riziza/operacoesfiscais.h"
#include "riziza/tef.h"
#include "riziza/tef_administrativo.h"
#include "riziza/tef_sitef.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"
#include "shared/dispositivos.h"
#include "shared/lancadores.h"
#include "shared/parametros.h"

namespace riziza {

namespace {

const QString kTitulo = QStringLiteral("Venda Balcão");

// The system's restart or shutdown, asked of the service manager without a shell.
void desligaPeloSistema(bool reinicia) {
  QProcess::startDetached(QStringLiteral("systemctl"),
                          {reinicia ? QStringLiteral("reboot") : QStringLiteral("poweroff")});
}

// A static inside a function is built at its first use, so it does not depend on the order in
// which files initialise their globals. It is returned by reference: DefineDesligamento replaces
// the stored function and desligaComputador calls whatever is stored at that moment.
std::function<void(bool)>& desligamento() {
  static std::function<void(bool)> f = desligaPeloSistema;
  return f;
}

// Only the exact text "Sim" counts as yes; an empty value or another spelling is a no.
bool parametroSim(const char* codigo) {
  return ::funcoes::LeParametroG(QString::fromLatin1(codigo)) == u"Sim";
}

// The logged-in user's right; otherwise "Operação Bloqueada." (or `texto`) and false.
bool permitido(TFVendaRiziza& v, const char* codigo, const QString& texto = QStringLiteral("Operação Bloqueada.")) {
  // The refusal is told here, so a caller only has to return on false.
  if (::funcoes::TemPermissao(v.sessao().UsuarioLogado, QString::fromLatin1(codigo))) return true;
  ::funcoes::MensagemSistema(texto);
  return false;
}

// setStyleSheet replaces the button's whole sheet, so the font is given again with each colour; a
// sheet with the colour alone would lose the bold 8pt text.
void pinta(QAbstractButton* b, const char* cor) {
  b->setStyleSheet(QStringLiteral("font: bold 8pt; color: %1").arg(QLatin1String(cor)));
}

}  // namespace

// The replacement holds for the whole process, not for one screen. An empty function puts the
// system's own restart and shutdown back, so the stored one can be called without a test.
void TFIF::DefineDesligamento(std::function<void(bool)> f) {
  desligamento() = f ? std::move(f) : desligaPeloSistema;
}

// The order matters: montaTela fills the button pointers that liga and the lines after it
// dereference. The fiscal printer's and pharmacy buttons get their final state only when the
// screen is shown, so a screen that is built and clicked without showing keeps the states set
// here.
TFIF::TFIF(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FIF"));
  setWindowTitle(titulo());
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  montaTela();
  criaMenuRelatorios();
  liga();
  // The position until the first show; FormShow then moves the screen to (1, 1).
  move(8, 40);
  // Without the register's cash control the cash register is not reached from here.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.103")) == u"Não") {
    // Both buttons of the pair are disabled, since either may be the one on top. Only the exact
    // value "Não" leads here; an empty parameter leaves them enabled.
    Caixa->setEnabled(false);
    Caixa2->setEnabled(false);
  }
}

void TFIF::montaTela() {
  setFixedSize(392, 420);
  // One place of the grid: where to store the flat button and the push button, with the object
  // name, caption and hint of each. The double pointers let the loop below fill the class's own
  // members.
  struct Celula {
    QToolButton** rapido;
    const char *nomeRapido, *legendaRapido, *dicaRapido;
    QPushButton** botao;
    const char *nomeBotao, *legendaBotao, *dicaBotao;
  };
  // The order of the rows is the order on the screen, left to right and then down, so inserting
  // one shifts all that follow. The suffix 2 does not tell the kind of button: LeituraX2 is a push
  // button, but BProduto2 and BCliente2 are the flat ones of their pairs.
  const Celula celulas[] = {
      {&LeituraX, "LeituraX", "Leitura &X", "Imprime a Leitura X", &LeituraX2, "LeituraX2", "Leitura X",
       "Emitir Leitura X"},
      {&LeituraZ, "LeituraZ", "Leitura &Z", "Imprime a Leitura Z", &LeituraZ2, "LeituraZ2", "Redução Z",
       "Emite Redução Z"},
      {&Verao, "Verao", "Horário &Verão", "Altera para o Horário de Verão", &Verao2, "Verao2", "Horário Verão",
       "Alterar Impressora para Horário de Verão"},
      {&Normal, "Normal", "Horário &Normal", "Altera para o Horário Normal", &Normal2, "Normal2", "Horário Normal",
       "Alterar Impressora para Horário Normal"},
      {&Cancela, "Cancela", "&Cancela Cupom", "Cancela o último Cupom", &Cancela2, "Cancela2", "Cancela Cupom",
       "Cancelar Último Cupom Fiscal"},
      {&Config, "Config", "C&onfiguração", "Configura a impressora fiscal", &Config2, "Config2", "Configuração",
       "Configurar Impressora"},
      {&Descarga, "Descarga", "Descarga &PDV", "Descarga do PDV", &Descarga2, "Descarga2", "Descarga PDV",
       "Descarga do PDV"},
      {&Caixa, "Caixa", "C&aixa", "Movimento de Caixa", &Caixa2, "Caixa2", "Caixa", "Movimento de Caixa"},
      {&Reinicia, "Reinicia", "&Reinicia", "Reiniciar Computador", &Reinicia2, "Reinicia2", "Reinicia",
       "Reiniciar Computador"},
      {&Desliga, "Desliga", "&Desliga", "Desligar o Computador", &Desliga2, "Desliga2", "Desliga",
       "Desligar o Computador"},
      {&BProduto2, "BProduto2", "Prod&uto", "Cadastro Rápido de Produto", &BProduto, "BProduto", "Prod&uto",
       "Cadastro Rápido de Produto"},
      {&BCliente2, "BCliente2", "C&liente", "Cadastro Rápido de Cliente", &BCliente, "BCliente", "C&liente",
       "Cadastro Rápido de Cliente"},
      {&TEF, "TEF", "&Gerenciar TEF", "Gerenciamento do TEF", &TEF2, "TEF2", "Gerenciar TEF", "Gerenciamento do TEF"},
      {&btResumoVendas, "btResumoVendas", "R&esumo de Vendas", "Emitir Resumo de Vendas", &btResumoVendas2,
       "btResumoVendas2", "Resumo de Vendas", "Emitir Resumo de Vendas"},
      {&BNFCe, "BNFCe", "Gerenciar &NFC-e", "Gerenciar NFC-e", &BGerenciarNFCeSAT, "BGerenciarNFCeSAT",
       "Gerenciar NFC-e", "Gerenciar NFC-e"},
      {&btnFuncional1, "btnFuncional1", "&Funcional Card", "Funcional Card", &btnFuncional2, "btnFuncional2",
       "Funcional Card", "Funcional Card"},
      {&btnFarmPopular, "btnFarmPopular", "Gerenciar F. Popular", "Farmácia Popular", &btnFarmPopular2,
       "btnFarmPopular2", "Gerenciar F. Popular", ""},
      {&Sair, "Sair", "&Sair", "Sair", &BSair2, "BSair2", "Sair", "Sair"},
  };
  // Three columns by six rows give 18 places, and the table has 18 entries. One more would read
  // topos[6], past the end, so a new entry needs a new row here and a taller screen.
  const int esquerdas[] = {6, 133, 261};
  const int topos[] = {1, 70, 139, 208, 278, 348};
  int i = 0;
  for (const Celula& c : celulas) {
    // Both buttons of a pair take this same rectangle. Config, the sixth entry, has i = 5: column
    // 5 % 3 = 2 and row 5 / 3 = 1, so it sits at (261, 70).
    const QRect lugar(esquerdas[i % 3], topos[i / 3], 127, 69);
    auto* r = new QToolButton(this);
    r->setObjectName(QString::fromLatin1(c.nomeRapido));
    r->setText(QString::fromUtf8(c.legendaRapido));
    r->setToolTip(QString::fromUtf8(c.dicaRapido));
    r->setAutoRaise(true);
    r->setGeometry(lugar);
    r->setMouseTracking(true);
    // The filter lets eventFilter see the mouse entering the button and move the blue caption to
    // it.
    r->installEventFilter(this);
    pinta(r, "black");
    *c.rapido = r;
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(c.nomeBotao));
    b->setText(QString::fromUtf8(c.legendaBotao));
    b->setToolTip(QString::fromUtf8(c.dicaBotao));
    b->setGeometry(lugar);
    // In a QDialog push buttons are auto-default and take Return as a click. Turned off, Return is
    // left to keyPressEvent, which may use it to step to the next field.
    b->setAutoDefault(false);
    b->installEventFilter(this);
    pinta(b, "black");
    // The push button stays hidden, with the flat one in use, until FormShow or FormActivate shows
    // it and raises it over its partner.
    b->hide();
    *c.botao = b;
    ++i;
  }
  // Disabled until FormActivate has read whether the installation is a pharmacy.
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(btnFuncional1), static_cast<QAbstractButton*>(btnFuncional2),
        static_cast<QAbstractButton*>(btnFarmPopular), static_cast<QAbstractButton*>(btnFarmPopular2)})
    b->setEnabled(false);
  // Hidden here and lent to the X reading, the Z reduction and the cancellation, which receive it
  // as the message panel of their TelaRelatorio.
  PMensagem = new QLabel(this);
  PMensagem->setObjectName(QStringLiteral("PMensagem"));
  PMensagem->setGeometry(261, 70, 248, 81);
  PMensagem->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PMensagem->setStyleSheet(QStringLiteral("font: bold; color: blue"));
  PMensagem->hide();
}

// `ambos` ties the two buttons of a pair to one handler, so it makes no difference which of them
// is on top. The pairs that do not share a handler this way are connected one by one below.
void TFIF::liga() {
  auto ambos = [this](QToolButton* r, QPushButton* b, void (TFIF::*h)()) {
    vd::connectGuarded(r, &QToolButton::clicked, this, [this, h](bool) { (this->*h)(); });
    vd::connectGuarded(b, &QPushButton::clicked, this, [this, h](bool) { (this->*h)(); });
  };
  ambos(LeituraX, LeituraX2, &TFIF::LeituraXClick);
  ambos(LeituraZ, LeituraZ2, &TFIF::LeituraZClick);
  ambos(Verao, Verao2, &TFIF::VeraoClick);
  ambos(Normal, Normal2, &TFIF::NormalClick);
  ambos(Cancela, Cancela2, &TFIF::CancelaClick);
  ambos(Config, Config2, &TFIF::ConfigClick);
  ambos(Reinicia, Reinicia2, &TFIF::ReiniciaClick);
  ambos(Desliga, Desliga2, &TFIF::DesligaClick);
  ambos(BProduto2, BProduto, &TFIF::BProdutoClick);
  ambos(BCliente2, BCliente, &TFIF::BClienteClick);
  ambos(TEF, TEF2, &TFIF::TEFClick);
  ambos(btResumoVendas, btResumoVendas2, &TFIF::btResumoVendasClick);
  ambos(btnFuncional1, btnFuncional2, &TFIF::btnFuncional1Click);
  ambos(btnFarmPopular, btnFarmPopular2, &TFIF::btnFarmPopularClick);
  vd::connectGuarded(Sair, &QToolButton::clicked, this, [this](bool) { close(); });
  vd::connectGuarded(BSair2, &QPushButton::clicked, this, [this](bool) { close(); });
  // The push button of the export clicks the flat one; the flat button of NFC-e clicks the push one.
  vd::connectGuarded(Descarga, &QToolButton::clicked, this, [this](bool) { DescargaClick(); });
  vd::connectGuarded(Descarga2, &QPushButton::clicked, this, [this](bool) { Descarga->click(); });
  vd::connectGuarded(Caixa, &QToolButton::clicked, this, [this](bool) { CaixaClick(); });
  vd::connectGuarded(Caixa2, &QPushButton::clicked, this, [this](bool) { Caixa2Click(); });
  vd::connectGuarded(BGerenciarNFCeSAT, &QPushButton::clicked, this, [this](bool) { BGerenciarNFCeSATClick(); });
  vd::connectGuarded(BNFCe, &QToolButton::clicked, this, [this](bool) { BGerenciarNFCeSAT->click(); });
}

// Runs on each show, not only the first, so the states follow a printer model or installation
// changed since. FormActivate comes second because it raises the pharmacy buttons and brings the
// whole window to the front.
void TFIF::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  vd::runGuarded([this] {
    FormShow();
    FormActivate();
  });
}

void TFIF::FormShow() {
  move(1, 1);
  const bool mini = venda_.estacao().MiniTeclado;
  if (mini) {
    for (QToolButton* r : {LeituraX, LeituraZ, Verao, Normal, Cancela, Config, Descarga, Caixa, Reinicia, Desliga})
      r->setEnabled(false);
    // With the mini-keyboard the push buttons cover the flat ones, because they take the focus
    // that `navega` moves with the configured arrow keys. The two pharmacy push buttons are
    // missing from this list: FormActivate alone decides about them.
    for (QPushButton* b : {LeituraX2, LeituraZ2, Verao2, Normal2, Cancela2, Config2, Descarga2, Caixa2, BProduto,
                           BCliente, btResumoVendas2, Reinicia2, Desliga2, TEF2, BSair2, BGerenciarNFCeSAT}) {
      b->show();
      b->raise();
    }
    LeituraX2->setFocus();
  }
  const QString modelo = venda_.estacao().ModeloImpressora.trimmed();
  // The X reading, focused above, is about to be disabled on SAT, so the focus goes to the
  // cancellation. Cancela2 is visible only when the mini-keyboard branch has shown it, hence this
  // test comes after that branch.
  if (modelo == u"SAT" && Cancela2->isVisible()) Cancela2->setFocus();
  if (modelo == u"NFC-e") {
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(BGerenciarNFCeSAT), static_cast<QAbstractButton*>(BNFCe)}) {
      b->setText(QStringLiteral("Gerenciar N&FC-e"));
      b->setToolTip(QStringLiteral("Gerenciar NFC-e"));
    }
    DesabilitaBtnNFCe(false);
  } else if (modelo == u"SAT") {
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(BGerenciarNFCeSAT), static_cast<QAbstractButton*>(BNFCe)}) {
      b->setText(QStringLiteral("Gerenciar C&F-e-SAT"));
      b->setToolTip(QStringLiteral("Gerenciar CF-e-SAT"));
    }
    DesabilitaBtnSAT(true);
  } else {
    // Any other model, also an empty one, is treated as a fiscal printer: its operations are
    // enabled and the electronic document management is not.
    DesabilitaBtnNFCe(true);
  }
}

// Gives one column of the first INF_CLIENTE row as trimmed text, or an empty string without a row.
// The column name goes into the statement as it stands, so only fixed names from the code may be
// passed.
QString TFIF::infCliente(const char* coluna) const {
  // Read afresh: the installation may have changed since the sale began.
  const QString nome = QString::fromLatin1(coluna);
  const auto inf = venda_.db().selectFirst(nome, QStringLiteral("FROM INF_CLIENTE"));
  return inf ? inf->value(nome).toString().trimmed() : QString();
}

bool TFIF::farmacia() const {
  return infCliente("FARMACIA") == u"True";
}

// On a pharmacy the two push buttons are shown and raised over the flat ones even without the
// mini-keyboard. Elsewhere they are hidden and the disabled flat ones remain in their places.
void TFIF::FormActivate() {
  const bool sim = farmacia();
  for (QAbstractButton* b :
       {static_cast<QAbstractButton*>(btnFuncional1), static_cast<QAbstractButton*>(btnFuncional2),
        static_cast<QAbstractButton*>(btnFarmPopular), static_cast<QAbstractButton*>(btnFarmPopular2)})
    b->setEnabled(sim);
  for (QPushButton* b : {btnFuncional2, btnFarmPopular2}) {
    b->setVisible(sim);
    if (sim) b->raise();
  }
  raise();
  activateWindow();
}

// Despite the name, true enables the fiscal printer's buttons, cancellation included, and disables
// the NFC-e management; false does the reverse. FormShow passes false for NFC-e and true for a
// fiscal printer.
void TFIF::DesabilitaBtnNFCe(bool habilita) {
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{LeituraX, LeituraX2, LeituraZ, LeituraZ2, Verao,
                                                                    Verao2, Normal, Normal2, Cancela, Cancela2})
    b->setEnabled(habilita);
  BNFCe->setEnabled(!habilita);
  BGerenciarNFCeSAT->setEnabled(!habilita);
}

// Unlike on NFC-e, the cancellation stays enabled on SAT, because CancelaUltimoCupom can cancel
// the order's CF-e through the SAT package. The readings and the clock belong to a fiscal printer
// and are disabled.
void TFIF::DesabilitaBtnSAT(bool sat) {
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{LeituraX, LeituraX2, LeituraZ, LeituraZ2, Verao,
                                                                    Verao2, Normal, Normal2})
    b->setEnabled(!sat);
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{Cancela, Cancela2, BNFCe, BGerenciarNFCeSAT})
    b->setEnabled(sat);
}

// Receives the keys that the focused button did not use, so an arrow key handled by `navega` does
// not get here.
void TFIF::keyPressEvent(QKeyEvent* e) {
  const int key = vd::virtualKey(*e);
  if (key == vd::vk::Escape) {
    close();
    return;
  }
  // The exit key is compared with the typed text, ignoring case, and only with the mini-keyboard.
  // The tests for empty text matter: without them an unset exit key would equal any key that types
  // nothing, such as Shift, and close the screen.
  const QString sair = venda_.mini.TeclaSairSistema.trimmed().toUpper();
  if (venda_.estacao().MiniTeclado && !sair.isEmpty() && !e->text().isEmpty() && e->text().toUpper() == sair) {
    close();
    return;
  }
  // The key is tested first, so the database is read only on Return. Just the exact value "False"
  // makes Return step to the next control; otherwise the base dialog handles it.
  if (key == vd::vk::Return && infCliente("MUDARCAMPO") == u"False") {
    focusNextChild();
    return;
  }
  vd::SuiteDialog::keyPressEvent(e);
}

// Moves the focus from `botao` along the chain below when `key` is one of the two configured arrow
// keys. True means the focus moved and the key is used up; false lets the key take its normal
// course.
bool TFIF::navega(QPushButton* botao, int key) {
  // The setting may hold the character or the number of the key: key 65 matches both "A" and "65".
  // An empty setting matches nothing.
  auto confere = [key](const QString& tecla) {
    const QString t = tecla.trimmed().toUpper();
    return !t.isEmpty() && (QString(QChar(key & 0xFF)) == t || QString::number(key) == t);
  };
  const bool esquerda = confere(venda_.mini.TeclaSetaEsquerda);
  // When both settings name the same key, left wins.
  const bool direita = !esquerda && confere(venda_.mini.TeclaSetaDireita);
  if (!esquerda && !direita) return false;
  using Lista = std::vector<QPushButton*>;
  // The neighbours of one button, in order of preference for each direction; an empty list is an
  // end of the chain.
  struct Passo {
    QPushButton* de;
    Lista esquerda, direita;
  };
  const bool farm = farmacia();
  // The chain must name a way round each button that may be hidden. To the right of
  // BGerenciarNFCeSAT comes btnFuncional2; outside a pharmacy that one is hidden, so the search
  // goes on to BSair2. A button added to the grid also needs its place here, or the arrow keys
  // will neither reach nor leave it.
  const Passo passos[] = {
      {LeituraX2, {}, {LeituraZ2}},
      {LeituraZ2, {LeituraX2}, {Verao2}},
      {Verao2, {LeituraZ2}, {Normal2}},
      {Normal2, {Verao2}, {Cancela2}},
      {Cancela2, {Normal2}, {Config2}},
      {Config2, {Cancela2}, {Descarga2}},
      {Descarga2, {Config2}, {Caixa2}},
      {Caixa2, {Descarga2}, {Reinicia2}},
      {Reinicia2, {Caixa2}, {Desliga2}},
      {Desliga2, {Reinicia2}, {BProduto}},
      {BProduto, {Desliga2}, {BCliente}},
      {BCliente, {BProduto}, {TEF2}},
      {TEF2, {BCliente}, {btResumoVendas2, BGerenciarNFCeSAT}},
      {btResumoVendas2, {TEF2}, {BGerenciarNFCeSAT, BSair2}},
      {BGerenciarNFCeSAT, {btResumoVendas2, TEF2}, {btnFuncional2, BSair2}},
      {btnFuncional2, {BGerenciarNFCeSAT, btResumoVendas2, TEF2}, {btnFarmPopular2, BSair2}},
      {btnFarmPopular2, {btnFuncional2}, {BSair2}},
      {BSair2, farm ? Lista{btnFarmPopular2} : Lista{BGerenciarNFCeSAT, btResumoVendas2, TEF2}, {}},
  };
  for (const Passo& p : passos) {
    if (p.de != botao) continue;
    for (QPushButton* alvo : esquerda ? p.esquerda : p.direita)
      if (alvo->isVisible() && alvo->isEnabled()) {
        alvo->setFocus();
        return true;
      }
    // No candidate can take the focus, so it stays where it is and the key is not consumed.
    return false;
  }
  return false;
}

// Push buttons show the keyboard focus in blue and flat ones the mouse. Colour changes let the
// event go on to the button; only a key that `navega` used is stopped here, so the button does not
// act on it as well.
bool TFIF::eventFilter(QObject* watched, QEvent* e) {
  if (auto* b = qobject_cast<QPushButton*>(watched)) {
    if (e->type() == QEvent::FocusIn) pinta(b, "blue");
    if (e->type() == QEvent::FocusOut) pinta(b, "black");
    if (e->type() == QEvent::KeyPress && navega(b, vd::virtualKey(*static_cast<QKeyEvent*>(e)))) return true;
  } else if (auto* r = qobject_cast<QToolButton*>(watched); r && e->type() == QEvent::Enter) {
    // The button under the mouse in blue, the others black (the pharmacy ones keep their colour).
    for (QToolButton* o : findChildren<QToolButton*>())
      if (o != btnFuncional1 && o != btnFarmPopular && r != btnFuncional1 && r != btnFarmPopular)
        pinta(o, o == r ? "blue" : "black");
  }
  return vd::SuiteDialog::eventFilter(watched, e);
}

void TFIF::LeituraXClick() {
  // The namespace is needed: inside the class the plain name LeituraX is the button.
  operacoesfiscais::LeituraX(venda_, {PMensagem, LeituraX2});
}

// The flat button says "Leitura Z" and the push one "Redução Z", but both run the Z reduction,
// which asks two questions because no more sales can be made on the fiscal printer that day.
void TFIF::LeituraZClick() {
  operacoesfiscais::ReducaoZ(venda_, {PMensagem, LeituraZ2});
}

void TFIF::VeraoClick() {
  operacoesfiscais::HorarioVerao(venda_, true);
}

void TFIF::NormalClick() {
  operacoesfiscais::HorarioVerao(venda_, false);
}

// CancelaAutomatico is set by VerificaCupomAberto on a screen of its own; with it neither the
// right nor a confirmation is asked.
void TFIF::CancelaClick() {
  operacoesfiscais::CancelaUltimoCupom(venda_, CancelaAutomatico, {PMensagem, Cancela2});
}

void TFIF::ConfigClick() {
  if (!permitido(venda_, "4.19.02.006")) return;
  const QString modelo = venda_.estacao().ModeloImpressora.trimmed();
  // ORBE is deactivated before the configuration program runs, and started again below only if it
  // is still the chosen model.
  if (modelo == u"ORBE") venda_.devices.orbe->Desativar();
  // A missing program is told; the settings are read again all the same.
  UOrbeFuncoes::ExecutaConfigurador();
  ::funcoes::LeIMPFIS();
  // Read a second time because LeIMPFIS has just reloaded the settings: `modelo` is the printer
  // before the configuration, `novo` the one after it. Changing from ORBE to SAT thus deactivates
  // the first and starts the second.
  const QString novo = venda_.estacao().ModeloImpressora.trimmed();
  if (novo == u"ORBE") {
    UOrbeFuncoes::IniciaOrbe(venda_);
  } else if (novo == u"SAT") {
    IniciaSAT(venda_);
  } else if (novo == u"NFC-e" && parametroSim("4.18.276")) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Atenção!\nSistema parâmetrizado para emissão de NFC-e.\nMas o parâmetro: 4.18.276 - "
                       "HABILITA ORÇAMENTO, está com seu Status igual a SIM.\nDesabilite esse parâmetro para dar "
                       "continuidade na emissão da NFC-e."));
    // NFC-e and the budget parameter 4.18.276 exclude each other, so after the message the program
    // is asked to end.
    venda_.pedeTermino();
  }
  venda_.CarregaMiniTeclado();
}

void TFIF::DescargaClick() {
  // The day's export is the workstation maintenance right's, like its configuration.
  if (!permitido(venda_, "4.19.02.006")) return;
  // The export only makes sense on a register set to work off-line, so otherwise the operator is
  // told where to set it and no screen opens.
  if (!venda_.estacao().TrabalharOffLine) {
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("O PDV não está configurado para trabalhar Off-Line!\nPara configurar entre em "
                                  "Configuração na tela de Operações"),
                   kTitulo, vd::BoxIcon::Error);
    return;
  }
  venda_.telas.abre(QStringLiteral("TFDescargaPDV"));
}

void TFIF::Caixa2Click() {
  if (parametroSim("4.18.103")) Caixa->click();
}

void TFIF::CaixaClick() {
  ::funcoes::VerificaPermissaoSupervisor(
      QStringLiteral("4.19.02.013"), QStringLiteral("Usuário sem permissão para Abrir a tela de Movimento de Caixa"));
  // The screen closes after the cash register's, also when that one ended in an error.
  struct Fecha {
    // The object is created after the permission check, so an exception thrown by that check
    // leaves this screen open; from there on the destructor closes it on each way out.
    TFIF* tela;
    ~Fecha() { tela->close(); }
  } fecha{this};
  venda_.telas.abre(QStringLiteral("TFMovimentoCaixaRiziza"));
}

void TFIF::desligaComputador(bool reinicia) {
  // The workstation's maintenance right: a cashier does not take the register down for everyone.
  if (!permitido(venda_, "4.19.02.006")) return;
  // A blocked input gate holds keyboard and mouse, so it is released before the question that the
  // operator has to answer.
  vd::inputGate().unblock();
  if (!::funcoes::PerguntaSimNao(kTitulo,
                                 reinicia ? QStringLiteral("Tem certeza que deseja reiniciar o Computador?")
                                          : QStringLiteral("Tem certeza que deseja desligar o Computador?"),
                                 vd::MsgDlgType::Warning))
    return;
  // The first call fetches the stored function and the second runs it, with true for a restart and
  // false for a shutdown.
  desligamento()(reinicia);
}

void TFIF::ReiniciaClick() {
  desligaComputador(true);
}

void TFIF::DesligaClick() {
  desligaComputador(false);
}

void TFIF::BProdutoClick() {
  if (!permitido(venda_, "1.10",
                 QStringLiteral("Operação Bloqueada. Nível de usuário (Manutenção de usuários - (1.10) Cadastros - "
                                "Produtos - Acabados)")))
    return;
  // While this parameter is "Sim" the quick product screen is not available. Its description is
  // looked up just for the message and stays blank when the parameter has no row.
  if (parametroSim("4.18.577")) {
    const auto p =
        venda_.db().selectFirst(QStringLiteral("PARG_NOME"), QStringLiteral("FROM PARAMG WHERE PARG_CODIGO = :C"),
                                {{QStringLiteral("C"), QStringLiteral("4.18.577")}});
    ::funcoes::MensagemSistema(QStringLiteral("Tela não disponível com o parâmetro: 4.18.577 - ") +
                               (p ? p->value(QStringLiteral("PARG_NOME")).toString().trimmed() : QString()) +
                               QStringLiteral(" ativo."));
    return;
  }
  venda_.telas.abre(QStringLiteral("TFProdutoRapido"));
}

void TFIF::BClienteClick() {
  if (!permitido(venda_, "4.19.03.003")) return;
  venda_.telas.abre(QStringLiteral("TFClienteB"));
}

void TFIF::TEFClick() {
  // The card managers' cancellations and reprints are the workstation maintenance right's, like its shutdown.
  if (!permitido(venda_, "4.19.02.006")) return;
  // Only the exact type "SiTEF" has its own management; all other values go to AdministrativoTEF
  // together with RedeTEF.
  if (venda_.ws.TipoTEF == u"SiTEF") {
    AdministrativoSiTef(venda_, this);
    return;
  }
  AdministrativoTEF(venda_, this, RedeTEF);
}

void TFIF::btResumoVendasClick() {
  venda_.telas.abre(QStringLiteral("TFGerResumoVendas"));
}

void TFIF::BGerenciarNFCeSATClick() {
  if (venda_.estacao().ModeloImpressora.trimmed() == u"SAT") {
    // The SAT package's own CF-e management; a missing package is told by the loader.
    ::funcoes::CarregaBPL(::funcoes::kPacoteSat, {}, {}, {}, QStringLiteral("O"), false);
    return;
  }
  const QString empresa = venda_.sessao().Empresa;
  const auto emp = venda_.db().selectFirst(QStringLiteral("EMP_TIPONFCE"),
                                           QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                           {{QStringLiteral("E"), empresa}});
  // Without a row for the company there is no NFC-e type to manage by, so nothing is started.
  if (!emp) return;
  // The result is the name of a program that was not found; empty means there is nothing to tell.
  const QString ausente =
      GerenciaNFCe(venda_.db(), empresa, emp->value(QStringLiteral("EMP_TIPONFCE")).toString().trimmed(),
                   venda_.sessao().UsuarioLogado);
  if (!ausente.isEmpty()) ::funcoes::MensagemSistema(::funcoes::AplicativoNaoEncontrado(ausente));
}

void TFIF::btnFuncional1Click() {
  const QString direito = QStringLiteral("4.19.02.029");
  // Called only when the operator lacks the right, since && stops at the first false. A release
  // counts only if it also names the supervisor.
  auto supervisor = [&] {
    const ::funcoes::Liberacao l = ::funcoes::PedeSenhaSupervisor(direito);
    return l.Liberado && !l.UsuarioSupervisor.trimmed().isEmpty();
  };
  if (!::funcoes::TemPermissao(venda_.sessao().UsuarioLogado, direito) && !supervisor()) {
    ::funcoes::MensagemSistema(
        QStringLiteral("Usuário sem permissão para imprimir segunda via do Funcional Card - (4.19.02.029 - Permite "
                       "Imprimir Segunda via Funcional Card)"));
    venda_.FocusEnter();
    return;
  }
  venda_.telas.abre(QStringLiteral("TFOperacoesFuncional"));
}

void TFIF::btnFarmPopularClick() {
  // Read again at the click, because the installation may have changed since FormActivate enabled
  // the button.
  if (!farmacia()) return;
  const QString nome = QStringLiteral("PopularPharmacyLink.Exe");
  // A missing file and a run that reports failure both end in the same "not found" message; the
  // file test comes first, so nothing is launched for a missing program.
  const QString programa = arquivoSemCaixa(vd::programFolder(), nome);
  // The management operation "3" for the company and the operator, without order, customer or amount.
  if (!QFileInfo(programa).isFile() ||
      !::funcoes::ExecutaEAguarda(programa, {QStringLiteral("3"), venda_.sessao().Empresa, QStringLiteral("X"),
                                             QStringLiteral("X"), QStringLiteral("X"), venda_.panel(3)}))
    ::funcoes::MensagemSistema(::funcoes::AplicativoNaoEncontrado(nome));
}

void operacoesfiscais::VerificaCupomAberto(TFVendaRiziza& v) {
  const QString modelo = v.estacao().ModeloImpressora.trimmed();
  if (modelo != u"EPSON" && modelo != u"DATAREGIS MFD") return;
  const QString marca = vd::programFile(QStringLiteral("LogTEF.txt"));
  QFile arquivo(marca);
  // Only the first byte counts. A missing or empty file, or another first character, means no
  // time-out is pending and the sale goes on without asking the printer.
  if (!arquivo.open(QIODevice::ReadOnly) || !arquivo.read(1).startsWith('1')) return;
  // Closed before the removal below, since Windows does not delete a file that is still open in
  // this way.
  arquivo.close();
  std::optional<QString> aberto;
  try {
    aberto = CupomAbertoNaImpressora(v);
  } catch (const vd::SilentAbort&) {
    // The printer's message was shown; the sale does not begin.
    v.TrataCabecalho(QStringLiteral("CLIENTE"));
    // Selecting the text lets the next typing replace the customer. The exception is then thrown
    // on, so the caller's start of the sale stops too.
    v.VPedv_Cliente->selectAll();
    v.VPedv_Cliente->setFocus();
    throw;
  }
  // Removed only once the printer has answered. If the question above throws, the mark stays and
  // the next sale asks again; with an answer it goes even when no coupon is open.
  QFile::remove(marca);
  if (!aberto) return;
  // The screen is never shown, so FormShow does not run and Cancela2 keeps the enabled state it
  // was built with. The click works on a hidden button, and the flag must be set before it, or the
  // operator would be asked.
  TFIF tela(v);
  tela.CancelaAutomatico = true;
  tela.Cancela2->click();
}

// Registers the names under which the sale screen opens these operations. The functions keep a
// reference to the sale screen, whose own `telas` holds them, and each call builds a fresh TFIF
// that is destroyed when the call ends.
void RegistraOperacoesIF(TFVendaRiziza& v) {
  v.telas.registra(QStringLiteral("TFIF"), [&v] {
    TFIF tela(v);
    vd::dialogHost().exec(tela);
  });
  // The mini-keyboard's X-reading key runs the screen's X reading without showing it.
  v.telas.registra(QStringLiteral("LeituraX"), [&v] {
    // Without a show, FormShow does not disable the flat button as it would with the
    // mini-keyboard, so the click takes effect. The right and the confirmation are still asked by
    // the reading itself.
    TFIF tela(v);
    tela.LeituraX->click();
  });
}

}  // namespace riziza
