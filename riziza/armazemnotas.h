#pragma once
// How the invoice-row store ("ServiceNoteStore.bpl" in the program's folder) is called. The store writes the
// counter's NFC-e header and item rows on the caller's database through the statement runner it is handed,
// inside the caller's transaction. Texts are UTF-8 and zero-terminated; a missing text is an empty one.
extern "C" {

enum VdTipoValorNota { VdNotaTexto = 0, VdNotaNumero = 1, VdNotaData = 2, VdNotaHora = 3 };

// One bound value of a statement: a text, a number, a date ("yyyy-mm-dd") or a time ("hh:mm:ss") in `texto`.
struct VdValorNota {
  const char* nome;
  int tipo;
  const char* texto;
  double numero;
};

// Runs one statement with named parameters; the rows it touched, or -1 when the database refused it.
struct VdBaseNota {
  void* contexto;
  int (*executa)(void* contexto, const char* sql, const VdValorNota* valores, int quantidade);
};

// The header of an invoice, in the order the store takes its values.
struct VdCabecalhoNota {
  const char* empresa;
  const char* numero;
  const char* tipo;
  const char* cfop;
  const char* pedido;
  const char* cliente;
  const char* hora;             // time of the issue, "hh:mm:ss"
  const char* dadosCliente[9];  // name, address, district, postcode, city, state, IE/RG, CNPJ/CPF, telephone
  const char* chaveAcesso;      // one blank on a new header, empty on a revise
  const char* especie;          // "Nt Fiscal"
  const char* historico;        // the audit text of the store
  const char* data;             // date of the issue, "mm/dd/yyyy"
  double totalLiquido;
  double porDesconto;
  double desconto;
  double acrescimo;
  double totalNota;
  double aliquotaIss;
  double valorIss;
};

// One invoice item.
struct VdItemNota {
  const char* empresa;
  const char* numero;
  const char* tipo;
  const char* produto;
  const char* descricao;
  const char* clasFiscal;
  const char* sitTrib;
  const char* unidade;
  const char* tipoProduto;
  const char* natureza;
  const char* codigoBarra;
  const char* localizacao;
  const char* complemento;
  const char* historico;
  int sequencia;
  double valorUnitario;
  double quantidade;
  double total;
  double aliquotaIss;
};

// fncGravaNFsBPL (a new header) and fncAlterarNFiscalFB (revise an existing one).
typedef bool (*VdFncGravaNFs)(const VdCabecalhoNota* cabecalho, const VdBaseNota* base);
// fncGravaNFItensFB.
typedef bool (*VdFncGravaNFItens)(const VdItemNota* item, const VdBaseNota* base);
}
