/*
 * Turns a user's stored grid configuration and one search request into the source description a
 * keyset cursor runs. A fixed catalogue links display names to table columns and grid fields, and
 * the column lists and search conditions look their names up in it. ColunasLista turns what
 * LeConfiguracao read into the column list a list search carries in Busca. Fonte and
 * FonteFiltroCodigo both start from base, which sets table, keys, company, order and common
 * restrictions, and then append their own conditions. Placeholders are positional, so each
 * condition holding a ? must be appended in the same order as its value.
 */
#include "riziza/consprodutocustb_busca.h"

#include "riziza/db.h"

namespace riziza::consprodutocust {

namespace {

// Outside the grade category "Grade" and "Cor" keep their entries but with empty names, so CampoDe
// still finds them while junta drops the empty column. The PRG_ columns belong to PRODUTOG, so the
// grade version only suits a query that joins that table.
QList<CampoCatalogo> montaCatalogo(bool grade) {
  auto mesmo = [](const char* nome, const char* coluna) {
    return CampoCatalogo{QString::fromUtf8(nome), QString::fromLatin1(coluna), QString::fromLatin1(coluna)};
  };
  // For entries whose grid field differs from the selected column: "Grupo" selects PRO_GRUPO but
  // shows GRU_DESCRICAO. Display names go through fromUtf8 because they carry accents; column
  // names are plain ASCII.
  auto outro = [](const char* nome, const char* coluna, const char* campo) {
    return CampoCatalogo{QString::fromUtf8(nome), QString::fromLatin1(coluna), QString::fromLatin1(campo)};
  };
  // These names are lookup keys for configuration rows and filter kinds, so changing one letter or
  // accent here makes a stored CCPI_CAMPO stop matching.
  return {mesmo("Código do Produto", "PRO_CODIGO"),
          mesmo("Descrição Completa", "PRO_DESCRICAO"),
          outro("Grupo", "PRO_GRUPO", "GRU_DESCRICAO"),
          outro("SubGrupo", "PRO_SUBGRUPO", "SGRU_DESCRICAO"),
          outro("Fabricante", "PRO_FABRICANTE", "FOR_RAZAO"),
          mesmo("Marca", "PRO_MARCA"),
          mesmo("Apresentação", "PRO_APRESENTACAO"),
          mesmo("Código de Fábrica", "PRO_CODIGOFABRICA"),
          mesmo("Valor de Compra", "PRO_VALORCOMPRA"),
          mesmo("Porc. Lucro", "PRO_MARGEMV"),
          mesmo("1º Valor de Venda", "PRIMEIROVALORVENDA"),
          mesmo("2º Valor de Venda", "SEGUNDOVALORVENDA"),
          mesmo("3º Valor de Venda", "TERCEIROVALORVENDA"),
          mesmo("Valor Venda Promoção", "PRO_VALORPROMOCAO"),
          mesmo("Estoque Máximo", "PRO_ESTMAXIMO"),
          mesmo("Estoque Mínimo", "PRO_ESTMINIMO"),
          grade ? outro("Código de Barras", "PRG_CODIGOBARRAS", "CODIGOBARRA")
                : mesmo("Código de Barras", "PRO_CODIGOBARRA"),
          mesmo("Nome Reduzido", "PRO_NOMEREDUZIDO"),
          outro("Localização", "PRO_LOCALIZACAO", "LOC_DESCRICAO"),
          mesmo("Unidade", "PRO_UNIDADE"),
          mesmo("Comissão", "PRO_COMISSAO"),
          mesmo("Valor Compra Atacado", "PRO_COMPRAATAC"),
          mesmo("Porc. Lucro Atacado", "PRO_MARGEMATAC"),
          mesmo("1º Valor de Venda Atacado", "PRIMEIROVALORATAC"),
          mesmo("2º Valor de Venda Atacado", "SEGUNDOVALORATAC"),
          mesmo("3º Valor de Venda Atacado", "TERCEIROVALORATAC"),
          outro("Patologia", "PRO_PATOLOGIA", "PAT_DESCRICAO"),
          outro("Princípio Ativo", "PRO_PRINCIPIOATIVO", "PRI_DESCRICAO"),
          mesmo("Registro MS", "PRO_REGISTROMS"),
          grade ? mesmo("Valor a Vista", "PRG_VALORVENDA") : mesmo("Valor a Vista", "PRO_VALORVISTA"),
          mesmo("Complemento Descrição", "PRO_COMPLEDES"),
          mesmo("Aplicação", "PRO_APLICACAO"),
          mesmo("Número Original", "PRO_NUMEROORIGINAL"),
          grade ? outro("Grade", "PRG_GRADE", "GRADE_DESCRICAO") : outro("Grade", "", ""),
          grade ? outro("Cor", "PRG_COR", "COR_DESCRICAO") : outro("Cor", "", ""),
          mesmo("Porc. IPI", "PRO_IPI"),
          mesmo("Qtde. Embalagem", "PRO_QTDEEMBAL"),
          mesmo("Estoque Livre", "PRO_ESTOQUELIVRE"),
          mesmo("Estoque Consignado", "PRO_ATENDER"),
          mesmo("Estoque Atual", "PRO_ESTOQUEATUAL")};
}

// The product columns every search reads besides the configured ones: the row's identity, the order, the
// stock and price figures the panels show.
const QStringList kColunasProduto = {"PRO_EMPRESA",      "PRO_CODIGO",        "PRO_DESCRICAO",  "PRO_CODIGOBARRA",
                                     "PRO_CATEGORIA",    "PRO_INATIVO",       "PRO_VALORVISTA", "PRO_VENDAATAC",
                                     "PRO_ESTOQUEATUAL", "PRO_ESTOQUELIVRE",  "PRO_ATENDER",    "PRO_IPI",
                                     "PRO_VALORCOMPRA",  "PRO_COMPLEDES",     "PRO_MARGEMV",    "PRO_VALORPROMOCAO",
                                     "PRO_VALORATAC1",   "PRO_VALORATAC2",    "PRO_VALORATAC3", "PRO_GRUPO",
                                     "PRO_SUBGRUPO",     "PRO_FABRICANTE",    "PRO_MARCA",      "PRO_LOCALIZACAO",
                                     "PRO_PATOLOGIA",    "PRO_PRINCIPIOATIVO"};

// Added by base only together with the PRODUTOG join. The first four are also the key fields of a
// grade search.
const QStringList kColunasGrade = {"PRG_EMPRESA",      "PRG_PRODUTO",      "PRG_GRADE",     "PRG_COR",
                                   "PRG_CODIGOBARRAS", "PRG_VALORVENDA",   "PRG_VENDAATAC", "PRG_VALORPROMOCAO",
                                   "PRG_ESTOQUE",      "PRG_ESTOQUELIVRE", "PRG_ATENDER",   "PRG_VALORCOMPRA"};

// Appends in order, skipping empty names and names already present in any case, so no column is
// selected twice. Adding {"PRO_CODIGO", "", "PRO_MARCA"} to a list that holds PRO_CODIGO appends
// just PRO_MARCA.
void junta(QStringList& lista, const QStringList& mais) {
  for (const QString& c : mais)
    if (!c.isEmpty() && !lista.contains(c, Qt::CaseInsensitive)) lista << c;
}

// The full query reads every table column of the catalogue.
QStringList colunasCompletas(bool grade) {
  QStringList c = kColunasProduto;
  // Price entries name computed fields that no table holds, so selecting them would break the
  // statement. PRG_ columns are left for base, which adds them with the join.
  for (const CampoCatalogo& e : Catalogo(grade))
    if (!CampoPreco(e.coluna) && !e.coluna.startsWith(QLatin1String("PRG_"))) junta(c, {e.coluna});
  junta(c, {QStringLiteral("PRO_CODIGOFABRICA"), QStringLiteral("PRO_QTDEEMBAL")});
  return c;
}

}  // namespace

const QList<CampoCatalogo>& Catalogo(bool grade) {
  // Both versions are built once, on the first call, and live until the program ends, so callers
  // may keep the returned reference.
  static const QList<CampoCatalogo> comGrade = montaCatalogo(true), semGrade = montaCatalogo(false);
  return grade ? comGrade : semGrade;
}

std::optional<CampoCatalogo> CampoDe(const QString& nome, bool grade) {
  for (const CampoCatalogo& e : Catalogo(grade))
    if (e.nome == nome) return e;
  return std::nullopt;
}

// The catalogue stores these names in `coluna` like real columns, so code that puts a catalogue
// column into a statement has to test it here first.
bool CampoPreco(const QString& campo) {
  static const QStringList precos = {"PRIMEIROVALORVENDA", "SEGUNDOVALORVENDA", "TERCEIROVALORVENDA",
                                     "PRIMEIROVALORATAC",  "SEGUNDOVALORATAC",  "TERCEIROVALORATAC"};
  return precos.contains(campo);
}

// The two tables are read independently: a user without a CONFCPROD row keeps temJanela false and
// zero window values, yet can still have configured columns.
Configuracao LeConfiguracao(Database& db, const QString& usuario) {
  Configuracao c;
  if (const auto j = db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM CONFCPROD WHERE CCP_USUARIO = :U"),
                                    {{QStringLiteral("U"), usuario}})) {
    c.temJanela = true;
    c.topo = j->value(QStringLiteral("CCP_MARGEMSUPERIOR")).toInt();
    c.esquerda = j->value(QStringLiteral("CCP_MARGEMESQUERDA")).toInt();
    c.altura = j->value(QStringLiteral("CCP_ALTURA")).toInt();
    c.largura = j->value(QStringLiteral("CCP_LARGURA")).toInt();
    c.filtroPadrao = asText(j->value(QStringLiteral("CCP_FILTROPADRAO")));
  }
  for (const Row& r : db.select(QStringLiteral("SELECT * FROM CONFCPRODI WHERE CCPI_USUARIO = :U ORDER BY CCPI_ITEM"),
                                {{QStringLiteral("U"), usuario}})) {
    ColunaConfigurada col;
    col.item = r.value(QStringLiteral("CCPI_ITEM")).toInt();
    col.campo = asText(r.value(QStringLiteral("CCPI_CAMPO")));
    col.relacionamento = asText(r.value(QStringLiteral("CCPI_RELACIONAMENTO")));
    col.titulo = asText(r.value(QStringLiteral("CCPI_TITULO")));
    col.alinhamento = asText(r.value(QStringLiteral("CCPI_ALINHAMENTO")));
    col.largura = r.value(QStringLiteral("CCPI_LARGURA")).toInt();
    c.colunas << col;
  }
  return c;
}

