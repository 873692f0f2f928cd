/*
 * Copies one order from the main database into a local work table and prints a report over that
 * table. Each run empties or recreates the table first, then merges item and instalment rows into
 * it by key. The printing function fixes the order of the steps: audit record, note added to the
 * order, work table, report values, template. The table is shared by the whole program folder and
 * holds one order at a time, so the report must be run before another order is generated there.
 */
#include "riziza/printouts/pedidopetshop.h"

#include <QFile>

#include "platform/core/paths.h"
#include "platform/data/dberror.h"
#include "platform/report/templatefile.h"
#include "shared/dialogos.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

// The SQL texts below spell the table's name out again, so a new name has to be changed there too.
const QString kTabela = QStringLiteral("Exp_PetShop");

// The layout of the work table; its key lists products ("P"), then services ("S"), then instalments ("V").
void recriaTabela(Database& t) {
  vd::Connection& c = t.conexao();
  if (t.tableExists(kTabela)) {
    try {
      // Dropping rather than emptying lets a changed column list take effect on the next print.
      c.execSQL(QStringLiteral("DROP TABLE Exp_PetShop"));
    } catch (const vd::DbError&) {
      // A table another program holds keeps its file: its rows go instead.
      c.execSQL(QStringLiteral("DELETE FROM Exp_PetShop"));
      // The table still exists here, with the columns it already had, so the CREATE below would
      // fail. An error from the DELETE itself goes to the caller.
      return;
    }
  }
  // Aux_Docto tells apart rows of the same type and product: "PRODUTO" plus the sequence for an
  // item, the document for an instalment. "PRODUTO" takes 7 of its 10 characters, which leaves 3
  // for the sequence.
  c.execSQL(QStringLiteral(
      "CREATE TABLE Exp_PetShop (Aux_Empresa VARCHAR(2) NOT NULL, Aux_Tipo VARCHAR(1) NOT NULL, "
      "Aux_Produto VARCHAR(7) NOT NULL, Aux_Docto VARCHAR(10) NOT NULL, Aux_CodBarra VARCHAR(13), "
      "Aux_Descricao VARCHAR(200), Aux_Unidade VARCHAR(3), Aux_ValorDesconto DOUBLE PRECISION, "
      "Aux_Qtde DOUBLE PRECISION, Aux_VlrUnit DOUBLE PRECISION, Aux_VlrTotal DOUBLE PRECISION, "
      "Aux_Cliente VARCHAR(6), Aux_Observacao VARCHAR(255), Aux_Parcela INTEGER, Aux_Vencimento DATE, "
      "Aux_ValorVenc DOUBLE PRECISION, Aux_Cobranca VARCHAR(10), Aux_DataBaixa DATE, Aux_ValorBaixa DOUBLE PRECISION, "
      "Aux_ValorAberto DOUBLE PRECISION, PRIMARY KEY (Aux_Empresa, Aux_Tipo, Aux_Produto, Aux_Docto))"));
}

double numero(const Row& r, const char* campo) {
  return r.value(QString::fromLatin1(campo)).toDouble();
}

QString texto(const Row& r, const char* campo) {
  return asText(r.value(QString::fromLatin1(campo)));
}

// A row of the same key adds its amounts to the one written; otherwise the row is written.
void somaOuInsere(Database& t, const std::vector<std::pair<QString, QVariant>>& chave,
                  const std::vector<std::pair<QString, double>>& somas,
                  const std::vector<std::pair<QString, QVariant>>& resto) {
  // Each column name doubles as the name of its parameter, so a column may stand in only one of
  // the three lists. The names are joined into the SQL as they are and must be constants of the
  // code. somas needs at least one entry, or the SET clause would be empty.
  QStringList sets;
  QVariantMap p;
  for (const auto& [campo, valor] : somas) {
    // COALESCE makes a null amount count as 0; null plus a value would stay null.
    sets << campo + QStringLiteral(" = COALESCE(") + campo + QStringLiteral(", 0) + :") + campo;
    p.insert(campo, valor);
  }
  QStringList onde;
  for (const auto& [campo, valor] : chave) {
    onde << campo + QStringLiteral(" = :") + campo;
    p.insert(campo, valor);
  }
  // The count of changed rows decides: above zero the key existed and the amounts are added. In
  // that case resto is ignored, so texts and dates stay those of the first row written for the
  // key.
  if (t.exec(QStringLiteral("UPDATE Exp_PetShop SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                 onde.join(QStringLiteral(" AND ")),
             p) > 0)
    return;
  // No row had the key, so the amounts go in as they are, together with the key and the
  // descriptive columns.
  std::vector<std::pair<QString, QVariant>> colunas = chave;
  for (const auto& [campo, valor] : somas) colunas.emplace_back(campo, valor);
  colunas.insert(colunas.end(), resto.begin(), resto.end());
  t.insere(kTabela, colunas);
}

// ",0." followed by n zeros.
QString mascara(int casas) {
  // Two places give ",0.00"; a negative count is treated as zero.
  return QStringLiteral(",0.") + QString(qMax(0, casas), u'0');
}

}  // namespace

