// The small code-table lookups: each a table, its columns, its order and how its edit searches.
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "riziza/consultas.h"

namespace riziza::consultas {

namespace {

using Mode = vd::LookupSearch::Mode;

// The one key column passed in also becomes the order and the answer, so a plain lookup needs only
// its columns and searches on top. Callers that overwrite keyFields or order afterwards leave
// answerField alone, so a lookup with a key of several columns still hands back just the code.
// Titles are read as UTF-8 because they carry accents; object and table names are plain Latin-1.
vd::LookupDescription tabela(const char* objeto, const char* titulo, const char* tabela, const QString& chave) {
  vd::LookupDescription d;
  d.objectName = QString::fromLatin1(objeto);
  d.caption = QString::fromUtf8(titulo);
  d.table = QString::fromLatin1(tabela);
  d.keyFields = {chave};
  d.order = {chave};
  d.answerField = chave;
  return d;
}

// A length left at 0 is passed on as it is, as the purchase-type, fiscal-department and location
// searches do. Search mode, accepted characters and upper case keep the defaults of LookupSearch
// unless the caller changes them on the returned value.
vd::LookupSearch busca(const char* edit, const char* rotulo, const QString& campo, int tamanho = 0) {
  vd::LookupSearch s;
  s.edit = QString::fromLatin1(edit);
  s.label = QString::fromUtf8(rotulo);
  s.field = campo;
  s.maxLength = tamanho;
  return s;
}

// The two options of the customer-type, pathology and active-ingredient lookups over one edit.
void descricaoOuCodigo(vd::LookupDescription& d, const QString& campoDescricao, const QString& campoCodigo,
                       int tamanhoCodigo, const QString& aceitaCodigo, bool codigoMaiusculo) {
  // Both searches name the same edit and differ in the field, the length and the option that
  // selects them. The description must stay at index 0, because TipoCliente changes searches[0]
  // after this call. The list is assigned, not appended to, so searches added to the description
  // beforehand would be lost.
  vd::LookupSearch descricao = busca("Edit1", "Descrição", campoDescricao, 20);
  descricao.option = QStringLiteral("&Descrição");
  descricao.optionName = QStringLiteral("RDescricao");
  vd::LookupSearch codigo = busca("Edit1", "Cód.", campoCodigo, tamanhoCodigo);
  codigo.option = QStringLiteral("Código");
  codigo.optionName = QStringLiteral("RCodigo");
  codigo.accepts = aceitaCodigo;
  codigo.upperCase = codigoMaiusculo;
  d.searches = {descricao, codigo};
  d.optionsTitle = QStringLiteral("Descrição");
}

}  // namespace

// The order stays on TC_CODIGO as tabela left it, the same field its only search uses.
vd::LookupDescription TipoCompra() {
  auto d = tabela("FCons_TipoCompra", "[1024] VENDRINO - Consulta de Tipo de Compra", "TIPOCOMPRA",
                  QStringLiteral("TC_CODIGO"));
  d.columns = {{"TC_CODIGO", "Código", {}}, {"TC_DESCRICAO", "Descrição", {}}};
  auto s = busca("Codigo", "Pesquisa", QStringLiteral("TC_CODIGO"));
  s.option = QStringLiteral("Código");
  s.optionName = QStringLiteral("RCodigo");
  d.searches = {s};
  d.optionsTitle = QStringLiteral("Tipo");
  return d;
}

// The rows stay in code order here, while the pathology and active-ingredient lookups, which share
// descricaoOuCodigo, move theirs to the description. The code is a single letter at most: length 1
// and a pattern of letters only.
vd::LookupDescription TipoCliente() {
  auto d = tabela("FCons_TipoCliente", "[1031] VENDRINO - Consulta de Tipos de Clientes", "TIPOCLIENTE",
                  QStringLiteral("TIP_CODIGO"));
  d.columns = {{"TIP_CODIGO", "Código", {}}, {"TIP_DESCRICAO", "Descrição", {}}};
  descricaoOuCodigo(d, QStringLiteral("TIP_DESCRICAO"), QStringLiteral("TIP_CODIGO"), 1, QStringLiteral("[A-Za-z]*"),
                    true);
  // The description is typed as it is written.
  d.searches[0].upperCase = false;
  return d;
}

// The rows run by company name, yet the answer is still FOR_CODIGO, since only the order is
// replaced after tabela.
vd::LookupDescription FornecedorB() {
  auto d = tabela("FCons_FornecedorB", "[1007] VENDRINO - Consulta de Fornecedores", "FORNECE",
                  QStringLiteral("FOR_CODIGO"));
  d.columns = {{"FOR_CODIGO", "Código", {}}, {"FOR_RAZAO", "Razão Social", {}}};
  // Read along with the row without being a visible column.
  d.otherFields = {QStringLiteral("FOR_TIPO")};
  d.order = {QStringLiteral("FOR_RAZAO")};
  d.searches = {busca("Descricao", "Razão Social", QStringLiteral("FOR_RAZAO"), 30)};
  // The lookup opens on the primary suppliers, as every activation checks "Primário".
  d.conditions = {QStringLiteral("FOR_TIPO = ?")};
  // Fills the question mark of the condition above by position, so the two lists have to change
  // together.
  d.conditionArgs = {QStringLiteral("P")};
  return d;
}

// The answer is the code although rows and search go by description. The rate and the index are
// there for the user to see and take no part in the search.
vd::LookupDescription DeptoFis() {
  auto d = tabela("FCons_DeptoFis", "[0990] VENDRINO - Consulta de Deptos Fiscais", "DEPTOFIS",
                  QStringLiteral("DFIS_CODIGO"));
  d.columns = {{"DFIS_CODIGO", "Código", {}},
               {"DFIS_DESCRICAO", "Descrição", {}},
               {"DFIS_ALIQUOTA", "Alíquota", {}},
               {"DFIS_INDICE", "Índice", {}}};
  d.order = {QStringLiteral("DFIS_DESCRICAO")};
  d.searches = {busca("VDescricao", "Descrição", QStringLiteral("DFIS_DESCRICAO"))};
  // Closing the window by its box hands no row back; one has to be picked.
  d.closeBoxAnswers = false;
  return d;
}

vd::LookupDescription GrupoB() {
  auto d = tabela("FCons_GrupoB", "[1004] VENDRINO - Consulta de Grupos", "GRUPO", QStringLiteral("GRU_CODIGO"));
  d.columns = {{"GRU_CODIGO", "Código", {}}, {"GRU_DESCRICAO", "Descrição", {}}};
  d.order = {QStringLiteral("GRU_DESCRICAO")};
  d.searches = {busca("Descricao", "Descrição", QStringLiteral("GRU_DESCRICAO"), 20)};
  return d;
}

// Lists the subgroups of one group, in code order and without a search of its own. Only the
// subgroup's code is answered, so the caller must keep the group it passed in to identify the row.
vd::LookupDescription SubGrupoB(const QString& grupo) {
  auto d =
      tabela("FCons_SubGrupoB", "[1005] VENDRINO - Consulta de SubGrupos", "SGRUPO", QStringLiteral("SGRU_CODIGO"));
  d.columns = {{"SGRU_CODIGO", "SubGrupo", {}}, {"SGRU_DESCRICAO", "Descrição", {}}};
  // A subgroup is identified by group and code together, so the single-column key set by tabela is
  // replaced. The group comes first, matching the equality below that fixes it.
  d.keyFields = {QStringLiteral("SGRU_GRUPO"), QStringLiteral("SGRU_CODIGO")};
  d.equalFields = {QStringLiteral("SGRU_GRUPO")};
  d.equalValues = {grupo};
  return d;
}

// Goes one level below SubGrupoB: group and subgroup are both fixed, and only the class code is
// answered.
vd::LookupDescription ClasseB(const QString& grupo, const QString& subGrupo) {
  auto d = tabela("FCons_ClasseB", "[1006] VENDRINO - Consulta de Classes", "CLASSE", QStringLiteral("CLA_CODIGO"));
  d.columns = {{"CLA_CODIGO", "SubGrupo", {}}, {"CLA_DESCRICAO", "Descrição", {}}};
  d.keyFields = {QStringLiteral("CLA_GRUPO"), QStringLiteral("CLA_SUBGRUPO"), QStringLiteral("CLA_CODIGO")};
  d.equalFields = {QStringLiteral("CLA_GRUPO"), QStringLiteral("CLA_SUBGRUPO")};
  // Values pair with equalFields by position, group first. Swapped, the group's code would be
  // looked for in the subgroup column.
  d.equalValues = {grupo, subGrupo};
  return d;
}

// Codes are up to four digits: 0012 is accepted by the pattern, 12A is not. The order follows the
// description, which is also the first of the two searches.
vd::LookupDescription PatologiaB() {
  auto d =
      tabela("FCons_PatologiaB", "[1008] VENDRINO - Consulta de Patologia", "PATOLOGIA", QStringLiteral("PAT_CODIGO"));
  d.columns = {{"PAT_CODIGO", "Código", {}}, {"PAT_DESCRICAO", "Descrição", {}}};
  d.order = {QStringLiteral("PAT_DESCRICAO")};
  descricaoOuCodigo(d, QStringLiteral("PAT_DESCRICAO"), QStringLiteral("PAT_CODIGO"), 4, QStringLiteral("[0-9]*"),
                    true);
  return d;
}

// Built like the pathology lookup, with the same four-digit rule for the code, over its own table.
vd::LookupDescription PrincipioAtivoB() {
  auto d = tabela("FCons_PrincipioAtivoB", "[1009] VENDRINO - Consulta de Princípio Ativo", "PRINCIPIO",
                  QStringLiteral("PRI_CODIGO"));
  d.columns = {{"PRI_CODIGO", "Código", {}}, {"PRI_DESCRICAO", "Descrição", {}}};
  d.order = {QStringLiteral("PRI_DESCRICAO")};
  descricaoOuCodigo(d, QStringLiteral("PRI_DESCRICAO"), QStringLiteral("PRI_CODIGO"), 4, QStringLiteral("[0-9]*"),
                    true);
  return d;
}

// Families belong to a company, so the company is the first key column and is held fixed, while
// the answer is PROFA_ID alone.
vd::LookupDescription FamiliaProduto(const QString& empresa) {
  auto d = tabela("FCons_FamiliaProduto", "[1319] VENDRINO - Consulta de Família de Produtos", "PRODUTOFAMILIA",
                  QStringLiteral("PROFA_ID"));
  d.columns = {{"PROFA_ID", "Código", {}}, {"PROFA_DESCRICAO", "Descrição", {}}};
  d.keyFields = {QStringLiteral("PROFA_EMPRESA"), QStringLiteral("PROFA_ID")};
  d.equalFields = {QStringLiteral("PROFA_EMPRESA")};
  d.equalValues = {empresa};
  d.order = {QStringLiteral("PROFA_DESCRICAO")};
  // The code is matched as typed, with no wildcard; the description as a prefix.
  auto codigo = busca("Descricao", "Código", QStringLiteral("PROFA_ID"), 6);
  // Both searches share the edit Descricao, so what may be typed depends on the option chosen: up
  // to six digits matched exactly for the code, up to fifty characters for the description.
  codigo.mode = Mode::Exact;
  codigo.accepts = QStringLiteral("[0-9]*");
  codigo.option = QStringLiteral("Código");
  codigo.optionName = QStringLiteral("RCodigo");
  auto descricao = busca("Descricao", "Descrição", QStringLiteral("PROFA_DESCRICAO"), 50);
  descricao.mode = Mode::Prefix;
  descricao.option = QStringLiteral("Descrição");
  descricao.optionName = QStringLiteral("RDescricao");
  d.searches = {codigo, descricao};
  d.optionsTitle = QStringLiteral("Classificar por");
  // An index into searches: 1 is the description, the field the rows are ordered by. It has to
  // follow if the list is rearranged.
  d.initialSearch = 1;
  return d;
}

// Differs from the plain lookups in the limit column, which carries a number format with two
// decimals, and in the close box, which answers nothing, as in DeptoFis.
vd::LookupDescription Loc() {
  auto d = tabela("FCons_Loc", "[0991] VENDRINO - Consulta de Localização", "LOCAL", QStringLiteral("LOC_CODIGO"));
  d.columns = {{"LOC_CODIGO", "Código", {}}, {"LOC_DESCRICAO", "Descrição", {}}, {"LOC_LIMITE", "Limite", "0.00"}};
  d.order = {QStringLiteral("LOC_DESCRICAO")};
  d.searches = {busca("VDescricao", "Descrição", QStringLiteral("LOC_DESCRICAO"))};
  d.closeBoxAnswers = false;
  return d;
}

vd::LookupDescription ClasFiscal() {
  auto d = tabela("FCons_ClasFiscal", "[0283] VENDRINO - Consulta de Classificação Fiscal", "CLASFIS",
                  QStringLiteral("CFIS_CODIGO"));
  d.columns = {{"CFIS_CODIGO", "Cód", {}}, {"CFIS_NUMERO", "Número", {}}, {"CFIS_DESCRICAO", "Descrição", {}}};
  d.order = {QStringLiteral("CFIS_NUMERO")};
  // Caption, option name and field of the three ways to search. Their order gives the index used
  // by initialSearch below.
  const std::tuple<const char*, const char*, const char*> opcoes[] = {{"Código", "RCodigo", "CFIS_CODIGO"},
                                                                      {"Número", "RNumero", "CFIS_NUMERO"},
                                                                      {"Descrição", "RDescricao", "CFIS_DESCRICAO"}};
  for (const auto& [opcao, nome, campo] : opcoes) {
    // Only the field changes from one round to the next; edit, label and length are the same, so
    // the three options work over one edit.
    auto s = busca("Descricao", "Descrição", QString::fromLatin1(campo), 30);
    s.option = QString::fromUtf8(opcao);
    s.optionName = QString::fromLatin1(nome);
    d.searches << s;
  }
  d.optionsTitle = QStringLiteral("Classificar por");
  // Starts on the number, the same field as the order.
  d.initialSearch = 1;
  return d;
}

vd::LookupDescription SitTrib(const QString& crtEmpresa) {
  auto d = tabela("FCons_SitTrib", "[0334] VENDRINO - Consulta de Situação Fiscal - CSOSN", "SITTRIB",
                  QStringLiteral("STRI_CODIGO"));
  d.columns = {{"STRI_CODIGO", "Cód", {}}, {"STRI_DESCRICAO", "Descrição", {}}};
  d.order = {QStringLiteral("STRI_DESCRICAO")};
  d.searches = {busca("Descricao", "Descrição", QStringLiteral("STRI_DESCRICAO"), 30)};
  // Codes of exactly four characters (CSOSN) or three (CST).
  d.conditions = {QStringLiteral("STRI_CODIGO LIKE ?")};
  // In LIKE an underscore stands for exactly one character, so the pattern tests length alone:
  // 0102 passes with four, 060 with three. Anything but exactly "1", an empty regime included,
  // takes the three-character codes.
  d.conditionArgs = {crtEmpresa == u"1" ? QStringLiteral("____") : QStringLiteral("___")};
  return d;
}

vd::LookupDescription EnderecosCliente(const QString& cliente) {
  auto d = tabela("FConsultaEnderecos", "[0349] VENDRINO - Consulta de Endereços", "CLIENDERECO",
                  QStringLiteral("CLIE_CODIGO"));
  d.keyFields = {QStringLiteral("CLIE_CLIENTE"), QStringLiteral("CLIE_CODIGO")};
  d.equalFields = {QStringLiteral("CLIE_CLIENTE")};
  d.equalValues = {cliente};
  // Formats the postal code for display only. Eight characters such as 01310100 become 01.310-100,
  // cut as two, three and three; any other length is shown trimmed but otherwise unchanged, and a
  // null value as empty text. The lambda captures nothing, so it can outlive this function inside
  // the description.
  auto cep = [](const vd::KeysetCursor& c, int linha) -> QVariant {
    const QString t = c.value(linha, QStringLiteral("CLIE_CEP")).toString().trimmed();
    return t.size() == 8 ? t.left(2) + u'.' + t.mid(2, 3) + u'-' + t.mid(5) : t;
  };
  d.columns = {{"CLIE_RAZAOSOCIAL", "Nome/Razão Social", {}},
               {"CLIE_ENDERECO", "Endereço", {}},
               {"CLIE_NUMERO", "Nº", {}},
               {"CLIE_BAIRRO", "Bairro", {}},
               {"CLIE_CIDADE", "Cidade", {}},
               {"CLIE_UF", "UF", {}},
               {"CLIE_CEP", "CEP", {}, cep}};
  return d;
}

}  // namespace riziza::consultas