// Every kind except "Família" is also a catalogue name, which is how colunaDoCodigo finds the
// column to search.
QStringList TiposFiltro(bool comComplemento) {
  QStringList t = {"Descrição Completa", "Código de Barras", "Código do Produto",
                   "Código de Fábrica",  "Fabricante",       "Marca",
                   "Patologia",          "Princípio Ativo",  "Grupo",
                   "Localização",        "Família"};
  if (comComplemento) t << kComplemento;
  return t;
}

// Having an entry here makes Fonte demand an equal code as well as a matching description. "Marca"
// is absent because its value is compared directly, without a code table.
std::optional<TipoCodigo> TipoComCodigo(const QString& tipo) {
  static const QList<TipoCodigo> tipos = {{"Fabricante", 6, "FORNECE", "FOR_CODIGO", "FOR_RAZAO", false},
                                          {"Família", 6, "PRODUTOFAMILIA", "PROFA_ID", "PROFA_DESCRICAO", true},
                                          {"Grupo", 2, "GRUPO", "GRU_CODIGO", "GRU_DESCRICAO", false},
                                          {"Localização", 5, "LOCAL", "LOC_CODIGO", "LOC_DESCRICAO", false},
                                          {"Patologia", 4, "PATOLOGIA", "PAT_CODIGO", "PAT_DESCRICAO", false},
                                          {"Princípio Ativo", 4, "PRINCIPIO", "PRI_CODIGO", "PRI_DESCRICAO", false}};
  for (const TipoCodigo& t : tipos)
    if (t.tipo == tipo) return t;
  return std::nullopt;
}

