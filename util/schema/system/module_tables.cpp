// The tables that describe user-defined modules (screens, pages, fields, look-ups, detail grids and
// buttons of a company's own modules). Table definitions: see util/schema/tabledef.h.
#include "util/schema/system/system_tables.h"

namespace vd::schema {

namespace {

// Defines twelve tables whose primary keys form a tree, and returns pointers to them as one list.
// Each child repeats the whole key of its parent and adds a number of its own, so a row can be
// traced up to its module without a join through the levels between. TABELA is the root, from
// which pages, details and buttons branch; fields hang from pages, and look-up lists and queries
// from fields. The function here is the one piece of behaviour: TABELADETALHE stores its address
// as a repair, to be run from there and not called directly in this code.
void announceDetailRules(RepairContext& ctx, const TableDef&) {
  // The text equals the name of the repair entry in TABELADETALHE, but nothing ties the two
  // spellings together, so a rename has to touch both. The second parameter is left unnamed
  // because the step needs nothing from the table; it stays in the signature because the run
  // pointer is called with it.
  ctx.announce(QStringLiteral("TABELADETALHEREGRAS"));
}

}  // namespace

// The definitions and the list are local statics, built in order of appearance when the first call
// comes in and kept until the program ends. Later calls skip all of that and return at once with
// the same list.
const std::vector<const TableDef*>& modulosTables() {
  // Root of the tree: the pair TAB_EMPRESA and TAB_ID is what the other tables repeat as their
  // first two key columns. Two companies may both have a module 5, as ("01", 5) and ("02", 5), so
  // a query on TAB_ID alone can hit the wrong company's module.
  static const TableDef kTABELA{
      .name = "TABELA",
      .columns =
          {
              {"TAB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TAB_ID", "INTEGER NOT NULL"},
              {"TAB_DESCRICAO", "VARCHAR(50)"},
              {"TAB_NOMEMODULO", "VARCHAR(100)"},
              {"TAB_OBSERVACAO", "VARCHAR(250)"},
              {"TAB_CAMINHOMENU", "VARCHAR(250)"},
              {"TAB_TIPO", "VARCHAR(10)"},
              {"TAB_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TAB_EMPRESA", "TAB_ID"},
  };
  // Page numbers count within a module, not across the company: ("01", 5, 2) and ("01", 6, 2) are
  // two different pages. TABP_IDMESTRE is nullable and outside the key, so it neither identifies a
  // row nor has to be filled.
  static const TableDef kTABELAPALETAS{
      .name = "TABELAPALETAS",
      .columns =
          {
              {"TABP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABP_IDTABELA", "INTEGER NOT NULL"},
              {"TABP_ID", "INTEGER NOT NULL"},
              {"TABP_DESCRICAO", "VARCHAR(50)"},
              {"TABP_OBSERVACAO", "VARCHAR(250)"},
              {"TABP_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABP_EMPRESA", "TABP_IDTABELA", "TABP_ID"},
  };
  // The page is part of a field's key, so moving a field to another page changes its primary key.
  // The rows of TABELACAMPOLISTA, TABELACAMPOCONSULTA and TABELACAMPOCONSULTACOLUNAS that repeat
  // the old page number must be changed along with it, as no foreign key is declared here to carry
  // the change over. TABC_CAMPO is nullable and not covered by the key, so the key does not keep
  // two fields from sharing one name.
  static const TableDef kTABELACAMPOS{
      .name = "TABELACAMPOS",
      .columns =
          {
              {"TABC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABC_IDTABELA", "INTEGER NOT NULL"},
              {"TABC_IDTABELAPALETAS", "INTEGER NOT NULL"},
              {"TABC_ID", "INTEGER NOT NULL"},
              {"TABC_CAMPO", "VARCHAR(50)"},
              {"TABC_CAMPOUTILIZADO", "VARCHAR(3)"},
              {"TABC_CAMPOOCULTO", "VARCHAR(3)"},
              {"TABC_APELIDO", "VARCHAR(100)"},
              {"TABC_INDICE", "VARCHAR(3)"},
              {"TABC_AUTOINCREMENTO", "VARCHAR(3)"},
              {"TABC_TIPOCAMPO", "VARCHAR(50)"},
              {"TABC_CASASDECIMAIS", "INTEGER"},
              {"TABC_OBRIGATORIO", "VARCHAR(3)"},
              {"TABC_VALORDEFAULT", "VARCHAR(200)"},
              {"TABC_FUNCAODEFAULT", "VARCHAR(50)"},
              {"TABC_TABELADEFAULT", "VARCHAR(50)"},
              {"TABC_CAMPODEFAULT", "VARCHAR(50)"},
              {"TABC_POSSUILISTA", "VARCHAR(3)"},
              {"TABC_POSSUICONSULTA", "VARCHAR(3)"},
              {"TABC_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABC_EMPRESA", "TABC_IDTABELA", "TABC_IDTABELAPALETAS", "TABC_ID"},
  };
  // One row per list entry, with the field's full four-part key in front. Entries 1 and 2 of field
  // 3 on page 2 of module 5 are ("01", 5, 2, 3, 1) and ("01", 5, 2, 3, 2). The key sets no limit
  // on equal descriptions within one list.
  static const TableDef kTABELACAMPOLISTA{
      .name = "TABELACAMPOLISTA",
      .columns =
          {
              {"TABCL_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABCL_IDTABELA", "INTEGER NOT NULL"},
              {"TABCL_IDTABELAPALETAS", "INTEGER NOT NULL"},
              {"TABCL_IDTABELACAMPOS", "INTEGER NOT NULL"},
              {"TABCL_ID", "INTEGER NOT NULL"},
              {"TABCL_DESCRICAO", "VARCHAR(100)"},
              {"TABCL_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABCL_EMPRESA", "TABCL_IDTABELA", "TABCL_IDTABELAPALETAS", "TABCL_IDTABELACAMPOS", "TABCL_ID"},
  };
  // The key has the same shape as that of a list entry, so a field can have several look-up rows,
  // told apart by TABCC_ID. The related table and both column names are stored as plain text of up
  // to 50 characters; renaming a real table or column does not update them.
  static const TableDef kTABELACAMPOCONSULTA{
      .name = "TABELACAMPOCONSULTA",
      .columns =
          {
              {"TABCC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABCC_IDTABELA", "INTEGER NOT NULL"},
              {"TABCC_IDTABELAPALETAS", "INTEGER NOT NULL"},
              {"TABCC_IDTABELACAMPOS", "INTEGER NOT NULL"},
              {"TABCC_ID", "INTEGER NOT NULL"},
              {"TABCC_TABELARELACAO", "VARCHAR(50)"},
              {"TABCC_CAMPOORIGEM", "VARCHAR(50)"},
              {"TABCC_CAMPORELACAO", "VARCHAR(50)"},
              {"TABCC_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABCC_EMPRESA", "TABCC_IDTABELA", "TABCC_IDTABELAPALETAS", "TABCC_IDTABELACAMPOS", "TABCC_ID"},
  };
  // Deepest level of the tree, with six key columns: TABCCC_IDTABELACPOCONS takes the place of the
  // look-up's TABCC_ID, and TABCCC_ID numbers the columns inside that look-up. The third column of
  // look-up 1 for the field ("01", 5, 2, 3) is therefore ("01", 5, 2, 3, 1, 3). Deleting a look-up
  // means deleting by the first five values here too.
  static const TableDef kTABELACAMPOCONSULTACOLUNAS{
      .name = "TABELACAMPOCONSULTACOLUNAS",
      .columns =
          {
              {"TABCCC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABCCC_IDTABELA", "INTEGER NOT NULL"},
              {"TABCCC_IDTABELAPALETAS", "INTEGER NOT NULL"},
              {"TABCCC_IDTABELACAMPOS", "INTEGER NOT NULL"},
              {"TABCCC_IDTABELACPOCONS", "INTEGER NOT NULL"},
              {"TABCCC_ID", "INTEGER NOT NULL"},
              {"TABCCC_CAMPO", "VARCHAR(50)"},
              {"TABCCC_APELIDO", "VARCHAR(100)"},
              {"TABCCC_ALINHAMENTO", "VARCHAR(20)"},
              {"TABCCC_MASCARA", "VARCHAR(30)"},
              {"TABCCC_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABCCC_EMPRESA", "TABCCC_IDTABELA", "TABCCC_IDTABELAPALETAS", "TABCCC_IDTABELACAMPOS",
                     "TABCCC_IDTABELACPOCONS", "TABCCC_ID"},
  };
  // Details hang straight from the module, beside its pages and not beneath them, so a detail's
  // key holds no page number. This is the one table of the group with a repair, placed after the
  // seeds although the table declares none; removing the entry would also drop the announcement it
  // makes.
  static const TableDef kTABELADETALHE{
      .name = "TABELADETALHE",
      .columns =
          {
              {"TABD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABD_IDTABELA", "INTEGER NOT NULL"},
              {"TABD_ID", "INTEGER NOT NULL"},
              {"TABD_DESCRICAO", "VARCHAR(50)"},
              {"TABD_GRAVAAUTOMATICO", "VARCHAR(3)"},
              {"TABD_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABD_EMPRESA", "TABD_IDTABELA", "TABD_ID"},
      // The detail rules had a step of their own that makes nothing; the bar still counts it.
      .repairs = {{.name = "TABELADETALHEREGRAS", .place = RepairPlace::AfterSeeds, .run = &announceDetailRules}},
  };
  // Each row pairs one master column with one detail column, and TABDR_ID counts the pairs of the
  // same two tables. A link over company and number thus takes two rows, say with TABDR_ID 1 and
  // 2, and both have to be read to get the complete link.
  static const TableDef kTABELADETALHERELACAO{
      .name = "TABELADETALHERELACAO",
      .columns =
          {
              {"TABDR_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABDR_IDTABELA", "INTEGER NOT NULL"},
              {"TABDR_IDTABELAFILHA", "INTEGER NOT NULL"},
              {"TABDR_ID", "INTEGER NOT NULL"},
              {"TABDR_CAMPOMESTRE", "VARCHAR(50)"},
              {"TABDR_CAMPODETALHE", "VARCHAR(50)"},
              {"TABDR_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABDR_EMPRESA", "TABDR_IDTABELA", "TABDR_IDTABELAFILHA", "TABDR_ID"},
  };
  // The key is built like that of TABELADETALHERELACAO but does not include a TABDR_ID. Rows
  // therefore belong to the pair of tables as a whole and not to one particular column pair of the
  // link, and equal last numbers in the two tables do not by themselves mean a match.
  static const TableDef kTABELADETALHERELACAOCAMPOS{
      .name = "TABELADETALHERELACAOCAMPOS",
      .columns =
          {
              {"TABDRC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABDRC_IDTABELA", "INTEGER NOT NULL"},
              {"TABDRC_IDTABELAFILHA", "INTEGER NOT NULL"},
              {"TABDRC_ID", "INTEGER NOT NULL"},
              {"TABDRC_CAMPOMESTRE", "VARCHAR(50)"},
              {"TABDRC_CAMPODETALHE", "VARCHAR(50)"},
              {"TABCRC_CAMPODEFAULT", "VARCHAR(50)"},
              {"TABCRC_VALORDEFAULT", "VARCHAR(200)"},
              {"TABCRC_FUNCAODEFAULT", "VARCHAR(50)"},
              {"TABCRC_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABDRC_EMPRESA", "TABDRC_IDTABELA", "TABDRC_IDTABELAFILHA", "TABDRC_ID"},
  };
  // Buttons are numbered per module, like pages and details, and each of the three has its own
  // counter: page 1, detail 1 and button 1 of module 5 can all exist side by side. TABB_ID is what
  // the parameter and access rows below repeat as their third key column.
  static const TableDef kTABELABOTOES{
      .name = "TABELABOTOES",
      .columns =
          {
              {"TABB_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABB_IDTABELA", "INTEGER NOT NULL"},
              {"TABB_ID", "INTEGER NOT NULL"},
              {"TABB_DESCRICAO", "VARCHAR(30)"},
              {"TABB_FUNCAO", "VARCHAR(30)"},
              {"TABB_LOCALBOTAO", "VARCHAR(50)"},
              {"TABB_CAMINHO", "VARCHAR(200)"},
              {"TABB_ENVIAVARIAVEIS", "VARCHAR(3)"},
              {"TABB_IMAGEMBOTAO", "VARCHAR(250)"},
              {"TABB_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABB_EMPRESA", "TABB_IDTABELA", "TABB_ID"},
  };
  // One row per parameter of a button, numbered by TABBP_ID, so a button with three parameters has
  // the rows (..., 1) to (..., 3). The columns for a table and field, a fixed value and a function
  // are all nullable, and the table itself does not enforce that exactly one of these sources is
  // filled.
  static const TableDef kTABELABOTOESPARAMETROS{
      .name = "TABELABOTOESPARAMETROS",
      .columns =
          {
              {"TABBP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABBP_IDTABELA", "INTEGER NOT NULL"},
              {"TABBP_IDTABELABOTOES", "INTEGER NOT NULL"},
              {"TABBP_ID", "INTEGER NOT NULL"},
              {"TABBP_TIPOPARAMETRO", "VARCHAR(50)"},
              {"TABBP_NOMETABELA", "VARCHAR(50)"},
              {"TABBP_NOMECAMPO", "VARCHAR(50)"},
              {"TABBP_PARAMETROFIXO", "VARCHAR(200)"},
              {"TABBP_PARAMETROFUNCAO", "VARCHAR(50)", "VARCHAR(3)"},
              {"TABBP_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABBP_EMPRESA", "TABBP_IDTABELA", "TABBP_IDTABELABOTOES", "TABBP_ID"},
  };
  // Users are attached to a button through a running number, since TABBA_USUARIO is nullable and
  // not part of the key. To find one user's row, filter on the first three key columns and on the
  // user, not on TABBA_ID.
  static const TableDef kTABELABOTOESACESSO{
      .name = "TABELABOTOESACESSO",
      .columns =
          {
              {"TABBA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"TABBA_IDTABELA", "INTEGER NOT NULL"},
              {"TABBA_IDTABELABOTOES", "INTEGER NOT NULL"},
              {"TABBA_ID", "INTEGER NOT NULL"},
              {"TABBA_USUARIO", "VARCHAR(30)"},
              {"TABBA_IDMESTRE", "INTEGER"},
          },
      .primaryKey = {"TABBA_EMPRESA", "TABBA_IDTABELA", "TABBA_IDTABELABOTOES", "TABBA_ID"},
  };
  // Parents come before their children: TABELA first, pages before fields, fields before look-ups,
  // details before their links, buttons before parameters and access rows. Keep this order when
  // adding a table, and do add it, because a definition missing here stays out of reach for
  // callers while still compiling.
  static const std::vector<const TableDef*> tables = {
      &kTABELA,           &kTABELAPALETAS,          &kTABELACAMPOS,
      &kTABELACAMPOLISTA, &kTABELACAMPOCONSULTA,    &kTABELACAMPOCONSULTACOLUNAS,
      &kTABELADETALHE,    &kTABELADETALHERELACAO,   &kTABELADETALHERELACAOCAMPOS,
      &kTABELABOTOES,     &kTABELABOTOESPARAMETROS, &kTABELABOTOESACESSO};
  // Returned by reference to const, so callers can walk the list but not change it for others, and
  // they must not delete the definitions it points to.
  return tables;
}

}  // namespace vd::schema
