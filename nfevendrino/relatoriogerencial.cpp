/*
 * Builds a list of a company's invoices in memory, with taxes worked out from each invoice's
 * items, and serves it tab by tab. Gerar checks the request, composes the bound query and hands
 * its result to calcula, which fills linhas_ and, in step with it, comCarta_. LinhasDaAba picks
 * row indexes through aceita and Totais sums over those indexes, so both describe the last report
 * until another replaces it or Fecha drops it. CartasCorrecao goes back to the database for one
 * row, found by such an index.
 */
#include "nfevendrino/relatoriogerencial.h"

#include <QDate>
#include <QSet>

#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace nfevendrino {

namespace {

// The order must match the values calcula appends to each row, since they are paired by position.
// Moving a name here alone would put one tax under another's column.
const QStringList kCalculados{"VALORPRODUTO", "VALORICMS", "VALORIPI", "VALORPIS", "VALORCOFINS", "VALORISSQN"};

// Text that is no real date, such as 31/02, gives an invalid QDate, which Gerar tests before using
// it.
QDate converteData(const QString& texto) {
  return QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
}

// A null or non-numeric cell reads as 0, so it leaves a sum unchanged.
double valor(const vd::report::TableData& t, int linha, const char* campo) {
  return t.value(linha, QString::fromLatin1(campo)).toDouble();
}

}  // namespace

// "5.102" gives "5" plus "102", that is 5102. The second character is skipped without checking
// that it is a dot.
QString CFOPSemPonto(const QString& edit) {
  const QString t = edit.trimmed();
  if (t == u".") return {};
  if (t.size() == 4) return t;
  return t.left(1) + t.mid(2, 3);
}

// The connection and the audit object are kept by reference, so both must outlive the report.
RelatorioGerencial::RelatorioGerencial(vd::Connection& c, const Auditoria& auditoria, QString empresa, QString tipoNota)
    : c_(c), auditoria_(auditoria), empresa_(std::move(empresa)), tipo_(std::move(tipoNota)) {}

bool RelatorioGerencial::Gerar(const CriterioGerencial& k) {
  if (!auditoria_.TestaAcesso(QStringLiteral("4.32.05.001"))) return false;
  pisCofinsEmpresa_ = funcoes::ParametroIgual(QStringLiteral("4.18.123"), QStringLiteral("Sim"));
  const QDate inicio = converteData(k.dataInicial), fim = converteData(k.dataFinal);
  if (!inicio.isValid()) {
    funcoes::MensagemSistema(QStringLiteral("Data Inicial Inválida,\rFavor informar um data válida."));
    return false;
  }
  if (!fim.isValid()) {
    funcoes::MensagemSistema(QStringLiteral("Data Final Inválida,\rFavor informar um data válida."));
    return false;
  }
  if (!k.Digitacao && !k.Assinada && !k.Impressa && !k.Cancelada) {
    funcoes::MensagemSistema(QStringLiteral("Selecione no mínimo um Status para gerar o relatório!"));
    return false;
  }
  // BETWEEN includes both the first and the last day of the period.
  QString sql = QStringLiteral(
      "SELECT * FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMNFE IS NOT NULL AND NF_NUMNFE <> 0 AND NF_EMISSAO "
      "BETWEEN :DATAINICIAL AND :DATAFINAL AND NF_TIPO = :TIPO");
  vd::Params p{{"EMPRESA", empresa_}, {"DATAINICIAL", inicio}, {"DATAFINAL", fim}, {"TIPO", tipo_}};
  QStringList status;
  if (k.Digitacao) {
    // A null, blank or "T" status counts as the same group here; aceita must keep the same
    // grouping, or selected rows would show in no status tab.
    status << QStringLiteral("NF_STATUSNFE IS NULL OR NF_STATUSNFE = :STATUSVAZIO OR NF_STATUSNFE = :STATUST");
    p.set(QStringLiteral("STATUSVAZIO"), QString());
    p.set(QStringLiteral("STATUST"), QStringLiteral("T"));
  }
  const std::pair<bool, const char*> letras[] = {{k.Assinada, "A"}, {k.Impressa, "I"}, {k.Cancelada, "C"}};
  // Each marked status gets its own parameter, for example :STATUSA bound to "A", so several can
  // stand in one OR list.
  for (const auto& [marcado, letra] : letras) {
    if (!marcado) continue;
    const QString nome = QStringLiteral("STATUS") + QLatin1String(letra);
    status << QStringLiteral("NF_STATUSNFE = :") + nome;
    p.set(nome, QString::fromLatin1(letra));
  }
  // The parentheses are needed because AND binds tighter than OR; without them an alternative
  // status would escape the company, period and type conditions. The list has at least one entry,
  // as the check above guarantees.
  sql += QStringLiteral(" AND (") + status.join(QStringLiteral(" OR ")) + u')';
  switch (k.filtro) {
    case FiltroGerencial::CFOP:
      sql += QStringLiteral(" AND NF_NATUREZA = :NATUREZA");
      p.set(QStringLiteral("NATUREZA"), CFOPSemPonto(k.cfop));
      break;
    case FiltroGerencial::Estados:
      sql += QStringLiteral(" AND NF_CLIUF = :UF");
      p.set(QStringLiteral("UF"), k.estado);
      break;
    case FiltroGerencial::Cliente:
      sql += QStringLiteral(" AND NF_CLIENTE = :CLIENTE");
      p.set(QStringLiteral("CLIENTE"), k.cliente);
      break;
    case FiltroGerencial::Cidade:
      sql += QStringLiteral(" AND NF_CLICIDADE = :CIDADE");
      p.set(QStringLiteral("CIDADE"), k.cidade);
      break;
    case FiltroGerencial::Todos:
      break;
  }
  sql += QStringLiteral(" ORDER BY NF_EMPRESA, NF_STATUSNFE, NF_NUMNFE, NF_EMISSAO");
  calcula(c_.select(sql, p));
  return true;
}

