// The records after the items read into the document: totals (W02, W17, W23), transport (X to X26),
// billing (Y02, Y07), payments (Y10), additional information (Z, Z04, Z10), export (ZA) and purchase (ZB).
#include <QRegularExpression>

#include "nfe/document/xml/auxiliar.h"
#include "nfevendrino/leitortxt_p.h"

namespace nfevendrino::leitura {

using namespace vd::nfe;

namespace {

// The invoice total: the file's, or, when the totals are checked and the sum of the parts differs from it in
// either direction, the sum if the user takes it. The total is never changed without the question.
Currency totalConferido(const Estado& e, const Campos& r) {
  const Currency total = r.valor(14, true);
  const ContextoLeitura& c = e.contexto;
  if (!c.validaTotais) return total;
  const Currency soma =
      r.valor(5) + r.valor(4) + r.valor(6) + r.valor(7) - r.valor(8) + r.valor(10) + r.valor(13) + e.foraDoTotal;
  if (soma == total || !c.confirmaTotal) return total;
  return c.confirmaTotal(soma, total) ? soma : total;
}

void registroW02(Estado& e, const Campos& r) {
  TICMSTot& t = e.nfe.Total.ICMSTot;
  const Currency total = totalConferido(e, r);
  t.vBC = r.valor(1);
  t.vICMS = r.valor(2);
  // The substitution retained on earlier stages is no tax of this invoice.
  if (!r.t(3).isEmpty()) t.vBCST = r.valor(3) - e.baseRetida;
  if (!r.t(4).isEmpty()) t.vST = r.valor(4) - e.stRetido;
  t.vProd = r.valor(5);
  t.vFrete = r.valor(6);
  t.vSeg = r.valor(7);
  t.vDesc = r.t(8).isEmpty() ? e.descontosItens : r.valor(8);
  t.vII = r.valor(9);
  t.vIPI = r.valor(10);
  t.vPIS = r.valor(11);
  t.vCOFINS = r.valor(12);
  t.vOutro = r.valor(13);
  t.vNF = total - e.stRetido;
  Currency desonerado;
  for (const TDetCollectionItem& item : e.nfe.Det) desonerado += item.Imposto.ICMS.vICMSDeson;
  t.vICMSDeson = desonerado > Currency() ? desonerado : Currency();
}

void transporte(Estado& e, const Campos& r) {
  TTransp& t = e.nfe.Transp;
  const QString& id = r.id;
  if (id == u"X") {
    static const QHash<QString, TdfeModalidadeFrete> modos{
        {"0", mfContaEmitente}, {"1", mfContaDestinatario}, {"2", mfContaTerceiros}, {"9", mfSemFrete}};
    t.modFrete = modos.value(r.t(1), t.modFrete);
  } else if (id == u"X03") {
    t.Transporta.xNome = r.t(1);
    t.Transporta.IE = r.t(2);
    t.Transporta.xEnder = r.t(3);
    t.Transporta.UF = r.t(4);
    t.Transporta.xMun = r.t(5);
  } else if (id == u"X04" || id == u"X05") {
    t.Transporta.CNPJCPF = r.t(1);
  } else if (id == u"X11") {
    t.retTransp.vServ = r.valor(1);
    t.retTransp.vBCRet = r.valor(2);
    t.retTransp.pICMSRet = r.taxa(3);
    t.retTransp.vICMSRet = r.valor(4);
    t.retTransp.CFOP = r.t(5);
    t.retTransp.cMunFG = r.inteiro(6);
  } else if (id == u"X18") {
    t.veicTransp = {r.t(1), r.t(2), r.t(3)};
  } else if (id == u"X22") {
    t.Reboque.Add() = {r.t(1), r.t(2), r.t(3)};
  } else if (id == u"X26") {
    TVolCollectionItem& v = t.Vol.Add();
    v.qVol = r.inteiro(1);
    v.esp = r.t(2);
    v.marca = r.t(3);
    v.nVol = r.t(4);
    v.pesoL = r.taxa(5);
    v.pesoB = r.taxa(6);
  }
}

void pagamento(Estado& e, const Campos& r) {
  TpagCollectionItem& p = e.nfe.pag.Add();
  p.vPag = r.valor(1, true);
  static const QHash<QString, TdfeFormaPagamento> formas{{"DINHEIRO", fpDinheiro},
                                                         {"CHEQUE", fpCheque},
                                                         {"CARTAO CREDITO", fpCartaoCredito},
                                                         {"CARTAO DEBITO", fpCartaoDebito},
                                                         {"CREDITO LOJA", fpCreditoLoja},
                                                         {"VALE ALIMENTACAO", fpValeAlimentacao},
                                                         {"VALE REFEICAO", fpValeRefeicao},
                                                         {"VALE PRESENTE", fpValePresente},
                                                         {"VALE COMBUSTIVEL", fpValeCombustivel}};
  p.tPag = formas.value(r.t(2), fpOutro);
  const bool cartao =
      p.tPag == fpCartaoCredito || p.tPag == fpCartaoDebito || p.tPag == fpValeAlimentacao || p.tPag == fpValeRefeicao;
  if (!cartao || r.vazio(3)) return;
  static const QHash<QString, TdfeBandeiraCartao> bandeiras{{"VISA", bcVisa},
                                                            {"MASTERCARD", bcMasterCard},
                                                            {"AMERICAN EXPRESS", bcAmericanExpress},
                                                            {"SOROCRED", bcSorocred}};
  p.CNPJ.clear();
  p.cAut = r.t(3);
  p.tBand = bandeiras.value(r.t(4), bcOutros);
}

}  // namespace

void totais(Estado& e, const Campos& r) {
  TNFe& n = e.nfe;
  const QString& id = r.id;
  if (id == u"W02") {
    registroW02(e, r);
  } else if (id == u"W17") {
    TISSQNtot& t = n.Total.ISSQNtot;
    t.vServ = r.valor(1);
    t.vBC = r.valor(2);
    t.vISS = r.valor(3);
    t.vPIS = r.valor(4);
    t.vCOFINS = r.valor(5);
    t.dCompet = n.Ide.dEmi;
  } else if (id == u"W23") {
    TretTrib& t = n.Total.retTrib;
    t.vRetPIS = r.valor(1, true);
    t.vRetCOFINS = r.valor(2, true);
    t.vRetCSLL = r.valor(3, true);
    t.vBCIRRF = r.valor(4, true);
    t.vIRRF = r.valor(5, true);
    t.vBCRetPrev = r.valor(6, true);
    t.vRetPrev = r.valor(7, true);
  } else if (id.startsWith(u'X')) {
    transporte(e, r);
  } else if (id == u"Y02") {
    n.Cobr.Fat.nFat = r.t(1);
    n.Cobr.Fat.vOrig = r.valor(2);
    n.Cobr.Fat.vDesc = r.valor(3);
    n.Cobr.Fat.vLiq = r.valor(4);
  } else if (id == u"Y07" || id == u"Y07 ") {  // "Y07 " when the instalments carry the invoice's numbers
    TDupCollectionItem& d = n.Cobr.Dup.Add();
    d.nDup = r.t(1);
    d.dVenc = r.data(2);
    d.vDup = r.valor(3);
  } else if (id == u"Y10") {
    pagamento(e, r);
  } else if (id == u"Z") {
    n.InfAdic.infAdFisco = r.t(1) + e.contexto.notaReferencias;
    n.InfAdic.infCpl = r.t(2);
  } else if (id == u"Z04") {
    n.InfAdic.obsCont.Add() = {r.t(1), r.t(2)};
  } else if (id == u"Z10") {
    static const QHash<QString, TdfeIndicadorProcesso> indicadores{
        {"0", ipSEFAZ}, {"1", ipJusticaFederal}, {"2", ipJusticaEstadual}, {"3", ipSecexRFB}};
    n.InfAdic.procRef.Add() = {r.t(1), indicadores.value(r.t(2), ipOutros)};
  } else if (id == u"ZA") {
    n.exporta.UFSaidaPais = r.t(1);
    n.exporta.xLocExporta = r.t(2);
    n.exporta.xLocDespacho = r.t(3);
  } else if (id == u"ZB") {
    n.compra = {r.t(1), r.t(2), r.t(3)};
  }
}

void fechamento(Estado& e) {
  // An NFC-e carries no freight whatever its X record says.
  if (e.contexto.nfce) e.nfe.Transp.modFrete = mfSemFrete;
  // The generation leaves the numeric code out: a file that carries its key keeps it, instead of the XML
  // getting a key of its own with another code each time it is made.
  TIde& ide = e.nfe.Ide;
  const QString chave = e.nfe.infNFe.ID.right(44);
  static const QRegularExpression digitos(QStringLiteral("^[0-9]{44}$"));
  if (ide.cNF == 0 && digitos.match(chave).hasMatch()) {
    ide.cNF = ExtrairCodigoNumericoChave(chave, e.nfe.infNFe.Versao());
    ide.cDV = ExtrairDigitoChave(chave);
  }
}

}  // namespace nfevendrino::leitura
