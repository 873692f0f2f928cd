/*
 * Builds the base tables from a fixed list of definitions and, for a demo installation, lays out
 * the folder, the configuration files, the Firebird database and its first rows. Control runs in
 * one direction: folder, files, database file, tables, then rows, because each step uses what the
 * one before it left. Each step first checks whether its result is already there, so a second run
 * over a finished installation changes nothing. The codes written to the configuration files must
 * agree with the rows inserted at the end.
 */
#include "esquema.h"

#include <QDir>
#include <QFile>

#include "core/clock.h"
#include "core/cp1252.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "db.h"
#include "funcoes.h"

namespace riziza {

namespace {
// The column list is pasted as it stands between the parentheses of CREATE TABLE, so it must be
// SQL that both engines accept. The one type on which they differ is written as the marker
// @TEXTO@.
struct Tabela {
  const char* nome;
  const char* colunas;
};
// A table that exists is skipped whole. A column added to this list therefore reaches only
// databases that do not have the table yet; others need their own ALTER TABLE.
const Tabela kTabelas[] = {
    {"EMPRESA", "EMP_CODIGO VARCHAR(2) NOT NULL, EMP_DESCRICAO VARCHAR(60), EMP_TRANSACAO INTEGER, EMP_PROCESSATRANSACAO VARCHAR(5), "
                "PRIMARY KEY (EMP_CODIGO)"},
    {"INF_CLIENTE", "MASCVALORPRO INTEGER, CLIENTEVISTA VARCHAR(6), MENSAGEM VARCHAR(160), MUDARCAMPO VARCHAR(5), "
                    "VLRUNITARIO VARCHAR(5), VLRTOTAL VARCHAR(5), CODIGORIZIZA VARCHAR(1), COBRANCA VARCHAR(20)"},
    {"PARAMP", "PAR_ACRESDESC VARCHAR(1), PAR_USADESCONTO VARCHAR(5), PAR_ACRDESVALOR VARCHAR(5), "
               "PAR_GAVETA VARCHAR(5), PAR_ALTERAQTDE VARCHAR(5)"},
    {"PARAMG", "PARG_CODIGO VARCHAR(10) NOT NULL, PARG_NOME VARCHAR(100), PARG_STATUS VARCHAR(20), "
               "PRIMARY KEY (PARG_CODIGO)"},
    {"LOG", "LOG_USUARIO VARCHAR(15) NOT NULL, LOG_NIVEL VARCHAR(15) NOT NULL, LOG_SENHA VARCHAR(10), "
            "LOG_LOCAL VARCHAR(1), PRIMARY KEY (LOG_USUARIO, LOG_NIVEL)"},
    {"USUARIOEMPRESA", "USE_USUARIO VARCHAR(15) NOT NULL, USE_EMPRESA VARCHAR(2) NOT NULL, "
                       "PRIMARY KEY (USE_USUARIO)"},
    {"REPRESE", "REP_CODIGO VARCHAR(4) NOT NULL, REP_NOME VARCHAR(40), PRIMARY KEY (REP_CODIGO)"},
    {"CAIXALA", "CXLA_EMPRESA VARCHAR(2) NOT NULL, CXLA_CAIXA VARCHAR(3) NOT NULL, CXLA_DATA DATE NOT NULL, "
                "CXLA_ORDEM INTEGER NOT NULL, CXLA_FECHADO VARCHAR(5), "
                "PRIMARY KEY (CXLA_EMPRESA, CXLA_CAIXA, CXLA_DATA, CXLA_ORDEM)"},
    {"VERSAO", "VER_NUMERO VARCHAR(5) NOT NULL, VER_DATA DATE, VER_ATUALIZACOES @TEXTO@, PRIMARY KEY (VER_NUMERO)"},
    {"PRODUTOUSUARIO", "PROUS_EMPRESA VARCHAR(2) NOT NULL, PROUS_USUARIO VARCHAR(15) NOT NULL, "
                       "PROUS_PRODUTO VARCHAR(13) NOT NULL, PRIMARY KEY (PROUS_EMPRESA, PROUS_USUARIO, PROUS_PRODUTO)"},
    {"COBRA", "COB_DESCRICAO VARCHAR(20) NOT NULL, COB_TIPOCOB VARCHAR(2), COB_MINITECLADO VARCHAR(1), "
              "COB_OCULTARIZIZA VARCHAR(5), COB_IMPRIMEVINCULADO VARCHAR(5), PRIMARY KEY (COB_DESCRICAO)"},
    {"PRODUTO", "PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(13) NOT NULL, PRO_CODIGOBARRA VARCHAR(14), "
                "PRO_DESCRICAO VARCHAR(60), PRO_VALORVENDA NUMERIC(15,4), PRIMARY KEY (PRO_EMPRESA, PRO_CODIGO)"},
};
}  // namespace

void criaTabelasBasicas(Database& db) {
  for (const Tabela& t : kTabelas) {
    const QString nome = QString::fromLatin1(t.nome);
    if (db.tableExists(nome)) continue;
    QString colunas = QString::fromLatin1(t.colunas);
    // VER_ATUALIZACOES @TEXTO@ becomes a text BLOB on Firebird, which has no TEXT type, and TEXT
    // on the other engine. Lists without the marker pass through unchanged.
    colunas.replace(QStringLiteral("@TEXTO@"),
                    db.isFirebird() ? QStringLiteral("BLOB SUB_TYPE 1 SEGMENT SIZE 80") : QStringLiteral("TEXT"));
    db.exec(QStringLiteral("CREATE TABLE ") + nome + QStringLiteral(" (") + colunas + u')');
  }
}

void criaInstalacaoDemo(const QString& pasta) {
  // mkpath also creates missing parent folders, so this one call makes `pasta` itself. It has to
  // come before the files and the database, which are written inside it.
  QDir().mkpath(pasta + QStringLiteral("/Dados"));
  const QString banco = pasta + QStringLiteral("/Dados/VENDRINO.FDB");
  // Writes a file only when it is absent, which keeps an operator's edited settings. The text is
  // stored as code page 1252 because LeIMPFIS decodes it that way; in another encoding a label
  // such as "Vendedor Padrão=" would not be recognised.
  auto escreve = [&](const QString& nome, const QString& texto) {
    const QString caminho = pasta + u'/' + nome;
    if (!QFile::exists(caminho)) vd::writeFileAtomic(caminho, vd::cp1252::encode(texto));
  };
  escreve(QStringLiteral("ConfigBanco.ini"),
          QStringLiteral("[BANCO]\r\nNome=VENDRINOfb\r\n[VENDRINOfb]\r\nUser_Name=SYSDBA\r\nPassword=masterkey\r\n"));
  escreve(QStringLiteral("dbxconnections.ini"), QStringLiteral("[Vendrino]\r\nDatabase=") + banco + QStringLiteral("\r\n"));
  // Company 01 and salesperson 0001 are the EMPRESA and REPRESE rows inserted below. Changing a
  // code here means changing it there too, or LeIMPFIS reports the company as not found.
  escreve(QStringLiteral("IMPFIS.TXT"), QStringLiteral("Nome=\r\nConectada=0\r\nEmpresa=01\r\nVendedor Padrão=0001\r\n"));

  // Creation depends on the file alone, and opening follows in both cases. An existing database
  // still passes through criaTabelasBasicas and gains the tables it lacks.
  if (!QFile::exists(banco)) Database::createFirebird(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
  auto db = Database::openFirebird(banco, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
  criaTabelasBasicas(*db);
  // One company row is enough to count the database as filled. The tables are created before the
  // transaction below starts, as Firebird does not let a transaction insert into a table that it
  // has itself just created.
  if (!db->select(QStringLiteral("SELECT EMP_CODIGO FROM EMPRESA")).empty()) return;
  // All the starting rows go in together. The test above looks at EMPRESA alone, so a company row
  // kept without the rest would make later runs skip the missing rows.
  db->transaction([&] {
    db->exec(QStringLiteral("INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_PROCESSATRANSACAO) VALUES ('01', 'LOJA DEMONSTRAÇÃO', 'True')"));
    db->exec(QStringLiteral("INSERT INTO INF_CLIENTE (MASCVALORPRO, CLIENTEVISTA, MUDARCAMPO, VLRUNITARIO, VLRTOTAL, "
                            "CODIGORIZIZA, COBRANCA) VALUES (2, '000001', 'True', 'False', 'False', 'C', 'DINHEIRO')"));
    db->exec(QStringLiteral("INSERT INTO PARAMP (PAR_ACRESDESC, PAR_USADESCONTO, PAR_ACRDESVALOR, PAR_GAVETA) VALUES "
                            "('D', 'True', 'False', 'False')"));
    // The key of LOG is user plus level, so the same user gets one row for each level. The
    // password is stored scrambled, the form shared by the suite's programs.
    for (const char* nivel : {"4.19", "4.19.02.013"}) {
      db->exec(QStringLiteral("INSERT INTO LOG (LOG_USUARIO, LOG_NIVEL, LOG_SENHA) VALUES ('ADMIN', :N, :S)"),
               {{QStringLiteral("N"), QString::fromLatin1(nivel)},
                {QStringLiteral("S"), funcoes::EmbaralhaTexto(QStringLiteral("123"))}});
    }
    db->exec(QStringLiteral("INSERT INTO REPRESE (REP_CODIGO, REP_NOME) VALUES ('0001', 'VENDEDOR BALCÃO')"));
    db->exec(QStringLiteral("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('DINHEIRO', 'AV')"));
    db->exec(QStringLiteral("INSERT INTO COBRA (COB_DESCRICAO, COB_TIPOCOB) VALUES ('CARTÃO', 'AP')"));
    struct P {
      const char* codigo;
      const char* barra;
      const char* descricao;
      const char* valor;
    };
    for (const P& p : {P{"0000001", "7891000100103", "ARROZ TIPO 1 5KG", "24.90"},
                       P{"0000002", "7891000200209", "FEIJÃO CARIOCA 1KG", "8.49"},
                       P{"0000003", "7891000300305", "CAFÉ TORRADO 500G", "15.75"},
                       P{"0000004", "7891000400401", "AÇÚCAR CRISTAL 1KG", "4.99"}}) {
      db->exec(QStringLiteral("INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_CODIGOBARRA, PRO_DESCRICAO, "
                              "PRO_VALORVENDA) VALUES ('01', :C, :B, :D, :V)"),
               {{QStringLiteral("C"), QString::fromLatin1(p.codigo)},
                {QStringLiteral("B"), QString::fromLatin1(p.barra)},
                {QStringLiteral("D"), QString::fromUtf8(p.descricao)},
                {QStringLiteral("V"), QString::fromLatin1(p.valor).toDouble()}});
    }
  });
}

}  // namespace riziza
