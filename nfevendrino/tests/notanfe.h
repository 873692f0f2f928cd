/*
 * Fills a database by direct SQL with rows that point to one another through literal codes: the
 * registers go in first, then the invoice header, then its items. The header's total and the
 * number of item rows both come from the one parameter, so the two agree for whatever count a test
 * asks for. It keeps no state and reports nothing; the rows themselves are the result.
 */
#pragma once
// The stored NF-e of the issuing program's road: its company, registers and one invoice (number 000088, NF-e 88)
// of `itens` equal items of 37.10, valid for the generation.
#include <QString>

#include "platform/data/connection.h"

namespace nfetest {

// Company '01', customer '000321' and product '0000001' go in by plain INSERT, so call it once on
// a fresh copy of the database.
inline void InsereNotaNFe(vd::Connection& c, int itens) {
  // The last three registers use UPDATE OR INSERT because the schema database may already hold
  // those rows. An item reaches its NCM through them: NFI_CLASFIS 'A1' is the CLASFIS row whose
  // number is 10063021.
  for (const char* sql :
       {"INSERT INTO EMPRESA (EMP_CODIGO, EMP_DESCRICAO, EMP_RAZAO, EMP_ENDERECO, EMP_NUMERO, EMP_BAIRRO, "
        "EMP_CIDADE, EMP_ESTADO, EMP_CEP, EMP_CGC, EMP_INSCRICAO, EMP_CNAE, EMP_CRT, EMP_TELEFONE, EMP_SERIENF, "
        "EMP_OCULTARICMS) VALUES ('01', 'EMPRESA TESTE', 'Empresa Teste Ltda', 'Rua das Flores', '10', 'Centro', "
        "'SAO PAULO', 'SP', '01310100', '12345678000195', '110042490114', '4711302', '3', '1132845566', '1', "
        "'False')",
        "INSERT INTO CIDADE (CID_DESCRICAO, CID_ZONA, CID_CODMUNIBGE) VALUES ('SAO PAULO', '35', '3550308')",
        "INSERT INTO NATOPER (NAT_CODIGO, NAT_DESCRICAO, NAT_OPERACAO, NAT_UTILCFOP_PRODUTO) VALUES ('5102', "
        "'VENDA DE MERCADORIA', 'S', 'True')",
        "INSERT INTO CLIENTE (CLI_CODIGO, CLI_RAZAO, CLI_NUMERO, CLI_ESTADO, CLI_TIPOCGCCPF, CLI_INDIEDEST) VALUES "
        "('000321', 'Padaria Trigo Bom Ltda', '45', 'SP', 'J', 1)",
        "INSERT INTO PRODUTO (PRO_EMPRESA, PRO_CODIGO, PRO_DESCRICAO, PRO_PESAVEL, PRO_CODIGOFABRICA, PRO_STPIS, "
        "PRO_STCOFINS, PRO_MODBCICMS) VALUES ('01', '0000001', 'ARROZ TIPO 1', 'False', 'ARZ-1', '07', '07', '3')",
        "UPDATE OR INSERT INTO SITTRIB (STRI_CODIGO) VALUES ('000') MATCHING (STRI_CODIGO)",
        "UPDATE OR INSERT INTO CLASFIS (CFIS_CODIGO, CFIS_NUMERO) VALUES ('A1', '10063021') MATCHING (CFIS_CODIGO)",
        "UPDATE OR INSERT INTO NCMIMPOSTOMETRO (NCM_ID, NCM_CODIGO) VALUES (9001, '10063021') MATCHING (NCM_ID)"})
    c.execSQL(QString::fromUtf8(sql));
  // NF_VALOR is bound rather than written out: 3 items give 111.30, the sum of the rows below.
  c.execSQL(QString::fromUtf8(
                "INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATASAIDA, NF_HORAEMISSAO, "
                "NF_NATUREZA, NF_CLIENTE, NF_CLIRAZAO, NF_CLIENDERECO, NF_CLIBAIRRO, NF_CLICEP, NF_CLICIDADE, "
                "NF_CLIUF, NF_CLIIE, NF_CLICGC, NF_CLITELEFONE, NF_NUMNFE, NF_INDPAG, NF_INDPRES, NF_VALOR, "
                "NF_TIPOFRETE) VALUES ('01', '000088', 'NF', '2026-12-16', '2026-12-16', '11:45:00', '5102', "
                "'000321', 'Padaria Trigo Bom Ltda', 'Rua Barao de Jaguara, 45', 'Centro', '01310100', 'SAO PAULO', "
                "'SP', '244009180116', '98765432000110', '1932334455', 88, '0', 'Operação presencial', :V, '9')"),
            {{"V", 37.10 * itens}});
  // NFI_SEQI runs from 1 to `itens` and is the only column that differs between rows; each total
  // is 2 x 18.55 = 37.10.
  for (int i = 1; i <= itens; ++i)
    c.execSQL(QStringLiteral(
                  "INSERT INTO NFITENS (NFI_EMPRESA, NFI_CODIGO, NFI_TIPO, NFI_SEQI, NFI_PRODUTO, NFI_DESCRICAO, "
                  "NFI_QTDE, NFI_VLRUNIT, NFI_VLRTOTAL, NFI_NATUREZAOPERACAO, NFI_PRODUTOSERVICO, NFI_UNIDADE, "
                  "NFI_CODIGOBARRA, NFI_SITUACAO, NFI_ALIQUOTAICMS, NFI_CLASFIS) VALUES ('01', '000088', 'NF', :S, "
                  "'0000001', 'ARROZ TIPO 1', 2, 18.55, 37.10, '5102', 'P', 'PC', '7891000100103', '000', 18, 'A1')"),
              {{"S", i}});
}

}  // namespace nfetest
