// Purchase-order items, e-Pharma exchange and the fuel books.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Supplies the definitions of nine tables covering purchase-order items, pharmacy authorisations,
// hourly sales, the fuel book and attendance details. Each is a static constant holding columns, a
// primary key and, where needed, indexes and repairs, and the function returns a shared list of
// their addresses. Only LHH and LMC carry repairs: one placed before the block for a layout that
// lacks the company column, and one placed after the columns to commit added key columns, limited
// to tables that already existed. Rows of different tables are related by matching column values,
// as no foreign keys are declared here.
const std::vector<const TableDef*>& purchaseItemEpharmaFuelbookTables() {
  // PEDICOMI: items of a purchase order.
  static const TableDef kPEDICOMI{
      .name = "PEDICOMI",
      .columns =
          {
              {"PDCI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PDCI_NUMERO", "VARCHAR(6) NOT NULL"},
              {"PDCI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"PDCI_SEQUENCIA", "INTEGER NOT NULL"},
              {"PDCI_QTDE", "VALOR"},
              {"PDCI_CODIGOBARRA", "VARCHAR(13)"},
              {"PDCI_VLRUNITARIO", "VALOR"},
              {"PDCI_IPI", "VALOR"},
              {"PDCI_ICMS", "VALOR"},
              {"PDCI_ATENDIDO", "VALOR"},
              {"PDCI_GRADE", "VARCHAR(3)"},
              {"PDCI_DESCONTO", "VALOR"},
              {"PDCI_PEDIDOVENDA", "VARCHAR(6)"},
              {"PDCI_CLIENTE", "VARCHAR(6)"},
              {"PDCI_PRODUTOVENDA", "VARCHAR(7)"},
              {"PDCI_SEQUENCIAVENDA", "VALOR"},
              {"PDCI_QTDEPENDENTE", "VALOR"},
              {"PDCI_COMPLEMENTO", "VARCHAR(250)"},
              {"PDCI_IDTIPOES", "INTEGER"},
          },
      .primaryKey = {"PDCI_EMPRESA", "PDCI_NUMERO", "PDCI_PRODUTO", "PDCI_SEQUENCIA"},
      .indices =
          {
              {.name = "PEDICOMIA", .columns = {"PDCI_EMPRESA", "PDCI_PRODUTO"}},
              {.name = "PEDICOMIB",
               .columns = {"PDCI_EMPRESA", "PDCI_PEDIDOVENDA", "PDCI_PRODUTOVENDA", "PDCI_SEQUENCIAVENDA"}},
              {.name = "PEDICOMIC", .columns = {"PDCI_EMPRESA", "PDCI_CODIGOBARRA"}},
              {.name = "PEDICOMID",
               .columns = {"PDCI_EMPRESA", "PDCI_PEDIDOVENDA", "PDCI_CODIGOBARRA", "PDCI_SEQUENCIAVENDA"}},
          },
  };

  // AUTEPHARMA: e-Pharma authorisations of the items of a sales order, per order, barcode, transaction and date.
  static const TableDef kAUTEPHARMA{
      .name = "AUTEPHARMA",
      .columns =
          {
              {"EPH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"EPH_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"EPH_CODIGOBARRA", "VARCHAR(13) NOT NULL"},
              {"EPH_TRANSACAO", "VARCHAR(12) NOT NULL"},
              {"EPH_DATA", "DATE NOT NULL"},
              {"EPH_QTD", "VALOR"},
              {"EPH_PCM", "VALOR"},
              {"EPH_PFINAL", "VALOR"},
              {"EPH_PLOJA", "VALOR"},
              {"EPH_PAQUISI", "VALOR"},
              {"EPH_VREPASSE", "VALOR"},
              {"EPH_MENPRC", "VARCHAR(1)"},
              {"EPH_REJEICAO", "VARCHAR(2)"},
              {"EPH_STATUS", "VARCHAR(1)"},
          },
      .primaryKey = {"EPH_EMPRESA", "EPH_PEDIDO", "EPH_CODIGOBARRA", "EPH_TRANSACAO", "EPH_DATA"},
      .indices =
          {
              {.name = "AUTEPHARMAA", .columns = {"EPH_EMPRESA", "EPH_TRANSACAO"}},
              {.name = "AUTEPHARMAB", .columns = {"EPH_EMPRESA", "EPH_PEDIDO", "EPH_TRANSACAO"}},
          },
  };

  // BENEPHARMA: e-Pharma benefit plans per company and code.
  static const TableDef kBENEPHARMA{
      .name = "BENEPHARMA",
      .columns =
          {
              {"BEPH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"BEPH_CODIGO", "VARCHAR(12) NOT NULL"},
              {"BEPH_NOME", "VARCHAR(30)"},
              {"BEPH_REC", "VARCHAR(1)"},
              {"BEPH_TIPOCONV", "VARCHAR(1)"},
              {"BEPH_TABPRC", "VARCHAR(7)"},
              {"BEPH_MENPRC", "VARCHAR(1)"},
              {"BEPH_EXAUTO", "VARCHAR(1)"},
          },
      .primaryKey = {"BEPH_EMPRESA", "BEPH_CODIGO"},
  };

  // REJEPHARMA: e-Pharma rejection codes with their descriptions.
  static const TableDef kREJEPHARMA{
      .name = "REJEPHARMA",
      .columns =
          {
              {"REPH_CODIGO", "VARCHAR(2) NOT NULL"},
              {"REPH_DESCRICAO", "VARCHAR(36)"},
          },
      .primaryKey = {"REPH_CODIGO"},
  };

  // FINEPHARMA: finalised e-Pharma transactions of a sales order.
  static const TableDef kFINEPHARMA{
      .name = "FINEPHARMA",
      .columns =
          {
              {"FEPH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"FEPH_PEDIDO", "VARCHAR(6) NOT NULL"},
              {"FEPH_NSU", "VARCHAR(12) NOT NULL"},
              {"FEPH_NUMTRANSACAO", "VARCHAR(7)"},
              {"FEPH_CNPJ", "VARCHAR(14)"},
              {"FEPH_REGRA", "VARCHAR(8)"},
              {"FEPH_STATUS", "VARCHAR(1)"},
              {"FEPH_DATA", "DATE"},
              {"FEPH_CLIENTE", "VARCHAR(6)"},
          },
      .primaryKey = {"FEPH_EMPRESA", "FEPH_PEDIDO", "FEPH_NSU"},
      .indices =
          {
              {.name = "FINEPHARMAA", .columns = {"FEPH_EMPRESA", "FEPH_CLIENTE", "FEPH_DATA"}},
              {.name = "FINEPHARMAB", .columns = {"FEPH_EMPRESA", "FEPH_DATA"}},
          },
  };

  // LHH: sales per company, day and hour (an hour text of two characters).
  static const TableDef kLHH{
      .name = "LHH",
      .columns =
          {
              {"LHH_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LHH_DATA", "DATE NOT NULL"},
              {"LHH_HORA", "VARCHAR(2) NOT NULL"},
              {"LHH_VOLUME", "VALOR"},
              {"LHH_VALOR", "VALOR"},
          },
      .primaryKey = {"LHH_EMPRESA", "LHH_DATA", "LHH_HORA"},
      .repairs =
          {
              {.name = "LHH layout without company",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "LHH added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // LMC: the fuel movement book (LMC) per company, fuel and day.
  static const TableDef kLMC{
      .name = "LMC",
      .columns =
          {
              {"LMC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"LMC_COMBUSTIVEL", "VARCHAR(2) NOT NULL"},
              {"LMC_DATA", "DATE NOT NULL"},
              {"LMC_VALORDIA", "VALOR"},
              {"LMC_VALORMES", "VALOR"},
              {"LMC_ESTQABERTURA", "VALOR"},
              {"LMC_VOLRECEBIDO", "VALOR"},
              {"LMC_VOLDISPONIVEL", "VALOR"},
              {"LMC_VOLSAIDA", "VALOR"},
              {"LMC_ESTQESCRITURAL", "VALOR"},
              {"LMC_VOLPERDA", "VALOR"},
              {"LMC_VOLGANHO", "VALOR"},
              {"LMC_ESTQFECHAMENTO", "VALOR"},
          },
      .primaryKey = {"LMC_EMPRESA", "LMC_COMBUSTIVEL", "LMC_DATA"},
      .indices =
          {
              {.name = "LMCA", .columns = {"LMC_EMPRESA", "LMC_DATA", "LMC_COMBUSTIVEL"}},
          },
      .repairs =
          {
              {.name = "LMC layout without company",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "LMC added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // ASATENDIMENTODETALHE: the reason and detail codes chosen for an attendance.
  static const TableDef kASATENDIMENTODETALHE{
      .name = "ASATENDIMENTODETALHE",
      .columns =
          {
              {"ASD_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"ASD_CODIGOATENDIMENTO", "INTEGER NOT NULL"},
              {"ASD_MOTIVOATENDIMENTO", "INTEGER NOT NULL"},
              {"ASD_DETALHESATENDIMENTO", "INTEGER NOT NULL"},
          },
      .primaryKey = {"ASD_EMPRESA", "ASD_CODIGOATENDIMENTO", "ASD_MOTIVOATENDIMENTO", "ASD_DETALHESATENDIMENTO"},
  };

  // DOACAOPRODUTOS: products donated in an attendance.
  static const TableDef kDOACAOPRODUTOS{
      .name = "DOACAOPRODUTOS",
      .columns =
          {
              {"DOA_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"DOA_CODIGOATEND", "INTEGER NOT NULL"},
              {"DOA_SEQUENCIA", "INTEGER NOT NULL"},
              {"DOA_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"DOA_QTDE", "VALOR"},
              {"DOA_VLRUNIT", "VALOR"},
          },
      .primaryKey = {"DOA_EMPRESA", "DOA_CODIGOATEND", "DOA_SEQUENCIA"},
      .indices =
          {
              {.name = "DOACAOPRODUTOSA", .columns = {"DOA_EMPRESA", "DOA_PRODUTO"}},
          },
  };

  // The list follows the order of the definitions above. Columns that repeat a value from another
  // table must keep a matching type, because no constraint here would reveal a mismatch:
  // PDCI_NUMERO is VARCHAR(6) like PDC_NUMERO in PEDICOM, and ENTRAPPC stores the same order
  // number as VARCHAR(6) and the item sequence as INTEGER. EPH_REJEICAO likewise has the two
  // characters of REPH_CODIGO. REJEPHARMA is the one table here without a company column, so its
  // codes are shared by all companies, while every other key starts with the company and lets two
  // companies reuse the same number.
  static const std::vector<const TableDef*> tables{
      &kPEDICOMI, &kAUTEPHARMA, &kBENEPHARMA,           &kREJEPHARMA,     &kFINEPHARMA,
      &kLHH,      &kLMC,        &kASATENDIMENTODETALHE, &kDOACAOPRODUTOS,
  };
  // Callers receive the one static vector by reference, so repeated calls cost no rebuilding and
  // the addresses can serve as identities of the tables. The keys decide which rows can coexist,
  // so changing one changes what can be stored. In DOACAOPRODUTOS the product is mandatory but
  // outside the key, so one attendance may list the same product under sequences 1 and 2. In LHH
  // the key ends with the hour, so a company has at most one row for a given day and hour text,
  // and further sales in that hour have to be added to that row.
  return tables;
}

}  // namespace vd::schema
