/*
 * Copies the prices and the promotion of a saved product to the other products of its family. Each
 * of the two public functions reads the product's row through familiaDe, asks the operator,
 * reports a confirmed change to auditoria and runs a single UPDATE inside a transaction. The WHERE
 * clause comes from daFamilia, which also decides whether other companies are included. The price
 * step hands over to the promotion step at its end.
 */
#include "shared/familiaproduto.h"

#include <QDate>
#include <optional>

#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace funcoes {

namespace {

const QString kCR = QStringLiteral("\r");

// The saved product's columns the family takes, each bound under the name without its "PRO_" prefix.
const char* const kColunasPreco[] = {
    "PRO_VALORCOMPRA",  "PRO_VLRCUSTOVAREJO",  "PRO_CONVERSAOVAREJO",  "PRO_MARGEMV",      "PRO_VALORVISTA",
    "PRO_COMPRAATAC",   "PRO_VLRCUSTOATACADO", "PRO_CONVERSAOATACADO", "PRO_MARGEMATAC",   "PRO_VENDAATAC",
    "PRO_PORDESCONTO1", "PRO_PORDESCONTO2",    "PRO_PORDESCONTO3",     "PRO_PORDESCONTO4", "PRO_VLRENCFINANC",
    "PRO_VLRFRETE",     "PRO_PORIPICUSTO",     "PRO_PORENCOPERA",      "PRO_VLRCUSTO",     "PRO_PORICMSRETIDO"};

// The product's row with its family. valor() reads the first row without a test, so it may be used
// only once familiaDe has seen that there is one.
struct Familia {
  vd::ResultSet produto;  // the saved product's row
  int id = 0;
  QString nome;
  QVariant valor(const char* coluna) const {
    const int i = produto.columnIndex(QString::fromLatin1(coluna));
    // A column missing from the result gives an invalid QVariant, which converts to 0 or to an
    // empty text.
    return i < 0 ? QVariant() : produto.rows.first().value(i);
  }
  // "000007 - RAÇÕES"
  QString rotulo() const {
    return QStringLiteral("%1").arg(id, 6, 10, QLatin1Char('0')) + QStringLiteral(" - ") + nome;
  }
};

std::optional<Familia> familiaDe(const QString& produto) {
  const Contexto& c = contexto();
  if (!c.ehFirebird() || !c.conexao) return std::nullopt;
  QStringList colunas{QStringLiteral("PRO_CODIGO"),       QStringLiteral("PRO_IDPRODUTOFAMILIA"),
                      QStringLiteral("PRO_PROMOCAO"),     QStringLiteral("PRO_VALORPROMOCAO"),
                      QStringLiteral("PRO_DATAPROMOCAO"), QStringLiteral("PRO_DATAFINAL"),
                      QStringLiteral("PRO_QTDEPROMOCAO")};
  for (const char* col : kColunasPreco) colunas << QString::fromLatin1(col);
  Familia f;
  f.produto = banco().select(QStringLiteral("SELECT ") + colunas.join(u',') +
                                 QStringLiteral(" FROM PRODUTO WHERE PRO_EMPRESA = :EMPRESA AND PRO_CODIGO = :PRODUTO"),
                             {{"EMPRESA", c.Empresa}, {"PRODUTO", produto}});
  if (f.produto.rows.isEmpty()) return std::nullopt;
  // A NULL family converts to 0, so a product without a family stops here and the callers do
  // nothing.
  f.id = f.valor("PRO_IDPRODUTOFAMILIA").toInt();
  if (f.id <= 0) return std::nullopt;
  f.nome = banco()
               .selectValue(QStringLiteral("SELECT PROFA_DESCRICAO FROM PRODUTOFAMILIA WHERE PROFA_EMPRESA = :EMPRESA "
                                           "AND PROFA_ID = :ID"),
                            {{"EMPRESA", c.Empresa}, {"ID", f.id}})
               .toString()
               .trimmed();
  return f;
}

// The family's products of every company, or of the current one when 4.18.455 is "Não".
QString daFamilia(vd::Params& p, int id) {
  // Besides returning the clause, this adds the parameters it names to p, so the statement must
  // run with the same p. Both forms start with WHERE, and a caller may append further AND
  // conditions.
  p.set(QStringLiteral("FAMILIA"), id);
  const QVariant parametro =
      banco().selectValue(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :PARAM"),
                          {{"PARAM", QStringLiteral("4.18.455")}});
  // A parameter that is missing or holds anything but "Não" widens the change to every company.
  if (parametro.toString().trimmed() != u"Não") return QStringLiteral(" WHERE PRO_IDPRODUTOFAMILIA = :FAMILIA");
  p.set(QStringLiteral("EMPRESA"), contexto().Empresa);
  return QStringLiteral(" WHERE PRO_IDPRODUTOFAMILIA = :FAMILIA AND PRO_EMPRESA = :EMPRESA");
}

bool confirma(const QString& pergunta) {
  // The No button is the default, and any result other than Yes is a refusal.
  return CaixaDialogo(pergunta, vd::MsgDlgType::Confirmation, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0, vd::mrNo) ==
         vd::mrYes;
}

// The family's rows changed in one transaction while the wait window shows.
void atualiza(const QString& sql, const vd::Params& p) {
  // Declared before the transaction, so it is destroyed after it and the window stays up until the
  // commit is done.
  const auto aguarde = MostraAguarde();
  vd::Transaction t(banco());
  banco().execSQL(sql, p);
  t.commit();
}

}  // namespace