QString NomeCategoria(Categoria c) {
  switch (c) {
    case Categoria::Tudo:
      return QStringLiteral("Tudo");
    case Categoria::MatPrima:
      return QStringLiteral("MatPrima");
    case Categoria::ProdGrade:
      return QStringLiteral("ProdGrade");
    case Categoria::ProdAcabado:
      break;
  }
  return QStringLiteral("ProdAcabado");
}

// Inverts NomeCategoria by trying each value, so the names are spelled in one place. A new
// category must be added to this list or its name will not be recognised.
std::optional<Categoria> CategoriaDeNome(const QString& nome) {
  for (Categoria c : {Categoria::Tudo, Categoria::MatPrima, Categoria::ProdAcabado, Categoria::ProdGrade})
    if (NomeCategoria(c) == nome) return c;
  return std::nullopt;
}

// With prefixo, "dip" becomes "dip%" for a description, but "789" for "Código de Barras" still
// becomes "%789%". Without prefixo both are wrapped. Empty text gives "%" or "%%", which match any
// non-null value.
QString Padrao(const QString& tipo, const QString& texto, bool prefixo) {
  const bool codigo = tipo == u"Código de Barras" || tipo == u"Código do Produto" || tipo == u"Código de Fábrica";
  if (prefixo && !codigo) return texto + u'%';
  return u'%' + texto + u'%';
}

