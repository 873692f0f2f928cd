#include "riziza/demo.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <tuple>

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
  for (const char* tabela :
       {"EMPRESA", "LOG", "REPRESE", "PRODUTO", "INF_CLIENTE", "PARAMP", "COBRA", "CLIENTE", "PARAMG"}) {
    if (!db->tableExists(QString::fromLatin1(tabela)))
      throw std::runtime_error(
          ("A tabela " + QString::fromLatin1(tabela) + " não existe no banco. " + comando).toStdString());
  }
  return db;
}

// Inserts the row when no row answers `existe` (same values); a row already there, changed or not, stays.
void insereSeFalta(Database& db, const char* existe, const char* insere, const QVariantMap& valores) {
  if (db.select(QString::fromLatin1(existe), valores).empty()) db.exec(QString::fromLatin1(insere), valores);
}

void semeia(Database& db) {
  insereSeFalta(db, "SELECT EMP_CODIGO FROM EMPRESA WHERE EMP_CODIGO = :C",
                "INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_PROCESSATRANSACAO) VALUES (:C, :D, :P)",
                {{"C", "01"}, {"D", QStringLiteral("LOJA DEMONSTRAÇÃO")}, {"P", "True"}});
  // These tables hold one row each: the counter sale's customer and sale settings. Enter moves to the next
  // field (MUDARCAMPO "False"), as a cashier types a sale, and products are typed by their bar codes
  // (CODIGORIZIZA "B"); each product read is one item of quantity 1 (PAR_ALTERAQTDE "False").
  insereSeFalta(db, "SELECT CLIENTE_NOME FROM INF_CLIENTE",
                "INSERT INTO INF_CLIENTE (CLIENTE_NOME, MASCVALORPRO, CLIENTEVISTA, MUDARCAMPO, VLRUNITARIO, VLRTOTAL, "
                "CODIGORIZIZA, COBRANCA) VALUES (:N, :M, :V, :U, :VU, :VT, :R, :C)",
                {{"N", QStringLiteral("CONSUMIDOR")},
                 {"M", 2},
                 {"V", "000001"},
                 {"U", "False"},
                 {"VU", "False"},
                 {"VT", "False"},
                 {"R", "B"},
                 {"C", "DINHEIRO"}});
  insereSeFalta(
      db, "SELECT PAR_CLIENTE FROM PARAMP",
      "INSERT INTO PARAMP (PAR_CLIENTE, PAR_ACRESDESC, PAR_USADESCONTO, PAR_ACRDESVALOR, PAR_GAVETA, "
      "PAR_ALTERAQTDE) VALUES (:N, :A, :U, :V, :G, :Q)",
      {{"N", QStringLiteral("CONSUMIDOR")}, {"A", "D"}, {"U", "True"}, {"V", "False"}, {"G", "False"}, {"Q", "False"}});
  // The walk-in customer the customer field starts with.
  insereSeFalta(db, "SELECT CLI_CODIGO FROM CLIENTE WHERE CLI_CODIGO = :C",
                "INSERT INTO CLIENTE (CLI_CODIGO, CLI_EMPRESA, CLI_RAZAO, CLI_FANTASIA, CLI_ATIVO, CLI_INDISPONIVEL) "
                "VALUES (:C, :E, :R, :F, :A, :I)",
                {{"C", "000001"},
                 {"E", "01"},
                 {"R", QStringLiteral("CONSUMIDOR")},
                 {"F", QStringLiteral("CONSUMIDOR")},
                 {"A", "True"},
                 {"I", "False"}});
  // "4.19" is the counter sale's right; "4.19.01.001" opens the fiscal operations screen (F8); "4.19.02.013"
  // opens the register's cash-movement screen, where the others open, bleed, reinforce, close and reopen the
  // register and take receipts; "4.19.02.016" cancels an item (F7) and "4.19.02.005" the last coupon (F8), so
  // that the demo's user need not be a supervisor of someone else; "4.19.04.002" prints the order at the close
  // and again in the payment form (F10).
  for (const char* nivel : {"4.19", "4.19.01.001", "4.19.02.013", "4.19.02.008", "4.19.02.009", "4.19.02.010",
                            "4.19.02.011", "4.19.02.012", "4.19.02.017", "4.19.02.016", "4.19.02.005", "4.19.04.002"}) {
    insereSeFalta(
        db, "SELECT LOG_USUARIO FROM LOG WHERE LOG_USUARIO = :U AND LOG_NIVEL = :N",
        "INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES (:U, :N, :S)",
        {{"U", "ADMIN"}, {"N", QString::fromLatin1(nivel)}, {"S", ::funcoes::EmbaralhaTexto(QStringLiteral("123"))}});
  }
  insereSeFalta(db, "SELECT REP_CODIGO FROM REPRESE WHERE REP_CODIGO = :C",
                "INSERT INTO REPRESE (REP_CODIGO, REP_NOME, REP_USUARIO) VALUES (:C, :N, :U)",
                {{"C", "0001"}, {"N", QStringLiteral("VENDEDOR BALCÃO")}, {"U", "ADMIN"}});
  // Two payment forms: cash and card.
  for (const auto& [descricao, tipo, codigo] : {std::tuple{"DINHEIRO", "AV", "01"}, std::tuple{"CARTÃO", "AP", "02"}}) {
    insereSeFalta(db, "SELECT COB_DESCRICAO FROM COBRA WHERE COB_DESCRICAO = :D",
                  "INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB, COB_CODIGO, COB_PRIORIDADE) VALUES (:D, :T, :C, :C)",
                  {{"D", QString::fromUtf8(descricao)}, {"T", tipo}, {"C", codigo}});
  }
  insereSeFalta(db, "SELECT CFIS_CODIGO FROM CLASFIS WHERE CFIS_CODIGO = :C",
                "INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO, CFIS_DESCRICAO) VALUES (:C, :N, :D)",
                {{"C", "01"}, {"N", "10063021"}, {"D", QStringLiteral("ALIMENTOS")}});
  struct Produto {
    const char* codigo;
    const char* barra;
    const char* descricao;
    const char* unidade;
    const char* valor;
    bool pesavel;
  };
  // The weighed product is sold by the kilogram; its scale labels carry its number in characters 2 to 5.
  for (const Produto& p : {Produto{"0000001", "7891000100103", "ARROZ TIPO 1 5KG", "UN", "24.90", false},
                           Produto{"0000002", "7891000200209", "FEIJÃO CARIOCA 1KG", "UN", "8.49", false},
                           Produto{"0000003", "7891000300305", "CAFÉ TORRADO 500G", "UN", "15.75", false},
                           Produto{"0000004", "7891000400401", "AÇÚCAR CRISTAL 1KG", "UN", "4.99", false},
                           Produto{"0000005", "2000050000000", "BANANA PRATA KG", "KG", "6.99", true}}) {
    insereSeFalta(db, "SELECT PRO_CODIGO FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO = :C",
                  "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, PRO_NOMEREDUZIDO, "
                  "PRO_UNIDADE, PRO_PESAVEL, PRO_VALORVISTA, PRO_DEPTOFIS, PRO_LOCALIZACAO, PRO_CLASFISCAL, "
                  "PRO_TRATAGRADE, PRO_INATIVO) VALUES (:E, :C, :B, :D, :R, :U, :P, :V, 'FF', 'LOJA', '01', 'False', "
                  "'False')",
                  {{"E", "01"},
                   {"C", QString::fromLatin1(p.codigo)},
                   {"B", QString::fromLatin1(p.barra)},
                   {"D", QString::fromUtf8(p.descricao)},
                   {"R", QString::fromUtf8(p.descricao).left(20)},
                   {"U", QString::fromLatin1(p.unidade)},
                   {"P", p.pesavel ? "True" : "False"},
                   {"V", QString::fromLatin1(p.valor).toDouble()}});
  }
}