void AtualizaPrecosFamilia(const QString& produto, const AuditoriaFamilia& auditoria) {
  const auto f = familiaDe(produto);
  if (!f) return;
  // A refusal here skips only the prices; the promotion step below still runs.
  if (confirma(QStringLiteral("Você deseja atualizar os preços todos os produtos relacionados a Família: ") + kCR +
               f->rotulo() + u'?')) {
    auditoria(QStringLiteral("Usuário confirmou a atualização de preços todos os produtos relacionados a Família: ") +
              f->rotulo());
    vd::Params p;
    QStringList atribuicoes;
    for (const char* col : kColunasPreco) {
      // mid(4) cuts the "PRO_" prefix: "PRO_VALORVISTA" gives "PRO_VALORVISTA = :VALORVISTA", with
      // VALORVISTA as the parameter's name.
      const QString coluna = QString::fromLatin1(col), nome = coluna.mid(4);
      atribuicoes << coluna + QStringLiteral(" = :") + nome;
      p.set(nome, f->valor(col).toDouble());
    }
    // Must run before atualiza, as it adds FAMILIA, and perhaps EMPRESA, to p. No column above
    // yields either name, so nothing is overwritten.
    const QString onde = daFamilia(p, f->id);
    atualiza(QStringLiteral("UPDATE PRODUTO SET ") + atribuicoes.join(QStringLiteral(", ")) + onde, p);
  }
  AtualizaPromocaoFamilia(produto, auditoria);
}

void AtualizaPromocaoFamilia(const QString& produto, const AuditoriaFamilia& auditoria) {
  const auto f = familiaDe(produto);
  if (!f) return;
  const QString promocao = f->valor("PRO_PROMOCAO").toString().trimmed();
  // The flag is stored as text and compared exactly; any other value, the empty one included,
  // takes the path for switching off.
  if (promocao == u"True") {
    if (!confirma(QStringLiteral("Você deseja habilitar promoção para todos os produtos relacionados a ") + kCR +
                  QStringLiteral("Família: ") + f->rotulo() + u'?'))
      return;
    auditoria(
        QStringLiteral("Usuário confirmou a ativação de promoção para todos os produtos relacionados a Família: ") +
        f->rotulo());
  } else {
    // The parameter PRODUTO carries the saved product's promotion flag here, not its code. The
    // query looks for flags in the family that differ from it.
    vd::Params p{{"PRODUTO", promocao}};
    const QString onde = daFamilia(p, f->id);
    const vd::ResultSet outros =
        banco().select(QStringLiteral("SELECT DISTINCT(PRO_PROMOCAO) AS PRO_PROMOCAO FROM PRODUTO") + onde +
                           QStringLiteral(" AND PRO_PROMOCAO <> :PRODUTO"),
                       p);
    // With no differing flag, or a blank one in the first row, there is nothing to switch off and
    // the operator is not asked.
    if (outros.rows.isEmpty() || outros.rows.first().value(0).toString().trimmed().isEmpty()) return;
    if (!confirma(QStringLiteral("Existem produtos com promoção habilitado relacionados a ") + kCR +
                  QStringLiteral("Família: ") + f->rotulo() + kCR +
                  QStringLiteral("Deseja desativar a promoção para esses produtos?")))
      return;
    auditoria(
        QStringLiteral("Usuário confirmou a desativação da promoção para todos os produtos relacionados a Família: ") +
        f->rotulo());
  }
  vd::Params p{{"PROMOCAO", f->valor("PRO_PROMOCAO")},
               {"VALORPROMOCAO", f->valor("PRO_VALORPROMOCAO")},
               {"DATAPROMOCAO", f->valor("PRO_DATAPROMOCAO")},
               {"DATAFINAL", f->valor("PRO_DATAFINAL")},
               {"QTDEPROMOCAO", f->valor("PRO_QTDEPROMOCAO")}};
  // The clause is built again because this p is a new set that lacks the family's parameters.
  const QString onde = daFamilia(p, f->id);
  atualiza(QStringLiteral("UPDATE PRODUTO SET PRO_PROMOCAO = :PROMOCAO, PRO_VALORPROMOCAO = :VALORPROMOCAO, "
                          "PRO_DATAPROMOCAO = :DATAPROMOCAO, PRO_DATAFINAL = :DATAFINAL, PRO_QTDEPROMOCAO = "
                          ":QTDEPROMOCAO") +
               onde,
           p);
}

}  // namespace funcoes