const QStringList& ColunasFixas() {
  static const QStringList c = {"PRO_ESTOQUEATUAL", "PRO_ESTOQUELIVRE", "PRO_ATENDER",
                                "PRO_CODIGOBARRA",  "PRO_INATIVO",      "PRO_IPI"};
  return c;
}

// Outside grade, a configuration of "Marca", "1º Valor de Venda" and "Grade" adds only PRO_MARCA
// after the fixed columns. "Código de Barras" adds nothing either, its column being fixed already.
QStringList ColunasLista(const Configuracao& c, bool grade) {
  QStringList lista = ColunasFixas();
  for (const ColunaConfigurada& col : c.colunas) {
    const auto e = CampoDe(col.campo, grade);
    if (e && !CampoPreco(e->coluna) && !e->coluna.startsWith(QLatin1String("PRG_"))) junta(lista, {e->coluna});
  }
  return lista;
}

namespace {

// The pattern is cast wider than the column, so a text as long as the column still binds.
QString like(const QString& coluna) {
  return vd::quoteIdentifier(coluna) + QStringLiteral(" LIKE CAST(? AS VARCHAR(300))");
}

// The product columns are merged into the caller's list, so key and order columns are selected
// even when that list omits them.
vd::KeysetSource base(const Busca& b, bool grade, const QStringList& colunas) {
  vd::KeysetSource s;
  s.table = QStringLiteral("PRODUTO");
  s.columns = colunas;
  junta(s.columns, kColunasProduto);
  if (grade) {
    s.from = QStringLiteral("PRODUTOG JOIN PRODUTO ON PRG_EMPRESA = PRO_EMPRESA AND PRG_PRODUTO = PRO_CODIGO");
    junta(s.columns, kColunasGrade);
    // The join gives a product one row per grade and colour, so company and product alone would no
    // longer identify a row.
    s.keyFields = {"PRG_EMPRESA", "PRG_PRODUTO", "PRG_GRADE", "PRG_COR"};
  } else {
    s.keyFields = {"PRO_EMPRESA", "PRO_CODIGO"};
  }
  s.equalFields = {QStringLiteral("PRO_EMPRESA")};
  s.equalValues = {b.empresa};
  s.order = {QStringLiteral("PRO_DESCRICAO")};
  if (!grade && !b.incluiInativos) {
    // The NULL test is needed because in SQL a comparison with NULL is not true, so products with
    // no value in PRO_INATIVO would otherwise disappear.
    s.conditions << QStringLiteral("PRO_INATIVO IS NULL OR PRO_INATIVO <> ?");
    s.conditionArgs << QStringLiteral("True");
  }
  if (b.restringeUsuario) {
    // EXISTS only tests for a matching row, so the restriction cannot repeat a product the way a
    // join could.
    s.conditions << QStringLiteral(
        "EXISTS (SELECT 1 FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = PRO_EMPRESA AND PROUS_PRODUTO = PRO_CODIGO AND "
        "PROUS_USUARIO = ?)");
    s.conditionArgs << b.usuario;
  }
  return s;
}

// The column a kind compares its code with.
QString colunaDoCodigo(const QString& tipo, bool grade) {
  // The family has no catalogue entry, so its column is named here. Other unknown kinds return an
  // empty name, which callers replace with a default column.
  if (tipo == u"Família") return QStringLiteral("PRO_IDPRODUTOFAMILIA");
  if (const auto e = CampoDe(tipo, grade)) return e->coluna;
  return {};
}

}  // namespace

