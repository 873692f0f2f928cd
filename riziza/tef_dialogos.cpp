/*
 * Builds the four small dialogs of the card flow: the manager's answer, a plain message, the
 * question about the printed voucher and the choice of network. Each constructor lays out its
 * controls, and the buttons close the dialog with mrOk. Results travel in two ways: Resposta is
 * asked of the confirmation dialog for a letter, while the network choice is written straight into
 * the caller's variable before the dialog closes.
 */
#include "riziza/tef_dialogos.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ui/modalresult.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

QLabel* rotulo(QWidget* dono, const char* nome, const QString& texto = {}) {
  auto* l = new QLabel(texto, dono);
  if (nome) l->setObjectName(QString::fromLatin1(nome));
  return l;
}

QPushButton* botao(QWidget* dono, const char* nome, const QString& texto) {
  auto* b = new QPushButton(texto, dono);
  b->setObjectName(QString::fromLatin1(nome));
  return b;
}

// The dialogs of this file have no border icons but the close box.
void semIcones(QWidget* d) {
  // Replaces the whole set of window flags, so an extra flag such as stay-on-top has to be added
  // after this call.
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

}  // namespace

TFRetornoTEF::TFRetornoTEF(QWidget* dono, const QString& mensagem, const QString& rede, const QString& nsu,
                           const QString& valor, bool vemParaFrente)
    : vd::SuiteDialog(dono) {
  setObjectName(QStringLiteral("FRetornoTEF"));
  setWindowTitle(QStringLiteral("[1000] VENDRINO - Retorno TEF"));
  semIcones(this);
  auto* l = new QVBoxLayout(this);
  LBMensagem = rotulo(this, "LBMensagem", mensagem);
  LBMensagem->setAlignment(Qt::AlignCenter);
  LBMensagem->setMinimumSize(409, 33);
  l->addWidget(LBMensagem);
  auto* g = new QGridLayout;
  l->addLayout(g);
  LBRede = rotulo(this, "LBRede", rede);
  LBNSU = rotulo(this, "LBNSU", nsu);
  LBValor = rotulo(this, "LBValor");
  Label3 = rotulo(this, "Label3", QStringLiteral("Valor...:"));
  g->addWidget(rotulo(this, "Label1", QStringLiteral("Rede...:")), 0, 0);
  g->addWidget(LBRede, 0, 1);
  g->addWidget(rotulo(this, "Label2", QStringLiteral("NSU....:")), 1, 0);
  g->addWidget(LBNSU, 1, 1);
  g->addWidget(Label3, 2, 0);
  g->addWidget(LBValor, 2, 1);
  // The same content as the labels, gathered for setDialogText. Both follow one rule for the
  // amount: "10,00" adds its line, while "0.00" and "0,00", compared as text, leave it out.
  QString texto = mensagem + QStringLiteral("\nRede...: ") + rede + QStringLiteral("\nNSU....: ") + nsu;
  // No amount (an undo whose reply carried none) is not shown as zero.
  if (valor != u"0.00" && valor != u"0,00") {
    LBValor->setText(valor);
    texto += QStringLiteral("\nValor...: ") + valor;
  } else {
    LBValor->hide();
    Label3->hide();
  }
  setDialogText(texto);
  BitBtn1 = botao(this, "BitBtn1", QStringLiteral("&Ok"));
  BitBtn1->setDefault(true);
  l->addWidget(BitBtn1, 0, Qt::AlignCenter);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(3000);
  // Every three seconds the dialog comes back to the front if another window has become active; it
  // does nothing while the dialog is the active one.
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (!isActiveWindow()) {
      raise();
      activateWindow();
    }
  });
  // Without this the timer could raise a dialog that was already answered but not yet destroyed.
  connect(this, &QDialog::finished, Timer1, &QTimer::stop);
  if (vemParaFrente) Timer1->start();
}

TFMensagemTEF::TFMensagemTEF(QWidget* dono, const QString& mensagem) : vd::SuiteDialog(dono) {
  setObjectName(QStringLiteral("FMensagemTEF"));
  setWindowTitle(QStringLiteral("[0999] VENDRINO - Mensagem TEF"));
  semIcones(this);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* l = new QVBoxLayout(this);
  PMensagem = rotulo(this, "PMensagem", mensagem);
  PMensagem->setAlignment(Qt::AlignCenter);
  PMensagem->setWordWrap(true);
  l->addWidget(PMensagem);
  BTOk = botao(this, "BTOk", QStringLiteral("&Ok"));
  BTOk->setDefault(true);
  l->addWidget(BTOk, 0, Qt::AlignCenter);
  connect(BTOk, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
}

void TFMensagemTEF::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  // Given on each show, so the keyboard can answer the message without a click.
  BTOk->setFocus();
}

