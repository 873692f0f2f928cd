// Two registers recording orders at the same time on one Firebird server reached over TCP on 127.0.0.1 (a
// private server started by the test on a port of its own), each on its own attachment and thread: the order
// numbers and the audit codes are unique, and every register finds exactly its own rows, none lost or mixed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <set>
#include <thread>

#include "platform/data/connection.h"
#include "riziza/db.h"
#include "riziza/gravacao_p.h"
#include "tests/support/firebird_server.h"
#include "tests/support/fixtures.h"

using namespace riziza;

namespace {

constexpr int kPedidosPorCaixa = 25;

// One register's run: each order's header, one line and its audit row in the numbering's one transaction.
void registra(const vd::FirebirdParams& servidor, const QString& caixa, QStringList* pedidos, QString* erro) {
  try {
    Database db(vd::openFirebird(servidor));
    for (int i = 0; i < kPedidosPorCaixa; ++i) {
      pedidos->push_back(gravacao::gravaPedidoNumerado(db, "01", true, [&](const QString& numero) {
        db.insere("PEDIVE", {{"PEDV_EMPRESA", "01"},
                             {"PEDV_NUMERO", numero},
                             {"PEDV_CLIENTE", "000001"},
                             {"PEDV_DATA", QDate(2026, 3, 10)},
                             {"PEDV_STATUS", "V"},
                             {"PEDV_CAIXA", caixa}});
        db.insere("PEDIVEI", {{"PEDVI_EMPRESA", "01"},
                              {"PEDVI_NUMEROPED", numero},
                              {"PEDVI_SEQUENCIA", 1},
                              {"PEDVI_PRODUTO", "0000001"},
                              {"PEDVI_QTDE", i + 1},
                              {"PEDVI_VALORTOTAL", 1.5 * (i + 1)}});
        db.exec(
            "INSERT INTO LOGOPERACAO (LOG_EMPRESA, LOG_CODIGO, LOG_PEDIDO, LOG_OBSERVACAO) VALUES ('01', "
            "GEN_ID(GN_LOGOPERACAO, 1), :P, :T)",
            {{"P", numero}, {"T", caixa}});
      }));
    }
  } catch (const std::exception& e) {
    *erro = QString::fromUtf8(e.what());
  }
}

}  // namespace

TEST(DoisCaixasNoServidor, PedidosEAuditoriaUnicosSemLinhaPerdidaOuTrocada) {
  vd::test::ensureFirebirdLockFolder();
  vd::test::LocalFirebirdServer servidor;
  QString porque;
  if (!servidor.start(&porque)) GTEST_SKIP() << porque.toStdString();
  // The shop's database as util leaves it, moved to the server; its one user may act as its administrator.
  const QString arquivo = QDir(servidor.folder()).filePath("VENDRINO.FDB");
  ASSERT_TRUE(QFile::copy(vd::test::fullSchemaTemplate(), arquivo));
  QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
  {
    vd::FirebirdParams local;
    local.database = arquivo;
    auto dono = vd::openFirebird(local);
    dono->execSQL("GRANT RDB$ADMIN TO " + servidor.user());
  }
  vd::FirebirdParams rede = servidor.params("VENDRINO.FDB");
  rede.role = "RDB$ADMIN";

  QStringList pedidos[2];
  QString erros[2];
  const QString caixas[2] = {"001", "002"};
  {
    std::thread a(registra, rede, caixas[0], &pedidos[0], &erros[0]);
    std::thread b(registra, rede, caixas[1], &pedidos[1], &erros[1]);
    a.join();
    b.join();
  }
  ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
  ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();

  Database db(vd::openFirebird(rede));
  std::set<QString> todos;
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(caixas[c].toStdString());
    ASSERT_EQ(pedidos[c].size(), kPedidosPorCaixa);
    for (const QString& p : pedidos[c]) EXPECT_TRUE(todos.insert(p).second) << "order " << p.toStdString() << " twice";
    // Each register's rows are exactly the orders it was answered, each with its own line and audit row.
    QStringList doBanco;
    for (const Row& r :
         db.select("SELECT PEDV_NUMERO FROM PEDIVE WHERE PEDV_CAIXA = :C ORDER BY PEDV_NUMERO", {{"C", caixas[c]}}))
      doBanco << asText(r.value("PEDV_NUMERO")).trimmed();
    QStringList esperados = pedidos[c];
    esperados.sort();
    EXPECT_EQ(doBanco.join(' ').toStdString(), esperados.join(' ').toStdString());
    for (int i = 0; i < kPedidosPorCaixa; ++i) {
      const auto linha = db.select(
          "SELECT I.PEDVI_QTDE, L.LOG_OBSERVACAO FROM PEDIVEI I JOIN LOGOPERACAO L ON L.LOG_PEDIDO = "
          "I.PEDVI_NUMEROPED WHERE I.PEDVI_EMPRESA = '01' AND I.PEDVI_NUMEROPED = :P",
          {{"P", pedidos[c][i]}});
      ASSERT_EQ(linha.size(), 1u) << pedidos[c][i].toStdString();
      EXPECT_EQ(linha[0].value("PEDVI_QTDE").toInt(), i + 1);
      EXPECT_EQ(asText(linha[0].value("LOG_OBSERVACAO")).trimmed(), caixas[c]);
    }
  }
  // Numbers run from 1 with no gap; every audit code is one row's.
  EXPECT_EQ(*todos.begin(), "000001");
  EXPECT_EQ(*todos.rbegin(), QStringLiteral("%1").arg(2 * kPedidosPorCaixa, 6, 10, QChar('0')));
  const auto codigos = db.select("SELECT COUNT(*) AS N, COUNT(DISTINCT LOG_CODIGO) AS D FROM LOGOPERACAO");
  EXPECT_EQ(codigos[0].value("N").toInt(), 2 * kPedidosPorCaixa);
  EXPECT_EQ(codigos[0].value("D").toInt(), 2 * kPedidosPorCaixa);
}
