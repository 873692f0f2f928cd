// Size-and-colour grid and product satellites.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Defines the tables that surround a product: its size-and-colour variants, stock adjustments,
// sub-products, similar products, customer and supplier data, and inventory counts. Every key
// begins with the company code, so rows of different companies stay apart. Product numbers are
// VARCHAR(7) throughout and the tables refer to each other by these values, so widening one column
// means widening them all.
const TableDef& tProdutoreferencia() {
  // A row points one way, from a product in one company to a product in another or the same; the
  // opposite direction is a separate row. All four columns are in the key, so the same link cannot
  // be entered twice.
  static const TableDef t{
      .name = "PRODUTOREFERENCIA",
      .columns =
          {
              {"PROR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROR_PRODUTOORIGEM", "VARCHAR(7) NOT NULL"},
              {"PROR_EMPRESADESTINO", "VARCHAR(2) NOT NULL"},
              {"PROR_PRODUTODESTINO", "VARCHAR(7) NOT NULL"},
          },
      .primaryKey = {"PROR_EMPRESA", "PROR_PRODUTOORIGEM", "PROR_EMPRESADESTINO", "PROR_PRODUTODESTINO"},
  };
  return t;
}

const TableDef& tGradeg() {
  static const TableDef t{
      .name = "GRADEG",
      .columns =
          {
              {"GRG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"GRG_CODIGO", "VARCHAR(3) NOT NULL"},
              {"GRG_DESCRICAO", "VARCHAR(20)"},
              {"GRG_FLAG", "VARCHAR(1)"},
          },
      .primaryKey = {"GRG_EMPRESA", "GRG_CODIGO"},
      .indices =
          {
              {.name = "GRADEGA", .columns = {"GRG_EMPRESA", "GRG_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tProdutog() {
  // One row is one variant: product 0000123 in grade M and colours 01 and 02 makes two rows, each
  // with its own stock, barcode and prices. PRODUTOGF holds the key's columns with colour before
  // grade, for reading a product's variants by colour. PRG_CODIGOBARRAS has 13 places, enough for
  // an EAN-13, and may be null, so it cannot stand in for the key. The primary key is named here,
  // PRODUTOG0, in line with PRODUTOGA to PRODUTOGF.
  static const TableDef t{
      .name = "PRODUTOG",
      .columns =
          {
              {"PRG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRG_GRADE", "VARCHAR(3) NOT NULL"},
              {"PRG_COR", "VARCHAR(2) NOT NULL"},
              {"PRG_ESTOQUE", "VALOR"},
              {"PRG_CODIGOBARRAS", "VARCHAR(13)"},
              {"PRG_VALORCOMPRA", "VALOR"},
              {"PRG_FRETE", "VALOR"},
              {"PRG_MAODEOBRA", "VALOR"},
              {"PRG_VALORVENDA", "VALOR"},
              {"PRG_OBS", "VARCHAR(200)"},
              {"PRG_INATIVO", "BOLEANO"},
              {"PRG_ATENDER", "VALOR"},
              {"PRG_ESTOQUELIVRE", "VALOR"},
              {"PRG_COMPLEMENTO", "VARCHAR(20)"},
              {"PRG_DESCRICAO", "VARCHAR(50)"},
              {"PRG_CODIGOFABRICA", "VARCHAR(20)"},
              {"PRG_FABRICANTE", "VARCHAR(6)"},
              {"PRG_PROMOCAO", "VARCHAR(5)"},
              {"PRG_VALORPROMOCAO", "VALOR"},
              {"PRG_DATAINICIOPROMOCAO", "DATE"},
              {"PRG_DATAFIMPROMOCAO", "DATE"},
              {"PRG_VENDAATAC", "VALOR"},
              {"PRG_DATAULTAUMENTO", "DATE"},
          },
      .primaryKey = {"PRG_EMPRESA", "PRG_PRODUTO", "PRG_GRADE", "PRG_COR"},
      .indices =
          {
              {.name = "PRODUTOGA", .columns = {"PRG_EMPRESA", "PRG_CODIGOBARRAS"}},
              {.name = "PRODUTOGB", .columns = {"PRG_EMPRESA", "PRG_PRODUTO", "PRG_CODIGOBARRAS"}},
              {.name = "PRODUTOGC", .columns = {"PRG_EMPRESA", "PRG_DESCRICAO"}},
              {.name = "PRODUTOGD", .columns = {"PRG_EMPRESA", "PRG_CODIGOFABRICA"}},
              {.name = "PRODUTOGE", .columns = {"PRG_EMPRESA", "PRG_FABRICANTE"}},
              {.name = "PRODUTOGF", .columns = {"PRG_EMPRESA", "PRG_PRODUTO", "PRG_COR", "PRG_GRADE"}},
          },
      .primaryKeyName = "PRODUTOG0",
  };
  return t;
}

const TableDef& tAcertog() {
  // Company, type and grade are CHAR, which Firebird returns padded with blanks: grade P is read
  // as P and two blanks. SQL comparisons ignore them, but program code that compares the grade
  // with PRG_GRADE must trim it first. The date is part of the key, so the same ACERG_SEQI can
  // occur again on another day.
  static const TableDef t{
      .name = "ACERTOG",
      .columns =
          {
              {"ACERG_EMPRESA", "CHAR(2) NOT NULL"},
              {"ACERG_SEQI", "VALOR NOT NULL"},
              {"ACERG_DATA", "DATE NOT NULL"},
              {"ACERG_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ACERG_TIPO", "CHAR(1) NOT NULL"},
              {"ACERG_CODIGOGRADE", "CHAR(3) NOT NULL"},
              {"ACERG_QTDE", "VALOR"},
          },
      .primaryKey = {"ACERG_EMPRESA", "ACERG_SEQI", "ACERG_DATA", "ACERG_PRODUTO", "ACERG_TIPO", "ACERG_CODIGOGRADE"},
  };
  return t;
}

const TableDef& tSubproduto() {
  // SUBPRODUTOA covers the description without the company, unlike the other indices in this
  // group, so a search by description spans all companies unless the query also filters on
  // SUBP_EMPRESA.
  static const TableDef t{
      .name = "SUBPRODUTO",
      .columns =
          {
              {"SUBP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"SUBP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"SUBP_CODIGO", "VARCHAR(7) NOT NULL"},
              {"SUBP_DESCRICAO", "VARCHAR(50)"},
              {"SUBP_QTDEAGUA", "VALOR"},
              {"SUBP_METROSPUXADA", "VALOR"},
              {"SUBP_PUXADADIAS", "VALOR"},
              {"SUBP_METROSDIA", "VALOR"},
              {"SUBP_CAMINHOFOTO", "VARCHAR(250)"},
              {"SUBP_CONSUMOMP", "VALOR"},
              {"SUBP_PRODUTOORIGEM", "VARCHAR(7)"},
              {"SUBP_OBSERVACAO", "VARCHAR(255)"},
              {"SUBP_RESERVA", "VALOR"},
          },
      .primaryKey = {"SUBP_EMPRESA", "SUBP_PRODUTO", "SUBP_CODIGO"},
      .indices =
          {
              {.name = "SUBPRODUTOA", .columns = {"SUBP_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tProdmontadora() {
  // PROM_SEQUENCIA lets one product have several descriptions for the same PROM_MONTADORA.
  static const TableDef t{
      .name = "PRODMONTADORA",
      .columns =
          {
              {"PROM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROM_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROM_MONTADORA", "VARCHAR(15) NOT NULL"},
              {"PROM_SEQUENCIA", "INTEGER NOT NULL"},
              {"PROM_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"PROM_EMPRESA", "PROM_PRODUTO", "PROM_MONTADORA", "PROM_SEQUENCIA"},
  };
  return t;
}

const TableDef& tProdutosimilar() {
  // Similarity is stored one way: a row from 0000001 to 0000002 does not state the reverse. Code
  // that wants both directions must write two rows or search both columns.
  static const TableDef t{
      .name = "PRODUTOSIMILAR",
      .columns =
          {
              {"PROS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROS_CODIGO", "VARCHAR(7) NOT NULL"},
              {"PROS_SIMILAR", "VARCHAR(7) NOT NULL"},
          },
      .primaryKey = {"PROS_EMPRESA", "PROS_CODIGO", "PROS_SIMILAR"},
  };
  return t;
}

const TableDef& tCliproduto() {
  // The key allows one row per customer and product. Either price may be null, so a reader has to
  // tell a price that is not set from a price of zero.
  static const TableDef t{
      .name = "CLIPRODUTO",
      .columns =
          {
              {"CLIP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CLIP_CLIENTE", "VARCHAR(6) NOT NULL"},
              {"CLIP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"CLIP_VALORVAREJO", "VALOR"},
              {"CLIP_VALORATACADO", "VALOR"},
              {"CLIP_OBSERVACAO", "VARCHAR(255)"},
          },
      .primaryKey = {"CLIP_EMPRESA", "CLIP_CLIENTE", "CLIP_PRODUTO"},
  };
  return t;
}

const TableDef& tProdinventario() {
  // The barcode is in the key and NOT NULL, so an item without one still needs some value there,
  // and a product can appear once for each barcode. PRODI_INATIVO is one character of text, while
  // PRG_INATIVO in PRODUTOG uses the BOLEANO domain, so do not assume that one test fits both.
  static const TableDef t{
      .name = "PRODINVENTARIO",
      .columns =
          {
              {"PRODI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRODI_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"PRODI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRODI_CODIGOBARRA", "VARCHAR(13) NOT NULL"},
              {"PRODI_ESTOQUEMINIMO", "VALOR"},
              {"PRODI_ESTOQUEMAXIMO", "VALOR"},
              {"PRODI_ESTOQUEINFORMADO", "VALOR"},
              {"PRODI_DESCRICAO", "VARCHAR(50)"},
              {"PRODI_PRECOVAREJOINF", "VALOR"},
              {"PRODI_PRECOATACADOINF", "VALOR"},
              {"PRODI_INATIVO", "VARCHAR(1)"},
          },
      .primaryKey = {"PRODI_EMPRESA", "PRODI_FORNECEDOR", "PRODI_PRODUTO", "PRODI_CODIGOBARRA"},
      .indices =
          {
              {.name = "PRODINVENTARIOA", .columns = {"PRODI_EMPRESA", "PRODI_FORNECEDOR", "PRODI_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tProdutopreco() {
  // Price types are rows, not columns, so a new PROT_TIPOPRECO of up to 20 characters needs no
  // schema change. A different spelling counts as another type and makes a second row.
  static const TableDef t{
      .name = "PRODUTOPRECO",
      .columns =
          {
              {"PROT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROT_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROT_TIPOPRECO", "VARCHAR(20) NOT NULL"},
              {"PROT_VALORVAREJO", "VALOR"},
              {"PROT_VALORATACADO", "VALOR"},
          },
      .primaryKey = {"PROT_EMPRESA", "PROT_PRODUTO", "PROT_TIPOPRECO"},
  };
  return t;
}

const TableDef& tProdutofornecedor() {
  // The key is a number per product, not the supplier, so PROF_FORNECEDOR may be null and one
  // supplier can appear several times for a product. PRODUTOFORNECEDORI serves the opposite
  // search, from company, supplier and the supplier's own product code to the product.
  static const TableDef t{
      .name = "PRODUTOFORNECEDOR",
      .columns =
          {
              {"PROF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROF_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROF_SEQI", "INTEGER NOT NULL"},
              {"PROF_FORNECEDOR", "VARCHAR(6)"},
              {"PROF_PRODFORNEC", "VARCHAR(60)"},
              {"PROF_UNIDADEFORNECEDOR", "VARCHAR(6)"},
              {"PROF_UNIDADECONVERSAO", "VARCHAR(5)"},
              {"PROF_CODIGOBARRAFORNEC", "VARCHAR(20)"},
              {"PROF_DESCRICAOPRODFORNEC", "VARCHAR(250)"},
              {"PROF_TIPO", "VARCHAR(1)"},
          },
      .primaryKey = {"PROF_EMPRESA", "PROF_PRODUTO", "PROF_SEQI"},
      .indices =
          {
              {.name = "PRODUTOFORNECEDORI", .columns = {"PROF_EMPRESA", "PROF_FORNECEDOR", "PROF_PRODFORNEC"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
