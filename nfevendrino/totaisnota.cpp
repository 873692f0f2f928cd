/*
 * Keeps a snapshot of a transmitted invoice in two tables, one row for the header and one for each
 * item. GravaTotaisNotaFiscal takes all values from the document object and uses the database only
 * to see which rows exist. Inside one transaction it first handles the header, then walks the
 * items, and commits at the end. The two checks are independent, so a header already stored does
 * not stop absent item rows from being added. Two helpers prepare values: one rounds the header
 * amounts to cents, the other picks the ICMS code of an item.
 */
#include "nfevendrino/totaisnota.h"

#include "nfe/document/xml/conversao.h"

namespace nfevendrino {

namespace {

// Rounds while the value is still a Currency and converts to double afterwards. Only the header
// amounts pass through here; the item amounts are stored without this rounding.
double duas(vd::Currency v) {
  return v.rounded(2).toDouble();
}

// The ICMS situation the item was taxed by: its CSOSN under the simple regime, its CST otherwise. (Reading only
// the CST would give "00" to every simple-regime item, since the model keeps a CST there too.)
QVariant situacaoICMS(const vd::nfe::TICMS& icms) {
  // The code is stored as a number, so leading zeros go: CST "00" becomes 0 and CSOSN "102"
  // becomes 102.
  if (icms.CSOSN != vd::nfe::csosnVazio) return vd::nfe::CSOSNToStr(icms.CSOSN).toInt();
  const QString cst = vd::nfe::CSTICMSToStr(icms.CST);
  bool ok = false;
  const int n = cst.toInt(&ok);
  // A code that is not a number gives a null value instead of 0, because 0 already stands for CST
  // "00".
  return ok ? QVariant(n) : QVariant();
}

}  // namespace

void GravaTotaisNotaFiscal(vd::Connection& c, const ChaveNota& chave, const vd::nfe::TNFe& nfe) {
  using namespace vd::nfe;
  vd::Transaction t(c);
  // The invoice key, shared by the header count and, as a copy, by the statements of each item.
  const vd::Params k{{"E", chave.empresa}, {"N", chave.numero}, {"T", chave.tipo}};
  const int cabecalhos =
      c.selectValue(QStringLiteral("SELECT COUNT(*) FROM NFISCALTOTAIS WHERE NFT_EMPRESA = :E AND NFT_NUMERO = :N AND "
                                   "NFT_TIPO = :T"),
                    k)
          .toInt();
  if (cabecalhos == 0) {
    const TICMSTot& tot = nfe.Total.ICMSTot;
    c.execSQL(QStringLiteral(
                  "INSERT INTO NFISCALTOTAIS (NFT_EMPRESA, NFT_NUMERO, NFT_TIPO, NFT_BASECALCICMS, NFT_VALORICMS, "
                  "NFT_BASECALCICMSST, NFT_VALORICMSST, NFT_VALORTOTALPRODUTOS, NFT_VALORFRETE, NFT_VALORSEGURO, "
                  "NFT_VALORDESCONTO, NFT_VALORIMPIMPORTACAO, NFT_VALOROUTRAS, NFT_VALORIPI, NFT_VALORPIS, "
                  "NFT_VALORCOFINS, NFT_VALORTOTALNOTA) VALUES (:E, :N, :T, :BC, :ICMS, :BCST, :ST, :PROD, :FRETE, "
                  ":SEG, :DESC, :II, :OUTRO, :IPI, :PIS, :COFINS, :NF)"),
              {{"E", chave.empresa},
               {"N", chave.numero},
               {"T", chave.tipo},
               {"BC", duas(tot.vBC)},
               {"ICMS", duas(tot.vICMS)},
               {"BCST", duas(tot.vBCST)},
               {"ST", duas(tot.vST)},
               {"PROD", duas(tot.vProd)},
               {"FRETE", duas(tot.vFrete)},
               {"SEG", duas(tot.vSeg)},
               {"DESC", duas(tot.vDesc)},
               {"II", duas(tot.vII)},
               {"OUTRO", duas(tot.vOutro)},
               {"IPI", duas(tot.vIPI)},
               {"PIS", duas(tot.vPIS)},
               {"COFINS", duas(tot.vCOFINS)},
               {"NF", duas(tot.vNF)}});
  }
  for (const TDetCollectionItem& det : nfe.Det) {
    const TProd& p = det.Prod;
    const TImposto& i = det.Imposto;
    // Each item starts from a fresh copy of the key, so no value of the previous item can reach
    // this one's row.
    vd::Params pi = k;
    pi.set(QStringLiteral("PROD"), p.cProd);
    // The sequence is part of the row's identity, so a product sold on two lines of the invoice
    // gets two rows.
    pi.set(QStringLiteral("SEQ"), p.nItem);
    const int itens = c.selectValue(QStringLiteral("SELECT COUNT(*) FROM NFISCALTOTAISITENS WHERE NFTI_EMPRESA = :E "
                                                   "AND NFTI_CODIGO = :N AND NFTI_TIPO = :T AND NFTI_PRODUTO = :PROD "
                                                   "AND NFTI_SEQI = :SEQ"),
                                    pi)
                          .toInt();
    // Skips this item only; the following ones are still checked and written.
    if (itens > 0) continue;
    // The names are the placeholders of the INSERT below. A new column needs three changes that
    // must agree: an entry here, the column name, and its placeholder at the same position in the
    // VALUES list.
    const std::initializer_list<std::pair<QString, QVariant>> valores{
        {"BARRA", p.cEAN},
        {"DESCR", p.xProd},
        {"NCM", p.NCM},
        {"CFOP", p.CFOP.toInt()},
        {"UN", p.uCom},
        {"QTDE", p.qCom.toDouble()},
        {"VUNIT", vd::Currency::fromDouble(p.vUnCom).toDouble()},
        {"VTOTAL", p.vProd.toDouble()},
        {"ORIG", static_cast<int>(i.ICMS.orig)},
        {"CST", situacaoICMS(i.ICMS)},
        {"MODBC", static_cast<int>(i.ICMS.modBC)},
        {"ICMSBC", i.ICMS.vBC.toDouble()},
        {"REDBC", i.ICMS.pRedBC.toDouble()},
        {"PICMS", i.ICMS.pICMS.toDouble()},
        {"VICMS", i.ICMS.vICMS.toDouble()},
        {"MODBCST", static_cast<int>(i.ICMS.modBCST)},
        {"MVA", i.ICMS.pMVAST.toDouble()},
        {"REDBCST", i.ICMS.pRedBCST.toDouble()},
        {"BCST", i.ICMS.vBCST.toDouble()},
        {"PST", i.ICMS.pICMSST.toDouble()},
        {"IPICST", CSTIPIToStr(i.IPI.CST).toInt()},
        {"IPIBC", i.IPI.vBC.toDouble()},
        {"PIPI", i.IPI.pIPI.toDouble()},
        {"VIPI", i.IPI.vIPI.toDouble()},
        {"PISCST", CSTPISToStr(i.PIS.CST).toInt()},
        {"PISBC", i.PIS.vBC.toDouble()},
        {"PPIS", i.PIS.pPIS.toDouble()},
        {"PISQ", i.PIS.qBCProd.toDouble()},
        {"PISAL", i.PIS.vAliqProd.toDouble()},
        {"VPIS", i.PIS.vPIS.toDouble()},
        {"COFCST", CSTCOFINSToStr(i.COFINS.CST).toInt()},
        {"COFBC", i.COFINS.vBC.toDouble()},
        {"PCOF", i.COFINS.pCOFINS.toDouble()},
        {"COFQ", i.COFINS.qBCProd.toDouble()},
        {"COFAL", i.COFINS.vAliqProd.toDouble()},
        {"VCOF", i.COFINS.vCOFINS.toDouble()}};
    // Added to the set that already holds the key, product and sequence, so one set serves both
    // the count and the insert.
    for (const auto& [nome, valor] : valores) pi.set(nome, valor);
    c.execSQL(
        QStringLiteral(
            "INSERT INTO NFISCALTOTAISITENS (NFTI_EMPRESA, NFTI_CODIGO, NFTI_TIPO, NFTI_PRODUTO, NFTI_SEQI, "
            "NFTI_CODIGOBARRA, NFTI_DESCRICAO, NFTI_NCM, NFTI_CFOP, NFTI_UNIDADE, NFTI_QUANTIDADE, NFTI_VALORUNITARIO, "
            "NFTI_VALORTOTAL, NFTI_ORIGEM, NFTI_CSTCSOSN, NFTI_ICMSMODDETBC, NFTI_ICMSVALORBC, NFTI_ICMSPORCREDBC, "
            "NFTI_ICMSPORCENTAGEM, NFTI_ICMSVALOR, NFTI_ICMSSTMODDETBC, NFTI_ICMSSTPORCIVA, NFTI_ICMSSTPORCREDBC, "
            "NFTI_ICMSSTVALORBC, NFTI_ICMSSTPORC, NFTI_IPICST, NFTI_IPIVALORBC, NFTI_IPIPORCENTAGEM, NFTI_IPIVALOR, "
            "NFTI_PISCST, NFTI_PISVALORBC, NFTI_PISPORCENTAGEM, NFTI_PISQTDEBC, NFTI_PISALIQUOTAVALOR, "
            "NFTI_PISVALOR, NFTI_COFINSCST, NFTI_COFINSVALORBC, NFTI_COFINSPORCENTAGEM, NFTI_COFINSQTDEBC, "
            "NFTI_COFINSALIQUOTAVALOR, NFTI_COFINSVALOR) VALUES (:E, :N, :T, :PROD, :SEQ, :BARRA, :DESCR, :NCM, "
            ":CFOP, :UN, :QTDE, :VUNIT, :VTOTAL, :ORIG, :CST, :MODBC, :ICMSBC, :REDBC, :PICMS, :VICMS, :MODBCST, "
            ":MVA, :REDBCST, :BCST, :PST, :IPICST, :IPIBC, :PIPI, :VIPI, :PISCST, :PISBC, :PPIS, :PISQ, :PISAL, "
            ":VPIS, :COFCST, :COFBC, :PCOF, :COFQ, :COFAL, :VCOF)"),
        pi);
  }
  // Must stay after the loop: committing earlier would let a failure at a later item leave a
  // header with only part of its items.
  t.commit();
}

}  // namespace nfevendrino
