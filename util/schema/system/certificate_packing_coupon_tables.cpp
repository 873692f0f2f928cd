// Colour codes, price list, certificates, packing lists and coupon payments.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Supplies the definitions of six further tables through one shared, read-only list. Control runs
// straight down: the static definitions are built on the first call, their addresses are gathered,
// and the list is returned by reference. A field left out of a definition, such as the indices of
// SELFCOLOR, keeps its default value. The types VALOR and BOLEANO are domain names rather than
// built-in SQL types, so they have to exist in the database before a table using them is created.
// The primary keys decide which rows may coexist, and in several tables they cover more than an
// identifying number.
const std::vector<const TableDef*>& certificatePackingCouponTables() {
  // SELFCOLOR: colour codes recorded for a customer.
  static const TableDef kSELFCOLOR{
      .name = "SELFCOLOR",
      .columns =
          {
              {"CLIENTE", "VARCHAR(50) NOT NULL"},
              {"CODIGO", "VARCHAR(50) NOT NULL"},
              {"TIPO", "VARCHAR(15) NOT NULL"},
              {"DATA", "DATE NOT NULL"},
          },
      .primaryKey = {"CLIENTE", "CODIGO", "TIPO", "DATA"},
  };

  // SELFPRECOS: price list by index number.
  static const TableDef kSELFPRECOS{
      .name = "SELFPRECOS",
      .columns =
          {
              {"INDICE", "INTEGER NOT NULL"},
              {"STAB_DESCRICAO", "VARCHAR(50)"},
              {"STAB_PRECOV", "VALOR"},
              {"STAB_PRECOP", "VALOR"},
          },
      .primaryKey = {"INDICE"},
      .indices =
          {
              {.name = "SELFPRECOSA", .columns = {"STAB_DESCRICAO"}},
          },
  };

  // CERTIFICADONFE: digital certificate of a company for NF-e and NFC-e, by certificate serial.
  static const TableDef kCERTIFICADONFE{
      .name = "CERTIFICADONFE",
      .columns =
          {
              {"CERT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CERT_SERIE", "VARCHAR(100) NOT NULL"},
              {"CERT_TIPO", "VARCHAR(2)"},
              {"CERT_SENHA", "VARCHAR(12)"},
              {"CERT_CAMINHO", "VARCHAR(250)"},
              {"CERT_STATUS", "BOLEANO"},
              {"CERT_NUMEROTOKEN", "VARCHAR(6)"},
              {"CERT_CSCTOKEN", "VARCHAR(36)"},
          },
      .primaryKey = {"CERT_EMPRESA", "CERT_SERIE"},
  };

  // ROMANEIO: packing list of a sales order.
  static const TableDef kROMANEIO{
      .name = "ROMANEIO",
      .columns =
          {
              {"ROM_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ROM_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"ROM_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"ROM_SEQUENCIA", "VALOR NOT NULL"},
              {"ROM_PESOBRUTO", "VALOR NOT NULL"},
              {"ROM_PESOLIQUIDO", "VALOR NOT NULL"},
              {"ROM_LOTE", "VARCHAR(20)"},
              {"ROM_VOLUME", "VARCHAR(20)"},
              {"ROM_FABRICACAO", "DATE"},
              {"ROM_VALIDADE", "VALOR"},
              {"ROM_DESCRICAOPROD", "VARCHAR(35)"},
              {"ROM_TIPO", "VARCHAR(1)"},
          },
      .primaryKey = {"ROM_EMPRESA", "ROM_PEDIDO", "ROM_PRODUTO", "ROM_SEQUENCIA", "ROM_PESOBRUTO", "ROM_PESOLIQUIDO"},
      .indices =
          {
              {.name = "ROMANEIOA", .columns = {"ROM_EMPRESA", "ROM_PRODUTO"}},
          },
  };

  // ENTIDADECUSTO: cost centres assigned to an entity.
  static const TableDef kENTIDADECUSTO{
      .name = "ENTIDADECUSTO",
      .columns =
          {
              {"ENTC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ENTC_CODIGO", "VARCHAR(6) NOT NULL"},
              {"ENTC_CENTROCUSTO", "VARCHAR(12) NOT NULL"},
          },
      .primaryKey = {"ENTC_EMPRESA", "ENTC_CODIGO", "ENTC_CENTROCUSTO"},
  };

  // CAT52E21: payments of the coupons of a fiscal printer, per company, printer serial number, COO and sequence.
  static const TableDef kCAT52E21{
      .name = "CAT52E21",
      .columns =
          {
              {"CE21_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CE21_NUMEROFABRECF", "VARCHAR(20) NOT NULL"},
              {"CE21_COO", "VARCHAR(6) NOT NULL"},
              {"CE21_SEQUENCIA", "INTEGER NOT NULL"},
              {"CE21_CCF", "VARCHAR(6)"},
              {"CE21_GNF", "VARCHAR(6)"},
              {"CE21_MEIOPAGAMENTO", "VARCHAR(15)"},
              {"CE21_VALORPAGO", "VALOR"},
              {"CE21_INDICADORESTORNO", "VARCHAR(1)"},
              {"CE21_VALORESTORNADO", "VALOR"},
          },
      .primaryKey = {"CE21_EMPRESA", "CE21_NUMEROFABRECF", "CE21_COO", "CE21_SEQUENCIA"},
  };

  // The keys above set what counts as a duplicate. In SELFCOLOR and ENTIDADECUSTO the key spans
  // the whole row, so a row is either present or absent and has no other data to update. ROMANEIO
  // includes gross and net weight: the same order, product and sequence with weights 10 and 9 can
  // stand beside one with 12 and 11, and correcting a weight changes the row's key. CAT52E21 ends
  // its key with a sequence, so a coupon paid in two ways takes sequences 1 and 2. A table added
  // above must also be listed here to reach the caller.
  static const std::vector<const TableDef*> tables{
      &kSELFCOLOR, &kSELFPRECOS, &kCERTIFICADONFE, &kROMANEIO, &kENTIDADECUSTO, &kCAT52E21,
  };
  // The caller receives the address of the one static list, and both the list and the definitions
  // it points to are const, so they can be read from several places without copying. A changed
  // column or key in the code takes effect after a rebuild and restart, because the list is filled
  // once per process. If building a static throws, for example for lack of memory, C++ leaves it
  // uninitialized and the next call tries that one again.
  return tables;
}

}  // namespace vd::schema
