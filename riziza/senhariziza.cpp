/*
 * Asks at the counter for a user and password and reports whether that user may release the
 * operation the caller named. PedeSenhaRiziza builds the form, sets the permission code and the
 * caption, runs it and returns Liberado with the authorising user. The Sair button is what
 * confirms the typed data, through confirma(); Escape and the mini keyboard's exit key leave
 * refused. A timer beeps to call attention while the form waits.
 */
#include "riziza/senhariziza.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/camposlogin.h"
#include "riziza/vendariziza.h"
#include "riziza/vendedor.h"
#include "shared/acesso.h"
#include "shared/dialogos.h"

namespace riziza {

TFSenhaRiziza::TFSenhaRiziza(TFVendaRiziza& venda) : QDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FSenhaRiziza"));
  setWindowTitle(QStringLiteral("[1002] VENDRINO - Senha de Supervisor"));
  // Only the caption is asked for, with no close button on the title bar; the form is left by its
  // button or by the keys handled below.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* g = new QGridLayout(this);
  VEnt_Usuario = campoUsuario(this);
  VEnt_Senha = campoSenha(this);
  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  Sair->setToolTip(QStringLiteral("Sair"));
  // Without auto-default, Enter pressed on the button is not taken by the button itself and
  // reaches keyPressEvent.
  Sair->setAutoDefault(false);
  g->addWidget(new QLabel(QStringLiteral("Usuário"), this), 0, 0);
  g->addWidget(VEnt_Usuario, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Senha"), this), 1, 0);
  g->addWidget(VEnt_Senha, 1, 1);
  g->addWidget(Sair, 2, 1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);

  connect(Sair, &QPushButton::clicked, this, [this] { SairClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  VEnt_Usuario->installEventFilter(this);
  // The editable combo box and its inner line edit are separate objects, so both need the filter
  // for keys to be caught whichever receives them.
  VEnt_Usuario->lineEdit()->installEventFilter(this);
  VEnt_Senha->installEventFilter(this);

  // Creation: a new request starts refused, with every user of the installation offered.
  CodigoPermissao.clear();
  UsuarioAutorizador.clear();
  vd::runGuarded([this] {
    for (const Row& r : venda_.db().select(QStringLiteral("SELECT DISTINCT LOG_USUARIO FROM LOG ORDER BY LOG_USUARIO")))
      VEnt_Usuario->addItem(asText(r.value(QStringLiteral("LOG_USUARIO"))));
    auto inf = venda_.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
    // Only a stored "False" turns this off; a missing row or another value leaves it on. When it
    // is off, Enter walks through the fields instead of confirming at once.
    mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  });
  // Adding items to an empty combo box selects the first one, so the text is blanked to make the
  // supervisor enter a name.
  VEnt_Usuario->setEditText(QString());
}

void TFSenhaRiziza::prepara() {
  FormShow();
  show();
  FormActivate();
}

void TFSenhaRiziza::FormShow() {
  vd::inputGate().unblock();
}

void TFSenhaRiziza::FormActivate() {
  TempoAlerta = 0;
  Timer1->start();
}

void TFSenhaRiziza::Timer1Timer() {
  // Three beeps half a second apart announce the request.
  QApplication::beep();
  TempoAlerta += Timer1->interval();
  // With the 500 ms interval the count goes 500, 1000, 1500 and stops on the third tick. The test
  // is for equality, so the interval must divide 1500: with 400 the count would pass from 1200 to
  // 1600 and the beeps would go on.
  if (TempoAlerta == 1500) {
    TempoAlerta = 0;
    Timer1->stop();
  }
}

void TFSenhaRiziza::SairClick() {
  vd::runGuarded([this] { confirma(); });
  // On the local engine the beeping starts again after every confirmation.
  if (venda_.ws.TipoBancoSessao == u"VENDRINOpdx")
    Timer1->start();
  else
    Timer1->stop();
}

void TFSenhaRiziza::confirma() {
  // The outcome of an earlier attempt is wiped first, so a failed retry cannot leave an old
  // release standing.
  UsuarioAutorizador.clear();
  Liberado = false;
  const QString usuario = VEnt_Usuario->currentText();
  const auto c = ::funcoes::ConfereUsuario(usuario, VEnt_Senha->text());
  if (!c.confere()) {
    ::funcoes::MensagemSistema(c.mensagem());
    if (c.resultado == ::funcoes::Conferencia::Resultado::UsuarioNaoCadastrado)
      VEnt_Usuario->setFocus();
    else
      VEnt_Senha->setFocus();
    // Wrong credentials keep the form open for another try, with the focus on the field to
    // correct.
    return;
  }
  // A blank permission code never releases, even with a right password: the form then closes
  // refused.
  if (!CodigoPermissao.trimmed().isEmpty() && ::funcoes::TemPermissao(usuario, CodigoPermissao)) {
    Liberado = true;
    UsuarioAutorizador = usuario;
    accept();
    return;
  }
  // The user is known here but was not released. Under this caption the session still passes to
  // that user, so the comparison depends on the exact title given by the caller.
  if (windowTitle() == kRestricaoCliente) venda_.sessao().UsuarioLogado = usuario;
  reject();
}

void TFSenhaRiziza::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  if (teclaSair(e)) return;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // With mudarCampo_ off, Enter moves on until the button has the focus and only there confirms;
    // with it on, Enter confirms from any field.
    if (!mudarCampo_ && focusWidget() != Sair)
      focusNextChild();
    else
      Sair->click();
    return;
  }
  QDialog::keyPressEvent(e);
}

bool TFSenhaRiziza::teclaSair(QKeyEvent* e) {
  const QString sair = venda_.mini.TeclaSairSistema.toUpper();
  // The blank test matters: keys such as Shift carry no text and would otherwise equal an unset
  // exit key and close the form. Letter case is ignored, so "x" matches "X".
  if (!venda_.estacao().MiniTeclado || sair.isEmpty() || e->text().toUpper() != sair) return false;
  reject();
  return true;
}

bool TFSenhaRiziza::eventFilter(QObject* watched, QEvent* e) {
  // The form sees every key before its fields do.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Returning true keeps the exit key from being typed into the field. The button has no filter,
    // which is why keyPressEvent tests the same key again.
    if (teclaSair(k)) return true;
    // The mini keyboard's arrows move the user list, as on the login.
    if ((watched == VEnt_Usuario || watched == VEnt_Usuario->lineEdit()) &&
        teclaSetaMini(venda_, VEnt_Usuario, k->text()))
      return true;
  }
  return QDialog::eventFilter(watched, e);
}

::funcoes::Liberacao PedeSenhaRiziza(TFVendaRiziza& venda, const QString& codigoPermissao, const QString& titulo) {
  vd::inputGate().unblock();
  TFSenhaRiziza senha(venda);
  // Set after construction, because the constructor clears the code.
  senha.CodigoPermissao = codigoPermissao;
  if (!titulo.isEmpty()) senha.setWindowTitle(titulo);
  if (venda.mostraSenha) {
    venda.mostraSenha(senha);
  } else {
    senha.FormShow();
    // exec() does not return until the form closes, so the activation is queued and runs once its
    // event loop starts. Naming the form as context drops the call if the form is gone by then.
    QTimer::singleShot(0, &senha, [&senha] { senha.FormActivate(); });
    senha.exec();
  }
  vd::inputGate().unblock();
  return {senha.Liberado, senha.UsuarioAutorizador};
}

}  // namespace riziza
