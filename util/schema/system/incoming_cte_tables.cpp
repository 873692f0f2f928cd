// Freight bills received as CT-e.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Describes the ten tables that store incoming CT-e freight bills and returns them as one list of
// pointers. They form three levels joined by key prefix: an entry is (company, entry id), a
// document adds its own id, and the eight detail tables add a fourth id for their rows. The
// definitions declare no foreign keys, so a detail row belongs to its document only through equal
// key values. Each table carries the same two repairs, one placed before the block and one after
// the columns, the latter limited to tables that already existed. The definitions are built once,
// on the first call.
const std::vector<const TableDef*>& incomingCteTables() {
  // CTEFATURAENTRADA: entries of freight bills received with CT-e documents.
  static const TableDef kCTEFATURAENTRADA{
      .name = "CTEFATURAENTRADA",
      .columns =
          {
              {"CTEFE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEFE_ID", "INTEGER NOT NULL"},
              {"CTEFE_FORNECEDOR", "VARCHAR(6)"},
              {"CTEFE_TIPODOC", "VARCHAR(2)"},
              {"CTEFE_DATAENTRADA", "DATE"},
              {"CTEFE_NEGOCIACAO", "VARCHAR(20)"},
              {"CTEFE_PRODUTO", "VARCHAR(7)"},
          },
      .primaryKey = {"CTEFE_EMPRESA", "CTEFE_ID"},
      .repairs =
          {
              {.name = "CTEFATURAENTRADA layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEFATURAENTRADA added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADA: one incoming CT-e document of an entry (company, entry id, document id), with columns that follow the
  // elements of the published CT-e layout.
  static const TableDef kCTEENTRADA{
      .name = "CTEENTRADA",
      .columns =
          {
              {"CTEE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEE_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEE_ID", "INTEGER NOT NULL"},
              {"CTEE_CUF", "VARCHAR(2)"},
              {"CTEE_CCT", "VARCHAR(8)"},
              {"CTEE_CFOP", "VARCHAR(4)"},
              {"CTEE_NATOPER", "VARCHAR(60)"},
              {"CTEE_FORPAG", "INTEGER"},
              {"CTEE_MOD", "VARCHAR(2)"},
              {"CTEE_SERIE", "VARCHAR(3)"},
              {"CTEE_NCT", "VARCHAR(9)"},
              {"CTEE_DHEMIDATA", "DATE"},
              {"CTEE_DHEMIHORA", "TIME"},
              {"CTEE_TPIMP", "INTEGER"},
              {"CTEE_TPEMIS", "INTEGER"},
              {"CTEE_CDV", "INTEGER"},
              {"CTEE_TPAMB", "INTEGER"},
              {"CTEE_TPCTE", "INTEGER"},
              {"CTEE_PROCEMI", "INTEGER"},
              {"CTEE_VERPROC", "VARCHAR(20)"},
              {"CTEE_REFCTE", "VARCHAR(44)"},
              {"CTEE_MUNENV", "VARCHAR(7)"},
              {"CTEE_XMUNENV", "VARCHAR(60)"},
              {"CTEE_UFENV", "VARCHAR(2)"},
              {"CTEE_MODAL", "VARCHAR(2)"},
              {"CTEE_TPSERV", "INTEGER"},
              {"CTEE_CMUNINI", "VARCHAR(7)"},
              {"CTEE_XMUNINI", "VARCHAR(60)"},
              {"CTEE_UFINI", "VARCHAR(2)"},
              {"CTEE_CMUNFIM", "VARCHAR(7)"},
              {"CTEE_XMUNFIM", "VARCHAR(60)"},
              {"CTEE_UFFIM", "VARCHAR(2)"},
              {"CTEE_RETIRA", "INTEGER"},
              {"CTEE_XDETRETIRADA", "VARCHAR(160)"},
              {"CTEE_TOMA03TOMA", "INTEGER"},
              {"CTEE_TOMA04TOMA", "INTEGER"},
              {"CTEE_TOMA04XNOME", "VARCHAR(60)"},
              {"CTEE_DHCONTDATA", "DATE"},
              {"CTEE_DHCONTHORA", "TIME"},
              {"CTEE_XJUST", "VARCHAR(256)"},
              {"CTEE_COMPLXCARACAD", "VARCHAR(15)"},
              {"CTEE_COMPLXCARACSER", "VARCHAR(30)"},
              {"CTEE_COMPLXEMI", "VARCHAR(20)"},
              {"CTEE_FLUXOXORIG", "VARCHAR(15)"},
              {"CTEE_FLUXOOXPASS", "VARCHAR(15)"},
              {"CTEE_FLUXOXDEST", "VARCHAR(15)"},
              {"CTEE_FLUXOXROTA", "VARCHAR(10)"},
              {"CTEE_ENTREGASDTPPER", "INTEGER"},
              {"CTEE_ENTREGACDTPPER", "INTEGER"},
              {"CTEE_ENTREGACDDPROG", "DATE"},
              {"CTEE_ENTREGANPTPPER", "INTEGER"},
              {"CTEE_ENTREGANPDINI", "DATE"},
              {"CTEE_ENTREGANPDFIM", "DATE"},
              {"CTEE_ENTREGASHTPHOR", "INTEGER"},
              {"CTEE_ENTREGACHTPHOR", "INTEGER"},
              {"CTEE_ENTREGACHHPROG", "TIME"},
              {"CTEE_ENTREGANITPHOR", "INTEGER"},
              {"CTEE_ENTREGANIHINI", "TIME"},
              {"CTEE_ENTREGANIHFIM", "TIME"},
              {"CTEE_ORIGCALC", "VARCHAR(40)"},
              {"CTEE_DESTCALC", "VARCHAR(40)"},
              {"CTEE_XOBS", "BLOB"},
              {"CTEE_EMITENTEXNOME", "VARCHAR(60)"},
              {"CTEE_REMETENTEXNOME", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLCNPJ", "VARCHAR(14)"},
              {"CTEE_REMETLOCCOLCPF", "VARCHAR(11)"},
              {"CTEE_REMETLOCCOLXNOME", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLXLGR", "VARCHAR(255)"},
              {"CTEE_REMETLOCCOLXNRO", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLCPL", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLBAIRRO", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLCMUN", "VARCHAR(7)"},
              {"CTEE_REMETLOCCOLXMUN", "VARCHAR(60)"},
              {"CTEE_REMETLOCCOLUF", "VARCHAR(2)"},
              {"CTEE_EXPEDIDORXNOME", "VARCHAR(60)"},
              {"CTEE_RECEBEDORXNOME", "VARCHAR(60)"},
              {"CTEE_DESTINATARIOXNOME", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTCNPJ", "VARCHAR(14)"},
              {"CTEE_DESTLOCENTCPF", "VARCHAR(11)"},
              {"CTEE_DESTLOCENTXNOME", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTXLGR", "VARCHAR(255)"},
              {"CTEE_DESTLOCENTNRO", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTCPL", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTBAIRRO", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTCMUN", "VARCHAR(7)"},
              {"CTEE_DESTLOCENTXMUN", "VARCHAR(60)"},
              {"CTEE_DESTLOCENTUF", "VARCHAR(2)"},
              {"CTEE_VPRESTTPREST", "VALOR"},
              {"CTEE_VPRESTVREC", "VALOR"},
              {"CTEE_ICMSCST", "VARCHAR(2)"},
              {"CTEE_ICMSPREDBC", "VALOR"},
              {"CTEE_ICMSVBC", "VALOR"},
              {"CTEE_ICMSPICMS", "VALOR"},
              {"CTEE_ICMSVICMS", "VALOR"},
              {"CTEE_ICMSBCSTRET", "VALOR"},
              {"CTEE_ICMSVICMSSTRET", "VALOR"},
              {"CTEE_ICMSPICMSSTRET", "VALOR"},
              {"CTEE_ICMSVCRED", "VALOR"},
              {"CTEE_ICMSPREDBCOUTRAUF", "VALOR"},
              {"CTEE_ICMSBCOUTRAUF", "VALOR"},
              {"CTEE_ICMSPICMSOUTRAUF", "VALOR"},
              {"CTEE_ICMSVICMSOUTRAUF", "VALOR"},
              {"CTEE_ICMSSNINDSN", "VARCHAR(1)"},
              {"CTEE_ICMSSNVTOTTRIB", "VALOR"},
              {"CTEE_ICMSSNINFADFISCO", "BLOB"},
              {"CTEE_INFCARGAVCARGA", "VALOR"},
              {"CTEE_INFCARGAPROPRED", "VARCHAR(60)"},
              {"CTEE_INFCARGAXOUTCAT", "VARCHAR(30)"},
              {"CTEE_SEGRESP", "INTEGER"},
              {"CTEE_SEGXSEG", "VARCHAR(30)"},
              {"CTEE_SEGNAPOL", "VARCHAR(20)"},
              {"CTEE_SEGNAVER", "VARCHAR(20)"},
              {"CTEE_SEGVCARGA", "VALOR"},
              {"CTEE_CAMINHOCTE", "VARCHAR(250)"},
              {"CTEE_CHCTE", "VARCHAR(150)"},
          },
      .primaryKey = {"CTEE_EMPRESA", "CTEE_IDCTEFATURA", "CTEE_ID"},
      .repairs =
          {
              {.name = "CTEENTRADA layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADA added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAPESSOAS: the parties of an incoming CT-e (company, entry id, document id, party id).
  static const TableDef kCTEENTRADAPESSOAS{
      .name = "CTEENTRADAPESSOAS",
      .columns =
          {
              {"CTEEP_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEEP_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEEP_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEEP_ID", "INTEGER NOT NULL"},
              {"CTEEP_TIPOPESSOA", "VARCHAR(20)"},
              {"CTEEP_CNPJ", "VARCHAR(14)"},
              {"CTEEP_CPF", "VARCHAR(11)"},
              {"CTEEP_IE", "VARCHAR(14)"},
              {"CTEEP_XNOME", "VARCHAR(60)"},
              {"CTEEP_XFANT", "VARCHAR(60)"},
              {"CTEEP_FONE", "VARCHAR(14)"},
              {"CTEEP_ISUFRAMA", "VARCHAR(9)"},
              {"CTEEP_ENDXLGR", "VARCHAR(255)"},
              {"CTEEP_ENDNRO", "VARCHAR(60)"},
              {"CTEEP_ENDXCPL", "VARCHAR(60)"},
              {"CTEEP_ENDXBAIRRO", "VARCHAR(60)"},
              {"CTEEP_ENDCMUN", "VARCHAR(7)"},
              {"CTEEP_ENDXMUN", "VARCHAR(60)"},
              {"CTEEP_ENDCEP", "VARCHAR(8)"},
              {"CTEEP_ENDUF", "VARCHAR(2)"},
              {"CTEEP_ENDCPAIS", "VARCHAR(4)"},
              {"CTEEP_ENDXPAIS", "VARCHAR(60)"},
              {"CTEEP_EMAIL", "VARCHAR(60)"},
          },
      .primaryKey = {"CTEEP_EMPRESA", "CTEEP_IDCTEFATURA", "CTEEP_IDCTEENTRADA", "CTEEP_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAPESSOAS layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAPESSOAS added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAOBSCONTRIBUINTE: observations of an incoming CT-e addressed to the taxpayer.
  static const TableDef kCTEENTRADAOBSCONTRIBUINTE{
      .name = "CTEENTRADAOBSCONTRIBUINTE",
      .columns =
          {
              {"CTEEOC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEEOC_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEEOC_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEEOC_ID", "INTEGER NOT NULL"},
              {"CTEEOC_XCAMPOS", "VARCHAR(20)"},
              {"CTEEOC_XTEXTO", "VARCHAR(160)"},
          },
      .primaryKey = {"CTEEOC_EMPRESA", "CTEEOC_IDCTEFATURA", "CTEEOC_IDCTEENTRADA", "CTEEOC_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAOBSCONTRIBUINTE layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAOBSCONTRIBUINTE added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAOBSFISCO: observations of an incoming CT-e addressed to the tax authority, laid out like
  // CTEENTRADAOBSCONTRIBUINTE.
  static const TableDef kCTEENTRADAOBSFISCO{
      .name = "CTEENTRADAOBSFISCO",
      .columns =
          {
              {"CTEEOF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEEOF_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEEOF_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEEOF_ID", "INTEGER NOT NULL"},
              {"CTEEOF_XCAMPOS", "VARCHAR(20)"},
              {"CTEEOF_XTEXTO", "VARCHAR(160)"},
          },
      .primaryKey = {"CTEEOF_EMPRESA", "CTEEOF_IDCTEFATURA", "CTEEOF_IDCTEENTRADA", "CTEEOF_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAOBSFISCO layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAOBSFISCO added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADASERVICOS: components of the service value of an incoming CT-e.
  static const TableDef kCTEENTRADASERVICOS{
      .name = "CTEENTRADASERVICOS",
      .columns =
          {
              {"CTEES_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEES_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEES_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEES_ID", "INTEGER NOT NULL"},
              {"CTEES_XNOME", "VARCHAR(15)"},
              {"CTEES_VCOMP", "VALOR"},
          },
      .primaryKey = {"CTEES_EMPRESA", "CTEES_IDCTEFATURA", "CTEES_IDCTEENTRADA", "CTEES_ID"},
      .repairs =
          {
              {.name = "CTEENTRADASERVICOS layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADASERVICOS added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAINFCARGA: cargo quantities of an incoming CT-e.
  static const TableDef kCTEENTRADAINFCARGA{
      .name = "CTEENTRADAINFCARGA",
      .columns =
          {
              {"CTEIC_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEIC_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEIC_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEIC_ID", "INTEGER NOT NULL"},
              {"CTEIC_CUNID", "VARCHAR(2)"},
              {"CTEIC_TPMED", "VARCHAR(20)"},
              {"CTEIC_QCARGA", "VALOR"},
          },
      .primaryKey = {"CTEIC_EMPRESA", "CTEIC_IDCTEFATURA", "CTEIC_IDCTEENTRADA", "CTEIC_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAINFCARGA layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAINFCARGA added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAINFDOCNF: paper invoices transported under an incoming CT-e.
  static const TableDef kCTEENTRADAINFDOCNF{
      .name = "CTEENTRADAINFDOCNF",
      .columns =
          {
              {"CTEIDNF_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEIDNF_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEIDNF_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEIDNF_ID", "INTEGER NOT NULL"},
              {"CTEIDNF_NROMA", "VARCHAR(20)"},
              {"CTEIDNF_NPED", "VARCHAR(20)"},
              {"CTEIDNF_MOD", "VARCHAR(2)"},
              {"CTEIDNF_SERIE", "VARCHAR(3)"},
              {"CTEIDNF_NDOC", "VARCHAR(20)"},
              {"CTEIDNF_DEMI", "DATE"},
              {"CTEIDNF_VBC", "VALOR"},
              {"CTEIDNF_VICMS", "VALOR"},
              {"CTEIDNF_VBCST", "VALOR"},
              {"CTEIDNF_VST", "VALOR"},
              {"CTEIDNF_VPROD", "VALOR"},
              {"CTEIDNF_VNF", "VALOR"},
              {"CTEIDNF_NCFOP", "VARCHAR(4)"},
              {"CTEIDNF_NPESO", "VALOR"},
              {"CTEIDNF_PIN", "VARCHAR(9)"},
              {"CTEIDNF_DPREV", "DATE"},
          },
      .primaryKey = {"CTEIDNF_EMPRESA", "CTEIDNF_IDCTEFATURA", "CTEIDNF_IDCTEENTRADA", "CTEIDNF_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAINFDOCNF layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAINFDOCNF added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAINFDOCNFE: NF-e documents transported under an incoming CT-e.
  static const TableDef kCTEENTRADAINFDOCNFE{
      .name = "CTEENTRADAINFDOCNFE",
      .columns =
          {
              {"CTEIDNFE_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEIDNFE_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEIDNFE_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEIDNFE_ID", "INTEGER NOT NULL"},
              {"CTEIDNFE_CHAVE", "VARCHAR(44)"},
              {"CTEIDNFE_PINSUFRAMA", "VARCHAR(9)"},
              {"CTEIDNFE_DPREV", "DATE"},
          },
      .primaryKey = {"CTEIDNFE_EMPRESA", "CTEIDNFE_IDCTEFATURA", "CTEIDNFE_IDCTEENTRADA", "CTEIDNFE_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAINFDOCNFE layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAINFDOCNFE added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // CTEENTRADAINFDOCOUTROS: other documents transported under an incoming CT-e.
  static const TableDef kCTEENTRADAINFDOCOUTROS{
      .name = "CTEENTRADAINFDOCOUTROS",
      .columns =
          {
              {"CTEIDOUT_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"CTEIDOUT_IDCTEFATURA", "INTEGER NOT NULL"},
              {"CTEIDOUT_IDCTEENTRADA", "INTEGER NOT NULL"},
              {"CTEIDOUT_ID", "INTEGER NOT NULL"},
              {"CTEIDOUT_TPDOC", "VARCHAR(2)"},
              {"CTEIDOUT_DESCOUTROS", "VARCHAR(100)"},
              {"CTEIDOUT_NDOC", "VARCHAR(20)"},
              {"CTEIDOUT_DEMI", "DATE"},
              {"CTEIDOUT_VDOCFISC", "VALOR"},
              {"CTEIDOUT_DPREV", "DATE"},
          },
      .primaryKey = {"CTEIDOUT_EMPRESA", "CTEIDOUT_IDCTEFATURA", "CTEIDOUT_IDCTEENTRADA", "CTEIDOUT_ID"},
      .repairs =
          {
              {.name = "CTEENTRADAINFDOCOUTROS layout without sign column",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
              {.name = "CTEENTRADAINFDOCOUTROS added key columns committed",
               .place = RepairPlace::AfterColumns,
               .run = &commitAddedColumns,
               .onlyWhenTableExisted = true},
          },
  };

  // A definition above reaches callers only through its address here, so a new TableDef must also
  // be added to this list. The order goes from entry to document to detail tables, so whoever
  // walks it meets a parent before its children. Ids in the detail tables need to be unique only
  // within their document: for company 01, entry 7, party 3 may exist under document 1 as (01, 7,
  // 1, 3) and under document 2 as (01, 7, 2, 3). The pointers stay valid after the return because
  // the definitions are function-local statics, and those are constructed before this list.
  static const std::vector<const TableDef*> tables{
      &kCTEFATURAENTRADA,          &kCTEENTRADA,         &kCTEENTRADAPESSOAS,
      &kCTEENTRADAOBSCONTRIBUINTE, &kCTEENTRADAOBSFISCO, &kCTEENTRADASERVICOS,
      &kCTEENTRADAINFCARGA,        &kCTEENTRADAINFDOCNF, &kCTEENTRADAINFDOCNFE,
      &kCTEENTRADAINFDOCOUTROS,
  };
  // The returned reference names the same immutable vector on every call, and C++ guarantees that
  // its first construction happens once even when several threads call at the same time. A caller
  // that copies the vector copies only pointers, so the copy still refers to the definitions
  // above. Neither the list nor the definitions may be deleted by the caller.
  return tables;
}

}  // namespace vd::schema
