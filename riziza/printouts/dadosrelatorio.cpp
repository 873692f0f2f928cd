/*
 * Gathers an order's rows and the sale's values into the context that report templates are
 * prepared with. The constructor runs its queries in dependency order: the order's row supplies
 * the codes that the customer and salesperson queries are bound with. Each dataset is held by name
 * in tabelas_ and also handed to contexto_. Variables are not copied into the context: a handler
 * looks them up in valores when a template asks, so a print can go on defining values until it
 * prepares its template. The free functions at the end read a parameter and shape texts for
 * printing.
 */
#include "riziza/printouts/dadosrelatorio.h"

#include "riziza/funcoesutil.h"
#include "shared/texto.h"

namespace riziza::impressao {

namespace {

// The flag decides what an undefined variable answers: 0.0 when true, an empty text when false.
// Spelling and case must match the templates, because the lookup is an exact comparison.
const struct {
  const char16_t* nome;
  bool numero;
} kVariaveis[] = {
    {u"EMPRESA", false},
    {u"PEDIDO", false},
    {u"VGDESC", true},
    {u"VGTOTAL", true},
    {u"VGTOTALIQ", true},
    {u"VGQTDE", true},
    {u"VGIPI", true},
    {u"VGVENCIMENTOS", true},
    {u"CLIFONE", false},
    {u"VgCelular1", false},
    {u"VgCelular2", false},
    {u"PEDCLIENTE", false},
    {u"PEDCLIENTERAZAO", false},
    {u"VGTroco", false},
    {u"BAIXADOSN", false},
    {u"VgEndEntrega", false},
    {u"EMPFONE", false},
    {u"CLICPFCNPJ", false},
    {u"End_Num_Bairro", false},
    {u"Cid_UF_CEP", false},
    {u"RESPONSAVELLIBERACAO", false},
    {u"VgPedvDependente", false},
    {u"PDV", false},
    {u"CAIXA", false},
    {u"VSCODOP", false},
    {u"VSNOMEOP", false},
    {u"OPERACAO", false},
    {u"OBSERVACAO", false},
    {u"DATAOPERACAO", false},
    {u"VDVALOR", true},
    {u"VDMARGEMESQ", true},
    {u"VDDIVERGENCIA", true},
};

// The column list comes from the query and not from the rows, so a query without rows still gives
// a table with its fields. Values are added in the order of colunas.
std::shared_ptr<vd::report::TableData> deLinhas(const QStringList& colunas, const std::vector<Row>& linhas) {
  auto t = std::make_shared<vd::report::TableData>(colunas);
  for (const Row& r : linhas) {
    QVariantList valores;
    for (const QString& c : colunas) valores << r.value(c);
    t->addRow(valores);
  }
  return t;
}

}  // namespace

bool EhVariavelRelatorio(const QString& nome, bool* numero) {
  for (const auto& v : kVariaveis)
    if (nome == QStringView(v.nome)) {
      // Written only on a match; for an unknown name the caller's variable keeps what it held.
      if (numero) *numero = v.numero;
      return true;
    }
  return false;
}

// Keeps a reference to db, which must outlive this object because later calls of adicionaConsulta
// read through it.
DadosRelatorio::DadosRelatorio(const Database& db, const QString& empresa, const QString& pedido)
    : db_(db), empresa_(empresa), numero_(pedido) {
  const QVariantMap chave{{u"E"_qs, empresa}, {u"N"_qs, pedido}};
  adicionaConsulta(u"FX_EMPRESA"_qs, u"SELECT * FROM EMPRESA WHERE EMP_CODIGO = :E"_qs, {{u"E"_qs, empresa}});
  adicionaConsulta(u"FX_PEDIVE"_qs, u"SELECT * FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :N"_qs, chave);
  adicionaConsulta(
      u"FX_PEDIVEI"_qs,
      u"SELECT * FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N ORDER BY PEDVI_ORDEM, PEDVI_SEQUENCIA"_qs,
      chave);
  adicionaConsulta(u"FX_PEDIVEV"_qs, u"SELECT * FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :N"_qs,
                   chave);
  // The IN test gives each product row once, however many items use it, so these rows do not run
  // parallel to those of FX_PEDIVEI.
  adicionaConsulta(u"FX_PRODUTO"_qs,
                   u"SELECT * FROM PRODUTO WHERE PRO_EMPRESA = :E AND PRO_CODIGO IN "
                   "(SELECT PEDVI_PRODUTO FROM PEDIVEI WHERE PEDVI_EMPRESA = :E AND PEDVI_NUMEROPED = :N)"_qs,
                   chave);
  // Has to follow the FX_PEDIVE query and precede the two queries below, which take their codes
  // from pedido_. Without an order row pedido_ stays empty.
  if (tabelas_[u"FX_PEDIVE"_qs]->rowCount() > 0)
    for (const QString& c : tabelas_[u"FX_PEDIVE"_qs]->fields())
      pedido_.insert(c, tabelas_[u"FX_PEDIVE"_qs]->value(0, c));
  const QString cli = asText(pedido_.value(u"PEDV_CLIENTE"_qs));
  adicionaConsulta(u"FX_CLIENTE"_qs, u"SELECT * FROM CLIENTE WHERE CLI_CODIGO = :C"_qs, {{u"C"_qs, cli}});
  adicionaConsulta(u"FX_REPRESE"_qs, u"SELECT * FROM REPRESE WHERE REP_CODIGO = :R"_qs,
                   {{u"R"_qs, asText(pedido_.value(u"PEDV_REPRESENTANTE"_qs))}});
  // Both names share one TableData. Replacing FX_REPRESE later through adicionaTabela would leave
  // this second entry on the old table.
  tabelas_[u"FX_RepreseB"_qs] = tabelas_[u"FX_REPRESE"_qs];
  contexto_.addDataset(u"FX_RepreseB"_qs, tabelas_[u"FX_REPRESE"_qs]);
  const auto& c = *tabelas_[u"FX_CLIENTE"_qs];
  if (c.rowCount() > 0)
    for (const QString& f : c.fields()) cliente_.insert(f, c.value(0, f));

  // The customer's phones, read once for the whole print.
  if (c.rowCount() > 0) {
    if (asText(valores.valor(u"CLIFONE"_qs)).isEmpty())
      valores.define(u"CLIFONE"_qs, ::funcoes::FormataTelefone(asText(cliente_.value(u"CLI_TELEFONE"_qs))));
    valores.define(u"VgCelular1"_qs, ::funcoes::MascaraTelefone(asText(cliente_.value(u"CLI_CELULAR"_qs))));
    valores.define(u"VgCelular2"_qs, ::funcoes::MascaraTelefone(asText(cliente_.value(u"CLI_CELULAR2"_qs))));
  }
  valores.define(u"EMPRESA"_qs, empresa);
  valores.define(u"PEDIDO"_qs, pedido);

  // The handler captures this, so it sees the values of valores at the time of the request, and
  // the object must stay alive and in place while its context is in use.
  contexto_.setVariableHandler([this](const QString& nome) -> std::optional<QVariant> {
    bool numero = false;
    if (!EhVariavelRelatorio(nome, &numero)) {
      // Values a print adds for its own template.
      if (valores.valores.contains(nome)) return valores.valor(nome);
      return std::nullopt;
    }
    // Worked out on each request, so a value defined under VGTOTALIQ is ignored: VGTOTAL 100 and
    // VGDESC 15 answer 85. An undefined operand counts as 0.
    if (nome == u"VGTOTALIQ"_qs)
      return valores.valor(u"VGTOTAL"_qs).toDouble() - valores.valor(u"VGDESC"_qs).toDouble();
    if (nome == u"VgPedvDependente"_qs) return asText(cliente_.value(u"CLI_RAZAO"_qs));
    const QVariant v = valores.valor(nome);
    // An invalid QVariant means the value was never defined or was defined as invalid; both fall
    // to the default of the variable's type.
    if (v.isValid()) return v;
    return numero ? QVariant(0.0) : QVariant(QString());
  });
  contexto_.addFunction(u"valorPorExtenso"_qs, [](const QVariantList& a) {
    return QVariant(::funcoes::ValorPorExtenso(vd::report::toNumber(a.value(0))));
  });
  contexto_.addFunction(u"TiraAcento"_qs, [](const QVariantList& a) {
    return QVariant(TiraAcentoRelatorio(vd::report::toText(a.value(0))));
  });
}

void DadosRelatorio::adicionaConsulta(const QString& nome, const QString& sql, const QVariantMap& parametros) {
  adicionaConsulta(db_, nome, sql, parametros);
}

void DadosRelatorio::adicionaConsulta(const Database& origem, const QString& nome, const QString& sql,
                                      const QVariantMap& parametros) {
  QStringList colunas;
  // The select also fills colunas, so it must run before deLinhas uses the list.
  const auto linhas = origem.select(sql, parametros, &colunas);
  adicionaTabela(nome, deLinhas(colunas, linhas));
}

void DadosRelatorio::adicionaTabela(const QString& nome, std::shared_ptr<vd::report::TableData> dados) {
  // The map takes its copy of the pointer before the move below empties dados. A name already
  // present is replaced.
  tabelas_[nome] = dados;
  contexto_.addDataset(nome, std::move(dados));
}

// The pointer belongs to tabelas_: it can dangle once the name is given another table, so don't
// keep it. An unknown name gives null.
const vd::report::TableData* DadosRelatorio::tabela(const QString& nome) const {
  const auto it = tabelas_.find(nome);
  return it == tabelas_.end() ? nullptr : it->second.get();
}

const vd::report::ReportContext& DadosRelatorio::contexto() {
  return contexto_;
}

QString ParametroOuVazio(const Database& db, const QString& codigo) {
  try {
    // Only std::runtime_error and its derived types become an empty text; any other exception
    // reaches the caller.
    return TFuncoesUtil::LeParametro(db, codigo);
  } catch (const std::runtime_error&) {
    return {};
  }
}

QString TiraAcentoRelatorio(const QString& texto) {
  static const struct {
    const char16_t* de;
    char16_t para;
  } trocas[] = {{u"Ç", u'C'},    {u"ÃÂÁÀ", u'A'},  {u"ÊÉÈ", u'E'},  {u"ÎÌÍ", u'I'},  {u"ÕÔÓÒÖ", u'O'},
                {u"ÛÚÙÜ", u'U'}, {u"Ñ", u'N'},     {u"ç", u'c'},    {u"ãâáà", u'a'}, {u"êéè", u'e'},
                {u"îìí", u'i'},  {u"õôóòö", u'o'}, {u"ûúùü", u'u'}, {u"ñ", u'n'},    {u"º", u'o'}};
  QString out = texto;
  // Replaces one character by one, in place: "São José nº 5" becomes "Sao Jose no 5". Characters
  // outside the table stay as they are.
  for (QChar& ch : out)
    for (const auto& t : trocas)
      if (QStringView(t.de).contains(ch)) {
        ch = QChar(t.para);
        break;
      }
  return out;
}

QString MascaraCpfCnpj(const QString& d) {
  // The length alone picks the mask, so the text must come without punctuation: "12345678901"
  // gives "123.456.789-01" and "12345678000190" gives "12.345.678/0001-90".
  if (d.size() == 11) return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
  if (d.size() == 14)
    return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
  return {};
}

}  // namespace riziza::impressao
