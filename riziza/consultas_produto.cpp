// The product lookup and the customer lookups as descriptions.
#include "riziza/consultas.h"

namespace riziza::consultas {

namespace {

using Mode = vd::LookupSearch::Mode;

// Mode and length have no defaults here, so a caller has to choose both. The helper of the same
// name in the code-table lookups does not clash, as each lives in an unnamed namespace.
vd::LookupSearch busca(const char* edit, const char* rotulo, const char* campo, Mode modo, int tamanho) {
  vd::LookupSearch s;
  s.edit = QString::fromLatin1(edit);
  s.label = QString::fromUtf8(rotulo);
  s.field = QString::fromLatin1(campo);
  s.mode = modo;
  s.maxLength = tamanho;
  return s;
}

// Takes the search by value and returns the changed copy, so it can wrap a call to busca in one
// expression.
vd::LookupSearch opcao(vd::LookupSearch s, const char* legenda, const char* nome) {
  s.option = QString::fromUtf8(legenda);
  s.optionName = QString::fromLatin1(nome);
  return s;
}

}  // namespace

// The company is fixed by equality, while the two optional limits are added as conditions. Rows
// run by description and the answer is the product code, without the company.
vd::LookupDescription ProdutoB(const ContextoProduto& c) {
  vd::LookupDescription d;
  d.objectName = QStringLiteral("FCons_ProdutoB");
  d.caption = QStringLiteral("[0965] VENDRINO - Consulta de Produtos");
  d.table = QStringLiteral("PRODUTO");
  d.columns = {{"PRO_CODIGOBARRA", "Código Barra", {}},       {"PRO_CODIGO", "Produto", {}},
               {"PRO_DESCRICAO", "Descrição do Produto", {}}, {"PRO_APRESENTACAO", "Apresentação", {}},
               {"PRO_ESTOQUEATUAL", "Estoque", {}},           {"PRO_VALORVISTA", "Valor", ",0.00"},
               {"PRO_DATACADASTRO", "Dt.Cadastro", {}}};
  d.otherFields = {QStringLiteral("PRO_MARCA"), QStringLiteral("PRO_VALORCOMPRA"), QStringLiteral("PRO_MARGEMV")};
  d.keyFields = {QStringLiteral("PRO_EMPRESA"), QStringLiteral("PRO_CODIGO")};
  d.equalFields = {QStringLiteral("PRO_EMPRESA")};
  d.equalValues = {c.empresa};
  d.order = {QStringLiteral("PRO_DESCRICAO")};
  d.answerField = QStringLiteral("PRO_CODIGO");
  // Comparing NULL with <> is never true in SQL, so the IS NULL part is what keeps products whose
  // flag was never filled in.
  if (!c.incluiInativos) {
    d.conditions << QStringLiteral("PRO_INATIVO IS NULL OR PRO_INATIVO <> ?");
    d.conditionArgs << QStringLiteral("True");
  }
  if (c.listaRestrita) {
    d.conditions << QStringLiteral(
        "PRO_CODIGO IN (SELECT PROUS_PRODUTO FROM PRODUTOUSUARIO WHERE PROUS_EMPRESA = ? AND PROUS_USUARIO = ?)");
    // Arguments are appended in the order their question marks appear. With both limits active the
    // list is "True", company, user; adding a condition in between means adding its arguments at
    // the same point.
    d.conditionArgs << c.empresa << c.usuario;
  }
  auto descricao =
      opcao(busca("Descricao", "Pesquisa", "PRO_DESCRICAO", Mode::NearestOrContains, 50), "&Descrição", "PDescricao");
  // Bar code and product code share the edit Codigo, while the description has one of its own.
  auto barra = opcao(busca("Codigo", "Pesquisa", "PRO_CODIGOBARRA", Mode::Nearest, 13), "Código de &Barra", "PCodigo");
  barra.upperCase = false;
  auto codigo = opcao(busca("Codigo", "Pesquisa", "PRO_CODIGO", Mode::Nearest, 13), "Código", "Rcod");
  codigo.upperCase = false;
  if (c.codigoComZeros) {
    // A code read as a number is written with seven digits, so 123 finds 0000123.
    codigo.accepts = QStringLiteral("[0-9]*");
    // 123 becomes 0000123, and 0000123 is read as 123 and padded back to the same text. Numbers of
    // more than seven digits are not cut. Empty text is no number, so it goes on as typed. Without
    // codigoComZeros no conversion is set at all.
    codigo.bound = [](const QString& t) -> QVariant {
      bool ok = false;
      const qlonglong n = t.trimmed().toLongLong(&ok);
      return ok ? QString::number(n).rightJustified(7, u'0') : t;
    };
  }
  d.searches = {descricao, barra, codigo};
  d.optionsTitle = QStringLiteral("Ordem");
  return d;
}

namespace {

// The common base of ClientesB and Clientes: table, key, order, answer and the two optional
// limits. Names, columns and searches are left to the caller. The fields listed here can be read
// from the row even when the lookup has no column for them.
vd::LookupDescription cliente(const ContextoCliente& c) {
  vd::LookupDescription d;
  d.table = QStringLiteral("CLIENTE");
  d.keyFields = {QStringLiteral("CLI_CODIGO")};
  d.order = {QStringLiteral("CLI_RAZAO")};
  d.answerField = QStringLiteral("CLI_CODIGO");
  d.otherFields = {QStringLiteral("CLI_RAZAO"),        QStringLiteral("CLI_ENDERECO"),
                   QStringLiteral("CLI_NUMERO"),       QStringLiteral("CLI_BAIRRO"),
                   QStringLiteral("CLI_CIDADE"),       QStringLiteral("CLI_ESTADO"),
                   QStringLiteral("CLI_CEP"),          QStringLiteral("CLI_VALORLIMITE"),
                   QStringLiteral("CLI_INDISPONIVEL"), QStringLiteral("CLI_TIPOCLIENTE")};
  // As with the products, a customer whose flag is NULL counts as available and stays in the list.
  if (c.ocultaIndisponiveis) {
    d.conditions << QStringLiteral("CLI_INDISPONIVEL IS NULL OR CLI_INDISPONIVEL <> ?");
    d.conditionArgs << QStringLiteral("True");
  }
  if (c.restringeEmpresa) {
    d.conditions << QStringLiteral("CLI_EMPRESA = ?");
    d.conditionArgs << c.empresa;
  }
  return d;
}

// Finds a search by its option name, so callers need not count positions. An unknown name gives 0,
// the first search, so the names used here must be spelled as in the tables that build the
// searches. Callers index with the result, which requires a list that is not empty.
int indiceDe(const vd::LookupDescription& d, const char* opcao) {
  for (int i = 0; i < d.searches.size(); ++i)
    if (d.searches[i].optionName == QLatin1String(opcao)) return i;
  return 0;
}

// The full lookup's dependant and student-registration modes: a query over the dependants joined with
// their customers, shown in a grid of its own, run when the text is left. A dependant of an unavailable
// customer is found too; with customers per company, only the company's.
void dependentes(vd::LookupDescription& d, const ContextoCliente& c) {
  // The customer is an inner join, so a dependant without one does not appear. Course, class and
  // scholarship are left joins, so a dependant lacking them is still listed with those columns
  // blank.
  vd::LookupGrid g;
  g.objectName = QStringLiteral("DbgDependente");
  g.from = QStringLiteral(
      "CLIDEPENDENTE INNER JOIN CLIENTE ON CLI_CODIGO = CLID_CLIENTE "
      "LEFT JOIN CURSO ON CUR_CODIGO = CLID_CURSO LEFT JOIN TURMA ON TUR_CODIGO = CLID_TURMA "
      "LEFT JOIN TIPOBOLSAESTUDO ON TBOL_CODIGO = CLID_TIPOBOLSAESTUDO");
  const std::pair<const char*, const char*> colunas[] = {
      {"CLI_CODIGO", "Código"},    {"CLID_DESCRICAO", "Dependente"}, {"CLI_RAZAO", "Nome"},
      {"CLID_RA", "RA"},           {"CUR_DESCRICAO", "Curso"},       {"TUR_DESCRICAO", "Turma"},
      {"TBOL_DESCRICAO", "TP. Bolsa Estudo"}, {"CLID_CPF", "CPF"},   {"CLID_RG", "RG"},
      {"CLI_ENDERECO", "Endereço"}, {"CLI_BAIRRO", "Bairro"},        {"CLI_NUMERO", "Número"},
      {"CLI_CIDADE", "Cidade"},    {"CLI_ESTADO", "UF"},             {"CLID_CELULAR", "Celular"},
      {"CLI_TELEFONE", "Telefone"}, {"CLID_EMAIL", "Email"}};
  for (const auto& [campo, titulo] : colunas)
    g.columns << vd::LookupColumn{QString::fromLatin1(campo), QString::fromUtf8(titulo), {}};
  g.otherFields = {QStringLiteral("CLID_CODIGO")};
  // Customer and dependant code together, since one customer may have several dependants.
  g.keyFields = {QStringLiteral("CLID_CLIENTE"), QStringLiteral("CLID_CODIGO")};
  g.order = {QStringLiteral("CLID_DESCRICAO")};
  // Set here instead of copied from d.conditions, because that list can also hold the filter on
  // unavailable customers, which must not apply to this grid.
  if (c.restringeEmpresa) {
    g.conditions << QStringLiteral("CLI_EMPRESA = ?");
    g.conditionArgs << c.empresa;
  }
  d.otherGrids << g;
  const std::tuple<const char*, const char*, const char*, int> modos[] = {
      {"Registro Acadêmico", "rbRA", "CLID_RA", 20},
      {"Autorizado/Dependente", "rbAutoDepen", "CLID_DESCRICAO", 50}};
  for (const auto& [legenda, nome, campo, tamanho] : modos) {
    vd::LookupSearch s = opcao(busca("Nome", "Nome", campo, Mode::Contains, tamanho), legenda, nome);
    // The search finds its grid by this name, so both have to carry the same one.
    s.grid = g.objectName;
    s.searchOnLeave = true;
    // The modes are added even when closed, only disabled. modoInicial can therefore find them and
    // see that they may not be used.
    s.enabled = c.dependentes;
    d.searches << s;
  }
}

// The plate mode: the customers holding the plate typed (dashes, blanks and every sign but digits and capitals
// dropped), shown in a grid like the customers' own when the text is left.
void placa(vd::LookupDescription& d) {
  // Columns, other fields and conditions are copied from the description as it stands at the call,
  // so it has to be complete by then; later changes to d would not reach this grid.
  vd::LookupGrid g;
  g.objectName = QStringLiteral("DBGridPlaca");
  g.from = QStringLiteral("CLIENTE INNER JOIN CLIPLACA ON CLIP_CLIENTE = CLI_CODIGO");
  g.columns = d.columns;
  g.otherFields = d.otherFields;
  // The plate is part of the key because a customer with two plates gives two joined rows with the
  // same code.
  g.keyFields = {QStringLiteral("CLI_CODIGO"), QStringLiteral("CLIP_PLACA")};
  g.order = {QStringLiteral("CLI_RAZAO")};
  g.conditions = d.conditions;
  g.conditionArgs = d.conditionArgs;
  d.otherGrids << g;
  vd::LookupSearch s = opcao(busca("Nome", "Nome", "CLIP_PLACA", Mode::Exact, 30), "Placa", "rbplaca");
  s.grid = g.objectName;
  s.searchOnLeave = true;
  // ABC-1D23 is searched as ABC1D23. The match is exact, so the stored plate must have the same
  // bare form.
  s.bound = [](const QString& t) -> QVariant {
    QString placa;
    for (const QChar c : t)
      if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')) placa += c;
    return placa;
  };
  d.searches << s;
}

// The mode 4.18.024 names; a closed dependant mode falls back to the code, any other name keeps the
// name mode.
int modoInicial(const vd::LookupDescription& d, const ContextoCliente& c) {
  // Pairs of the parameter's value and the option name. The values are compared whole and differ
  // in places from the captions on screen, such as "Autorizado/Depen.", so changing a caption
  // needs no change here.
  const std::pair<const char*, const char*> nomes[] = {
      {"Código", "VCodigo"},     {"CPF/CNPJ", "VCGC"},      {"Razão", "VRazao"},
      {"Fantasia", "VFantasia"}, {"Cidade", "VCidade"},  {"Endereço", "VEndereco"}, {"Placa", "rbplaca"},
      {"Autorizado/Depen.", "rbAutoDepen"}, {"Registro Acadêmico", "rbRA"}};
  for (const auto& [valor, opcao] : nomes) {
    if (c.modoPadrao != QString::fromUtf8(valor)) continue;
    const int i = indiceDe(d, opcao);
    // With "Registro Acadêmico" and the dependant modes closed, rbRA is found but disabled, so the
    // lookup opens on VCodigo. An empty parameter matches no pair and leaves the loop for the name
    // mode.
    return d.searches[i].enabled ? i : indiceDe(d, "VCodigo");
  }
  return indiceDe(d, "VRazao");
}

}  // namespace

// Four edits, each with a search of its own and no options to switch between them.
vd::LookupDescription ClientesB(const ContextoCliente& c) {
  vd::LookupDescription d = cliente(c);
  d.objectName = QStringLiteral("FCons_ClientesB");
  d.caption = QStringLiteral("[0966] VENDRINO - Consulta de Clientes");
  d.columns = {{"CLI_CODIGO", "Código", {}},
               {"CLI_RAZAO", "Nome", {}},
               {"CLI_CGCCPF", "CPF/CNPJ", {}},
               {"CLI_TELEFONE", "Telefone", {}},
               {"CLI_CIDADE", "Cidade", {}}};
  d.startEmpty = true;
  // Esc leaves the sale's customer as it was; the other ways out hand the row under the cursor back.
  d.escapeCancels = true;
  auto codigo = busca("edtCodigo", "Código.....:", "CLI_CODIGO", Mode::Exact, 6);
  codigo.accepts = QStringLiteral("[0-9]*");
  // Leaving the edit with 42 turns it into 000042, the form the exact search needs. Empty text
  // stays empty, so passing through the edit does not create a code of zeros.
  codigo.onLeave = [](const QString& t) { return t.isEmpty() || t.size() >= 6 ? t : t.rightJustified(6, u'0'); };
  auto nome = busca("Nome", "Nome....:", "CLI_RAZAO", Mode::Prefix, 30);
  // The wildcard is added before the cut to fifty characters; with at most thirty typed it always
  // survives.
  nome.bound = [](const QString& t) -> QVariant { return (t + u'%').left(50); };
  auto cpf = busca("CPF", "CPF/CNPJ:", "CLI_CGCCPF", Mode::Prefix, 0);
  // Cut to fourteen characters after the wildcard is added. Eleven digits keep their percent sign,
  // while fourteen typed characters lose it and are matched whole.
  cpf.bound = [](const QString& t) -> QVariant { return (t + u'%').left(14); };
  auto telefone = busca("edttelefone", "Telefone:", "CLI_TELEFONE", Mode::Contains, 0);
  d.searches = {codigo, nome, cpf, telefone};
  // Starts on the name, the second of the four.
  d.initialSearch = 1;
  return d;
}

// The steps depend on their order: columns and other fields are set before placa copies them, and
// modoInicial runs last because it looks for its option among all the searches added before.
vd::LookupDescription Clientes(const ContextoCliente& c) {
  vd::LookupDescription d = cliente(c);
  d.objectName = QStringLiteral("FCons_Clientes");
  d.caption = QStringLiteral("[0039] VENDRINO - Consulta de Clientes");
  d.columns = {{"CLI_CODIGO", "Código", {}},    {"CLI_RAZAO", "Nome/Razão Social", {}}, {"CLI_CGCCPF", "CNPJ/CPF", {}},
               {"CLI_CIDADE", "Cidade", {}},    {"CLI_ENDERECO", "Endereço", {}},       {"CLI_NUMERO", "N.o", {}},
               {"CLI_TELEFONE", "Telefone", {}}};
  // Appended to the fields of the common base, so the trade name can be read although it has no
  // column.
  d.otherFields << QStringLiteral("CLI_FANTASIA");
  // Only a pick hands the customer back; the close box leaves the caller as it was.
  d.closeBoxAnswers = false;
  const std::tuple<const char*, const char*, const char*, int, Mode> modos[] = {
      {"Código", "VCodigo", "CLI_CODIGO", 14, Mode::Nearest},
      {"CNPJ/CP&F", "VCGC", "CLI_CGCCPF", 14, Mode::Nearest},
      {"Ra&zão Social", "VRazao", "CLI_RAZAO", 30, Mode::NearestOrContains},
      {"Fantasia", "VFantasia", "CLI_FANTASIA", 30, Mode::NearestOrContains},
      {"Cidade", "VCidade", "CLI_RAZAO", 30, Mode::Nearest},
      {"Endereço", "VEndereco", "CLI_ENDERECO", 30, Mode::NearestOrContains},
      {"Consultor de Vendas", "VConsultorVendas", "CLI_RAZAO", 30, Mode::Nearest}};
  for (const auto& [legenda, nome, campo, tamanho, modo] : modos)
    d.searches << opcao(busca("Nome", "Nome", campo, modo, tamanho), legenda, nome);
  // The city mode: the customers of the city chosen in its list, by name; the salesperson mode, those of the
  // salesperson typed beside it (every customer until one is given).
  d.searches[indiceDe(d, "VCidade")].equalFields = {QStringLiteral("CLI_CIDADE")};
  // The equality belongs to this search alone, so the other modes are not limited to the city. The
  // field it searches is the name, within that city.
  d.searches[indiceDe(d, "VCidade")].equalValues = {c.cidade};
  placa(d);
  dependentes(d, c);
  d.optionsTitle = QStringLiteral("Tipo de Consulta");
  d.initialSearch = modoInicial(d, c);
  return d;
}

}  // namespace riziza::consultas
