// The audit row's code is taken atomically: the generator on Firebird, the company's highest code + 1 inside
// the insert itself on the local engine, so two workstations never compute the same one.
#include "nfevendrino/auditoria.h"

#include "platform/core/clock.h"
#include "shared/acesso.h"
#include "shared/comuns.h"
#include "shared/dialogos.h"

namespace nfevendrino {

void Auditoria::LogOperacao(const QString& pedido, const QString& cliente, const QString& texto,
                            const QString& modulo) const {
  // This is SQL text, not a value: it is spliced into the statement through %1, since a bound
  // parameter could not carry an expression. The local form reuses the :EMPRESA parameter of the
  // insert around it, so the numbering runs per company.
  const QString codigo = firebird ? QStringLiteral("GEN_ID(GN_LOGOPERACAO, 1)")
                                  : QStringLiteral(
                                        "(SELECT COALESCE(MAX(LOG_CODIGO), 0) + 1 FROM LOGOPERACAO WHERE "
                                        "LOG_EMPRESA = :EMPRESA)");
  // The clock is read once for both columns, so a row written around midnight cannot pair one
  // day's date with the next day's time.
  const QDateTime agora = vd::clock().now();
  try {
    vd::Transaction t(*conexao);
    // Texts are cut to fixed lengths before binding; a note of 300 characters keeps its first 255,
    // so callers should put what matters first.
    conexao->execSQL(QStringLiteral("INSERT INTO LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_DATA, LOG_HORA, "
                                    "LOG_USUARIO, LOG_PEDIDO, LOG_OBSERVACAO, LOG_CLIENTE, LOG_MODULO, LOG_MAQUINA, "
                                    "LOG_USUARIOMAQUINA) VALUES (:EMPRESA, %1, :DATA, :HORA, :USUARIO, :PEDIDO, "
                                    ":OBSERVACAO, :CLIENTE, :MODULO, :MAQUINA, :USUARIOMAQUINA)")
                         .arg(codigo),
                     {{"EMPRESA", Empresa},
                      {"DATA", agora.date()},
                      {"HORA", agora.time()},
                      {"USUARIO", Usuario.left(15)},
                      {"PEDIDO", pedido.left(6)},
                      {"OBSERVACAO", texto.left(255)},
                      {"CLIENTE", cliente.left(6)},
                      {"MODULO", modulo.left(10)},
                      {"MAQUINA", ::funcoes::NomeComputador()},
                      {"USUARIOMAQUINA", ::funcoes::UsuarioWindows()}});
    t.commit();
  } catch (const std::exception&) {
    // The exception ends here, so the caller cannot tell that the row is missing. The same text is
    // shown whatever the database error was.
    funcoes::MensagemSistema(
        QStringLiteral("Erro ao gravar transação!\rVerifique se o seu banco realmente é Firebird!"));
  }
}

bool Auditoria::TestaAcesso(const QString& codigo) const {
  if (TestaAcessoSemMensagem(codigo)) return true;
  // These codes are refused without a notice; the caller still gets false and must act on it.
  static const QStringList silenciosos = {"1.10.06.005", "1.10.10.008", "4.01.11.011", "4.01.11.012",
                                          "5.02.10.010", "4.01.11.015", "4.01.10.008", "4.01.12.014"};
  if (!silenciosos.contains(codigo)) vd::showMessage(QStringLiteral("Operação Bloqueada"));
  return false;
}

bool Auditoria::TestaAcessoSemMensagem(const QString& codigo) const {
  return funcoes::TemPermissao(Usuario, codigo);
}

}  // namespace nfevendrino
