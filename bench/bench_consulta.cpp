// Contains-search of the product lookup over a million product descriptions: the lookup dialog, from the
// text typed to its first screen of rows, against the bare SELECT of the rows with the same condition.
// Embedded Firebird on a temporary file; the sides run in interleaved rounds.
#include <QApplication>
#include <cstdio>

#include "bench/medida.h"
#include "platform/ui/lookupdialog.h"
#include "riziza/consultas.h"
#include "tests/support/fixtures.h"

namespace {

// Fills one PRODUTO table, then times every search word in two ways over it and prints the row
// counts beside the comparison. The lookup description is built once; for each word two closures
// are made that share the connection and leave their row counts in locals of the loop body. Those
// locals are printed only after the interleaved rounds have run, so they hold the counts of the
// last run.
constexpr int kProdutos = 1000000;

// The counter runs from 0 to 999999, so its seven-digit padding fits PRO_CODIGO exactly. MOD 4
// picks the leading word, which puts FEIJAO in 250000 rows, while RARO falls on 7, 100007 and so
// on, 10 rows in total.
void preenche(vd::Connection& c) {
  c.execSQL(
      "CREATE TABLE PRODUTO (PRO_EMPRESA VARCHAR(2) NOT NULL, PRO_CODIGO VARCHAR(7) NOT NULL, PRO_DESCRICAO "
      "VARCHAR(50) NOT NULL, PRO_CODIGOBARRA VARCHAR(13), PRO_APRESENTACAO VARCHAR(20), PRO_ESTOQUEATUAL "
      "NUMERIC(15,3), PRO_VALORVISTA NUMERIC(15,4), PRO_DATACADASTRO DATE, PRO_MARCA VARCHAR(20), "
      "PRO_VALORCOMPRA NUMERIC(15,4), PRO_MARGEMV NUMERIC(15,4), PRO_INATIVO VARCHAR(5), "
      "PRIMARY KEY (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO))");
  // A pattern that starts with % gives the index no prefix of PRO_DESCRICAO to seek, so the
  // descriptions still have to be tested one by one.
  c.execSQL("CREATE INDEX PRODUTOA ON PRODUTO (PRO_EMPRESA, PRO_DESCRICAO)");
  c.execSQL("CREATE INDEX PRODUTOD ON PRODUTO (PRO_EMPRESA, PRO_CODIGOBARRA)");
  // Descriptions of a few common words with a number; one product in 100 000 holds "RARO".
  c.execSQL(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO PRODUTO VALUES ('01', LPAD(:I, 7, '0'), "
                           "DECODE(MOD(:I, 4), 0, 'ARROZ ', 1, 'FEIJAO ', 2, 'BISCOITO ', 'SABAO ') || "
                           "IIF(MOD(:I, 100000) = 7, 'RARO ', '') || LPAD(:I, 7, '0'), "
                           "'789' || LPAD(:I, 10, '0'), 'UN', 10, 9.9, DATE '2026-01-01', 'MARCA', 5, 50, 'False'); "
                           "I = I + 1; END END")
                .arg(kProdutos));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  vd::test::TempFirebirdDatabase db;
  auto conn = db.connect();
  std::printf("Preenchendo %d produtos...\n", kProdutos);
  preenche(*conn);
  riziza::consultas::ContextoProduto ctx;
  ctx.empresa = QStringLiteral("01");
  const vd::LookupDescription descricao = riziza::consultas::ProdutoB(ctx);

  for (const char* palavra : {"RARO", "FEIJAO"}) {
    // Only the leading % goes to the dialog; the bare SELECT appends the closing one itself,
    // giving %RARO%.
    const QString texto = QStringLiteral("%") + QString::fromLatin1(palavra);
    int linhasConsulta = 0, linhasBase = 0;
    std::vector<bench::Lado> lados;
    lados.emplace_back("consulta: digitar o texto até a primeira tela de linhas", [&] {
      // Each run gets a new dialog, built outside the timed closure so that its construction is
      // not counted.
      vd::LookupDialog d(*conn, descricao);
      return bench::cronometrar(1, [&] {
        d.search(QStringLiteral("Descricao"), texto);
        linhasConsulta = d.cursor().rowCount();
      });
    });
    lados.emplace_back("SELECT com a mesma condição, todas as linhas", [&] {
      return bench::cronometrar(1, [&] {
        // Every row is inserted with company 01 and PRO_INATIVO 'False', so only the LIKE narrows
        // the result.
        linhasBase = conn->select(QStringLiteral("SELECT PRO_CODIGOBARRA, PRO_CODIGO, PRO_DESCRICAO, PRO_APRESENTACAO, "
                                                 "PRO_ESTOQUEATUAL, PRO_VALORVISTA, PRO_DATACADASTRO, PRO_MARCA, "
                                                 "PRO_VALORCOMPRA, PRO_MARGEMV, PRO_EMPRESA FROM PRODUTO WHERE "
                                                 "PRO_EMPRESA = :E AND (PRO_INATIVO IS NULL OR PRO_INATIVO <> :I) "
                                                 "AND PRO_DESCRICAO LIKE :D"),
                                  {{"E", QStringLiteral("01")}, {"I", QStringLiteral("True")}, {"D", texto + u'%'}})
                         .rows.size();
      });
    });
    bench::intercalar(lados, rodadas);
    std::printf("Busca \"%s\" (consulta: %d linhas na primeira tela; SELECT: %d linhas)\n", qPrintable(texto),
                linhasConsulta, linhasBase);
    bench::comparar(lados[0], lados[1], 1.5);
  }
  return 0;
}
