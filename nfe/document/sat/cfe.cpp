#include "nfe/document/sat/cfe.h"

#include "nfe/document/sat/cfeleitura.h"
#include "nfe/document/xml/auxiliar.h"

namespace vd::nfe::dfeCFe {

TDateTime LerEmissao(const QString& d, const QString& h) {
  if (d.isEmpty()) return {};
  const QDate data = QDate::fromString(d, u"yyyyMMdd"_qs);
  const QTime hora = h.isEmpty() ? QTime(0, 0) : QTime::fromString(h, u"HHmmss"_qs);
  if (!data.isValid() || !hora.isValid())
    throw EConvertError(QStringLiteral("'%1 %2' não é uma data e hora válida").arg(d, h));
  return TDateTime::fromDateTime(QDateTime(data, hora));
}

void LerTextoXML(TCFe& cfe, const QString& xml) {
  cfe = TCFe();
  TLeitor l;
  l.setArquivo(xml);
  if (!l.ExtrairGrupo(1, u"infCFe"_qs).isEmpty()) {
    cfe.ID = ChaveCFe(l.LerAtributo(u"Id"_qs));
    cfe.versao = l.LerAtributo(u"versao"_qs).toDouble();
  }
  LerIde(l, cfe);
  if (!l.ExtrairGrupo(1, u"ide"_qs).isEmpty()) cfe.tpAmb = l.LerTexto(u"tpAmb"_qs) == u"2"_qs ? 2 : 1;
  if (LerEmitente(l, cfe) && !l.ExtrairGrupo(2, u"enderEmit"_qs).isEmpty()) {
    cfe.emitXLgr = l.LerTexto(u"xLgr"_qs);
    cfe.emitNro = l.LerTexto(u"nro"_qs);
    cfe.emitXCpl = l.LerTexto(u"xCpl"_qs);
    cfe.emitXBairro = l.LerTexto(u"xBairro"_qs);
    cfe.emitXMun = l.LerTexto(u"xMun"_qs);
    cfe.emitCEP = l.LerInteiro(u"CEP"_qs);
  }
  if (!l.ExtrairGrupo(1, u"dest"_qs).isEmpty()) {
    cfe.destCNPJCPF = l.LerCampoCNPJCPF();
    cfe.destXNome = l.LerTexto(u"xNome"_qs);
  }
  for (int i = 1; !l.ExtrairGrupo(1, u"det"_qs, u"det"_qs, i).isEmpty(); ++i) {
    TDetItem it;
    const QString n = l.LerAtributo(u"nItem"_qs);
    bool ok = false;
    it.nItem = n.toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' não é um número de item válido").arg(n));
    it.infAdProd = l.LerTexto(u"infAdProd"_qs);
    l.ExtrairGrupo(2, u"prod"_qs);
    TProd& p = it.Prod;
    p.cProd = l.LerTexto(u"cProd"_qs);
    p.cEAN = l.LerTexto(u"cEAN"_qs);
    p.xProd = l.LerTexto(u"xProd"_qs);
    p.NCM = l.LerTexto(u"NCM"_qs);
    p.CFOP = l.LerTexto(u"CFOP"_qs);
    p.uCom = l.LerTexto(u"uCom"_qs);
    p.qCom = l.LerCurrencyCampo(u"qCom"_qs);
    p.vUnCom = l.LerDoubleCampo(u"vUnCom"_qs);
    p.vProd = l.LerCurrencyCampo(u"vProd"_qs);
    const QString regra = l.LerTexto(u"indRegra"_qs).toUpper();
    p.indRegra = regra == u"T"_qs ? regra : u"A"_qs;
    p.EhCombustivel = regra == u"T"_qs;
    p.vDesc = l.LerCurrencyCampo(u"vDesc"_qs);
    p.vOutro = l.LerCurrencyCampo(u"vOutro"_qs);
    p.vItem = l.LerCurrencyCampo(u"vItem"_qs);
    cfe.Det << it;
  }
  if (!l.ExtrairGrupo(1, u"total"_qs).isEmpty()) cfe.vCFe = l.LerCurrencyCampo(u"vCFe"_qs);
  if (!l.ExtrairGrupo(1, u"pgto"_qs).isEmpty()) {
    cfe.vTroco = l.LerCurrencyCampo(u"vTroco"_qs);
    for (int i = 1; !l.ExtrairGrupo(2, u"MP"_qs, u"MP"_qs, i).isEmpty(); ++i)
      cfe.Pagto << TMP{l.LerTexto(u"cMP"_qs), l.LerCurrencyCampo(u"vMP"_qs), l.LerInteiro(u"cAdmC"_qs)};
  }
  if (!l.ExtrairGrupo(1, u"infAdic"_qs).isEmpty()) cfe.infCpl = l.LerTexto(u"infCpl"_qs);
  LerAssinatura(l, xml, cfe);
}

void CarregarArquivo(TCFe& cfe, const QString& arquivo) {
  TLeitor l;
  l.CarregarArquivo(arquivo);
  LerTextoXML(cfe, l.Arquivo());
  cfe.NomeArquivo = arquivo;
}

}  // namespace vd::nfe::dfeCFe
