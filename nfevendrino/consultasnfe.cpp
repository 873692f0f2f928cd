/*
 * Builds descriptions of two lookups as plain data; no query runs here, and the dialog that
 * receives a description does the searching. The customer lookup offers four prefix filters made
 * by one shared helper, while the operation lookup has a single search that moves to the nearest
 * description. Both answer with the code column, whichever column was searched.
 */
#include "nfevendrino/consultasnfe.h"

namespace nfevendrino {

namespace {

using Mode = vd::LookupSearch::Mode;

// The filtered column is also the sort column. The caption keeps its "&" for the option and loses
// it for the label: "Ra&zão Social" becomes "Razão Social". With a size of 6, "12" gives the
// pattern "12%", while "000123" fills the column, loses the wildcard and matches exactly.
vd::LookupSearch porCampo(const char* edit, const char* legenda, const char* opcao, const char* campo, int tamanho) {
  vd::LookupSearch s;
  s.edit = QString::fromLatin1(edit);
  s.label = QString::fromUtf8(legenda).remove(u'&');
  s.option = QString::fromUtf8(legenda);
  s.optionName = QString::fromLatin1(opcao);
  s.field = QString::fromLatin1(campo);
  s.mode = Mode::Prefix;
  s.maxLength = tamanho;
  s.order = {s.field};
  // The pattern is the text and the wildcard, no longer than the column.
  s.bound = [tamanho](const QString& t) -> QVariant { return (t + u'%').left(tamanho); };
  return s;
}

}  // namespace

vd::LookupDescription ConsultaCliente() {
  vd::LookupDescription d;
  d.objectName = QStringLiteral("FCons_Cliente");
  d.caption = QStringLiteral("VENDRINO - Nota Fiscal Eletrônica - Consulta de Cliente");
  d.table = QStringLiteral("CLIENTE");
  d.columns = {{"CLI_CODIGO", "Codigo", {}},       {"CLI_RAZAO", "Nome / Razão Social", {}},
               {"CLI_CGCCPF", "CNPJ / CPF", {}},   {"CLI_ENDERECO", "Endereço", {}},
               {"CLI_CIDADE", "Cidade", {}},       {"CLI_TELCOMERCIAL", "Telefone", {}}};
  d.keyFields = {QStringLiteral("CLI_CODIGO")};
  d.order = {QStringLiteral("CLI_RAZAO")};
  d.optionsTitle = QStringLiteral("Filtros");
  vd::LookupSearch razao = porCampo("Nome", "Ra&zão Social", "VRazao", "CLI_RAZAO", 50);
  vd::LookupSearch documento = porCampo("Edt_CNPJCPF", "CNPJ/CP&F", "VCGC", "CLI_CGCCPF", 14);
  documento.upperCase = false;
  vd::LookupSearch codigo = porCampo("Edt_Codigo", "Código", "VCodigo", "CLI_CODIGO", 6);
  codigo.accepts = QStringLiteral("[0-9]*");
  codigo.upperCase = false;
  // "42" becomes "000042", which then matches one whole code. Blank text is left alone, or it
  // would turn into "000000".
  codigo.onLeave = [](const QString& t) { return t.trimmed().isEmpty() ? t : t.trimmed().rightJustified(6, u'0'); };
  vd::LookupSearch cidade = porCampo("Edt_Cidade", "Cidade", "VCidade", "CLI_CIDADE", 30);
  d.searches = {razao, documento, codigo, cidade};
  // An index into `searches`, so reordering that list changes which filter opens first; 0 is the
  // name.
  d.initialSearch = 0;
  d.answerField = QStringLiteral("CLI_CODIGO");
  return d;
}

vd::LookupDescription ConsultaNatureza() {
  vd::LookupDescription d;
  d.objectName = QStringLiteral("FCons_Natureza");
  d.caption = QStringLiteral("[0314] VENDRINO - Consulta de Natureza de Operação");
  d.table = QStringLiteral("NATOPER");
  d.columns = {{"NAT_CODIGO", "Código", {}}, {"NAT_DESCRICAO", "Descrição", {}}};
  d.keyFields = {QStringLiteral("NAT_CODIGO")};
  d.order = {QStringLiteral("NAT_DESCRICAO")};
  vd::LookupSearch descricao;
  descricao.edit = QStringLiteral("Descricao");
  descricao.label = QStringLiteral("Descrição");
  descricao.field = QStringLiteral("NAT_DESCRICAO");
  // Nearest positions the grid instead of filtering it, so porCampo, which sets up a prefix
  // pattern, is not used here.
  descricao.mode = Mode::Nearest;
  descricao.maxLength = 20;
  d.searches = {descricao};
  d.answerField = QStringLiteral("NAT_CODIGO");
  return d;
}

}  // namespace nfevendrino
