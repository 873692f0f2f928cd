// Bank billing configuration tables.
#include "util/schema/system/system_repairs.h"
#include "util/schema/system/system_tables.h"

namespace vd::schema {

// Defines the per-account settings tables for bank collection and the print layout table CONFIGBO,
// and returns them as one list of pointers. The definitions are function-local statics, built in
// order on the first call, and the list at the end refers to them. The account tables are keyed by
// account and branch. COITAU, COHSBC, COSANTANDER and COBRADESCO add the account's check digit,
// and COCAIXAFEDERAL adds the branch digit as well. COBRADESCO alone carries a repair, marked to
// run before its block. VALOR and BOLEANO are not built-in Firebird types, so these domains must
// exist before the tables are created.
const std::vector<const TableDef*>& bankBillingTables() {
  // COITAU: 9 columns.
  static const TableDef kCOITAU{
      .name = "COITAU",
      .columns =
          {
              {"ITAU_CONTACORRENTE", "VARCHAR(5) NOT NULL"},
              {"ITAU_DIGCCORRENTE", "VARCHAR(1) NOT NULL"},
              {"ITAU_AGENCIA", "VARCHAR(4) NOT NULL"},
              {"ITAU_NUMEROTITULO", "INTEGER"},
              {"ITAU_CAMINHOARQUIVO", "VARCHAR(255)"},
              {"ITAU_NOMECEDENTE", "VARCHAR(50)"},
              {"ITAU_CNPJCPF", "VARCHAR(14)"},
              {"ITAU_ADICIONATAXA", "BOLEANO"},
              {"ITAU_CARTEIRAPADRAO", "VARCHAR(100)"},
          },
      .primaryKey = {"ITAU_CONTACORRENTE", "ITAU_DIGCCORRENTE", "ITAU_AGENCIA"},
  };

  // COHSBC: 10 columns.
  // Missing columns are added with the CREATE types (a narrower account or a CHAR code would disagree).
  static const TableDef kCOHSBC{
      .name = "COHSBC",
      .columns =
          {
              {"HSBC_CONTACORRENTE", "VARCHAR(10) NOT NULL"},
              {"HSBC_DIGCCORRENTE", "VARCHAR(1) NOT NULL"},
              {"HSBC_AGENCIA", "VARCHAR(5) NOT NULL"},
              {"HSBC_NUMEROTITULO", "INTEGER"},
              {"HSBC_CAMINHOARQUIVO", "VARCHAR(255)"},
              {"HSBC_NOMECEDENTE", "VARCHAR(50)"},
              {"HSBC_CNPJCPF", "VARCHAR(14)"},
              {"HSBC_NUMEROARQUIVO", "INTEGER"},
              {"HSBC_ADICIONATAXA", "VARCHAR(5)"},
              {"HSBC_CODIGOCEDENTE", "VARCHAR(10)"},
          },
      .primaryKey = {"HSBC_CONTACORRENTE", "HSBC_DIGCCORRENTE", "HSBC_AGENCIA"},
  };

  // COSANTANDER: 9 columns.
  static const TableDef kCOSANTANDER{
      .name = "COSANTANDER",
      .columns =
          {
              {"SANT_CONTACORRENTE", "VARCHAR(8) NOT NULL"},
              {"SANT_DIGCCORRENTE", "VARCHAR(1) NOT NULL"},
              {"SANT_AGENCIA", "VARCHAR(4) NOT NULL"},
              {"SANT_NUMEROTITULO", "INTEGER"},
              {"SANT_CAMINHOARQUIVO", "VARCHAR(255)"},
              {"SANT_CODTRANSMISSAO", "VARCHAR(20)"},
              {"SANT_NOMECEDENTE", "VARCHAR(50)"},
              {"SANT_CNPJCPF", "VARCHAR(14)"},
              {"SANT_IDCOMPLEMENTO", "VARCHAR(3)"},
          },
      .primaryKey = {"SANT_CONTACORRENTE", "SANT_DIGCCORRENTE", "SANT_AGENCIA"},
  };

  // COBRADESCO: 9 columns.
  static const TableDef kCOBRADESCO{
      .name = "COBRADESCO",
      .columns =
          {
              {"BRA_CCORRENTE", "VARCHAR(7) NOT NULL"},
              {"BRA_DIGCCORRENTE", "VARCHAR(1) NOT NULL"},
              {"BRA_CODAGENCIA", "VARCHAR(5) NOT NULL"},
              {"BRA_REMESSA", "VARCHAR(7)"},
              {"BRA_CODCARTEIRA", "VARCHAR(3)"},
              {"BRA_CONVENIO", "VARCHAR(20)"},
              {"BRA_NOMECEDENTE", "VARCHAR(50)"},
              {"BRA_CNPJCPF", "VARCHAR(14)"},
              {"BRA_CAMINHOARQUIVO", "VARCHAR(255)"},
          },
      .primaryKey = {"BRA_CCORRENTE", "BRA_DIGCCORRENTE", "BRA_CODAGENCIA"},
      .repairs =
          {
              {.name = "COBRADESCO older layout",
               .place = RepairPlace::BeforeBlock,
               .run = &rebuildWhenEmptyWithoutSignColumn},
          },
  };

  // COCAIXAFEDERAL: 11 columns.
  static const TableDef kCOCAIXAFEDERAL{
      .name = "COCAIXAFEDERAL",
      .columns =
          {
              {"CAIX_CONTACORRENTE", "VARCHAR(8) NOT NULL"},
              {"CAIX_DIGCCORRENTE", "VARCHAR(1) NOT NULL"},
              {"CAIX_AGENCIA", "VARCHAR(4) NOT NULL"},
              {"CAIX_DIGAGENCIA", "VARCHAR(1) NOT NULL"},
              {"CAIX_NUMEROTITULO", "INTEGER"},
              {"CAIX_CAMINHOARQUIVO", "VARCHAR(255)"},
              {"CAIX_CODTRANSMISSAO", "VARCHAR(20)"},
              {"CAIX_CONVENIO", "VARCHAR(20)"},
              {"CAIX_LAYOUT", "VARCHAR(20)"},
              {"CAIX_CNAB", "VARCHAR(3)"},
              {"CAIX_TIPOCOBRANCA", "VARCHAR(10)"},
          },
      .primaryKey = {"CAIX_CONTACORRENTE", "CAIX_DIGCCORRENTE", "CAIX_AGENCIA", "CAIX_DIGAGENCIA"},
  };

  // COSUDAMERIS: 6 columns.
  static const TableDef kCOSUDAMERIS{
      .name = "COSUDAMERIS",
      .columns =
          {
              {"SUD_CCORRENTE", "VARCHAR(8) NOT NULL"},
              {"SUD_AGENCIA", "VARCHAR(3) NOT NULL"},
              {"SUD_MEN1", "VARCHAR(98)"},
              {"SUD_MEN2", "VARCHAR(98)"},
              {"SUD_MEN3", "VARCHAR(98)"},
              {"SUD_MEN4", "VARCHAR(98)"},
          },
      .primaryKey = {"SUD_CCORRENTE", "SUD_AGENCIA"},
  };

  // COBBRASIL: 12 columns.
  static const TableDef kCOBBRASIL{
      .name = "COBBRASIL",
      .columns =
          {
              {"BB_CONTACORRENTE", "VARCHAR(8) NOT NULL"},
              {"BB_AGENCIA", "VARCHAR(4) NOT NULL"},
              {"BB_DIGITOCCORRENTE", "VARCHAR(1)"},
              {"BB_DIGAGENCIA", "VARCHAR(1)"},
              {"BB_CONVENIO", "VARCHAR(7)"},
              {"BB_DISPLAY", "VARCHAR(7)"},
              {"BB_CAMINHOARQUIVO", "VARCHAR(255)"},
              {"BB_NOMECEDENTE", "VARCHAR(50)"},
              {"BB_CNPJCPF", "VARCHAR(14)"},
              {"BB_NUMEROTITULO", "INTEGER"},
              {"BB_NUMERACAOCARGOBANCO", "BOLEANO"},
              {"BB_VARIACAOCARTEIRA", "VARCHAR(3)"},
          },
      .primaryKey = {"BB_CONTACORRENTE", "BB_AGENCIA"},
  };

  // COBSICOOB: 9 columns.
  static const TableDef kCOBSICOOB{
      .name = "COBSICOOB",
      .columns =
          {
              {"SIC_CONTACORRENTE", "VARCHAR(7) NOT NULL"},
              {"SIC_AGENCIA", "VARCHAR(4) NOT NULL"},
              {"SIC_DIGITOCCORRENTE", "VARCHAR(1)"},
              {"SIC_DIGAGENCIA", "VARCHAR(1)"},
              {"SIC_CONVENIO", "VARCHAR(10)"},
              {"SIC_CARTEIRA", "VARCHAR(10)"},
              {"SIC_CODIGOCEDENTE", "VARCHAR(4)"},
              {"SIC_DIGCODIGOCEDENTE", "VARCHAR(1)"},
              {"SIC_CAMINHOARQUIVO", "VARCHAR(255)"},
          },
      .primaryKey = {"SIC_CONTACORRENTE", "SIC_AGENCIA"},
  };

  // CONFIGBO: print layout of collection-document models.
  static const TableDef kCONFIGBO{
      .name = "CONFIGBO",
      .columns =
          {
              {"MODELO", "VARCHAR(20) NOT NULL"},
              {"CAMPO", "VARCHAR(3) NOT NULL"},
              {"DESCRICAO", "VARCHAR(30)"},
              {"FONTE", "VARCHAR(20)"},
              {"TAMANHO", "VALOR"},
              {"ESQUERDA", "VALOR"},
              {"TOPO", "VALOR"},
              {"ALTURA", "VALOR"},
              {"LARGURA", "VALOR"},
              {"TIPO", "VARCHAR(1)"},
              {"ESPECIEDOCTO", "VARCHAR(5)"},
              {"TIPOCOMISSAO", "VARCHAR(1)"},
              {"COMISSAO", "VALOR"},
              {"INSTRUCOES", "BLOB SUB_TYPE 1 SEGMENT SIZE 80"},
              {"DOCNOTAVENC", "BOLEANO"},
              {"NUMERODOCUPOM", "BOLEANO"},
          },
      .primaryKey = {"MODELO", "CAMPO"},
  };

  // The definitions above are local to this function, so a table can be reached from outside only
  // through this list: adding one takes both a definition and an entry here. The list now has five
  // plus four entries for the nine definitions. It stores addresses and not copies, which stay
  // valid because the statics live until the program ends. The list must come after the
  // definitions, whose names it needs, and being built last it is also destroyed first, so it does
  // not outlive what it points to.
  static const std::vector<const TableDef*> tables{
      &kCOITAU,      &kCOHSBC,    &kCOSANTANDER, &kCOBRADESCO, &kCOCAIXAFEDERAL,
      &kCOSUDAMERIS, &kCOBBRASIL, &kCOBSICOOB,   &kCONFIGBO,
  };
  // Callers get the same vector on every call and may keep the reference or the pointers in it,
  // but must not delete them, since they point to statics. When changing a definition, note that
  // the account tables are not interchangeable: the account column has 5 characters in COITAU, 10
  // in COHSBC and 8 in COSANTANDER, and the check digit is a mandatory key column in some tables
  // but a nullable one in COBBRASIL and COBSICOOB. Moving a nullable column into a key also means
  // declaring it NOT NULL.
  return tables;
}

}  // namespace vd::schema
