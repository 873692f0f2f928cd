// Product costs, price grids, price tables and promotions.
// Table definitions of the Firebird schema: see util/schema/tabledef.h for the meaning of each member.
#include "util/schema/register/register_tables.h"
#include "util/schema/register/repairs.h"
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Defines where costs and prices are stored: a cost sheet per product, price grids by zone and
// product class, promotions, and named price tables with their products. Except in CONFORCAMENTO,
// which has no key, the key begins with the company code, so the same product number in companies
// 01 and 02 gives separate rows. VALOR and BOLEANO are not built-in Firebird types but domains,
// which must exist before these tables are made.
const TableDef& tCustoproduto() {
  // Many amounts exist twice, plain and with a VAREJO ending, so a change to one set has to be
  // weighed for the other. Four of the second set, the CSOCIAL and IR columns, carry the kNeverAdd
  // mark, which their plain twins do not have. All five indices start with the company and end
  // with the description, which suits lists sorted by description within a supplier, group,
  // subgroup or class. CUSTOPRODUTOB uses the supplier text in CUS_FORNECEDOR, not the code in
  // CUS_CODFORNECEDOR.
  static const TableDef t{
      .name = "CUSTOPRODUTO",
      .columns =
          {
              {"CUS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CUS_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"CUS_DESCRICAO", "VARCHAR(50)"},
              {"CUS_PESO", "VALOR"},
              {"CUS_FORNECEDOR", "VARCHAR(50)"},
              {"CUS_COMPRA", "VALOR"},
              {"CUS_FRETECOMPRA", "VALOR"},
              {"CUS_FRETEVENDA", "VALOR"},
              {"CUS_CUSTO", "VALOR"},
              {"CUS_ICMSPOR", "VALOR"},
              {"CUS_ICMSVAL", "VALOR"},
              {"CUS_PISCOFINSPOR", "VALOR"},
              {"CUS_PISCOFINSVAL", "VALOR"},
              {"CUS_COMISSAOPOR", "VALOR"},
              {"CUS_COMISSAOVAL", "VALOR"},
              {"CUS_CFIXOSPOR", "VALOR"},
              {"CUS_CFIXOSVAL", "VALOR"},
              {"CUS_LUCROVPOR", "VALOR"},
              {"CUS_LUCROVVAL", "VALOR"},
              {"CUS_LUCROAPOR", "VALOR"},
              {"CUS_LUCROAVAL", "VALOR"},
              {"CUS_VAREJO", "VALOR"},
              {"CUS_ATACADO", "VALOR"},
              {"CUS_MBRUTA", "VALOR"},
              {"CUS_ICMSCOMPRAPOR", "VALOR"},
              {"CUS_ICMSCOMPRAVAL", "VALOR"},
              {"CUS_ICMSDIFPOR", "VALOR"},
              {"CUS_ICMSDIFVAL", "VALOR"},
              {"CUS_CSOCIALPOR", "VALOR"},
              {"CUS_CSOCIALVAL", "VALOR"},
              {"CUS_IRPOR", "VALOR"},
              {"CUS_IRVAL", "VALOR"},
              {"CUS_FRETECOMPRAPOR", "VALOR"},
              {"CUS_FRETEVENDAPOR", "VALOR"},
              {"CUS_MBRUTAATAC", "VALOR"},
              {"CUS_CODFORNECEDOR", "VARCHAR(6)"},
              {"CUS_GRUPO", "VARCHAR(2)"},
              {"CUS_SGRUPO", "VARCHAR(2)"},
              {"CUS_CLASSE", "VARCHAR(2)"},
              {"CUS_DESCONTOPOR", "VALOR"},
              {"CUS_DESCONTOVAL", "VALOR"},
              {"CUS_CUSTOCOMDESCONTO", "VALOR"},
              {"CUS_VALORVAREJOFRETE", "VALOR"},
              {"CUS_VALORATACADOFRETE", "VALOR"},
              {"CUS_FRETECOMPRAVAREJO", "VALOR"},
              {"CUS_FRETEVENDAVAREJO", "VALOR"},
              {"CUS_CUSTOVAREJO", "VALOR"},
              {"CUS_ICMSPORVAREJO", "VALOR"},
              {"CUS_ICMSVALVAREJO", "VALOR"},
              {"CUS_PISCOFINSPORVAREJO", "VALOR"},
              {"CUS_PISCOFINSVALVAREJO", "VALOR"},
              {"CUS_COMISSAOPORVAREJO", "VALOR"},
              {"CUS_COMISSAOVALVAREJO", "VALOR"},
              {"CUS_CFIXOSPORVAREJO", "VALOR"},
              {"CUS_CFIXOSVALVAREJO", "VALOR"},
              {"CUS_ICMSCOMPRAPORVAREJO", "VALOR"},
              {"CUS_ICMSCOMPRAVALVAREJO", "VALOR"},
              {"CUS_ICMSDIFPORVAREJO", "VALOR"},
              {"CUS_ICMSDIFVALVAREJO", "VALOR"},
              {"CUS_CSOCIALPORVAREJO", "VALOR", kNeverAdd},
              {"CUS_CSOCIALVALVAREJO", "VALOR", kNeverAdd},
              {"CUS_IRPORVAREJO", "VALOR", kNeverAdd},
              {"CUS_IRVALVAREJO", "VALOR", kNeverAdd},
              {"CUS_FRETECOMPRAPORVAREJO", "VALOR"},
              {"CUS_FRETEVENDAPORVAREJO", "VALOR"},
              {"CUS_DESCONTOPORVAREJO", "VALOR"},
              {"CUS_DESCONTOVALVAREJO", "VALOR"},
              {"CUS_CUSTOCOMDESCONTOVAREJ", "VALOR"},
          },
      .primaryKey = {"CUS_EMPRESA", "CUS_PRODUTO"},
      .indices =
          {
              {.name = "CUSTOPRODUTOA", .columns = {"CUS_EMPRESA", "CUS_DESCRICAO"}},
              {.name = "CUSTOPRODUTOB", .columns = {"CUS_EMPRESA", "CUS_FORNECEDOR", "CUS_DESCRICAO"}},
              {.name = "CUSTOPRODUTOC",
               .columns = {"CUS_EMPRESA", "CUS_GRUPO", "CUS_SGRUPO", "CUS_CLASSE", "CUS_DESCRICAO"}},
              {.name = "CUSTOPRODUTOD", .columns = {"CUS_EMPRESA", "CUS_GRUPO", "CUS_DESCRICAO"}},
              {.name = "CUSTOPRODUTOE", .columns = {"CUS_EMPRESA", "CUS_GRUPO", "CUS_SGRUPO", "CUS_DESCRICAO"}},
          },
  };
  return t;
}

const TableDef& tTabprecos() {
  // There is no product column: one row prices a whole class within a company, zone, group and
  // subgroup. The layout repair is placed before the block, so tabprecosLayout must not count on
  // the table already having the columns and key listed here.
  static const TableDef t{
      .name = "TABPRECOS",
      .columns =
          {
              {"TAB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TAB_ZONA", "VARCHAR(3) NOT NULL"},
              {"TAB_GRUPO", "VARCHAR(2) NOT NULL"},
              {"TAB_SGRUPO", "VARCHAR(2) NOT NULL"},
              {"TAB_CLASSE", "VARCHAR(2) NOT NULL"},
              {"TAB_VALORVAREJO", "VALOR"},
              {"TAB_VALORATACADO", "VALOR"},
          },
      .primaryKey = {"TAB_EMPRESA", "TAB_ZONA", "TAB_GRUPO", "TAB_SGRUPO", "TAB_CLASSE"},
      .repairs =
          {
              {.name = "TABPRECOS layout", .place = RepairPlace::BeforeBlock, .run = &tabprecosLayout},
          },
  };
  return t;
}

const TableDef& tPromocoes() {
  // Holds one value per company, PRM_CODFUNCLI and product. No start or end date is stored, so the
  // row itself cannot express a limited period.
  static const TableDef t{
      .name = "PROMOCOES",
      .columns =
          {
              {"PRM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PRM_CODFUNCLI", "VARCHAR(2) NOT NULL"},
              {"PRM_CODPRODUTO", "VARCHAR(7) NOT NULL"},
              {"PRM_VALOR", "VALOR"},
          },
      .primaryKey = {"PRM_EMPRESA", "PRM_CODFUNCLI", "PRM_CODPRODUTO"},
  };
  return t;
}

const TableDef& tConforcamento() {
  // Has neither key nor index: a row cannot be addressed by a number, and the definition sets no
  // limit on how many there are.
  static const TableDef t{
      .name = "CONFORCAMENTO",
      .columns =
          {
              {"CONF_PORC2V", "VALOR"},
              {"CONF_PORC3V", "VALOR"},
              {"CONF_PORC4V", "VALOR"},
          },
  };
  return t;
}

const TableDef& tTabelapreco() {
  // TP_ID need be unique only within a company. TP_DESCRICAO is NOT NULL, so a price table must be
  // given its name when it is inserted.
  static const TableDef t{
      .name = "TABELAPRECO",
      .columns =
          {
              {"TP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TP_ID", "INTEGER NOT NULL"},
              {"TP_DESCRICAO", "VARCHAR(50) NOT NULL"},
              {"TP_ORIGEMVALOR", "VARCHAR(20)"},
              {"TP_MARGEMPADRAO", "VALOR"},
              {"TP_AJUSTEAUTOMATICO", "BOLEANO"},
              {"TP_CONFIRMAATUALIZACAO", "BOLEANO"},
              {"TP_AJUSTEAUTOMATICOFILIAL", "BOLEANO"},
          },
      .primaryKey = {"TP_EMPRESA", "TP_ID"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tTabelaprecoprodutos() {
  // Holds the products of a price table: rows with company 01 and TPP_IDTABELAPRECO 3 belong to
  // the TABELAPRECO row with TP_EMPRESA 01 and TP_ID 3. These two columns lead the key, so its
  // index also serves to read a whole price table. A product appears at most once in each.
  static const TableDef t{
      .name = "TABELAPRECOPRODUTOS",
      .columns =
          {
              {"TPP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TPP_IDTABELAPRECO", "INTEGER NOT NULL"},
              {"TPP_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"TPP_MARGEMLUCRO", "VALOR"},
              {"TPP_VALORVENDA", "VALOR"},
          },
      .primaryKey = {"TPP_EMPRESA", "TPP_IDTABELAPRECO", "TPP_PRODUTO"},
      .keyMode = KeyMode::Kept,
  };
  return t;
}

const TableDef& tProdutousuario() {
  // A pure link between product and user, with no data beyond the key. The key finds the users of
  // a product and PRODUTOUSUARIOA the products of a user; they hold the same columns in another
  // order, so neither replaces the other.
  static const TableDef t{
      .name = "PRODUTOUSUARIO",
      .columns =
          {
              {"PROUS_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PROUS_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PROUS_USUARIO", "VARCHAR(15) NOT NULL"},
          },
      .primaryKey = {"PROUS_EMPRESA", "PROUS_PRODUTO", "PROUS_USUARIO"},
      .keyMode = KeyMode::Kept,
      .indices =
          {
              {.name = "PRODUTOUSUARIOA", .columns = {"PROUS_EMPRESA", "PROUS_USUARIO", "PROUS_PRODUTO"}},
          },
  };
  return t;
}

}  // namespace vd::schema::reg
