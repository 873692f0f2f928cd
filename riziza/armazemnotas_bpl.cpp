// The invoice-row store of this installation, loaded by the counter as "ServiceNoteStore.bpl": it writes the
// NFC-e header (NFISCAL) and its items (NFITENS) on the caller's database. Texts are cut to their columns;
// documents too long for theirs keep their digits.
#include <cctype>
#include <string>
#include <vector>

#include "riziza/armazemnotas.h"

// C linkage keeps the function names unmangled, so they can be looked up by name, and default
// visibility exports them even in a build that hides symbols.
#define STORE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// A null pointer becomes an empty text; building a std::string from null is undefined.
std::string s(const char* t) {
  return t ? t : "";
}

// Strips blanks at both ends only, so tabs stay: " 5102 " gives "5102", and a text of blanks gives
// an empty one.
std::string aparado(const std::string& t) {
  const auto a = t.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// The first `largura` characters of a UTF-8 text.
std::string corta(const std::string& t, size_t largura) {
  size_t caracteres = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    // Continuation bytes (10xxxxxx) are not counted, so a cut falls only where a character starts:
    // "Não" at width 2 gives "Nã", which is three bytes.
    if ((static_cast<unsigned char>(t[i]) & 0xC0) == 0x80) continue;
    if (caracteres++ == largura) return t.substr(0, i);
  }
  return t;
}

// Counts characters as corta does, so both agree on what fits a column.
size_t tamanho(const std::string& t) {
  size_t n = 0;
  for (unsigned char c : t) n += (c & 0xC0) != 0x80;
  return n;
}

// A document or number too long for its column keeps only its digits.
std::string documento(const std::string& t, size_t largura) {
  // A text that fits keeps its punctuation: "123.456.789-09" has 14 characters and stays whole at
  // width 14, while "12.345.678/0001-95" has 18 and becomes "12345678000195".
  if (tamanho(t) <= largura) return t;
  std::string digitos;
  for (unsigned char c : t)
    if (std::isdigit(c)) digitos += char(c);
  return corta(digitos, largura);
}

// "mm/dd/yyyy" to "yyyy-mm-dd".
std::string dataIso(const std::string& t) {
  // "03/25/2024" gives "2024-03-25". A text of any other length gives an empty one; the characters
  // themselves are not checked.
  if (t.size() != 10) return {};
  return t.substr(6, 4) + "-" + t.substr(0, 2) + "-" + t.substr(3, 2);
}

// Collects the bound values of one statement in two parallel vectors, where textos[i] holds the
// text of lista[i]. Names are kept as bare pointers, so they must outlive the object, as the
// literals and the static table used here do.
struct Valores {
  std::vector<std::string> textos;  // kept alive while the statement runs
  std::vector<VdValorNota> lista;
  Valores() { textos.reserve(64); }
  void add(const char* nome, int tipo, const std::string& texto, double numero = 0) {
    textos.push_back(texto);
    lista.push_back({nome, tipo, nullptr, numero});
  }
  void texto(const char* nome, const std::string& t, size_t largura) { add(nome, VdNotaTexto, corta(t, largura)); }
  void numero(const char* nome, double v) { add(nome, VdNotaNumero, {}, v); }
  int executa(const VdBaseNota* base, const std::string& sql) {
    // The text pointers are set only now, because growing or copying the vectors earlier could
    // leave them pointing at strings that have moved or gone.
    for (size_t i = 0; i < lista.size(); ++i) lista[i].texto = textos[i].c_str();
    return base->executa(base->contexto, sql.c_str(), lista.data(), int(lista.size()));
  }
};

// Columns and widths run parallel to dadosCliente; a change of order in one must be made in all
// three.
const char* const kCamposCliente[9] = {"NF_CLIRAZAO", "NF_CLIENDERECO", "NF_CLIBAIRRO", "NF_CLICEP",     "NF_CLICIDADE",
                                       "NF_CLIUF",    "NF_CLIIE",       "NF_CLICGC",    "NF_CLITELEFONE"};
const size_t kLargurasCliente[9] = {50, 50, 40, 8, 30, 2, 20, 14, 14};

// The header's values; a revise keeps the date and time of the first issue.
Valores cabecalho(const VdCabecalhoNota& c, bool novo) {
  Valores v;
  // Company, number and type must stay the first three values: atualizacao leaves those positions
  // out of its SET list and matches the row on them.
  v.texto("NF_EMPRESA", s(c.empresa), 2);
  v.texto("NF_NUMERO", s(c.numero), 6);
  v.texto("NF_TIPO", s(c.tipo), 2);
  v.texto("NF_NATUREZA", aparado(s(c.cfop)), 4);
  v.texto("NF_PEDIDO", s(c.pedido), 6);
  v.texto("NF_CLIENTE", s(c.cliente), 6);
  for (int i = 0; i < 9; ++i) {
    const std::string d = aparado(s(c.dadosCliente[i]));
    // Postcode (3), CNPJ/CPF (7) and telephone (8) drop their punctuation when too long:
    // "01310-100" has 9 characters for a width of 8 and becomes "01310100". The other fields are
    // simply cut.
    v.texto(kCamposCliente[i], i == 3 || i == 7 || i == 8 ? documento(d, kLargurasCliente[i]) : d, kLargurasCliente[i]);
  }
  // Trimming turns the single blank of a new header into an empty text, the same as a revise
  // sends.
  v.texto("NF_CHAVEACESSONFE", aparado(s(c.chaveAcesso)), 200);
  v.texto("NF_ESPECIE", s(c.especie), 10);
  v.numero("NF_VALOR", c.totalNota);
  v.numero("NF_PORDESCONTO", c.porDesconto);
  v.numero("NF_VLRDESCONTO", c.desconto);
  v.numero("NF_OUTRASDESPESAS", c.acrescimo);
  v.numero("NF_BASEISS", c.totalLiquido);
  v.numero("NF_ALIQUOTAISS", c.aliquotaIss);
  v.numero("NF_VALORISS", c.valorIss);
  // The number is also stored as a numeric value: "000123" gives 123. std::stod throws when the
  // text does not start with a number or is out of range, and 0 is stored then.
  try {
    v.numero("NF_NUMNFE", std::stod(s(c.numero)));
  } catch (...) {
    v.numero("NF_NUMNFE", 0);
  }
  if (novo) {
    v.add("NF_EMISSAO", VdNotaData, dataIso(s(c.data)));
    v.add("NF_HORAEMISSAO", VdNotaHora, s(c.hora));
  }
  return v;
}

