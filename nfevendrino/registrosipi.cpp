// The IPI group of an item (O with O07 and O10, or O08) and its import tax record P.
#include "nfevendrino/geradortxt.h"
#include "platform/core/format.h"
#include "platform/data/dberror.h"

namespace nfevendrino {

// Writes the group for an item with an IPI rate, or for a recipient abroad even at rate zero,
// except on an NFC-e. The CST, chosen by the direction of the operation, then decides between the
// taxed pair O07 and O10 and the single O08.
QStringList GeradorTXT::registrosIPI(const Linha& nota, const Linha& item, const Linha& produto,
                                     const TributosItem& t) {
  const bool exportacao = nota.s("NF_CLIUF") == u"EX" && nota.s("NF_TIPO") != u"NC";
  if (!(item.d("NFI_ALIQUOTAIPI") > 0 || exportacao)) return {};
  // The framing code comes from the taxation rule or from the product, and a blank one becomes
  // "999". The five bars below leave four empty fields before it.
  QString enquadramento = t.porRegra ? t.tes.CEnqIPI : produto.s("PRO_IPICENQ");
  if (enquadramento.trimmed().isEmpty()) enquadramento = QStringLiteral("999");
  QStringList linhas{QStringLiteral("O|||||") + enquadramento};

  const bool entrada = a_.TipoOperacao == u"0";
  const bool saida = a_.TipoOperacao == u"1";
  // The item holds one CST for entry and one for exit. A code found in neither list of its
  // direction leaves line O on its own.
  const QString cst = entrada ? t.dados.CSTIPIEntradaItem : saida ? t.dados.CSTIPISaidaItem : QString();
  const QStringList tributada = entrada ? QStringList{"00", "49"} : QStringList{"50", "99"};
  const QStringList naoTributada =
      entrada ? QStringList{"01", "02", "03", "04", "05"} : QStringList{"51", "52", "53", "54", "55"};
  if ((entrada || saida) && tributada.contains(cst)) {
    // Rule amounts are taken as computed. Otherwise the tax is the item's stored total and the
    // base is quantity times unit price: 3 at 1.333 gives 3.999, written as 4.00.
    const double valor = t.porRegra ? t.valores.VIPI : vd::roundDecimalText(item.d("NFI_TOTALIPI"), 2);
    const double base = t.porRegra ? t.valores.BCIPI : item.d("NFI_QTDE") * item.d("NFI_VLRUNIT");
    linhas << QStringLiteral("O07|") + cst + u'|' + decimal(valor);
    linhas << QStringLiteral("O10|") + decimal(vd::roundDecimalText(base, 2)) + u'|' +
                  decimal(item.d("NFI_ALIQUOTAIPI"));
  } else if ((entrada || saida) && naoTributada.contains(cst)) {
    linhas << QStringLiteral("O08|") + cst;
  }
  return linhas;
}

std::optional<Linha> GeradorTXT::importacaoDoItem(const Linha& item) {
  // While the invoice is written, one read tells whether it has any import rows at all.
  if (LembraCadastros::ativo() &&
      !umaLinha(c_,
                QStringLiteral("SELECT FIRST 1 NFII_CODIGO FROM NFITENSIMPORTACAO WHERE NFII_EMPRESA = :E AND "
                               "NFII_CODIGO = :N"),
                {{"E", item.s("NFI_EMPRESA")}, {"N", item.s("NFI_CODIGO")}}))
    return std::nullopt;
  // The sequence and product are part of the key, so two lines of the same product each find their
  // own import row.
  return umaLinha(c_,
                  QStringLiteral("SELECT * FROM NFITENSIMPORTACAO WHERE NFII_EMPRESA = :E AND NFII_CODIGO = :N AND "
                                 "NFII_TIPO = :T AND NFII_SEQUENCIA = :S AND NFII_PRODUTO = :P"),
                  {{"E", item.s("NFI_EMPRESA")},
                   {"N", item.s("NFI_CODIGO")},
                   {"T", item.s("NFI_TIPO")},
                   {"S", item.v("NFI_SEQI")},
                   {"P", item.s("NFI_PRODUTO")}});
}

// Adds the import tax to somas_.II as it writes the record, so it must run once per item; a second
// call would count the tax twice.
QString GeradorTXT::registroP(const Linha& item) {
  try {
    const auto di = importacaoDoItem(item);
    if (!di) return {};
    somas_.II += vd::roundDecimalText(di->d("NFII_VLRIMPOSTOIMPORTACAO"), 2);
    return QStringLiteral("P|") +
           QStringList{decimal(di->d("NFII_BASECALCULO")), decimal(di->d("NFII_DESPESASADEANEIRAS")),
                       decimal(di->d("NFII_VLRIMPOSTOIMPORTACAO")), decimal(di->d("NFII_VLRIOF"))}
               .join(u'|');
  } catch (const vd::DbError&) {
    return {};  // an unreadable import row leaves the item without its import tax
  }
}

}  // namespace nfevendrino
