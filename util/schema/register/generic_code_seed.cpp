// Headers and items of the generic code lists 1 to 10.
#include "util/schema/register/seeds.h"

namespace vd::schema::reg {

// Supplies the starting rows of the generic code lists: one seed for the list headers and a set of
// seeds for their items. An item points to its header through TGI_IDTABGENERICA, which holds a
// TG_ID value. Items are split by how an update treats text already in the database: some seeds
// add missing rows and leave the rest alone, others write the description again. A seed carries a
// single rule, so a list that needs both treatments is spread over two seeds. The functions keep
// no state and build new SeedDef values on each call.
SeedDef tabGenericaSeed() {
  // The values of a row are matched to the columns by position, and keyCount 1 makes TG_ID the
  // key. A header that is already present is skipped, so changing a description here reaches new
  // databases but not those that hold the row. For example, a database with TG_ID 7 keeps its own
  // text for that list, while one without it receives ORIGEM DA MERCADORIA. Header 11 is seeded as
  // well, although the item seeds below stop at list 10.
  return SeedDef{
      .rule = SeedRule::InsertMissing,
      .columns = {"TG_ID", "TG_DESCRICAO"},
      .keyCount = 1,
      .rows =
          {
              {"1", "MODALIDADE DE DETERMINAÇÃO DA BASE DE CÁLCULO DO ICMS"},
              {"2", "MODALIDADE DE DETERMINAÇÃO DA BASE DE CÁLCULO DO ICMS-ST"},
              {"3", "SITUAÇÃO TRIBUTÁRIA DO IPI ENTRADA"},
              {"4", "SITUAÇÃO TRIBUTÁRIA DO IPI SAÍDA"},
              {"5", "SITUAÇÃO TRIBUTÁRIA DO PIS ENTRADA E SAÍDA"},
              {"6", "SITUAÇÃO TRIBUTÁRIA DO COFINS ENTRADA E SAÍDA"},
              {"7", "ORIGEM DA MERCADORIA"},
              {"8", "CST - CÓDIGO DA SITUAÇÃO TRIBUTÁRIA"},
              {"9", "CSOSN - CÓDIGO DA SITUAÇÃO DA OPERAÇÃO NO SIMPLES NACIONAL"},
              {"10", "IPI - CÓDIGO DE ENQUADRAMENTO LEGAL"},
              {"11", "CEST - CÓDIGO ESPECIFICADOR DA SUBSTITUIÇÃO TRIBUTÁRIA"},
          },
  };
}

// Lists 1 to 4 and 7 to 9: an item a user changed keeps its text.
static SeedDef insertOnlyItems() {
  // The key is the first two columns, list and item number, so TGI_CODIGO takes no part in finding
  // an existing row. TGI_ID is a running number within its list and differs from the code: in list
  // 3 item 7 holds code 49, and in list 4 item 1 holds code 50. Codes repeat between lists, as 0
  // does in lists 1 and 2, so a code means something only together with its list. Long texts are
  // adjacent literals that the compiler joins, so the space at the end of a piece must stay or two
  // words run together.
  return SeedDef{
      .rule = SeedRule::InsertMissing,
      .columns = {"TGI_IDTABGENERICA", "TGI_ID", "TGI_CODIGO", "TGI_DESCRICAO"},
      .keyCount = 2,
      .rows =
          {
              {"1", "1", "0", "MARGEM VALOR AGREGADO (%)"},
              {"1", "2", "1", "PAUTA (VALOR)"},
              {"1", "3", "2", "PREÇO TABELADO MÁX. (VALOR)"},
              {"1", "4", "3", "VALOR DA OPERAÇÃO"},
              {"2", "1", "0", "PREÇO TABELADO OU MÁXIMO SUGERIDO"},
              {"2", "2", "1", "LISTA NEGATIVA (VALOR)"},
              {"2", "3", "2", "LISTA POSITIVA (VALOR)"},
              {"2", "4", "3", "LISTA NEUTRA (VALOR)"},
              {"2", "5", "4", "MARGEM VALOR AGREGADO (%)"},
              {"2", "6", "5", "PAUTA (VALOR)"},
              {"3", "1", "0", "ENTRADA COM RECUPERAÇÃO DE CRÉDITO"},
              {"3", "2", "1", "ENTRADA TRIBUTADA COM ALÍQUOTA ZERO"},
              {"3", "3", "2", "ENTRADA ISENTA"},
              {"3", "4", "3", "ENTRADA NÃO-TRIBUTADA"},
              {"3", "5", "4", "ENTRADA IMUNE"},
              {"3", "6", "5", "ENTRADA COM SUSPENSÃO"},
              {"3", "7", "49", "OUTRAS ENTRADAS"},
              {"4", "1", "50", "SAÍDA TRIBUTADA"},
              {"4", "2", "51", "SAÍDA TRIBUTADA COM ALÍQUOTA ZERO"},
              {"4", "3", "52", "SAÍDA ISENTA"},
              {"4", "4", "53", "SAÍDA NÃO-TRIBUTADA"},
              {"4", "5", "54", "SAÍDA IMUNE"},
              {"4", "6", "55", "SAÍDA COM SUSPENSÃO"},
              {"4", "7", "99", "OUTRAS SAÍDAS"},
              {"7", "1", "0", "NACIONAL EXCETO AS INDICADAS NOS CÓDIGOS 3 E 5"},
              {"7", "2", "1", "ESTRANGEIRA, IMPORTAÇÃO DIRETA, EXCETO A INDICADA NO CÓDIGO 6"},
              {"7", "3", "2", "ESTRANGEIRA, ADQUIRIDA NO MERCADO INTERNO, EXCETO A INDICADA NO CÓDIGO 7"},
              {"7", "4", "3", "NACIONAL, MERCADORIA OU BEM COM CONTEÚDO DE IMPORTAÇÃO SUPERIOR A 40%"},
              {"7", "5", "4",
               "NACIONAL, CUJA PRODUÇÃO TENHA SIDO FEITA EM CONFORMIDADE COM OS PROCESSOS PRODUTIVOS BÁSICOS DE QUE "
               "TRATAM O DECRETO-LEI Nº 288/67"},
              {"7", "6", "5", "NACIONAL, MERCADORIA OU BEM COM CONTEÚDO DE IMPORTAÇÃO INFERIOR OU IGUAL A 40%"},
              {"7", "7", "6",
               "ESTRANGEIRA, IMPORTAÇÃO DIRETA, SEM SIMILAR NACIONAL, CONSTANTE EM LISTA DE RESOLUÇÃO CAMEX"},
              {"7", "8", "7",
               "ESTRANGEIRA, ADQUIRIDA NO MERCADO INTERNO, SEM SIMILAR NACIONAL, CONSTANTE EM LISTA DE RESOLUÇÃO "
               "CAMEX"},
              {"7", "9", "8",
               "NACIONAL, MERCADORIA OU BEM COM CONTEÚDO DE IMPORTAÇÃO SUPERIOR A 70% (SETENTA POR CENTO). (AJUSTE "
               "SINIEF 15/2013 VIG. 01/08/2013"},
              {"8", "1", "0", "TRIBUTADA INTEGRALMENTE"},
              {"8", "2", "10", "TRIBUTADA E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"8", "3", "20", "COM REDUÇÃO DE BASE DE CÁLCULO"},
              {"8", "4", "30", "ISENTA OU NÃO TRIBUTADA E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO TRUBUTÁRIA"},
              {"8", "5", "40", "ISENTA"},
              {"8", "6", "41", "NÃO TRIBUTADA"},
              {"8", "7", "50", "SUSPENSÃO"},
              {"8", "8", "51", "DIFERIMENTO"},
              {"8", "9", "60", "ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"8", "10", "70", "COM REDUÇÃO DE BASE DE CÁLCULO E COBRANÇA DE ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"8", "11", "90", "OUTRAS"},
              {"9", "1", "101", "TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO"},
              {"9", "2", "102", "TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO"},
              {"9", "3", "103", "ISENÇÃO DE ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA"},
              {"9", "4", "201",
               "TRIBUTADA PELO SIMPLES NACIONAL COM PERMISSÃO DE CRÉDITO E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO "
               "TRIBUTÁRIA"},
              {"9", "5", "202",
               "TRIBUTADA PELO SIMPLES NACIONAL SEM PERMISSÃO DE CRÉDITO E COM COBRANÇA DE ICMS POR SUBSTITUIÇÃO "
               "TRIBUTÁRIA"},
              {"9", "6", "203",
               "ISENÇÃO DE ICMS NO SIMPLES NACIONAL PARA FAIXA DE RECEITA BRUTA E COM COBRANÇA DE ICMS POR "
               "SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"9", "7", "300", "IMUNE"},
              {"9", "8", "400", "NÃO TRIBUTADA PELO SIMPLES NACIONAL"},
              {"9", "9", "500",
               "ICMS COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA (SUBSTITUÍDO) OU POR ANTECIPAÇÃO"},
              {"9", "10", "900", "OUTROS"},
          },
  };
}

// Lists 5 and 6 (PIS and COFINS): the description is written again on every update.
static SeedDef pisCofinsItems() {
  // Lists 5 and 6 hold the same 33 items, so a change to one normally belongs in the other too.
  // TGI_CODIGO is not among updateColumns, so an existing row receives the new description but
  // keeps its code. Item numbers must therefore stay fixed. Code 5 sits at item 33, after code 99,
  // and not between codes 4 and 6. Placed in sequence it would become item 5, and an existing item
  // 5, which holds code 6, would get the text of code 5 while still carrying code 6. Append new
  // codes with the next free number.
  return SeedDef{
      .rule = SeedRule::Upsert,
      .columns = {"TGI_IDTABGENERICA", "TGI_ID", "TGI_CODIGO", "TGI_DESCRICAO"},
      .keyCount = 2,
      .updateColumns = {"TGI_DESCRICAO"},
      .rows =
          {
              {"5", "1", "1",
               "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁLCULO = VALOR DA OPERAÇÃO ALÍQUOTA NORMAL (CUMULATIVO/NÃO "
               "CUMULATIVO));"},
              {"5", "2", "2", "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁLCULO = VALOR DA OPERAÇÃO (ALÍQUOTA DIFERENCIADA));"},
              {"5", "3", "3",
               "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁCULO = QUANTIDADE VENDIDA X ALÍQUOTA POR UNIDADE DO PRODUTO);"},
              {"5", "4", "4", "OPERAÇÃO TRIBUTÁVEL (TRIBUTAÇÃO MONOFÁSTICA (ALÍQUOTA ZERO));"},
              {"5", "5", "6", "OPERAÇÃO TRIBUTÁVEL (ALÍQUOTA ZERO);"},
              {"5", "6", "7", "OPERAÇÃO ISENTA DA CONTRIBUIÇÃO;"},
              {"5", "7", "8", "OPERAÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO;"},
              {"5", "8", "9", "OPERAÇÃO COM SUSPENSÃO DA CONTRIBUIÇÃO;"},
              {"5", "9", "49", "OUTRAS OPERAÇÕES DE SAÍDA;"},
              {"5", "10", "50",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA TRIBUTADA  NO MERCADO INTERNO"},
              {"5", "11", "51",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA NÃO TRIBUTADA  NO MERCADO "
               "INTERNO"},
              {"5", "12", "52", "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA DE EXPORTAÇÃO"},
              {"5", "13", "53",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO"},
              {"5", "14", "54",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS NO MERCADO INTERNO E DE EXPORTAÇÃO"},
              {"5", "15", "55",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS NÃO-TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"5", "16", "56",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO INTERNO "
               "E DE EXPORTAÇÃO"},
              {"5", "17", "60",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA TRIBUTADA NO MERCADO "
               "INTERNO"},
              {"5", "18", "61",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA NÃO-TRIBUTADA NO MERCADO "
               "INTERNO"},
              {"5", "19", "62",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA DE EXPORTAÇÃO"},
              {"5", "20", "63",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO"},
              {"5", "21", "64",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"5", "22", "65",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS NÃO-TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"5", "23", "66",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO E DE EXPORTAÇÃO"},
              {"5", "24", "67", "CRÉDITO PRESUMIDO - OUTRAS OPERAÇÕES"},
              {"5", "25", "70", "OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO"},
              {"5", "26", "71", "OPERAÇÃO DE AQUISIÇÃO COM ISENÇÃO"},
              {"5", "27", "72", "OPERAÇÃO DE AQUISIÇÃO COM SUSPENSÃO"},
              {"5", "28", "73", "OPERAÇÃO DE AQUISIÇÃO A ALIQUOTA ZERO"},
              {"5", "29", "74", "OPERAÇÃO DE AQUISIÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO"},
              {"5", "30", "75", "OPERAÇÃO DE AQUISIÇÃO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"5", "31", "98", "OUTRAS OPERAÇÕES DE ENTRADA"},
              {"5", "32", "99", "OUTRAS OPERAÇÕES;"},
              {"5", "33", "5", "OPERAÇÃO TRIBUTÁVEL (SUBSTITUIÇÃO TRIBUTÁRIA);"},
              {"6", "1", "1",
               "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁLCULO = VALOR DA OPERAÇÃO ALÍQUOTA NORMAL (CUMULATIVO/NÃO "
               "CUMULATIVO));"},
              {"6", "2", "2", "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁLCULO = VALOR DA OPERAÇÃO (ALÍQUOTA DIFERENCIADA));"},
              {"6", "3", "3",
               "OPERAÇÃO TRIBUTÁVEL (BASE DE CÁCULO = QUANTIDADE VENDIDA X ALÍQUOTA POR UNIDADE DO PRODUTO);"},
              {"6", "4", "4", "OPERAÇÃO TRIBUTÁVEL (TRIBUTAÇÃO MONOFÁSTICA (ALÍQUOTA ZERO));"},
              {"6", "5", "6", "OPERAÇÃO TRIBUTÁVEL (ALÍQUOTA ZERO);"},
              {"6", "6", "7", "OPERAÇÃO ISENTA DA CONTRIBUIÇÃO;"},
              {"6", "7", "8", "OPERAÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO;"},
              {"6", "8", "9", "OPERAÇÃO COM SUSPENSÃO DA CONTRIBUIÇÃO;"},
              {"6", "9", "49", "OUTRAS OPERAÇÕES DE SAÍDA;"},
              {"6", "10", "50",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA TRIBUTADA  NO MERCADO INTERNO"},
              {"6", "11", "51",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA NÃO TRIBUTADA  NO MERCADO "
               "INTERNO"},
              {"6", "12", "52", "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA EXCLUSIVAMENTE  A RECEITA DE EXPORTAÇÃO"},
              {"6", "13", "53",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO"},
              {"6", "14", "54",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS NO MERCADO INTERNO E DE EXPORTAÇÃO"},
              {"6", "15", "55",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS NÃO-TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"6", "16", "56",
               "OPERAÇÃO COM DIREITO  A CRÉDITO  - VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO INTERNO "
               "E DE EXPORTAÇÃO"},
              {"6", "17", "60",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA TRIBUTADA NO MERCADO "
               "INTERNO"},
              {"6", "18", "61",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA NÃO-TRIBUTADA NO MERCADO "
               "INTERNO"},
              {"6", "19", "62",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA EXCLUSIVAMENTE A RECEITA DE EXPORTAÇÃO"},
              {"6", "20", "63",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS E NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO"},
              {"6", "21", "64",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"6", "22", "65",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS NÃO-TRIBUTADAS NO MERCADO INTERNO E DE "
               "EXPORTAÇÃO"},
              {"6", "23", "66",
               "CRÉDITO PRESUMIDO - OPERAÇÃO DE AQUISIÇÃO VINCULADA A RECEITAS TRIBUTADAS NÃO-TRIBUTADAS NO MERCADO "
               "INTERNO E DE EXPORTAÇÃO"},
              {"6", "24", "67", "CRÉDITO PRESUMIDO - OUTRAS OPERAÇÕES"},
              {"6", "25", "70", "OPERAÇÃO DE AQUISIÇÃO SEM DIREITO A CRÉDITO"},
              {"6", "26", "71", "OPERAÇÃO DE AQUISIÇÃO COM ISENÇÃO"},
              {"6", "27", "72", "OPERAÇÃO DE AQUISIÇÃO COM SUSPENSÃO"},
              {"6", "28", "73", "OPERAÇÃO DE AQUISIÇÃO A ALIQUOTA ZERO"},
              {"6", "29", "74", "OPERAÇÃO DE AQUISIÇÃO SEM INCIDÊNCIA DA CONTRIBUIÇÃO"},
              {"6", "30", "75", "OPERAÇÃO DE AQUISIÇÃO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
              {"6", "31", "98", "OUTRAS OPERAÇÕES DE ENTRADA"},
              {"6", "32", "99", "OUTRAS OPERAÇÕES;"},
              {"6", "33", "5", "OPERAÇÃO TRIBUTÁVEL (SUBSTITUIÇÃO TRIBUTÁRIA);"},
          },
  };
}

// List 10 (IPI legal framework codes): the items whose published text we hold are written again on every
// update. Item 28 holds code 121 with the text of code 122; code 122 has no item of its own.
static SeedDef ipiFrameworkItems() {
  // These six items and the 119 of ipiFrameworkLabelledItems share list 10 and together use the
  // item numbers 1 to 125 once each. The gaps in the numbers here, such as 2 to 7 and 9 to 27, are
  // filled by that other seed. To give a labelled item its full text on existing databases, move
  // its row here with the same TGI_ID and remove it there: item 9 must stay item 9 with code 102.
  // A description edited by a user in one of these rows is replaced at the next update, since
  // TGI_DESCRICAO is in updateColumns.
  return SeedDef{
      .rule = SeedRule::Upsert,
      .columns = {"TGI_IDTABGENERICA", "TGI_ID", "TGI_CODIGO", "TGI_DESCRICAO"},
      .keyCount = 2,
      .updateColumns = {"TGI_DESCRICAO"},
      .rows =
          {
              {"10", "1", "1",
               "LIVROS, JORNAIS, PERIÓDICOS E O PAPEL DESTINADO À SUA IMPRESSÃO -  ART. 18 INCISO I DO DECRETO "
               "7.212/2010"},
              {"10", "8", "101",
               "ÓLEO DE MENTA EM BRUTO, PRODUZIDO POR LAVRADORES - ART. 43 INCISO I DO DECRETO 7.212/2010"},
              {"10", "28", "121",
               "MATÉRIAS-PRIMAS (MP), PRODUTOS INTERMEDIÁRIOS (PI) E MATERIAL DE EMBALAGEM (ME) DESTINADOS A "
               "ESTABELECIMENTO QUE SE DEDIQUE À ELABORAÇÃO DE PRODUTOS CLASSIFICADOS NOS CÓDIGOS PREVISTOS NO ART. 25 "
               "DA LEI 10.684/2003 - ART. 46 INCISO I DO DECRETO 7.212/2010"},
              {"10", "66", "301",
               "PRODUTOS INDUSTRIALIZADOS POR INSTITUIÇÕES DE EDUCAÇÃO OU DE ASSISTÊNCIA SOCIAL, DESTINADOS A USO "
               "PRÓPRIO OU A DISTRIBUIÇÃO GRATUITA A SEUS EDUCANDOS OU ASSISTIDOS - ART. 54 INCISO I DO DECRETO "
               "7.212/2010"},
              {"10", "124", "608", "PATVD - ART. 158 DO DECRETO 7.212/2010"},
              {"10", "125", "999", "TRIBUTAÇÃO NORMAL IPI; OUTROS"},
          },
  };
}

// The other items of list 10 are only added when missing, with the code's group and number as a label:
// an existing database keeps the published text it already holds.
static SeedDef ipiFrameworkLabelledItems() {
  // Item numbers run on while the codes jump between groups, so the distance between them changes:
  // item 9 is code 102, item 29 is code 123, item 67 is code 302 and item 117 is code 601. The
  // numbers absent here, 1, 8, 28, 66, 124 and 125, belong to ipiFrameworkItems and must not be
  // added, or one key would fall under two rules. The label shows the code with three digits, as
  // in 002, but TGI_CODIGO holds plain 2. InsertMissing needs no updateColumns, because a row that
  // is found is left as it is.
  return SeedDef{
      .rule = SeedRule::InsertMissing,
      .columns = {"TGI_IDTABGENERICA", "TGI_ID", "TGI_CODIGO", "TGI_DESCRICAO"},
      .keyCount = 2,
      .rows =
          {
              {"10", "2", "2", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 002"},
              {"10", "3", "3", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 003"},
              {"10", "4", "4", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 004"},
              {"10", "5", "5", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 005"},
              {"10", "6", "6", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 006"},
              {"10", "7", "7", "IMUNIDADE - CÓDIGO DE ENQUADRAMENTO LEGAL 007"},
              {"10", "9", "102", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 102"},
              {"10", "10", "103", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 103"},
              {"10", "11", "104", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 104"},
              {"10", "12", "105", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 105"},
              {"10", "13", "106", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 106"},
              {"10", "14", "107", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 107"},
              {"10", "15", "108", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 108"},
              {"10", "16", "109", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 109"},
              {"10", "17", "110", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 110"},
              {"10", "18", "111", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 111"},
              {"10", "19", "112", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 112"},
              {"10", "20", "113", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 113"},
              {"10", "21", "114", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 114"},
              {"10", "22", "115", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 115"},
              {"10", "23", "116", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 116"},
              {"10", "24", "117", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 117"},
              {"10", "25", "118", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 118"},
              {"10", "26", "119", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 119"},
              {"10", "27", "120", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 120"},
              {"10", "29", "123", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 123"},
              {"10", "30", "124", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 124"},
              {"10", "31", "125", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 125"},
              {"10", "32", "126", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 126"},
              {"10", "33", "127", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 127"},
              {"10", "34", "128", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 128"},
              {"10", "35", "129", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 129"},
              {"10", "36", "130", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 130"},
              {"10", "37", "131", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 131"},
              {"10", "38", "132", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 132"},
              {"10", "39", "133", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 133"},
              {"10", "40", "134", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 134"},
              {"10", "41", "135", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 135"},
              {"10", "42", "136", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 136"},
              {"10", "43", "137", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 137"},
              {"10", "44", "138", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 138"},
              {"10", "45", "139", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 139"},
              {"10", "46", "140", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 140"},
              {"10", "47", "141", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 141"},
              {"10", "48", "142", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 142"},
              {"10", "49", "143", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 143"},
              {"10", "50", "144", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 144"},
              {"10", "51", "145", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 145"},
              {"10", "52", "146", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 146"},
              {"10", "53", "147", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 147"},
              {"10", "54", "148", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 148"},
              {"10", "55", "149", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 149"},
              {"10", "56", "150", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 150"},
              {"10", "57", "151", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 151"},
              {"10", "58", "152", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 152"},
              {"10", "59", "153", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 153"},
              {"10", "60", "154", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 154"},
              {"10", "61", "155", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 155"},
              {"10", "62", "156", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 156"},
              {"10", "63", "157", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 157"},
              {"10", "64", "158", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 158"},
              {"10", "65", "159", "SUSPENSÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 159"},
              {"10", "67", "302", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 302"},
              {"10", "68", "303", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 303"},
              {"10", "69", "304", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 304"},
              {"10", "70", "305", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 305"},
              {"10", "71", "306", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 306"},
              {"10", "72", "307", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 307"},
              {"10", "73", "308", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 308"},
              {"10", "74", "309", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 309"},
              {"10", "75", "310", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 310"},
              {"10", "76", "311", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 311"},
              {"10", "77", "312", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 312"},
              {"10", "78", "313", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 313"},
              {"10", "79", "314", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 314"},
              {"10", "80", "315", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 315"},
              {"10", "81", "316", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 316"},
              {"10", "82", "317", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 317"},
              {"10", "83", "318", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 318"},
              {"10", "84", "319", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 319"},
              {"10", "85", "320", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 320"},
              {"10", "86", "321", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 321"},
              {"10", "87", "322", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 322"},
              {"10", "88", "323", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 323"},
              {"10", "89", "324", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 324"},
              {"10", "90", "325", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 325"},
              {"10", "91", "326", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 326"},
              {"10", "92", "327", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 327"},
              {"10", "93", "328", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 328"},
              {"10", "94", "329", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 329"},
              {"10", "95", "330", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 330"},
              {"10", "96", "331", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 331"},
              {"10", "97", "332", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 332"},
              {"10", "98", "333", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 333"},
              {"10", "99", "334", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 334"},
              {"10", "100", "335", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 335"},
              {"10", "101", "336", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 336"},
              {"10", "102", "337", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 337"},
              {"10", "103", "338", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 338"},
              {"10", "104", "339", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 339"},
              {"10", "105", "340", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 340"},
              {"10", "106", "341", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 341"},
              {"10", "107", "342", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 342"},
              {"10", "108", "343", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 343"},
              {"10", "109", "344", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 344"},
              {"10", "110", "345", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 345"},
              {"10", "111", "346", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 346"},
              {"10", "112", "347", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 347"},
              {"10", "113", "348", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 348"},
              {"10", "114", "349", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 349"},
              {"10", "115", "350", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 350"},
              {"10", "116", "351", "ISENÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 351"},
              {"10", "117", "601", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 601"},
              {"10", "118", "602", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 602"},
              {"10", "119", "603", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 603"},
              {"10", "120", "604", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 604"},
              {"10", "121", "605", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 605"},
              {"10", "122", "606", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 606"},
              {"10", "123", "607", "REDUÇÃO - CÓDIGO DE ENQUADRAMENTO LEGAL 607"},
          },
  };
}

// Gathers the item seeds that belong to the headers of tabGenericaSeed. The list numbers used in
// them, 1 to 10, all have a header row there, and a new list needs its header added in that
// function as well as its items here. The helpers are static and cannot be called from another
// source file, so a new helper has no effect until it is added to this result. The vector is
// returned by value, which leaves the caller free to change or keep its copy.
std::vector<SeedDef> tabGenericaiSeeds() {
  // No pair of TGI_IDTABGENERICA and TGI_ID occurs in more than one of the four seeds: the first
  // has lists 1 to 4 and 7 to 9, the second lists 5 and 6, and the last two divide list 10 by item
  // number. The result therefore does not depend on which seed is applied first. With an overlap
  // it would matter less than it seems on an existing database, where the Upsert text would
  // replace the label at each update, but the two sources would then disagree about who owns the
  // row.
  return {insertOnlyItems(), pisCofinsItems(), ipiFrameworkItems(), ipiFrameworkLabelledItems()};
}

}  // namespace vd::schema::reg
