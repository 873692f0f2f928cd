// The audit row of an operation (LOGOPERACAO). Its code is taken atomically: the generator on Firebird, the
// company's highest code + 1 inside the insert itself on the local engine (the table's write lock holds it).
// It is written in its own transaction: callers write it after their step's work is committed, and a
// literal COMMIT never ends someone else's work.
#include "platform/core/clock.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/comuns.h"

namespace riziza {

void GravacaoRiziza::LogOperacao(TFVendaRiziza& v, const QString& pedido, const QString& cliente, const QString& texto,
                                 const QString& modulo) {
  Database& db = v.db();
  const QString codigo = db.isFirebird() ? QStringLiteral("GEN_ID(GN_LOGOPERACAO, 1)")
                                         : QStringLiteral(
                                               "(SELECT COALESCE(MAX(LOG_CODIGO), 0) + 1 FROM LOGOPERACAO WHERE "
                                               "LOG_EMPRESA = :EMPRESA)");
  const QVariantMap p{{QStringLiteral("EMPRESA"), v.sessao().Empresa},
                      {QStringLiteral("DATA"), gravacao::dataTrabalho(v)},
                      {QStringLiteral("HORA"), vd::clock().now().time()},
                      {QStringLiteral("USUARIO"), v.sessao().UsuarioLogado.left(15)},
                      {QStringLiteral("PEDIDO"), pedido.left(6)},
                      {QStringLiteral("OBSERVACAO"), texto.left(255)},
                      {QStringLiteral("CLIENTE"), cliente.left(6)},
                      {QStringLiteral("MODULO"), modulo.left(10)},
                      {QStringLiteral("MAQUINA"), ::funcoes::NomeComputador()},
                      {QStringLiteral("USUARIOMAQUINA"), ::funcoes::UsuarioWindows()}};
  db.transaction([&] {
    db.exec(QStringLiteral("INSERT INTO LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_DATA, LOG_HORA, LOG_USUARIO, "
                           "LOG_PEDIDO, LOG_OBSERVACAO, LOG_CLIENTE, LOG_MODULO, LOG_MAQUINA, LOG_USUARIOMAQUINA) "
                           "VALUES (:EMPRESA, %1, :DATA, :HORA, :USUARIO, :PEDIDO, :OBSERVACAO, :CLIENTE, :MODULO, "
                           ":MAQUINA, :USUARIOMAQUINA)")
                .arg(codigo),
            p);
  });
}

}  // namespace riziza
