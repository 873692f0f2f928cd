#include "riziza/demo.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

#include "platform/core/cp1252.h"
#include "platform/core/paths.h"
#include "riziza/db.h"
#include "shared/connfiles.h"
#include "shared/texto.h"

namespace riziza {

namespace {

const char* const kPrepare = "Prepare a instalação com: util --pasta=";

std::unique_ptr<Database> abreBancoDaInstalacao(const QString& pasta) {
  namespace cf = vd::connfiles;
  const QString comando = QString::fromUtf8(kPrepare) + pasta + QStringLiteral(" --configurar-embutido --atualizar");
  const auto dbx = cf::readDbxConnections(pasta);
  if (!QFile::exists(QDir(pasta).filePath(QLatin1String(cf::kConfigBanco))) || !dbx)
    throw std::runtime_error(("Arquivos de conexão não encontrados em " + pasta + ". " + comando).toStdString());
  if (cf::readConfigBanco(pasta).nomeBanco != QLatin1String(cf::kKindFirebird))
    throw std::runtime_error(("A instalação em " + pasta + " não usa o Firebird. " + comando).toStdString());
  const cf::FirebirdLogin acesso = cf::readFirebirdLogin(pasta);
  if (dbx->database.isEmpty())
    throw std::runtime_error(("dbxconnections.ini sem o banco [Vendrino]. " + comando).toStdString());
  const QString caminho = cf::databaseLocation(dbx->database, pasta);
  auto db = Database::openFirebird(caminho, acesso.user, acesso.password);
  // The rows go into the suite's own tables; a database util has not updated yet has none of them.
  for (const char* tabela : {"EMPRESA", "LOG", "REPRESE", "PRODUTO", "INF_CLIENTE", "PARAMP", "COBRA"}) {
    if (!db->tableExists(QString::fromLatin1(tabela)))
      throw std::runtime_error(
          ("A tabela " + QString::fromLatin1(tabela) + " não existe no banco. " + comando).toStdString());
  }
  return db;
}

void semeia(Database& db) {
  auto linha = [&](const char* sql, const QVariantMap& valores) { db.exec(QString::fromLatin1(sql), valores); };
  linha("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_PROCESSATRANSACAO) VALUES (:C, :D, :P)",
        {{"C", "01"}, {"D", QStringLiteral("LOJA DEMONSTRAÇÃO")}, {"P", "True"}});
  // Table names from this fixed list only.
  auto vazia = [&](const char* tabela) {
    const auto r = db.select(QStringLiteral("SELECT COUNT(*) AS N FROM ") + QString::fromLatin1(tabela));
    return r.front().value(QStringLiteral("N")).toInt() == 0;
  };
  // These tables hold one row each: the counter sale's customer and sale settings.
  if (vazia("INF_CLIENTE")) {
    linha(
        "INSERT INTO INF_CLIENTE (CLIENTE_NOME, MASCVALORPRO, CLIENTEVISTA, MUDARCAMPO, VLRUNITARIO, VLRTOTAL, "
        "CODIGORIZIZA, COBRANCA) VALUES (:N, :M, :V, :U, :VU, :VT, :R, :C)",
        {{"N", QStringLiteral("CONSUMIDOR")},
         {"M", 2},
         {"V", "000001"},
         {"U", "True"},
         {"VU", "False"},
         {"VT", "False"},
         {"R", "C"},
         {"C", "DINHEIRO"}});
  }
  if (vazia("PARAMP")) {
    linha(
        "INSERT INTO PARAMP (PAR_CLIENTE, PAR_ACRESDESC, PAR_USADESCONTO, PAR_ACRDESVALOR, PAR_GAVETA) "
        "VALUES (:N, :A, :U, :V, :G)",
        {{"N", QStringLiteral("CONSUMIDOR")}, {"A", "D"}, {"U", "True"}, {"V", "False"}, {"G", "False"}});
  }
  // "4.19" is the counter sale's right; "4.19.02.013" opens the register's cash-movement screen.
  for (const char* nivel : {"4.19", "4.19.02.013"}) {
    linha("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES (:U, :N, :S)",
          {{"U", "ADMIN"}, {"N", QString::fromLatin1(nivel)}, {"S", ::funcoes::EmbaralhaTexto(QStringLiteral("123"))}});
  }
  linha("INSERT INTO REPRESE (REP_CODIGO, REP_NOME, REP_USUARIO) VALUES (:C, :N, :U)",
        {{"C", "0001"}, {"N", QStringLiteral("VENDEDOR BALCÃO")}, {"U", "ADMIN"}});
  linha("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_CODIGO, COB_PRIORIDADE) VALUES (:D, :T, :C, :P)",
        {{"D", "DINHEIRO"}, {"T", "AV"}, {"C", "01"}, {"P", "01"}});
  linha("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_CODIGO, COB_PRIORIDADE) VALUES (:D, :T, :C, :P)",
        {{"D", QStringLiteral("CARTÃO")}, {"T", "AP"}, {"C", "02"}, {"P", "02"}});
  struct Produto {
    const char* codigo;
    const char* barra;
    const char* descricao;
    const char* valor;
  };
  for (const Produto& p : {Produto{"0000001", "7891000100103", "ARROZ TIPO 1 5KG", "24.90"},
                           Produto{"0000002", "7891000200209", "FEIJÃO CARIOCA 1KG", "8.49"},
                           Produto{"0000003", "7891000300305", "CAFÉ TORRADO 500G", "15.75"},
                           Produto{"0000004", "7891000400401", "AÇÚCAR CRISTAL 1KG", "4.99"}}) {
    linha(
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_VALORVISTA) "
        "VALUES (:E, :C, :B, :D, :V)",
        {{"E", "01"},
         {"C", QString::fromLatin1(p.codigo)},
         {"B", QString::fromLatin1(p.barra)},
         {"D", QString::fromUtf8(p.descricao)},
         {"V", QString::fromLatin1(p.valor).toDouble()}});
  }
}

}  // namespace

void semeiaInstalacaoDemo(const QString& pasta) {
  auto db = abreBancoDaInstalacao(pasta);
  if (!db->select(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA")).empty()) return;
  db->transaction([&] { semeia(*db); });
  // The workstation: company 01, salesperson 0001, register 001 (no off-line point of sale).
  const QString impfis = QDir(pasta).filePath(QStringLiteral("IMPFIS.TXT"));
  if (!QFile::exists(impfis)) {
    vd::writeFileAtomic(
        impfis, vd::cp1252::encode(QStringLiteral("Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n"
                                                  "Trabalhar Off-Line=0\r\nIdentificação do PDV=\r\n")));
  }
}

}  // namespace riziza
