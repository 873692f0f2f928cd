#include "nfevendrino/registro.h"

#include <QRegularExpression>
#include <QStringList>

namespace nfevendrino {

namespace {

// Rows remembered by connection, statement and values; null while no LembraCadastros lives.
QHash<QString, std::optional<Linha>>* lembradas = nullptr;

// What a statement text is to the remembering, looked at once per text: the generation asks the same few texts
// again and again.
struct Forma {
  bool cadastro = false;       // a read of a register, or of an item's own NF-e rows, by the first table it names
  QString inteira, parametro;  // a register row read by its key for some of its columns: the whole row's read
};

Forma forma(const QString& sql) {
  static QHash<QString, Forma> formas;
  if (const auto it = formas.constFind(sql); it != formas.constEnd()) return *it;
  static const QStringList tabelas{"PRODUTO",  "NATOPER",    "CLIENTE",         "FORNECE",         "EMPRESA",
                                   "SITTRIB",  "CLASFIS",    "ESTADOS",         "CIDADE",          "TRANSP",
                                   "PAIS",     "BICOS",      "NCMIMPOSTOMETRO", "NFITENSDADOSNFE", "NFITENSIMPORTACAO",
                                   "PRODUTOG", "INF_CLIENTE"};
  Forma f;
  const qsizetype de = sql.indexOf(u" FROM ");
  f.cadastro = sql.startsWith(u"SELECT ") && de > 0 && tabelas.contains(sql.mid(de + 6).section(u' ', 0, 0));
  // "SELECT A, B FROM T WHERE K = :P" is read whole, so that every read of that row by that key, whatever its
  // columns, is one.
  static const QRegularExpression porChave(QStringLiteral(
      "^SELECT (?:\\*|[A-Z0-9_]+(?:, [A-Z0-9_]+)*) FROM ([A-Z0-9_]+) WHERE ([A-Z0-9_]+) = :([A-Z0-9_]+)$"));
  if (const auto m = porChave.match(sql); f.cadastro && m.hasMatch()) {
    f.inteira = QStringLiteral("SELECT * FROM ") + m.captured(1) + QStringLiteral(" WHERE ") + m.captured(2) +
                QStringLiteral(" = :CHAVE");
    f.parametro = m.captured(3);
  }
  return *formas.insert(sql, f);
}

// Built at every read, remembered or not: the connection and the value types go in as raw characters rather than
// as numbers written out.
QString chave(const vd::Connection& c, const QString& sql, const vd::Params& params) {
  QString k;
  k.reserve(sql.size() + 64);
  const auto conexao = reinterpret_cast<quintptr>(&c);
  for (int i = 0; i < int(sizeof conexao); i += 2) k += QChar(char16_t((conexao >> (8 * i)) & 0xFFFF));
  k += u'\n';
  k += sql;
  for (const auto& [nome, valor] : params.items()) {
    k += u'\n';
    k += nome;
    k += u'=';
    const int tipo = valor.typeId();
    k += QChar(char16_t(tipo & 0xFFFF));
    k += QChar(char16_t((tipo >> 16) & 0xFFFF));
    k += u':';
    k += valor.toString();
  }
  return k;
}

}  // namespace

bool IgualNoBanco(QStringView a, QStringView b) {
  while (a.endsWith(u' ')) a.chop(1);
  while (b.endsWith(u' ')) b.chop(1);
  return a == b;
}

namespace {
// The names of the result set read last: rows of one set (copies of it too) share the same column list.
struct ColunasLidas {
  QList<vd::ColumnInfo> lista;  // held, so that a list at the same address is this one
  std::shared_ptr<const Linha::Colunas> nomes;
};

std::shared_ptr<const Linha::Colunas> colunasDe(const QList<vd::ColumnInfo>& colunas) {
  static thread_local ColunasLidas ultimas;
  if (ultimas.nomes && ultimas.lista.constData() == colunas.constData() && ultimas.lista.size() == colunas.size())
    return ultimas.nomes;
  auto nomes = std::make_shared<Linha::Colunas>();
  nomes->reserve(colunas.size());
  for (int i = 0; i < colunas.size(); ++i) nomes->insert(colunas[i].name.toUpper(), i);
  ultimas = {colunas, nomes};
  return nomes;
}
}  // namespace

Linha::Linha(const vd::ResultSet& rs, int linha) : colunas_(colunasDe(rs.columns)), valores_(rs.rows[linha]) {}

struct Linha::Origem {
  vd::Connection* conexao;
  QString sql;  // the whole row's statement
  vd::Params params;
  std::optional<std::optional<Linha>> inteira;  // once read
};

namespace {
int leiturasInteiras = 0;
}  // namespace

int LeiturasInteiras() {
  return leiturasInteiras;
}

QVariant Linha::v(const QString& coluna) const {
  if (!colunas_) return {};
  auto it = colunas_->constFind(coluna);  // the program names columns in upper case
  if (it == colunas_->constEnd()) it = colunas_->constFind(coluna.toUpper());
  if (it != colunas_->constEnd()) return valores_.value(*it);
  if (!origem_) return {};
  if (!origem_->inteira) {
    ++leiturasInteiras;
    const vd::ResultSet rs = origem_->conexao->select(origem_->sql, origem_->params);
    origem_->inteira.emplace();
    if (!rs.rows.isEmpty()) origem_->inteira->emplace(rs, 0);
  }
  return *origem_->inteira ? (**origem_->inteira).v(coluna) : QVariant();
}

namespace {
// The columns the generation reads of the wide registers (hundreds of columns, which the engine describes one by
// one at every statement): while rows are remembered, a whole-row read of one of them on Firebird reads these,
// and the row is read whole only if some step asks for another column.
const QHash<QString, QString>& colunasLidas() {
  static const QHash<QString, QString> colunas{
      {QStringLiteral("PRODUTO"),
       QStringLiteral("PRO_EMPRESA, PRO_ADINF, PRO_ALIQUOTACOFINS, PRO_ALIQUOTAPIS, PRO_ARREDONDATRUNCA, PRO_CODIGO, "
                      "PRO_CODIGOANP, "
                      "PRO_CODIGOBARRA, PRO_CODIGOFABRICA, PRO_CODSERVICO, PRO_COMPLEDES, PRO_IDGRUPOTRIBPRODUTO, "
                      "PRO_IDTIPOESSAIDA, PRO_IPICENQ, PRO_ISSQNSITTRIB, PRO_MODBCICMS, PRO_MODBCICMSST, "
                      "PRO_NAOSUBRBCICMSSUB, PRO_NOMEREDUZIDO, PRO_ORIGEMMERCADORIA, PRO_PESAVEL, PRO_STCOFINS, "
                      "PRO_STIPIENTRADA, PRO_STIPISAIDA, PRO_STPIS, PRO_TIPO, PRO_VALORCOFINS, PRO_VALORPIS")},
      {QStringLiteral("NATOPER"),
       QStringLiteral(
           "NAT_CODIGO, NAT_ALIQUOTACOFINS, NAT_ALIQUOTAPIS, NAT_DESCRICAO, NAT_HABILITADEVOLMERC, "
           "NAT_IGNORACARGATRIBNFE, "
           "NAT_IGNORAPARAMSIMPLES, NAT_MENSAGEMADICIONAL, NAT_OPERACAO, NAT_STCOFINS, NAT_STPIS, NAT_TRATAANP, "
           "NAT_TRATASUBSTITUICAO, NAT_UTILCFOP_PRODUTO, NAT_VALORCOFINS, NAT_VALORPIS")},
      {QStringLiteral("CLIENTE"),
       QStringLiteral(
           "CLI_CODIGO, CLI_APROVCREDICMSSIMPLES, CLI_COMPLEMENDER, CLI_DESABILITASUBTRIB, CLI_DISTRITO, CLI_ESTADO, "
           "CLI_IDGRUPOTRIBPESSOA, CLI_IERGNFE, CLI_INDIEDEST, CLI_MENSADICIONALNFE, CLI_NUMERO, CLI_SUFRAMA, "
           "CLI_TIPOCGCCPF")},
      {QStringLiteral("EMPRESA"),
       QStringLiteral("EMP_BAIRRO, EMP_CAMINHOLOGO, EMP_CEP, EMP_CGC, EMP_CIDADE, EMP_CNAE, EMP_CODIGO, EMP_CRT, "
                      "EMP_DESCRICAO, EMP_EMAIL, EMP_ENDERECO, EMP_ESTADO, EMP_FAX, EMP_ICMSSIMPLESNACIONAL, "
                      "EMP_INSCMUNICIPAL, EMP_INSCRICAO, EMP_ISS, EMP_NUMERO, EMP_OCULTARICMS, EMP_RAZAO, EMP_SERIENF, "
                      "EMP_SERIENFCE, EMP_SITE, EMP_TELEFONE, EMP_TIPONOTA")},
      {QStringLiteral("NFISCAL"),
       QStringLiteral(
           "NF_ADICIONAIS, NF_ADICIONAIS2, NF_ADICIONAISCORPO, NF_ADICIONAISCORPO2, NF_ADICIONAISCORPO3, "
           "NF_ADICIONALSERVICO, NF_BASEICMSSUBSTITUICAO, NF_CAMINHONFE, NF_CHAVEACESSONFE, NF_CLIBAIRRO, "
           "NF_CLICEP, NF_CLICGC, NF_CLICIDADE, NF_CLIENDERECO, NF_CLIENTE, NF_CLIENTEFORNECEDOR, NF_CLIIE, "
           "NF_CLIRAZAO, NF_CLITELEFONE, NF_CLIUF, NF_CODENDERECO, NF_DATAAUTORIZACAONFE, NF_DATASAIDA, "
           "NF_DESCSUFRAMA, NF_DEVOLUCAO, NF_EMISSAO, NF_EMPRESA, NF_ESPECIE, NF_ESTADO, NF_HORAEMISSAO, "
           "NF_ICMSFRETE, NF_ICMSSUBSTITUICAO, NF_IDTIPOES, NF_INDPAG, NF_INDPRES, NF_MARCA, NF_NATUREZA, "
           "NF_NATUREZASERVICO, NF_NUMERO, NF_NUMEROECF, NF_NUMNFE, NF_OUTRASDESPESAS, NF_PEDIDO, NF_PESOBRUTO, "
           "NF_PESOLIQUIDO, NF_PLACA, NF_PORDESCONTO, NF_PORFRETE, NF_QTDE, NF_STATUSNFE, NF_TIPO, NF_TIPOFRETE, "
           "NF_TRANSPORTADORA, NF_UFSAIDAPAIS, NF_VALOR, NF_VALORSEGURO, NF_VLRDESCONTO, NF_VLRFRETE, "
           "NF_VLRICMS, NF_XLOCDESPACHO, NF_XLOCEXPORTA")},
  };
  return colunas;
}

// "SELECT * FROM T WHERE ..." of a table listed above, with the listed columns; empty for any other text.
QString estreita(const vd::Connection& c, const QString& sql) {
  static const QString inicio = QStringLiteral("SELECT * FROM ");
  if (c.engine() != vd::Engine::Firebird || !sql.startsWith(inicio)) return {};
  const qsizetype fim = sql.indexOf(u' ', inicio.size());
  if (fim < 0 || QStringView(sql).mid(fim).startsWith(u" WHERE ") == false) return {};
  const auto it = colunasLidas().constFind(sql.mid(inicio.size(), fim - inicio.size()));
  if (it == colunasLidas().constEnd()) return {};
  return QStringLiteral("SELECT ") + *it + sql.mid(8);
}
}  // namespace

std::optional<Linha> umaLinha(vd::Connection& c, const QString& texto, const vd::Params& valores) {
  const Forma f = lembradas ? forma(texto) : Forma();
  const bool lembra = f.cadastro;
  QString sql = texto;
  vd::Params params = valores;
  if (lembra && !f.inteira.isEmpty() && valores.items().size() == 1 &&
      valores.items().front().first.compare(f.parametro, Qt::CaseInsensitive) == 0) {
    sql = f.inteira;
    params = vd::Params{{"CHAVE", valores.items().front().second}};
  }
  const QString k = lembra ? chave(c, sql, params) : QString();
  if (lembra) {
    if (const auto it = lembradas->constFind(k); it != lembradas->constEnd()) return *it;
  }
  const QString estreito = lembradas ? estreita(c, sql) : QString();
  const vd::ResultSet rs = c.select(estreito.isEmpty() ? sql : estreito, params);
  std::optional<Linha> r;
  if (!rs.rows.isEmpty()) {
    r = Linha(rs, 0);
    if (!estreito.isEmpty()) r->setOrigem(std::make_shared<Linha::Origem>(Linha::Origem{&c, sql, params, {}}));
  }
  if (lembra) lembradas->insert(k, r);
  return r;
}

bool LembraCadastros::ativo() {
  return lembradas != nullptr;
}

LembraCadastros::LembraCadastros() {
  if (lembradas) return;
  lembradas = new QHash<QString, std::optional<Linha>>;
  dono_ = true;
}

LembraCadastros::~LembraCadastros() {
  if (!dono_) return;
  delete lembradas;
  lembradas = nullptr;
}

}  // namespace nfevendrino
