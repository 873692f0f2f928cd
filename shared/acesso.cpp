/*
 * Checks users, passwords and rights against the LOG table, where a user has a row for each right
 * and the password is repeated on the rows. ConfereUsuario settles identity and TemPermissao
 * settles a single right, with a new query on each call. The other permission checks build on
 * TemPermissao and differ in how they refuse: VerificaPermissao returns false, ExigePermissao
 * aborts, and VerificaPermissaoSupervisor first asks for a supervisor. The supervisor dialog can
 * be replaced at run time through one shared function object.
 */
#include "shared/acesso.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace funcoes {

namespace {

// Built on first use, so it can be set even during static initialization. While it is empty,
// dialogoPadrao is used.
std::function<Liberacao(const QString&, const QString&)>& dialogoSupervisor() {
  static std::function<Liberacao(const QString&, const QString&)> d;
  return d;
}

// The click handler fills r by reference, which works because exec holds this function until the
// dialog ends. Leaving the dialog without a successful check returns the default, a refusal.
Liberacao dialogoPadrao(const QString& codigo, const QString& titulo) {
  Liberacao r;
  const auto usuarios = banco().select(QStringLiteral("SELECT DISTINCT LOG_USUARIO FROM LOG ORDER BY LOG_USUARIO"));
  vd::SuiteDialog d;
  d.setWindowTitle(titulo);
  d.setFixedSize(300, 130);
  auto* lu = new QLabel(QStringLiteral("Usuário"), &d);
  lu->setGeometry(10, 12, 80, 20);
  auto* usuario = new QComboBox(&d);
  usuario->setObjectName(QStringLiteral("VEnt_Usuario"));
  usuario->setEditable(true);
  usuario->lineEdit()->setObjectName(QStringLiteral("VEnt_Usuario"));
  for (const auto& row : usuarios.rows) usuario->addItem(row.value(0).toString());
  // Adding entries may select the first one; this makes the operator name a user.
  usuario->setCurrentIndex(-1);
  usuario->setGeometry(90, 10, 200, 24);
  lu->setBuddy(usuario);
  auto* ls = new QLabel(QStringLiteral("Senha"), &d);
  ls->setGeometry(10, 46, 80, 20);
  auto* senha = new QLineEdit(&d);
  senha->setObjectName(QStringLiteral("VEnt_Senha"));
  senha->setMaxLength(10);
  senha->setEchoMode(QLineEdit::Password);
  senha->setGeometry(90, 44, 200, 24);
  ls->setBuddy(senha);
  auto* sair = new QPushButton(QStringLiteral("Sair"), &d);
  sair->setObjectName(QStringLiteral("Sair"));
  sair->setGeometry(110, 90, 75, 25);
  d.setDialogText(QStringLiteral("Usuário\nSenha"));
  QObject::connect(sair, &QPushButton::clicked, &d, [&] {
    vd::runGuarded([&] {
      // Each attempt starts again from a refusal.
      r = {};
      const Conferencia c = ConfereUsuario(usuario->currentText(), senha->text());
      if (!c.confere()) {
        // A failed check keeps the dialog open and puts focus on the field at fault. The cast
        // gives both branches a common pointer type.
        MensagemSistema(c.mensagem());
        (c.resultado == Conferencia::Resultado::UsuarioNaoCadastrado ? static_cast<QWidget*>(usuario) : senha)
            ->setFocus();
        return;
      }
      // A blank code releases nothing, even with a correct password. The dialog closes with mrOk
      // either way, so callers must look at Liberado and not at the dialog result.
      if (!codigo.trimmed().isEmpty() && TemPermissao(c.usuario, codigo)) {
        r.Liberado = true;
        r.UsuarioSupervisor = c.usuario;
      }
      d.done(vd::mrOk);
    });
  });
  vd::dialogHost().exec(d);
  return r;
}

}  // namespace

QString Conferencia::mensagem() const {
  switch (resultado) {
    case Resultado::UsuarioNaoCadastrado:
      return QStringLiteral("Usuário não Cadastrado.");
    case Resultado::SenhaIncorreta:
      return QStringLiteral("Senha Incorreta.");
    case Resultado::Confere:
      break;
  }
  return {};
}

bool TextosIguais(const QString& a, const QString& b) {
  const QByteArray x = a.toUtf8(), y = b.toUtf8();
  // Every byte of the longer text is visited whatever the first difference.
  const qsizetype n = std::max(x.size(), y.size());
  // Unequal lengths count as a difference from the start; otherwise a text ending in a zero byte
  // would equal the same text without it, as the shorter one is padded with zeros.
  unsigned diff = x.size() == y.size() ? 0u : 1u;
  for (qsizetype i = 0; i < n; ++i) {
    const auto cx = static_cast<unsigned char>(i < x.size() ? x[i] : 0);
    const auto cy = static_cast<unsigned char>(i < y.size() ? y[i] : 0);
    // XOR leaves a bit set where two bytes differ and OR keeps it: 0x41 against 0x43 gives 2, and
    // later equal bytes cannot clear it.
    diff |= static_cast<unsigned>(cx ^ cy);
  }
  return diff == 0;
}