// Builds the UPDATE from the collected names, each column doubling as its parameter name. The text
// ends in the WHERE clause, so a caller can append further conditions with AND.
std::string atualizacao(const Valores& v) {
  std::string sql = "UPDATE NFISCAL SET ";
  for (size_t i = 3; i < v.lista.size(); ++i) {
    if (i > 3) sql += ", ";
    sql += std::string(v.lista[i].nome) + " = :" + v.lista[i].nome;
  }
  return sql + " WHERE NF_EMPRESA = :NF_EMPRESA AND NF_NUMERO = :NF_NUMERO AND NF_TIPO = :NF_TIPO";
}

// `extras` and `valores` add columns with literal values that are not bound. Each must start with
// a comma when not empty, and both must list the same number of entries in the same order.
std::string insercao(const char* tabela, const Valores& v, const std::string& extras, const std::string& valores) {
  std::string colunas, nomes;
  for (const VdValorNota& x : v.lista) {
    colunas += std::string(colunas.empty() ? "" : ", ") + x.nome;
    nomes += std::string(nomes.empty() ? ":" : ", :") + x.nome;
  }
  return std::string("INSERT INTO ") + tabela + " (" + colunas + extras + ") VALUES (" + nomes + valores + ")";
}

}  // namespace

// A new header; the header left by an earlier attempt for the same order is written again.
STORE_EXPORT bool fncGravaNFsBPL(const VdCabecalhoNota* c, const VdBaseNota* base) {
  if (!c || !base || !base->executa) return false;
  Valores v = cabecalho(*c, true);
  // The update is tried first and also requires the same order, so a header of this number made
  // for another order is not overwritten. A positive count ends the work as done and -1 as failed;
  // only 0 goes on to the insert.
  const int n = v.executa(base, atualizacao(v) + " AND NF_PEDIDO = :NF_PEDIDO");
  if (n != 0) return n > 0;
  // These starting flags are set only on insert; rewriting an earlier header leaves them as they
  // are.
  return v.executa(base, insercao("NFISCAL", v,
                                  ", NF_STATUSNFE, NF_OPERACAO, NF_FATURA, NF_DANFEIMPRESSO, NF_REJEITADA, "
                                  "NF_CANCELADA",
                                  ", '', 'True', 'False', 'False', 'False', 'False'")) == 1;
}

// Matches on company, number and type alone, so the order number is among the values rewritten. It
// fails when no such header exists, and does not create one.
STORE_EXPORT bool fncAlterarNFiscalFB(const VdCabecalhoNota* c, const VdBaseNota* base) {
  if (!c || !base || !base->executa) return false;
  Valores v = cabecalho(*c, false);
  return v.executa(base, atualizacao(v)) > 0;
}

// Only ever inserts: unlike the header, an item sent again is not looked up and rewritten. Success
// means that exactly one row was added.
STORE_EXPORT bool fncGravaNFItensFB(const VdItemNota* i, const VdBaseNota* base) {
  if (!i || !base || !base->executa) return false;
  Valores v;
  v.texto("NFI_EMPRESA", s(i->empresa), 2);
  v.texto("NFI_CODIGO", s(i->numero), 6);
  v.texto("NFI_TIPO", s(i->tipo), 2);
  v.numero("NFI_SEQI", i->sequencia);
  v.texto("NFI_PRODUTO", s(i->produto), 7);
  v.numero("NFI_VLRUNIT", i->valorUnitario);
  v.texto("NFI_DESCRICAO", s(i->descricao), 50);
  v.texto("NFI_CLASFIS", aparado(s(i->clasFiscal)), 2);
  v.texto("NFI_SITUACAO", aparado(s(i->sitTrib)), 4);
  v.texto("NFI_UNIDADE", aparado(s(i->unidade)), 3);
  v.numero("NFI_QTDE", i->quantidade);
  v.numero("NFI_VLRTOTAL", i->total);
  v.texto("NFI_PRODUTOSERVICO", aparado(s(i->tipoProduto)), 1);
  v.texto("NFI_NATUREZAOPERACAO", aparado(s(i->natureza)), 4);
  v.texto("NFI_CODIGOBARRA", aparado(s(i->codigoBarra)), 13);
  v.texto("NFI_LOCALIZACAO", aparado(s(i->localizacao)), 5);
  v.texto("NFI_DADOSADICIONAIS", s(i->complemento), 32000);
  v.numero("NFI_ALIQUOTAISS", i->aliquotaIss);
  return v.executa(base, insercao("NFITENS", v, {}, {})) == 1;
}