QString TelefonePetShop(const QString& telefone) {
  // The length counts characters, not digits, so the number must be stored bare: 1133334444
  // becomes (11)3333-4444, while a number already holding its punctuation has 13 characters and
  // comes back empty.
  if (telefone.size() == 10)
    return u'(' + telefone.mid(0, 2) + u')' + telefone.mid(2, 4) + u'-' + telefone.mid(6, 4);
  return telefone.size() == 11 ? ::funcoes::MascaraTelefone(telefone) : QString();
}

void GeraExpPetShop(const Database& db, const QString& pasta, const QString& empresa, const QString& pedido) {
  Database tabela(vd::openLocal(pasta));
  // Done before the order is looked up, so an unknown order leaves an empty table and not the rows
  // of the previous print.
  recriaTabela(tabela);
  const QVariantMap chave{{QStringLiteral("E"), empresa}, {QStringLiteral("N"), pedido}};
  const auto cab = db.selectFirst(QStringLiteral("PEDV_CLIENTE, PEDV_VLRDESCONTO, PEDV_OBS"),
                                  QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"), chave);
  if (!cab) return;
  const auto itens = db.select(
      QStringLiteral("SELECT PEDVI_SEQUENCIA, PEDVI_CODIGOBARRA, PEDVI_QTDE, PEDVI_VALORUNIT, PEDVI_VALORTOTAL "
                     "FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N "
                     "ORDER BY PEDVI_EMPRESA, PEDVI_NUMEROPED, PEDVI_PRODUTO, PEDVI_SEQUENCIA"),
      chave);
  for (const Row& item : itens) {
    // The product is found by the item's bar code, and its own code and type go into the key. The
    // type therefore decides under which group the item is listed.
    const auto produto =
        db.selectFirst(QStringLiteral("PRO_CODIGO, PRO_TIPO, PRO_DESCRICAO, PRO_UNIDADE"),
                       QStringLiteral("FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGOBARRA = :B"),
                       {{QStringLiteral("E"), empresa}, {QStringLiteral("B"), texto(item, "PEDVI_CODIGOBARRA")}});
    if (!produto) continue;
    // The sequence in Aux_Docto keeps two items of the same product on separate rows: sequences 1
    // and 4 become PRODUTO1 and PRODUTO4. The discount is that of the whole order with its sign
    // turned, repeated on each item row, so adding it up over the rows would count it several
    // times. The customer and the note are repeated in the same way.
    somaOuInsere(tabela,
                 {{QStringLiteral("Aux_Empresa"), empresa},
                  {QStringLiteral("Aux_Tipo"), texto(*produto, "PRO_TIPO")},
                  {QStringLiteral("Aux_Produto"), texto(*produto, "PRO_CODIGO")},
                  {QStringLiteral("Aux_Docto"), QStringLiteral("PRODUTO") + texto(item, "PEDVI_SEQUENCIA")}},
                 {{QStringLiteral("Aux_Qtde"), numero(item, "PEDVI_QTDE")},
                  {QStringLiteral("Aux_VlrUnit"), numero(item, "PEDVI_VALORUNIT")},
                  {QStringLiteral("Aux_VlrTotal"), numero(item, "PEDVI_VALORTOTAL")}},
                 {{QStringLiteral("Aux_CodBarra"), texto(item, "PEDVI_CODIGOBARRA")},
                  {QStringLiteral("Aux_Descricao"), texto(*produto, "PRO_DESCRICAO")},
                  {QStringLiteral("Aux_Unidade"), texto(*produto, "PRO_UNIDADE")},
                  {QStringLiteral("Aux_ValorDesconto"), -numero(*cab, "PEDV_VLRDESCONTO")},
                  {QStringLiteral("Aux_Cliente"), texto(*cab, "PEDV_CLIENTE")},
                  {QStringLiteral("Aux_Observacao"), texto(*cab, "PEDV_OBS")}});
  }
  // The sort decides the instalment numbers given below: by customer, then due date, then
  // document.
  const auto pagamentos = db.select(
      QStringLiteral("SELECT PEDVV_CLIENTE, PEDVV_DOCTO, PEDVV_VENCDATA, PEDVV_VALOR, PEDVV_COBRANCA, "
                     "PEDVV_DATABAIXA, PEDVV_VALORBAIXADO FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND "
                     "PEDVV_NUMEROPED = :N ORDER BY PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, "
                     "PEDVV_VENCDATA, PEDVV_DOCTO"),
      chave);
  int parcela = 1;
  for (const Row& p : pagamentos) {
    const std::vector<std::pair<QString, QVariant>> chaveParcela{{QStringLiteral("Aux_Empresa"), empresa},
                                                                 {QStringLiteral("Aux_Tipo"), QStringLiteral("V")},
                                                                 {QStringLiteral("Aux_Produto"), QString()},
                                                                 {QStringLiteral("Aux_Docto"), texto(p, "PEDVV_DOCTO")}};
    // Must be asked before somaOuInsere, since afterwards the row exists either way.
    const bool nova = !tabela.selectFirst(QStringLiteral("Aux_Docto"),
                                          QStringLiteral("FROM Exp_PetShop WHERE Aux_Empresa = :E AND Aux_Tipo = "
                                                         "'V' AND Aux_Produto = '' AND Aux_Docto = :D"),
                                          {{QStringLiteral("E"), empresa}, {QStringLiteral("D"), texto(p, "PEDVV_DOCTO")}});
    // The open amount is added up like the other two, so it stays their difference after a merge:
    // 100 with 30 paid and 50 with 0 paid give 150, 30 and 120.
    const double valor = numero(p, "PEDVV_VALOR"), baixado = numero(p, "PEDVV_VALORBAIXADO");
    somaOuInsere(tabela, chaveParcela,
                 {{QStringLiteral("Aux_ValorVenc"), valor},
                  {QStringLiteral("Aux_ValorBaixa"), baixado},
                  {QStringLiteral("Aux_ValorAberto"), valor - baixado}},
                 {{QStringLiteral("Aux_Cliente"), texto(p, "PEDVV_CLIENTE")},
                  {QStringLiteral("Aux_Parcela"), parcela},
                  {QStringLiteral("Aux_Vencimento"), p.value(QStringLiteral("PEDVV_VENCDATA"))},
                  {QStringLiteral("Aux_Cobranca"), texto(p, "PEDVV_COBRANCA")},
                  {QStringLiteral("Aux_DataBaixa"), p.value(QStringLiteral("PEDVV_DATABAIXA"))}});
    // A repeated document joins its first row and takes no number: documents A, A, B give A number
    // 1 and B number 2.
    if (nova) ++parcela;
  }
}

void ImprimePedidoPetShopLocal(const ContextoImpressao& ctx, const QString& pedido, const QString& observacao,
                               const QString& clienteVenda) {
  Database& db = *ctx.db;
  const QVariantMap chave{{QStringLiteral("E"), ctx.empresa}, {QStringLiteral("N"), pedido}};
  {
    // The audit record gets its own data object, which is gone before the order's note changes and
    // the report's data is built.
    DadosRelatorio auditoria(db, ctx.empresa, pedido);
    RegistraImpressaoPedido(ctx, auditoria, kTabela);
  }
  // Must come before GeraExpPetShop, which copies PEDV_OBS into the item rows. The note is joined
  // with no separator, and each call adds it again, so a second print of the order with the same
  // note stores it twice. An order not found is left alone.
  if (const auto cab = db.selectFirst(QStringLiteral("PEDV_OBS"),
                                      QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"), chave))
    db.atualiza(QStringLiteral("PEDIVE"), {{QStringLiteral("PEDV_OBS"), texto(*cab, "PEDV_OBS") + observacao}},
                {{QStringLiteral("PEDV_EMPRESA"), ctx.empresa}, {QStringLiteral("PEDV_NUMERO"), pedido}});
  GeraExpPetShop(db, ctx.pastaPrograma, ctx.empresa, pedido);

  DadosRelatorio dados(db, ctx.empresa, pedido);
  // Opened over the same folder that GeraExpPetShop has just filled, so it has to follow that
  // call. The sort repeats the table's key.
  dados.adicionaConsulta(Database(vd::openLocal(ctx.pastaPrograma)), QStringLiteral("TAux_PetShop"),
                         QStringLiteral("SELECT * FROM Exp_PetShop ORDER BY Aux_Empresa, Aux_Tipo, Aux_Produto, "
                                        "Aux_Docto"),
                         {});
  const auto empresa = db.selectFirst(QStringLiteral("EMP_RAZAO, EMP_DESCRICAO, EMP_CAMINHOLOGO, EMP_MENSAGEM"),
                                      QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                      {{QStringLiteral("E"), ctx.empresa}});
  // Only this exact text selects EMP_DESCRICAO; another value, or none, prints EMP_RAZAO.
  const bool fantasia = ParametroOuVazio(db, QStringLiteral("4.18.324")) == u"NOME FANTASIA";
  dados.valores.define(QStringLiteral("NOMEEMPRESA"),
                       empresa ? texto(*empresa, fantasia ? "EMP_DESCRICAO" : "EMP_RAZAO") : QString());
  // A logo that cannot be read is left out.
  QByteArray logo;
  if (empresa && !texto(*empresa, "EMP_CAMINHOLOGO").isEmpty()) {
    // The path is stored in Windows form and has to be mapped before it is opened on this system.
    QFile f(vd::mapWindowsPath(texto(*empresa, "EMP_CAMINHOLOGO")));
    if (f.open(QIODevice::ReadOnly)) logo = f.readAll();
  }
  dados.valores.define(QStringLiteral("LOGO"), logo);
  const auto inf = db.selectFirst(QStringLiteral("MASCVALORPRO"), QStringLiteral("FROM INF_CLIENTE"));
  // An empty or non-numeric parameter converts to 0, which gives a quantity mask without decimal
  // places.
  dados.valores.define(QStringLiteral("FMTQTDE"), mascara(ParametroOuVazio(db, QStringLiteral("4.18.090")).toInt()));
  // Two places apply only when INF_CLIENTE has no row; a value stored there is used as it is, 3
  // giving ",0.000".
  dados.valores.define(QStringLiteral("FMTUNIT"), mascara(inf ? int(numero(*inf, "MASCVALORPRO")) : 2));
  const auto cliente = db.selectFirst(QStringLiteral("CLI_TELEFONE"), QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"),
                                      {{QStringLiteral("C"), clienteVenda}});
  dados.valores.define(QStringLiteral("FONE"), cliente ? TelefonePetShop(texto(*cliente, "CLI_TELEFONE")) : QString());
  dados.valores.define(QStringLiteral("NUMERO"), pedido);
  dados.valores.define(QStringLiteral("HOJE"), ctx.hoje);
  dados.valores.define(QStringLiteral("MENSAGEM"), empresa ? texto(*empresa, "EMP_MENSAGEM") : QString());
  dados.valores.define(QStringLiteral("OBS"), observacao);
  const QString modelo = vd::report::findTemplate(QStringLiteral("Exp_PetShop.fr3"), PastasModelos(ctx.pastaPrograma));
  // By now the audit step has run, the note is on the order and the work table is filled; giving
  // up here cancels only the print.
  if (modelo.isEmpty()) {
    ::funcoes::MensagemSistema(QStringLiteral("Modelo de relatório não encontrado: Exp_PetShop.fr3"));
    return;
  }
  // Replaces the template's own name with the title of this statement.
  ExecutaModelo(ctx, modelo, dados, [](vd::report::Template& t, const vd::report::ReportContext&) {
    t.name = QStringLiteral("[1027] VENDRINO - Impressão do Pedidos");
  });
}

}  // namespace riziza::impressao
