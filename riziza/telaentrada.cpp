/*
 * Keeps a login dialog open until its checks pass or the operator confirms leaving. A derived
 * screen hands over its buttons, calls the checks, where a failed one ends the caller's work
 * through recusa, and finishes with concluiLogin. logado_ and saiu_ record which end was reached,
 * and closeEvent reads them to tell a finished dialog from a close that still needs the question.
 * defineBotoes has to come before leMudarCampo, which sets the default button only once it has
 * one.
 */
#include "riziza/telaentrada.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

TelaEntrada::TelaEntrada(TFVendaRiziza& venda) : QDialog(&venda), venda_(venda) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void TelaEntrada::defineBotoes(QPushButton* ativar, QPushButton* sair) {
  ativar_ = ativar;
  sair_ = sair;
}

void TelaEntrada::leMudarCampo() {
  auto inf = venda_.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // A missing INF_CLIENTE row counts as true, so Enter then confirms.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  if (ativar_) ativar_->setDefault(mudarCampo_);
}

// Never returns, so code after a failed check is not reached and confereUsuario hands back only an
// accepted result.
void TelaEntrada::recusa(const QString& mensagem, QWidget* foco) {
  ::funcoes::MensagemSistema(mensagem);
  if (foco) foco->setFocus();
  vd::abortSilently();
}

::funcoes::Conferencia TelaEntrada::confereUsuario(const QString& usuario, const QString& senha, QWidget* campoUsuario,
                                                   QWidget* campoSenha) {
  const auto c = ::funcoes::ConfereUsuario(usuario, senha);
  if (!c.confere())
    recusa(c.mensagem(),
           c.resultado == ::funcoes::Conferencia::Resultado::UsuarioNaoCadastrado ? campoUsuario : campoSenha);
  return c;
}

void TelaEntrada::exigeDireitoVenda(const QString& usuario) {
  // No field can correct a missing right, so the focus is left alone.
  if (!::funcoes::TemPermissao(usuario, QStringLiteral("4.19"))) recusa(QStringLiteral("Operação Bloqueada."), nullptr);
}

void TelaEntrada::informaOperadorImpressora(const QString& nome) {
  if (venda_.estacao().ModeloImpressora == u"EPSON" && venda_.estacao().OperadorNaEntrada &&
      venda_.estacao().ImpressoraConectada) {
    venda_.operadorEpson(nome);
    RetornoOperador = venda_.dev.RetornoEpson;
  }
}

void TelaEntrada::concluiLogin() {
  SaidaPedida = false;
  // Set before accept, so that a close event from here on passes without the exit question.
  logado_ = true;
  accept();
  if (::funcoes::LeParametroG(QStringLiteral("4.18.124")) == u"Sim") venda_.reiniciaDescanso();
}

void TelaEntrada::saiDoSistema() {
  saiu_ = true;
  SaidaPedida = false;
  venda_.pedeTermino();
  reject();
}

void TelaEntrada::closeEvent(QCloseEvent* e) {
  if (logado_ || saiu_) {
    e->accept();
    return;
  }
  // Only a successful login closes without a question: any other close (the window manager's) is a
  // request to leave, so the sale form never goes on without a user.
  SaidaPedida = true;
  // Stays false if the question ends without an answer, which keeps the login open.
  bool sim = false;
  vd::runGuarded([&] {
    sim = ::funcoes::PerguntaSimNao(QStringLiteral("Venda Balcão"),
                                    QStringLiteral("Você tem certeza que deseja sair do Sistema ?"),
                                    vd::MsgDlgType::Confirmation, true);
  });
  if (!sim) {
    SaidaPedida = false;
    e->ignore();
    return;
  }
  vd::runGuarded([this] { antesDeSair(); });
  e->accept();
  saiDoSistema();
}

void TelaEntrada::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier)) {
    SaidaPedida = true;
    if (sair_) sair_->click();
    return;
  }
  // Returns even when the button is missing or disabled, so QDialog's own Enter handling never
  // presses a default button.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!mudarCampo_)
      focusNextChild();
    else if (ativar_ && ativar_->isEnabled())
      ativar_->click();
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // the login has no cancel button
  QDialog::keyPressEvent(e);
}

}  // namespace riziza
