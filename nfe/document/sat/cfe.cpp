/*
 * Turns the text of a CF-e into a TCFe by searching for tags, without building a tree. One TLeitor
 * passes from step to step as a cursor: ExtrairGrupo selects a group at a nesting level, and the
 * reads after it take their fields from that group. Fields of an outer group are therefore read
 * before an inner one is selected, and a moved read may look in the wrong group. LerTextoXML runs
 * the steps in order, and a group that is absent leaves the defaults of TCFe.
 */
#include "nfe/document/sat/cfe.h"

#include "nfe/document/sat/cfeleitura.h"
#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe::dfeCFe {

namespace {

// An enumeration's code read as text; an unlisted or empty code gives the table's first member.
template <class E>
E codigo(E (*conversao)(bool&, const QString&), const QString& texto) {
  // The flag is not passed on, so callers cannot tell an unlisted code from a real first member.
  bool ok = false;
  return conversao(ok, texto);
}

// A code written as a number ("0102" is 102); absent, it is "0".
template <class E>
E codigoNumerico(E (*conversao)(bool&, const QString&), const TLeitor& l, const QString& tag) {
  return codigo(conversao, QString::number(l.LerInteiro(tag)));
}

void lerEmitente(TLeitor& l, TCFe& cfe) {
  // When the capitalised LerEmitente returns false, nothing below is read and the tax regime and
  // address fields keep their defaults.
  if (!LerEmitente(l, cfe)) return;
  cfe.emitCRegTrib = codigo(StrToCRegTrib, l.LerTexto(u"cRegTrib"_qs));
  cfe.emitCRegTribISSQN = codigo(StrToRegTribISSQN, l.LerTexto(u"cRegTribISSQN"_qs));
  cfe.emitIndRatISSQN = codigo(StrToIndRatISSQN, l.LerTexto(u"indRatISSQN"_qs));
  if (l.ExtrairGrupo(2, u"enderEmit"_qs).isEmpty()) return;
  cfe.emitXLgr = l.LerTexto(u"xLgr"_qs);
  cfe.emitNro = l.LerTexto(u"nro"_qs);
  cfe.emitXCpl = l.LerTexto(u"xCpl"_qs);
  cfe.emitXBairro = l.LerTexto(u"xBairro"_qs);
  cfe.emitXMun = l.LerTexto(u"xMun"_qs);
  cfe.emitCEP = l.LerInteiro(u"CEP"_qs);
}

void lerProduto(TLeitor& l, TProd& p) {
  l.ExtrairGrupo(2, u"prod"_qs);
  p.cProd = l.LerTexto(u"cProd"_qs);
  p.cEAN = l.LerTexto(u"cEAN"_qs);
  p.xProd = l.LerTexto(u"xProd"_qs);
  p.NCM = l.LerTexto(u"NCM"_qs);
  p.CFOP = l.LerCampo(tdcDigitos, u"CFOP"_qs).toString();
  p.uCom = l.LerTexto(u"uCom"_qs);
  p.qCom = l.LerCurrencyCampo(u"qCom"_qs);
  p.vUnCom = l.LerDoubleCampo(u"vUnCom"_qs);
  p.vProd = l.LerCurrencyCampo(u"vProd"_qs);
  const QString regra = l.LerTexto(u"indRegra"_qs).toUpper();
  // Only T, in either case, is kept and sets EhCombustivel; any other value, or none, becomes A.
  // So "t" gives T and true, while "X" gives A and false.
  p.indRegra = regra == u"T"_qs ? regra : u"A"_qs;
  p.EhCombustivel = regra == u"T"_qs;
  p.vDesc = l.LerCurrencyCampo(u"vDesc"_qs);
  p.vOutro = l.LerCurrencyCampo(u"vOutro"_qs);
  p.vItem = l.LerCurrencyCampo(u"vItem"_qs);
  p.vRatDesc = l.LerCurrencyCampo(u"vRatDesc"_qs);
  p.vRatAcr = l.LerCurrencyCampo(u"vRatAcr"_qs);
  for (int i = 1; !l.ExtrairGrupo(3, u"obsFiscoDet"_qs, u"obsFiscoDet"_qs, i).isEmpty(); ++i)
    p.obsFiscoDet << TobsFisco{Atributo(l.Grupo(), u"xCampoDet"_qs), l.LerTexto(u"xTextoDet"_qs)};
}

void lerImpostos(TLeitor& l, TImposto& t) {
  l.ExtrairGrupo(2, u"imposto"_qs);
  t.vItem12741 = l.LerCurrencyCampo(u"vItem12741"_qs);
  // An absent tax group leaves its struct as constructed, here with CST at cst00 and CSOSN at
  // csosnVazio. Once the group is found, both are overwritten, even by an empty code.
  if (!l.ExtrairGrupo(3, u"ICMS"_qs).isEmpty()) {
    t.ICMS.orig = codigo(StrToOrig, l.LerTexto(u"Orig"_qs));
    t.ICMS.CST = codigo(StrToCSTICMS, l.LerTexto(u"CST"_qs));
    t.ICMS.CSOSN = codigoNumerico(StrToCSOSN, l, u"CSOSN"_qs);
    t.ICMS.pICMS = l.LerCurrencyCampo(u"pICMS"_qs);
    t.ICMS.vICMS = l.LerCurrencyCampo(u"vICMS"_qs);
  }
  if (!l.ExtrairGrupo(3, u"PIS"_qs).isEmpty()) {
    t.PIS.CST = codigo(StrToCSTPIS, l.LerTexto(u"CST"_qs));
    t.PIS.vBC = l.LerCurrencyCampo(u"vBC"_qs);
    t.PIS.pPIS = l.LerCurrencyCampo(u"pPIS"_qs);
    t.PIS.vPIS = l.LerCurrencyCampo(u"vPIS"_qs);
    t.PIS.qBCProd = l.LerCurrencyCampo(u"qBCProd"_qs);
    t.PIS.vAliqProd = l.LerCurrencyCampo(u"vAliqProd"_qs);
  }
  // PIS and PISST, like COFINS and COFINSST, share tag names such as vBC and vAliqProd, so only
  // the group selected beforehand tells their values apart.
  if (!l.ExtrairGrupo(3, u"PISST"_qs).isEmpty()) {
    t.PISST.vBc = l.LerCurrencyCampo(u"vBC"_qs);
    t.PISST.pPis = l.LerCurrencyCampo(u"pPIS"_qs);
    t.PISST.qBCProd = l.LerCurrencyCampo(u"qBCProd"_qs);
    t.PISST.vAliqProd = l.LerCurrencyCampo(u"vAliqProd"_qs);
    t.PISST.vPIS = l.LerCurrencyCampo(u"vPIS"_qs);
  }
  if (!l.ExtrairGrupo(3, u"COFINS"_qs).isEmpty()) {
    t.COFINS.CST = codigo(StrToCSTCOFINS, l.LerTexto(u"CST"_qs));
    t.COFINS.vBC = l.LerCurrencyCampo(u"vBC"_qs);
    t.COFINS.pCOFINS = l.LerCurrencyCampo(u"pCOFINS"_qs);
    t.COFINS.qBCProd = l.LerCurrencyCampo(u"qBCProd"_qs);
    t.COFINS.vAliqProd = l.LerCurrencyCampo(u"vAliqProd"_qs);
    t.COFINS.vCOFINS = l.LerCurrencyCampo(u"vCOFINS"_qs);
  }
  if (!l.ExtrairGrupo(3, u"COFINSST"_qs).isEmpty()) {
    t.COFINSST.vBC = l.LerCurrencyCampo(u"vBC"_qs);
    t.COFINSST.pCOFINS = l.LerCurrencyCampo(u"pCOFINS"_qs);
    t.COFINSST.qBCProd = l.LerCurrencyCampo(u"qBCProd"_qs);
    t.COFINSST.vAliqProd = l.LerCurrencyCampo(u"vAliqProd"_qs);
    t.COFINSST.vCOFINS = l.LerCurrencyCampo(u"vCOFINS"_qs);
  }
  if (!l.ExtrairGrupo(3, u"ISSQN"_qs).isEmpty()) {
    TISSQN& s = t.ISSQN;
    s.vDeducISSQN = l.LerCurrencyCampo(u"vDeducISSQN"_qs);
    s.vBC = l.LerCurrencyCampo(u"vBC"_qs);
    s.vAliq = l.LerCurrencyCampo(u"vAliq"_qs);
    s.vISSQN = l.LerCurrencyCampo(u"vISSQN"_qs);
    s.cMunFG = l.LerInteiro(u"cMunFG"_qs);
    s.cListServ = l.LerInteiro(u"cListServ"_qs);
    s.cServTribMun = l.LerTexto(u"cServTribMun"_qs);
    s.cNatOp = l.LerInteiro(u"cNatOp"_qs);
    s.indIncFisc = codigoNumerico(StrToIndIncentivo, l, u"indIncFisc"_qs);
  }
}

// "12" gives 12, while an empty number or "1a" throws and ends the reading of the whole document.
// The number is not compared with the item's position or with the other items, so gaps and repeats
// pass.
int numeroDoItem(const QString& det) {
  const QString n = Atributo(det, u"nItem"_qs);
  bool ok = false;
  const int r = n.toInt(&ok);
  if (!ok) throw EConvertError(QStringLiteral("'%1' não é um número de item válido").arg(n));
  return r;
}

// The det groups between the first item and the totals, in the document's order.
void lerItens(TLeitor& l, const QString& xml, TCFe& cfe) {
  // Cuts the items out by position: with the first det at 900 and the total at 2400, the reader
  // gets the 1500 characters from 900. The first det is found only if nItem follows it after a
  // single space.
  const qsizetype inicio = xml.indexOf(u"<det nItem="_qs);
  const qsizetype total = xml.indexOf(u"<total"_qs);
  // Without a total, indexOf gives -1, which is below inicio, so items without totals also end
  // here.
  if (inicio < 0 || total < inicio) return;
  l.setArquivo(xml.mid(inicio, total - inicio));
  for (int i = 1; !l.ExtrairGrupo(1, u"det"_qs, u"det"_qs, i).isEmpty(); ++i) {
    TDetItem it;
    it.nItem = numeroDoItem(l.Grupo());
    // Read while det is still selected, before lerProduto and lerImpostos move the reader to inner
    // groups.
    it.infAdProd = l.LerTexto(u"infAdProd"_qs);
    lerProduto(l, it.Prod);
    lerImpostos(l, it.Imposto);
    cfe.Det << it;
  }
  // The later steps use the same reader and need the whole text back. The early return above needs
  // no restore, as the text was not yet replaced.
  l.setArquivo(xml);
}

void lerTotais(TLeitor& l, TCFe& cfe) {
  if (l.ExtrairGrupo(1, u"total"_qs).isEmpty()) return;
  cfe.vCFe = l.LerCurrencyCampo(u"vCFe"_qs);
  cfe.vCFeLei12741 = l.LerCurrencyCampo(u"vCFeLei12741"_qs);
  // ICMSTot and ISSQNtot both hold vPIS, vCOFINS and their ST pairs, so each is read right after
  // its own group is selected.
  if (!l.ExtrairGrupo(2, u"ICMSTot"_qs).isEmpty()) {
    TICMSTot& t = cfe.ICMSTot;
    t.vICMS = l.LerCurrencyCampo(u"vICMS"_qs);
    t.vProd = l.LerCurrencyCampo(u"vProd"_qs);
    t.vDesc = l.LerCurrencyCampo(u"vDesc"_qs);
    t.vPIS = l.LerCurrencyCampo(u"vPIS"_qs);
    t.vCOFINS = l.LerCurrencyCampo(u"vCOFINS"_qs);
    t.vPISST = l.LerCurrencyCampo(u"vPISST"_qs);
    t.vCOFINSST = l.LerCurrencyCampo(u"vCOFINSST"_qs);
    t.vOutro = l.LerCurrencyCampo(u"vOutro"_qs);
  }
  if (!l.ExtrairGrupo(2, u"ISSQNtot"_qs).isEmpty()) {
    TISSQNtot& t = cfe.ISSQNtot;
    t.vBC = l.LerCurrencyCampo(u"vBC"_qs);
    t.vISS = l.LerCurrencyCampo(u"vISS"_qs);
    t.vPIS = l.LerCurrencyCampo(u"vPIS"_qs);
    t.vCOFINS = l.LerCurrencyCampo(u"vCOFINS"_qs);
    t.vPISST = l.LerCurrencyCampo(u"vPISST"_qs);
    t.vCOFINSST = l.LerCurrencyCampo(u"vCOFINSST"_qs);
  }
  if (!l.ExtrairGrupo(2, u"DescAcrEntr"_qs).isEmpty()) {
    cfe.DescAcrEntr.vDescSubtot = l.LerCurrencyCampo(u"vDescSubtot"_qs);
    cfe.DescAcrEntr.vAcresSubtot = l.LerCurrencyCampo(u"vAcresSubtot"_qs);
  }
}

}  // namespace