TFConfirmacaoTEF::TFConfirmacaoTEF(QWidget* dono, bool administrativo, bool enterMudaCampo)
    : vd::SuiteDialog(dono), enterMudaCampo_(enterMudaCampo) {
  setObjectName(QStringLiteral("FConfirmacaoTEF"));
  setWindowTitle(QStringLiteral("[0000] VENDRINO - Confirmação TEF"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(rotulo(this, "Label1", QStringLiteral("O cupom TEF foi impresso corretamente?")));
  rbSim = new QRadioButton(QStringLiteral("Sim"), this);
  rbSim->setObjectName(QStringLiteral("rbSim"));
  rbSim->setChecked(true);
  rbNao = new QRadioButton(QStringLiteral("Não"), this);
  rbNao->setObjectName(QStringLiteral("rbNao"));
  rbReimprime = new QRadioButton(QStringLiteral("Reimprime"), this);
  rbReimprime->setObjectName(QStringLiteral("rbReimprime"));
  // Sharing one parent makes the three buttons exclusive, so checking one clears the others. The
  // filter set here is what keeps Enter on them from reaching the dialog.
  for (auto* r : {rbSim, rbNao, rbReimprime}) {
    l->addWidget(r);
    r->installEventFilter(this);
  }
  // An administrative function has no transaction of a sale to cancel.
  rbNao->setVisible(!administrativo);
  btnOK = botao(this, "btnOK", QStringLiteral("OK"));
  btnOK->installEventFilter(this);
  l->addWidget(btnOK, 0, Qt::AlignCenter);
  connect(btnOK, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
}

// Enter on a radio button is swallowed even when it moves nothing; otherwise the dialog would
// press its default button and accept the preselected "Sim". On btnOK it passes through and
// confirms.
bool TFConfirmacaoTEF::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if ((k == Qt::Key_Return || k == Qt::Key_Enter) && o != btnOK) {
      if (enterMudaCampo_) focusNextChild();
      return true;
    }
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

// Not a plain getter: with "Não" checked it opens a second question, so call it once and keep the
// result. Declining that question gives "S", the same as a voucher printed correctly; "N" needs
// both answers.
QString TFConfirmacaoTEF::Resposta() {
  if (rbSim->isChecked()) return QStringLiteral("S");
  if (rbNao->isChecked())
    return ::funcoes::PerguntaSimNao(vd::applicationTitle(), QStringLiteral("Tem certeza que quer cancelar a transação TEF ?"),
                                     vd::MsgDlgType::Confirmation, true)
               ? QStringLiteral("N")
               : QStringLiteral("S");
  if (rbReimprime->isChecked()) return QStringLiteral("R");
  return {};
}

// Keeps a reference to the caller's variable, which must outlive the dialog. Closing without a
// choice leaves the earlier network in it.
TFTipoTEF::TFTipoTEF(QWidget* dono, int& rede) : vd::SuiteDialog(dono), rede_(rede) {
  setObjectName(QStringLiteral("FTipoTEF"));
  setWindowTitle(QStringLiteral("[1001] VENDRINO - Tipo TEF"));
  semIcones(this);
  auto* l = new QVBoxLayout(this);
  SpeedButton1 = botao(this, "SpeedButton1", QStringLiteral("[F2] - Visa / Redecard / Amex"));
  SpeedButton2 = botao(this, "SpeedButton2", QStringLiteral("[F3] - Tecban"));
  for (auto* b : {SpeedButton1, SpeedButton2}) {
    b->setFlat(true);
    // Keeps Enter from choosing a network by way of a default button.
    b->setAutoDefault(false);
    l->addWidget(b);
  }
  connect(SpeedButton1, &QPushButton::clicked, this, [this] { escolhe(0); });
  connect(SpeedButton2, &QPushButton::clicked, this, [this] { escolhe(1); });
  // Beside the fiscal operations screen that opens it.
  if (dono) move(dono->x() + 5, dono->y() + 4);
}

void TFTipoTEF::keyPressEvent(QKeyEvent* e) {
  // The two keys end here; the others, Esc among them, go on to the base dialog.
  if (e->key() == Qt::Key_F2) return escolhe(0);
  if (e->key() == Qt::Key_F3) return escolhe(1);
  vd::SuiteDialog::keyPressEvent(e);
}

void TFTipoTEF::escolhe(int rede) {
  // Written before done, so the value is in place when the caller's exec returns. The numbers are
  // the ones PastaCopiaTEF takes: F2 gives 0, the Tef_Dial folder, and F3 gives 1, Tef_Disc.
  rede_ = rede;
  done(vd::mrOk);
}

}  // namespace riziza
