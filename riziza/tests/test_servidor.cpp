// Two registers recording orders at the same time on one Firebird server reached over TCP on 127.0.0.1 (a
// private server started by the test on a port of its own): first the numbering alone, each register on its own
// attachment and thread; then whole sales, each register a process of its own with its sale form and emulated
// fiscal printer. The order numbers and the audit codes are unique, and every register finds exactly its own
// rows, none lost or mixed, and its printer's coupons are its orders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <set>
#include <thread>

#include "platform/data/connection.h"
#include "riziza/db.h"
#include "riziza/gravacao_p.h"
#include "riziza/tests/vendafiscal.h"
#include "shared/connfiles.h"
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

namespace {

constexpr int kVendasPorCaixa = 6;

// A register's process, started and waiting for the word to sell.
struct Caixa {
  QString codigo;
  QTemporaryDir pasta;
  QProcess processo;
  QStringList pedidos;
};

}  // namespace

// Each register is an installation of its own (its own folder, printer and journal) whose connection files name
// the shop's database on the server, as the README tells a shop to set them; both sell at the same time.
TEST(DoisCaixasNoServidor, VendasCompletasAoMesmoTempoCadaCaixaComSeusCuponsESuasLinhas) {
  vd::test::ensureFirebirdLockFolder();
  vd::test::LocalFirebirdServer servidor;
  QString porque;
  if (!servidor.start(&porque)) GTEST_SKIP() << porque.toStdString();

  Caixa caixas[2];
  caixas[0].codigo = "001";
  caixas[1].codigo = "002";
  const QString banco = QDir(servidor.folder()).filePath("VENDRINO.FDB");
  for (Caixa& c : caixas) {
    // The register's installation as the sale tests make one; the first one's database becomes the shop's.
    { riziza::teste::VendaFiscal instalada(riziza::teste::NaPasta{c.pasta.path()}); }
    const QString local = QDir(c.pasta.path()).filePath("Dados/VENDRINO.FDB");
    if (&c == &caixas[0])
      ASSERT_TRUE(QFile::rename(local, banco));
    else
      ASSERT_TRUE(QFile::remove(local));
    vd::connfiles::FirebirdSettings rede;
    rede.computador = QStringLiteral("127.0.0.1/%1").arg(servidor.port());
    rede.caminhoBanco = banco;
    rede.user = "SYSDBA";
    rede.password = servidor.password();
    vd::connfiles::writeConfigBancoFirebird(c.pasta.path(), rede);
    vd::connfiles::writeDbxConnections(c.pasta.path(), rede);
  }
  for (Caixa& c : caixas) {
    c.processo.setProgram(QStringLiteral(VD_VENDA_CAIXA));
    c.processo.setArguments({c.pasta.path(), c.codigo, QString::number(kVendasPorCaixa)});
    c.processo.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    c.processo.start();
    ASSERT_TRUE(c.processo.waitForStarted(-1));
  }
  for (Caixa& c : caixas) {
    while (!c.processo.canReadLine() && c.processo.waitForReadyRead(-1)) {
    }
    ASSERT_EQ(c.processo.readLine().trimmed(), "pronto") << c.processo.readAllStandardError().toStdString();
  }
  for (Caixa& c : caixas) {
    c.processo.write("\n");
    c.processo.waitForBytesWritten(-1);  // QProcess writes only when waited on: both must have the word now
  }
  for (Caixa& c : caixas) {
    SCOPED_TRACE(c.codigo.toStdString());
    c.processo.closeWriteChannel();
    c.processo.waitForFinished(-1);
    const QByteArray saida = c.processo.readAllStandardOutput();
    EXPECT_EQ(c.processo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(c.processo.exitCode(), 0) << saida.toStdString() << c.processo.readAllStandardError().toStdString();
    for (const QByteArray& linha : saida.split('\n'))
      if (!linha.trimmed().isEmpty()) c.pedidos << QString::fromLatin1(linha.trimmed());
  }
  if (HasFailure()) return;

  vd::FirebirdParams acesso = servidor.params("VENDRINO.FDB");
  acesso.user = "SYSDBA";
  Database db(vd::openFirebird(acesso));
  std::set<QString> todos;
  for (Caixa& c : caixas) {
    SCOPED_TRACE(c.codigo.toStdString());
    ASSERT_EQ(c.pedidos.size(), kVendasPorCaixa);
    for (const QString& p : c.pedidos) EXPECT_TRUE(todos.insert(p).second) << "order " << p.toStdString() << " twice";
    // The register's orders are exactly those it closed, each finished on a coupon of its own printer.
    const auto cabecalhos = db.select(
        "SELECT PEDV_NUMERO, PEDV_CLIENTE, PEDV_STATUS, PEDV_COO FROM PEDIVE WHERE PEDV_CAIXA = :C ORDER BY "
        "PEDV_NUMERO",
        {{"C", c.codigo}});
    QStringList doBanco, coos;
    for (const Row& r : cabecalhos) doBanco << asText(r.value("PEDV_NUMERO")).trimmed();
    QStringList esperados = c.pedidos;
    esperados.sort();
    EXPECT_EQ(doBanco.join(' ').toStdString(), esperados.join(' ').toStdString());
    for (const Row& r : cabecalhos) {
      const QString pedido = asText(r.value("PEDV_NUMERO")).trimmed();
      SCOPED_TRACE(pedido.toStdString());
      const bool aVista = asText(r.value("PEDV_CLIENTE")).trimmed() == u"000001";
      EXPECT_EQ(asText(r.value("PEDV_STATUS")).trimmed(), "F");
      coos << asText(r.value("PEDV_COO")).trimmed();
      const QVariantMap p{{"P", pedido}};
      EXPECT_EQ(db.select("SELECT * FROM PEDIVEI WHERE PEDVI_NUMEROPED = :P", p).size(), aVista ? 3u : 2u);
      EXPECT_EQ(db.select("SELECT * FROM PEDIVEV WHERE PEDVV_NUMEROPED = :P", p).size(), 2u);
      const auto nf = db.select("SELECT NF_CAIXA FROM NFISCAL WHERE NF_PEDIDO = :P", p);
      ASSERT_EQ(nf.size(), 1u);
      EXPECT_EQ(asText(nf[0].value("NF_CAIXA")).trimmed(), c.codigo);
      // Its audit rows: one per item and one per payment.
      EXPECT_EQ(db.select("SELECT * FROM LOGOPERACAO WHERE LOG_PEDIDO = :P AND (LOG_OBSERVACAO STARTING WITH "
                          "'Inclusão do produto' OR LOG_OBSERVACAO STARTING WITH 'Inclusão do documento')",
                          p)
                    .size(),
                aVista ? 5u : 4u);
    }
    // The register's journal holds those coupons and no other document.
    QStringList fita;
    for (const QString& f : QDir(c.pasta.filePath("ECF-EMULADOR/fita")).entryList(QDir::Files, QDir::Name))
      fita << QFileInfo(f).completeBaseName();
    coos.sort();
    EXPECT_EQ(fita.join(' ').toStdString(), coos.join(' ').toStdString());
  }
  // Numbers run from 1 with no gap; fiscal documents and audit codes are never shared.
  EXPECT_EQ(*todos.begin(), "000001");
  EXPECT_EQ(*todos.rbegin(), QStringLiteral("%1").arg(2 * kVendasPorCaixa, 6, 10, QChar('0')));
  const auto nfs = db.select("SELECT COUNT(*) AS N, COUNT(DISTINCT NF_NUMERO) AS D FROM NFISCAL");
  EXPECT_EQ(nfs[0].value("N").toInt(), 2 * kVendasPorCaixa);
  EXPECT_EQ(nfs[0].value("D").toInt(), 2 * kVendasPorCaixa);
  const auto codigos = db.select("SELECT COUNT(*) AS N, COUNT(DISTINCT LOG_CODIGO) AS D FROM LOGOPERACAO");
  EXPECT_EQ(codigos[0].value("N").toInt(), codigos[0].value("D").toInt());
}