void RelatorioGerencial::calcula(const vd::ResultSet& notas) {
  QStringList campos;
  for (const vd::ColumnInfo& col : notas.columns) campos << col.name;
  // A new table replaces the old one instead of being cleared, so a caller still holding the
  // pointer from Linhas keeps the earlier rows unchanged.
  linhas_ = std::make_shared<vd::report::TableData>(campos + kCalculados);
  comCarta_.clear();
  const auto empresa = c_.select(
      QStringLiteral("SELECT EMP_PIS, EMP_COFINS, EMP_ISS, EMP_OCULTARICMS FROM EMPRESA WHERE EMP_CODIGO = :E"),
      {{"E", empresa_}});
  // With no company row this is an empty list, and the rates then read as 0 and ICMS is not
  // hidden.
  const QVariantList emp = empresa.rows.value(0);
  const double empPis = emp.value(0).toDouble(), empCofins = emp.value(1).toDouble(), empIss = emp.value(2).toDouble();
  const bool ocultaICMS = emp.value(3).toString().trimmed() == u"True";
  // Loaded once for the company and type, which saves a query per invoice. The codes are trimmed
  // like numero below, so padding cannot spoil the match.
  QSet<QString> comCarta;
  for (const QVariantList& l :
       c_.select(
             QStringLiteral("SELECT DISTINCT NFCC_CODIGO FROM NFCARTACORRECAO WHERE NFCC_EMPRESA = :E AND NFCC_TIPO = "
                            ":T"),
             {{"E", empresa_}, {"T", tipo_}})
           .rows)
    comCarta.insert(l[0].toString().trimmed());
  const int iNumero = notas.columnIndex(QStringLiteral("NF_NUMERO"));
  const int iICMS = notas.columnIndex(QStringLiteral("NF_VLRICMS"));
  for (const QVariantList& nota : notas.rows) {
    const QString numero = nota.value(iNumero).toString().trimmed();
    double produto = 0, ipi = 0, pis = 0, cofins = 0, issqn = 0;
    const auto itens =
        c_.select(QStringLiteral(
                      "SELECT I.NFI_VLRTOTAL, I.NFI_ALIQUOTAIPI, P.PRO_CODIGO, P.PRO_ALIQUOTAPIS, P.PRO_ALIQUOTACOFINS "
                      "FROM NFITENS I LEFT JOIN PRODUTO P ON P.PRO_EMPRESA = I.NFI_EMPRESA AND P.PRO_CODIGO = "
                      "I.NFI_PRODUTO WHERE I.NFI_EMPRESA = :E AND I.NFI_CODIGO = :N AND I.NFI_TIPO = :T"),
                  {{"E", empresa_}, {"N", numero}, {"T", tipo_}});
    // Taxes are summed item by item without rounding: an item of 200.00 with 5% IPI adds 10.00.
    for (const QVariantList& i : itens.rows) {
      const double total = i[0].toDouble();
      produto += total;
      ipi += total * i[1].toDouble() / 100;
      // Company rates apply to every item alike. Otherwise the product's own rates are used, and
      // an item whose product the LEFT JOIN did not find (null PRO_CODIGO) counts only towards
      // products and IPI.
      if (pisCofinsEmpresa_) {
        pis += total * empPis / 100;
        cofins += total * empCofins / 100;
      } else if (!i[2].isNull()) {
        pis += total * i[3].toDouble() / 100;
        cofins += total * i[4].toDouble() / 100;
        issqn += total * empIss / 100;
      }
    }
    // The invoice's own columns come first, then the six values in the order of kCalculados.
    // Hiding ICMS zeroes only VALORICMS; NF_VLRICMS stays in the row as read.
    linhas_->addRow(nota +
                    QVariantList{produto, ocultaICMS ? 0.0 : nota.value(iICMS).toDouble(), ipi, pis, cofins, issqn});
    // One flag per row, added together with it, so that the same index serves both lists.
    comCarta_ << comCarta.contains(numero);
  }
}