vd::KeysetSource Fonte(const Busca& b) {
  const bool grade = b.categoria == Categoria::ProdGrade;
  // The short column list applies only to a list search outside grade; a grade search reads the
  // full set whatever `consulta` says.
  const QStringList colunas = b.consulta == Consulta::Lista && !grade ? b.colunasLista : colunasCompletas(grade);
  vd::KeysetSource s = base(b, grade, colunas);
  // "Tudo" adds no category condition, and a grade search is not narrowed by category.
  if (!grade && b.categoria != Categoria::Tudo) {
    s.conditions << QStringLiteral("PRO_CATEGORIA = ?");
    s.conditionArgs << (b.categoria == Categoria::MatPrima ? QStringLiteral("MP") : QStringLiteral("PA"));
  }
  const QString padrao = Padrao(b.tipo, b.texto, b.prefixo);
  // Text and code must both match: "Grupo" with code "05", text "dip" and prefixo gives
  // PRO_DESCRICAO LIKE 'dip%' and PRO_GRUPO = '05'. Empty text leaves the code to do the
  // narrowing.
  if (TipoComCodigo(b.tipo)) {
    s.conditions << like(QStringLiteral("PRO_DESCRICAO"));
    s.conditionArgs << padrao;
    s.conditions << vd::quoteIdentifier(colunaDoCodigo(b.tipo, grade)) + QStringLiteral(" = ?");
    s.conditionArgs << b.codigo;
  } else if (b.tipo == u"Marca") {
    s.conditions << QStringLiteral("PRO_MARCA = ?");
    s.conditionArgs << b.marca;
    s.conditions << like(QStringLiteral("PRO_DESCRICAO"));
    s.conditionArgs << padrao;
  } else {
    // Any other kind searches its catalogue column; a kind the catalogue lacks searches the description.
    QString coluna = colunaDoCodigo(b.tipo, grade);
    // "Código de Barras" searches PRG_CODIGOBARRAS in grade and PRO_CODIGOBARRA otherwise.
    // Computed prices fall back to the description too, since they cannot appear in a condition.
    if (coluna.isEmpty() || CampoPreco(coluna)) coluna = QStringLiteral("PRO_DESCRICAO");
    s.conditions << like(coluna);
    s.conditionArgs << padrao;
  }
  s.sortMatches = true;
  return s;
}

// Ignores the text, brand and category in the request, but base still applies the company,
// inactive and user restrictions. The value is compared whole, so an unusable kind falls back to
// PRO_CODIGO rather than to the description as in Fonte.
vd::KeysetSource FonteFiltroCodigo(const Busca& b) {
  vd::KeysetSource s = base(b, false, colunasCompletas(false));
  QString coluna = colunaDoCodigo(b.tipo, false);
  if (coluna.isEmpty() || CampoPreco(coluna)) coluna = QStringLiteral("PRO_CODIGO");
  s.conditions << vd::quoteIdentifier(coluna) + QStringLiteral(" = ?");
  s.conditionArgs << b.codigo;
  return s;
}

}  // namespace riziza::consprodutocust
