// Bank payment-file records and code tables, and invoice item taxes.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Defines the records of bank payment files, the code tables that explain their values, and two
// tables of invoice item taxes, then returns all of them as one list of pointers. PAGARSISPAG is
// the centre: PAGARSISPAGOCORRENCIA repeats its seven key columns with the same types and adds an
// id, so one payment can collect several occurrences. Most code tables are keyed by bank code and
// code, so the same number can mean different things at two banks. No foreign keys are declared in
// these definitions. The statics are built on the first call, before the list that points to them.
const std::vector<const TableDef*>& bankPaymentFileItemTaxTables() {
  // NFITENSDADOSNFE: NF-e tax data of an invoice item (company, invoice number, invoice type, item sequence, product.
  static const TableDef kNFITENSDADOSNFE{
      .name = "NFITENSDADOSNFE",
      .columns =
          {
              {"NFIDN_EMPRESA", "VARCHAR(2) NOT NULL"}, {"NFIDN_CODIGO", "VARCHAR(6) NOT NULL"},
              {"NFIDN_TIPO", "VARCHAR(2) NOT NULL"},    {"NFIDN_SEQI", "VALOR NOT NULL"},
              {"NFIDN_PRODUTO", "VARCHAR(7) NOT NULL"}, {"NFIDN_MODBCICMS", "INTEGER"},
              {"NFIDN_MODBCICMSST", "INTEGER"},         {"NFIDN_CSTIPIENTRADA", "INTEGER"},
              {"NFIDN_CSTIPISAIDA", "INTEGER"},         {"NFIDN_CSTPISSAIDA", "INTEGER"},
              {"NFIDN_ALIQPISSAIDA", "VALOR"},          {"NFIDN_VALORPISSAIDA", "VALOR"},
              {"NFIDN_CSTPISENTRADA", "INTEGER"},       {"NFIDN_ALIQPISENTRADA", "VALOR"},
              {"NFIDN_VALORPISENTRADA", "VALOR"},       {"NFIDN_CSTCOFINSSAIDA", "INTEGER"},
              {"NFIDN_ALIQCOFINSSAIDA", "VALOR"},       {"NFIDN_VALORCOFINSSAIDA", "VALOR"},
              {"NFIDN_CSTCOFINSENTRADA", "INTEGER"},    {"NFIDN_ALIQCOFINSENTRADA", "VALOR"},
              {"NFIDN_VALORCOFINSENTRADA", "VALOR"},
          },
      .primaryKey = {"NFIDN_EMPRESA", "NFIDN_CODIGO", "NFIDN_TIPO", "NFIDN_SEQI", "NFIDN_PRODUTO"},
  };

  // PAGARSISPAG: bank payment-file record of a payable.
  static const TableDef kPAGARSISPAG{
      .name = "PAGARSISPAG",
      .columns =
          {
              {"PAGSPG_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PAGSPG_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"PAGSPG_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"PAGSPG_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"PAGSPG_DATAVECTO", "DATE NOT NULL"},
              {"PAGSPG_NUMERODUPLI", "VARCHAR(10) NOT NULL"},
              {"PAGSPG_ID", "INTEGER NOT NULL"},
              {"PAGSPG_CODBANCOSPG", "VARCHAR(3)"},
              {"PAGSPG_CODSPGTIPOPAG", "INTEGER"},
              {"PAGSPG_CODSPGFORMAPAG", "INTEGER"},
              {"PAGSPG_CODTIPOMOVIMENTO", "INTEGER"},
              {"PAGSPG_IDCONTABANCARIA", "INTEGER"},
              {"PAGSPG_SEUNUMERO", "VARCHAR(20)"},
              {"PAGSPG_NOSSONUMERO", "VARCHAR(15)"},
              {"PAGSPG_NRODOCTORETORNO", "VARCHAR(6)"},
              {"PAGSPG_CODSPGFINALIDADEDOC", "INTEGER"},
              {"PAGSPG_CODSPGFINALIDADETED", "INTEGER"},
              {"PAGSPG_CODSPGSTATUSFUNCIONARIO", "INTEGER"},
              {"PAGSPG_OCORRENCIAS", "VARCHAR(10)"},
              {"PAGSPG_CODIGOBARRAS", "VARCHAR(50)"},
              {"PAGSPG_VALORDESCONTOS", "VALOR"},
              {"PAGSPG_VALORACRESCIMOS", "VALOR"},
              {"PAGSPG_SEGMENTO", "VARCHAR(3)"},
              {"PAGSPG_DATAPAG", "DATE"},
              {"PAGSPG_VALORPAG", "VALOR"},
              {"PAGSPG_CODPAGTOGPS", "VARCHAR(4)"},
              {"PAGSPG_IDENTIFICACAOGPS", "VARCHAR(14)"},
              {"PAGSPG_CODIGORECEITA", "VARCHAR(4)"},
              {"PAGSPG_VLROUTRASENTIDADES", "VALOR"},
              {"PAGSPG_VLRATUALMONETARIA", "VALOR"},
              {"PAGSPG_MESANOREFERENCIA", "VARCHAR(6)"},
              {"PAGSPG_PERIODOAPURACAO", "DATE"},
              {"PAGSPG_NROREFERENCIA", "VARCHAR(17)"},
              {"PAGSPG_VLRMULTA", "VALOR"},
              {"PAGSPG_VLRMORA", "VALOR"},
              {"PAGSPG_VLRJUROSENCARGOS", "VALOR"},
              {"PAGSPG_VLRRECBRUTAACUMUL", "VALOR"},
              {"PAGSPG_PORCRECBRUTAACUMUL", "VALOR"},
              {"PAGSPG_NRODOCTOORIGEM", "VARCHAR(16)"},
              {"PAGSPG_DIVIDAATIVANROETIQ", "VARCHAR(13)"},
              {"PAGSPG_NROPARCNOTIFICACAO", "VARCHAR(13)"},
              {"PAGSPG_IDENTIFICADORFGTS", "VARCHAR(16)"},
              {"PAGSPG_LACRECONECTSOCIAL", "VARCHAR(9)"},
              {"PAGSPG_DIGLACRECONECTSOCIAL", "VARCHAR(2)"},
              {"PAGSPG_NRONOTAFISCAL", "VARCHAR(9)"},
              {"PAGSPG_VALORPRINCIPAL", "VALOR"},
              {"PAGSPG_DATAVECTOSISPAG", "DATE"},
              {"PAGSPG_AGENCIADEBITADA", "VARCHAR(6)"},
              {"PAGSPG_CONTACORRENTEDEBITADA", "VARCHAR(12)"},
              {"PAGSPG_DACDEBITADA", "VARCHAR(2)"},
          },
      .primaryKey = {"PAGSPG_EMPRESA", "PAGSPG_FORNECEDOR", "PAGSPG_TIPODOCTO", "PAGSPG_NUMERODOCTO",
                     "PAGSPG_DATAVECTO", "PAGSPG_NUMERODUPLI", "PAGSPG_ID"},
  };

  // PAGARSISPAGOCORRENCIA: occurrences received for a payment-file record (the record's full key plus an occurrence
  // id).
  static const TableDef kPAGARSISPAGOCORRENCIA{
      .name = "PAGARSISPAGOCORRENCIA",
      .columns =
          {
              {"PAGSPGO_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"PAGSPGO_FORNECEDOR", "VARCHAR(6) NOT NULL"},
              {"PAGSPGO_TIPODOCTO", "VARCHAR(2) NOT NULL"},
              {"PAGSPGO_NUMERODOCTO", "VARCHAR(10) NOT NULL"},
              {"PAGSPGO_DATAVECTO", "DATE NOT NULL"},
              {"PAGSPGO_NUMERODUPLI", "VARCHAR(10) NOT NULL"},
              {"PAGSPGO_IDPAGARSISPAG", "INTEGER NOT NULL"},
              {"PAGSPGO_ID", "INTEGER NOT NULL"},
              {"PAGSPGO_NOSSONUMERO", "VARCHAR(15)"},
              {"PAGSPGO_DATA", "DATE"},
              {"PAGSPGO_HORA", "TIME"},
              {"PAGSPGO_USUARIO", "VARCHAR(15)"},
              {"PAGSPGO_NOMEARQUIVO", "VARCHAR(15)"},
              {"PAGSPGO_OCORRENCIA", "VARCHAR(10)"},
          },
      .primaryKey = {"PAGSPGO_EMPRESA", "PAGSPGO_FORNECEDOR", "PAGSPGO_TIPODOCTO", "PAGSPGO_NUMERODOCTO",
                     "PAGSPGO_DATAVECTO", "PAGSPGO_NUMERODUPLI", "PAGSPGO_IDPAGARSISPAG", "PAGSPGO_ID"},
  };

  // SPGTIPOPAG: payment types of the bank payment file, per three-character bank code.
  static const TableDef kSPGTIPOPAG{
      .name = "SPGTIPOPAG",
      .columns =
          {
              {"SPGTP_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGTP_CODIGO", "INTEGER NOT NULL"},
              {"SPGTP_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGTP_CODBANCO", "SPGTP_CODIGO"},
  };

  // SPGFORMAPAG: payment forms of the bank payment file, per bank code.
  static const TableDef kSPGFORMAPAG{
      .name = "SPGFORMAPAG",
      .columns =
          {
              {"SPGFP_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGFP_CODIGO", "INTEGER NOT NULL"},
              {"SPGFP_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGFP_CODBANCO", "SPGFP_CODIGO"},
  };

  // SPGTIPOFORMAPAG: the combinations of payment type and payment form that a bank accepts.
  static const TableDef kSPGTIPOFORMAPAG{
      .name = "SPGTIPOFORMAPAG",
      .columns =
          {
              {"SPGTFP_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGTFP_ID", "INTEGER NOT NULL"},
              {"SPGTFP_CODIGOSPGTIPOPAG", "INTEGER"},
              {"SPGTFP_CODIGOSPGFORMAPAG", "INTEGER"},
          },
      .primaryKey = {"SPGTFP_CODBANCO", "SPGTFP_ID"},
  };

  // SPGFINALIDADEDOC: purposes of a DOC transfer, per bank code.
  static const TableDef kSPGFINALIDADEDOC{
      .name = "SPGFINALIDADEDOC",
      .columns =
          {
              {"SPGFDOC_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGFDOC_CODIGO", "INTEGER NOT NULL"},
              {"SPGFDOC_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGFDOC_CODBANCO", "SPGFDOC_CODIGO"},
  };

  // SPGFINALIDADETED: purposes of a TED transfer, per bank code.
  static const TableDef kSPGFINALIDADETED{
      .name = "SPGFINALIDADETED",
      .columns =
          {
              {"SPGFTED_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGFTED_CODIGO", "INTEGER NOT NULL"},
              {"SPGFTED_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGFTED_CODBANCO", "SPGFTED_CODIGO"},
  };

  // SPGSTATUSFUNCIONARIO: employee status codes of salary payments, per bank code.
  static const TableDef kSPGSTATUSFUNCIONARIO{
      .name = "SPGSTATUSFUNCIONARIO",
      .columns =
          {
              {"SPGSF_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGSF_CODIGO", "INTEGER NOT NULL"},
              {"SPGSF_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGSF_CODBANCO", "SPGSF_CODIGO"},
  };

  // SPGTIPOMOVIMENTO: movement types of the bank payment file, per bank code.
  static const TableDef kSPGTIPOMOVIMENTO{
      .name = "SPGTIPOMOVIMENTO",
      .columns =
          {
              {"SPGTM_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGTM_CODIGO", "INTEGER NOT NULL"},
              {"SPGTM_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGTM_CODBANCO", "SPGTM_CODIGO"},
  };

  // SPGTABELACODIGORECEITA: revenue codes of tax payments.
  static const TableDef kSPGTABELACODIGORECEITA{
      .name = "SPGTABELACODIGORECEITA",
      .columns =
          {
              {"SPGTCR_CODIGO", "INTEGER NOT NULL"},
              {"SPGTCR_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGTCR_CODIGO"},
  };

  // SPGTABELAPAGTOGPS: payment codes of GPS social-security payments.
  static const TableDef kSPGTABELAPAGTOGPS{
      .name = "SPGTABELAPAGTOGPS",
      .columns =
          {
              {"SPGGPS_CODIGO", "INTEGER NOT NULL"},
              {"SPGGPS_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGGPS_CODIGO"},
  };

  // NFISCALTOTAISITENS: tax figures of each item of an invoice (company, invoice number, invoice type, product, item
  // sequence).
  static const TableDef kNFISCALTOTAISITENS{
      .name = "NFISCALTOTAISITENS",
      .columns =
          {
              {"NFTI_EMPRESA", "VARCHAR(2) NOT NULL"},
              {"NFTI_CODIGO", "VARCHAR(6) NOT NULL"},
              {"NFTI_TIPO", "VARCHAR(2) NOT NULL"},
              {"NFTI_PRODUTO", "VARCHAR(7) NOT NULL"},
              {"NFTI_SEQI", "INTEGER NOT NULL"},
              {"NFTI_CODIGOBARRA", "VARCHAR(13)"},
              {"NFTI_DESCRICAO", "VARCHAR(100)"},
              {"NFTI_NCM", "VARCHAR(12)"},
              {"NFTI_CFOP", "INTEGER"},
              {"NFTI_UNIDADE", "VARCHAR(3)"},
              {"NFTI_QUANTIDADE", "VALOR"},
              {"NFTI_VALORUNITARIO", "VALOR"},
              {"NFTI_VALORTOTAL", "VALOR"},
              {"NFTI_ORIGEM", "INTEGER"},
              {"NFTI_CSTCSOSN", "INTEGER"},
              {"NFTI_ICMSMODDETBC", "INTEGER"},
              {"NFTI_ICMSVALORBC", "VALOR"},
              {"NFTI_ICMSPORCREDBC", "VALOR"},
              {"NFTI_ICMSPORCENTAGEM", "VALOR"},
              {"NFTI_ICMSVALOR", "VALOR"},
              {"NFTI_ICMSSTMODDETBC", "INTEGER"},
              {"NFTI_ICMSSTPORCIVA", "VALOR"},
              {"NFTI_ICMSSTPORCREDBC", "VALOR"},
              {"NFTI_ICMSSTVALORBC", "VALOR"},
              {"NFTI_ICMSSTPORC", "VALOR"},
              {"NFTI_IPICST", "INTEGER"},
              {"NFTI_IPIVALORBC", "VALOR"},
              {"NFTI_IPIPORCENTAGEM", "VALOR"},
              {"NFTI_IPIVALOR", "VALOR"},
              {"NFTI_PISCST", "INTEGER"},
              {"NFTI_PISVALORBC", "VALOR"},
              {"NFTI_PISPORCENTAGEM", "VALOR"},
              {"NFTI_PISQTDEBC", "VALOR"},
              {"NFTI_PISALIQUOTAVALOR", "VALOR"},
              {"NFTI_PISVALOR", "VALOR"},
              {"NFTI_COFINSCST", "INTEGER"},
              {"NFTI_COFINSVALORBC", "VALOR"},
              {"NFTI_COFINSPORCENTAGEM", "VALOR"},
              {"NFTI_COFINSQTDEBC", "VALOR"},
              {"NFTI_COFINSALIQUOTAVALOR", "VALOR"},
              {"NFTI_COFINSVALOR", "VALOR"},
              {"NFTI_PFCPUFDEST", "VALOR"},
              {"NFTI_PICMSUFDEST", "VALOR"},
              {"NFTI_PICMSINTER", "VALOR"},
              {"NFTI_VFCPUFDEST", "VALOR"},
              {"NFTI_VICMSUFDEST", "VALOR"},
              {"NFTI_VICMSUFREMT", "VALOR"},
          },
      .primaryKey = {"NFTI_EMPRESA", "NFTI_CODIGO", "NFTI_TIPO", "NFTI_PRODUTO", "NFTI_SEQI"},
  };

  // SPGOCORRENCIA: occurrence codes of the bank's return files, per bank code.
  static const TableDef kSPGOCORRENCIA{
      .name = "SPGOCORRENCIA",
      .columns =
          {
              {"SPGOC_CODBANCO", "VARCHAR(3) NOT NULL"},
              {"SPGOC_CODIGO", "VARCHAR(2) NOT NULL"},
              {"SPGOC_DESCRICAO", "VARCHAR(250)"},
          },
      .primaryKey = {"SPGOC_CODBANCO", "SPGOC_CODIGO"},
  };

  // A definition counts only once its address is listed here, because the names are local to the
  // function; the fourteen entries match the fourteen definitions. When extending a key, keep
  // related tables in step: a column added to the key of PAGARSISPAG also has to go into
  // PAGARSISPAGOCORRENCIA, or an occurrence no longer identifies one payment. In SPGTIPOFORMAPAG
  // the key is bank and id, so the key does not stop the same pair of type and form from being
  // stored twice under different ids.
  static const std::vector<const TableDef*> tables{
      &kNFITENSDADOSNFE,      &kPAGARSISPAG,      &kPAGARSISPAGOCORRENCIA,  &kSPGTIPOPAG,
      &kSPGFORMAPAG,          &kSPGTIPOFORMAPAG,  &kSPGFINALIDADEDOC,       &kSPGFINALIDADETED,
      &kSPGSTATUSFUNCIONARIO, &kSPGTIPOMOVIMENTO, &kSPGTABELACODIGORECEITA, &kSPGTABELAPAGTOGPS,
      &kNFISCALTOTAISITENS,   &kSPGOCORRENCIA,
  };
  // The reference and the pointers in the vector stay valid until the program ends, and the caller
  // owns none of them. The two invoice item tables share the same five key parts but not their
  // order or types: NFITENSDADOSNFE has the sequence as VALOR before the product,
  // NFISCALTOTAISITENS has it as INTEGER after the product. A join must therefore pair the columns
  // by name and not by position. PAGSPG_OCORRENCIAS holds 10 characters and SPGOC_CODIGO holds 2,
  // which leaves room for at most five full-length codes without separators.
  return tables;
}

}  // namespace vd::schema