bool SenhaConfere(const QString& senhaArmazenada, const QString& senhaDigitada) {
  if (senhaArmazenada.isEmpty()) return false;
  // The stored text goes through EmbaralhaTexto and the typed one is compared as it is.
  return TextosIguais(EmbaralhaTexto(senhaArmazenada), senhaDigitada);
}

Conferencia ConfereUsuario(const QString& usuario, const std::function<bool(const QString&)>& prova) {
  Conferencia c;
  const auto linhas = banco().select(
      QStringLiteral("SELECT LOG_USUARIO, LOG_SENHA FROM LOG WHERE LOG_USUARIO = :USUARIO ORDER BY LOG_NIVEL"),
      {{"USUARIO", usuario}});
  // The result starts as UsuarioNaoCadastrado, so an unknown user needs no further setting.
  if (linhas.rows.isEmpty()) return c;
  c.usuario = linhas.rows.first().value(0).toString().trimmed();
  // Every row of the user carries the same password; the first non-empty one decides.
  for (const auto& row : linhas.rows) {
    const QVariant v = row.value(1);
    if (!v.isNull() && !v.toString().isEmpty()) {
      c.senhaArmazenada = v.toString();
      break;
    }
  }
  // If no row has a password, the proof receives an empty string. SenhaConfere rejects that;
  // another proof has to decide for itself.
  c.resultado = prova(c.senhaArmazenada) ? Conferencia::Resultado::Confere : Conferencia::Resultado::SenhaIncorreta;
  return c;
}

Conferencia ConfereUsuario(const QString& usuario, const QString& senhaDigitada) {
  return ConfereUsuario(usuario, [&](const QString& armazenada) { return SenhaConfere(armazenada, senhaDigitada); });
}

bool TemPermissao(const QString& usuario, const QString& codigo) {
  return !banco()
              .select(QStringLiteral("SELECT LOG_USUARIO FROM LOG WHERE LOG_USUARIO = :USUARIO AND LOG_NIVEL = :NIVEL"),
                      {{"USUARIO", usuario}, {"NIVEL", codigo}})
              .rows.isEmpty();
}

bool VerificaPermissao(const QString& codigo) {
  if (TemPermissao(contexto().UsuarioLogado, codigo)) return true;
  static const QStringList silenciosos = {"1.10.06.005", "1.10.10.008", "4.01.11.011", "4.01.11.012", "4.01.11.015",
                                          "5.02.10.010", "4.01.10.008", "4.01.12.014", "4.27.01.014"};
  // Codes in the list are refused just the same, only without a message, so the caller must still
  // test the result.
  if (!silenciosos.contains(codigo)) MensagemSistema(QStringLiteral("Operação Bloqueada"));
  return false;
}

void ExigePermissao(const QString& codigo) {
  if (TemPermissao(contexto().UsuarioLogado, codigo)) return;
  MensagemSistema(QStringLiteral("Operação Bloqueada."));
  vd::abortSilently();
}

Liberacao PedeSenhaSupervisor(const QString& codigoPermissao, const QString& titulo) {
  // The gate opens before either dialog, the replacement or the standard one, so that it can take
  // input.
  vd::inputGate().unblock();
  if (dialogoSupervisor()) return dialogoSupervisor()(codigoPermissao, titulo);
  return dialogoPadrao(codigoPermissao, titulo);
}

void DefineDialogoSupervisor(std::function<Liberacao(const QString&, const QString&)> dialogo) {
  // Passing an empty function brings the standard dialog back.
  dialogoSupervisor() = std::move(dialogo);
}

QString VerificaPermissaoSupervisor(const QString& codigo, const QString& textoRecusa, const QString& titulo) {
  const QString usuario = contexto().UsuarioLogado;
  if (TemPermissao(usuario, codigo)) return usuario;
  const Liberacao l = PedeSenhaSupervisor(codigo, titulo);
  // A release must also name its user, since a replacement dialog could set Liberado alone and the
  // caller would receive a blank name.
  if (!l.Liberado || l.UsuarioSupervisor.trimmed().isEmpty()) {
    vd::messageBox(textoRecusa, QStringLiteral("Venda Balcão"), vd::BoxIcon::Error);
    vd::abortSilently();
  }
  return l.UsuarioSupervisor;
}

}  // namespace funcoes