// "20261216" with "103005" gives 16/12/2026 10:30:05, and with an empty h it gives midnight. An
// empty d returns at once, whatever h holds. "20261301" throws, as there is no month 13.
TDateTime LerEmissao(const QString& d, const QString& h) {
  if (d.isEmpty()) return {};
  const QDate data = QDate::fromString(d, u"yyyyMMdd"_qs);
  const QTime hora = h.isEmpty() ? QTime(0, 0) : QTime::fromString(h, u"HHmmss"_qs);
  if (!data.isValid() || !hora.isValid())
    throw EConvertError(QStringLiteral("'%1 %2' não é uma data e hora válida").arg(d, h));
  return TDateTime::fromDateTime(QDateTime(data, hora));
}

void LerTextoXML(TCFe& cfe, const QString& xml) {
  // The reset comes before any reading, so xml must not be a string held in cfe itself, such as
  // cfe.XML.
  cfe = TCFe();
  TLeitor l;
  l.setArquivo(xml);
  if (!l.ExtrairGrupo(1, u"infCFe"_qs).isEmpty()) {
    cfe.ID = ChaveCFe(Atributo(l.Grupo(), u"Id"_qs));
    // These conversions give 0 for text that is not a number, unlike the item number, which
    // throws.
    cfe.versao = Atributo(l.Grupo(), u"versao"_qs).toDouble();
    cfe.versaoSB = Atributo(l.Grupo(), u"versaoSB"_qs).toInt();
    cfe.versaoDadosEnt = Atributo(l.Grupo(), u"versaoDadosEnt"_qs).toDouble();
  }
  LerIde(l, cfe);
  // Inside ide, "2" gives 2 and anything else, even nothing, gives 1. With no ide at all, the
  // default 2 stays.
  if (!l.ExtrairGrupo(1, u"ide"_qs).isEmpty()) cfe.tpAmb = l.LerTexto(u"tpAmb"_qs) == u"2"_qs ? 2 : 1;
  lerEmitente(l, cfe);
  if (!l.ExtrairGrupo(1, u"dest"_qs).isEmpty()) {
    cfe.destCNPJCPF = l.LerCampoCNPJCPF();
    cfe.destXNome = l.LerTexto(u"xNome"_qs);
  }
  if (!l.ExtrairGrupo(1, u"entrega"_qs).isEmpty()) {
    TEntrega& e = cfe.Entrega;
    e.xLgr = l.LerTexto(u"xLgr"_qs);
    e.nro = l.LerTexto(u"nro"_qs);
    e.xCpl = l.LerTexto(u"xCpl"_qs);
    e.xBairro = l.LerTexto(u"xBairro"_qs);
    e.xMun = l.LerTexto(u"xMun"_qs);
    e.UF = l.LerTexto(u"UF"_qs);
  }
  // If an item number throws here, the items before it stay in cfe.Det, while totals, payments and
  // additional data keep their cleared values.
  lerItens(l, xml, cfe);
  lerTotais(l, cfe);
  if (!l.ExtrairGrupo(1, u"pgto"_qs).isEmpty()) {
    // Read before the loop below selects an MP group; infCpl comes before the obsFisco loop for
    // the same reason.
    cfe.vTroco = l.LerCurrencyCampo(u"vTroco"_qs);
    for (int i = 1; !l.ExtrairGrupo(2, u"MP"_qs, u"MP"_qs, i).isEmpty(); ++i)
      cfe.Pagto << TMP{l.LerTexto(u"cMP"_qs), l.LerCurrencyCampo(u"vMP"_qs), l.LerInteiro(u"cAdmC"_qs)};
  }
  if (!l.ExtrairGrupo(1, u"infAdic"_qs).isEmpty()) {
    cfe.infCpl = l.LerTexto(u"infCpl"_qs);
    for (int i = 1; !l.ExtrairGrupo(2, u"obsFisco"_qs, u"obsFisco"_qs, i).isEmpty(); ++i)
      cfe.obsFisco << TobsFisco{Atributo(l.Grupo(), u"xCampo"_qs), l.LerTexto(u"xTexto"_qs)};
  }
  LerAssinatura(l, xml, cfe);
}

void CarregarArquivo(TCFe& cfe, const QString& arquivo) {
  TLeitor l;
  l.CarregarArquivo(arquivo);
  LerTextoXML(cfe, l.Arquivo());
  // Set last, because LerTextoXML clears cfe and would wipe it. If the text is refused with an
  // exception, the name stays empty.
  cfe.NomeArquivo = arquivo;
}

}  // namespace vd::nfe::dfeCFe