// The status tabs exclude one another, but the correction letter tab looks at the flag alone, so
// an invoice can appear there and in its status tab.
bool RelatorioGerencial::aceita(AbaGerencial aba, int linha) const {
  const QString status = linhas_->value(linha, QStringLiteral("NF_STATUSNFE")).toString().trimmed();
  switch (aba) {
    case AbaGerencial::Digitacao:
      return status.isEmpty() || status == u"T";
    case AbaGerencial::Assinada:
      return status == u"A";
    case AbaGerencial::Impressa:
      return status == u"I";
    case AbaGerencial::Cancelada:
      return status == u"C";
    case AbaGerencial::CartaCorrecao:
      return comCarta_.value(linha);
  }
  return false;
}

// Returns indexes into the full table, not positions within the tab. Without a report the loop
// does not run and the list is empty.
QList<int> RelatorioGerencial::LinhasDaAba(AbaGerencial aba) const {
  QList<int> r;
  for (int i = 0; linhas_ && i < linhas_->rowCount(); ++i)
    if (aceita(aba, i)) r << i;
  return r;
}

// linhas_ is dereferenced only inside the loop, which has no turns when there is no report, so the
// totals are then all 0.
TotaisGerencial RelatorioGerencial::Totais(AbaGerencial aba) const {
  TotaisGerencial t;
  for (int i : LinhasDaAba(aba)) {
    const auto& l = *linhas_;
    t.Produtos += valor(l, i, "VALORPRODUTO");
    t.ICMS += valor(l, i, "VALORICMS");
    t.Frete += valor(l, i, "NF_VLRFRETE");
    t.Seguro += valor(l, i, "NF_VALORSEGURO");
    t.Desconto += valor(l, i, "NF_VLRDESCONTO");
    t.OutrasDespesas += valor(l, i, "NF_OUTRASDESPESAS");
    t.ICMSST += valor(l, i, "NF_ICMSSUBSTITUICAO");
    t.PIS += valor(l, i, "VALORPIS");
    t.COFINS += valor(l, i, "VALORCOFINS");
    t.IPI += valor(l, i, "VALORIPI");
    t.ISSQN += valor(l, i, "VALORISSQN");
    t.NFe += valor(l, i, "NF_VALOR");
  }
  return t;
}

// Decided from the criteria passed in and the note type, not from the rows, so a tab may be listed
// with nothing in it.
QList<AbaGerencial> RelatorioGerencial::AbasVisiveis(const CriterioGerencial& k) const {
  QList<AbaGerencial> r;
  if (k.Digitacao) r << AbaGerencial::Digitacao;
  if (k.Assinada) r << AbaGerencial::Assinada;
  if (k.Impressa) r << AbaGerencial::Impressa;
  if (k.Cancelada) r << AbaGerencial::Cancelada;
  if (tipo_ == u"NF") r << AbaGerencial::CartaCorrecao;
  return r;
}

// Expects an index of the full table, as LinhasDaAba gives; one out of range, or no report, yields
// an empty result. The key comes from the row itself.
vd::ResultSet RelatorioGerencial::CartasCorrecao(int linha) const {
  if (!linhas_ || linha < 0 || linha >= linhas_->rowCount()) return {};
  return c_.select(QStringLiteral("SELECT * FROM NFCARTACORRECAO WHERE NFCC_EMPRESA = :E AND NFCC_CODIGO = :N AND "
                                  "NFCC_TIPO = :T ORDER BY NFCC_SEQUENCIA"),
                   {{"E", linhas_->value(linha, QStringLiteral("NF_EMPRESA"))},
                    {"N", linhas_->value(linha, QStringLiteral("NF_NUMERO"))},
                    {"T", linhas_->value(linha, QStringLiteral("NF_TIPO"))}});
}

}  // namespace nfevendrino