// A shop owner trying the program types the customer's number (4.18.187) and is not asked to type a code
// to close each message (4.18.381). Set once per installation, so that a value changed later stays.
void ajustaParametrosDemo(Database& db, const QString& pasta) {
  const QString marca = QDir(pasta).filePath(QStringLiteral(".demo-parametros"));
  if (QFile::exists(marca)) return;
  db.transaction([&] {
    // The close offers the complete order coupon as text (4.18.244), asking nothing else on the way.
    for (const auto& [codigo, valor] :
         {std::pair{"4.18.187", "Sim"}, std::pair{"4.18.381", "Não"}, std::pair{"4.18.244", "QUICK"},
          std::pair{"4.18.326", "Não"}, std::pair{"4.18.386", "Não"}, std::pair{"4.18.145", "Não"}}) {
      db.exec(QStringLiteral("UPDATE PARAMG SET PARG_STATUS = :S WHERE PARG_CODIGO = :C"),
              {{"S", QString::fromUtf8(valor)}, {"C", QString::fromLatin1(codigo)}});
    }
    db.exec(QStringLiteral("UPDATE PARAMP SET PAR_TIPOPEDIDO = :M"), {{"M", QStringLiteral("Cupom")}});
  });
  vd::writeFileAtomic(marca, QByteArray());
}

}  // namespace

void semeiaInstalacaoDemo(const QString& pasta) {
  auto db = abreBancoDaInstalacao(pasta);
  db->transaction([&] {
    semeia(*db);
    // The demo prints orders unless the owner has said otherwise.
    db->exec(QStringLiteral("UPDATE PARAMP SET PAR_EMITEPEDIDO = 'True' WHERE PAR_EMITEPEDIDO IS NULL"));
  });
  ajustaParametrosDemo(*db, pasta);
  // The workstation: company 01, salesperson 0001, register 001 (no off-line point of sale).
  const QString impfis = QDir(pasta).filePath(QStringLiteral("IMPFIS.TXT"));
  if (!QFile::exists(impfis)) {
    vd::writeFileAtomic(impfis, vd::cp1252::encode(QStringLiteral(
                                    "Nome=BEMATECH\r\nConectada=1\r\nNumero de Fabricação=EMU000000000001\r\n"
                                    "Impressora MFD=1\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n"
                                    "Trabalhar Off-Line=0\r\nIdentificação do PDV=\r\n")));
  }
  // The text printer is a PDF file of the installation's print folder, rewritten at each print, which the
  // owner can open; an existing CONFLPT.TXT stays.
  QDir(pasta).mkpath(QStringLiteral("Impressao"));
  const QString conflpt = QDir(pasta).filePath(QStringLiteral("CONFLPT.TXT"));
  if (!QFile::exists(conflpt))
    vd::writeFileAtomic(conflpt, vd::cp1252::encode(QStringLiteral("PORTA=Impressao\\CUPOM.pdf\r\n")));
}

}  // namespace riziza
