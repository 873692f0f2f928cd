#pragma once
// Login and rights: the one check of a user and password against LOG, the rights a user holds there
// and the supervisor's release of a right. Every login-like screen of the suite calls these.
#include <QString>
#include <functional>

namespace funcoes {

// What LOG answers for a typed user and password.
struct Conferencia {
  enum class Resultado { Confere, UsuarioNaoCadastrado, SenhaIncorreta };
  Resultado resultado = Resultado::UsuarioNaoCadastrado;
  QString usuario;          // as LOG keeps it (when the user exists)
  QString senhaArmazenada;  // LOG's scrambled text (when the user exists)
  bool confere() const { return resultado == Resultado::Confere; }
  // "Usuário não Cadastrado." / "Senha Incorreta." (empty when it matches).
  QString mensagem() const;
};

// Looks the user up in LOG and compares the typed password with the stored one. A blank stored
// password never matches; the comparison takes the same time wherever the texts differ.
Conferencia ConfereUsuario(const QString& usuario, const QString& senhaDigitada);
// The same lookup with another proof of the password (a saved login's verifier): `prova` is given the
// stored text and answers whether it matches.
Conferencia ConfereUsuario(const QString& usuario, const std::function<bool(const QString& armazenada)>& prova);
// Whether a typed password is the stored (scrambled) one; blank stored passwords never match.
bool SenhaConfere(const QString& senhaArmazenada, const QString& senhaDigitada);
// Equality of two texts in a time that depends only on their lengths.
bool TextosIguais(const QString& a, const QString& b);

// Whether `usuario` holds right `codigo` in LOG.
bool TemPermissao(const QString& usuario, const QString& codigo);
// The logged-in user's right; otherwise "Operação Bloqueada" (except for the codes refused silently).
bool VerificaPermissao(const QString& codigo);
// The plain check without a supervisor: "Operação Bloqueada." and the silent abort when the logged-in
// user lacks the right.
void ExigePermissao(const QString& codigo);

// What the supervisor dialog answers.
struct Liberacao {
  bool Liberado = false;
  QString UsuarioSupervisor;
};
inline const QString kTituloSenhaSupervisor = QStringLiteral("[1002] VENDRINO - Senha de Supervisor");
// Shows the supervisor password dialog for a right. The sale program may put its own dialog in place.
Liberacao PedeSenhaSupervisor(const QString& codigoPermissao, const QString& titulo = kTituloSenhaSupervisor);
void DefineDialogoSupervisor(std::function<Liberacao(const QString& codigo, const QString& titulo)> dialogo);

// The logged-in user's right, or a supervisor's release: returns the user who holds the right (the
// logged-in one or the supervisor). Refused: an error box "Venda Balcão" with `textoRecusa`, then the
// silent abort.
QString VerificaPermissaoSupervisor(const QString& codigo, const QString& textoRecusa,
                                    const QString& titulo = kTituloSenhaSupervisor);

}  // namespace funcoes
