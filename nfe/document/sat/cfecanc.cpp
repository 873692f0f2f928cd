#include "nfe/document/sat/cfecanc.h"

#include "nfe/document/sat/cfe.h"
#include "nfe/document/xml/leitor.h"

namespace vd::nfe::dfeCFeCanc {

namespace {
QString el(const QString& tag, const QString& valor) {
  return u'<' + tag + u'>' + valor.toHtmlEscaped() + u"</"_qs + tag + u'>';
}
}  // namespace

QString GerarXML(const TCFeCanc& c) {
  QString dest = u"<dest/>"_qs;
  const QString doc = c.destCNPJCPF.trimmed();
  if (!doc.isEmpty()) dest = u"<dest>"_qs + el(doc.size() == 11 ? u"CPF"_qs : u"CNPJ"_qs, doc) + u"</dest>"_qs;
  return u"<CFeCanc><infCFe chCanc=\"CFe"_qs + c.chCanc.toHtmlEscaped() + u"\"><ide>"_qs + el(u"CNPJ"_qs, c.ideCNPJ) +
         el(u"signAC"_qs, c.signAC) +
         el(u"numeroCaixa"_qs, QStringLiteral("%1").arg(c.numeroCaixa, 3, 10, QChar(u'0'))) + u"</ide><emit/>"_qs +
         dest + u"<total/><infAdic/></infCFe></CFeCanc>"_qs;
}

void LerTextoXML(TCFeCanc& c, const QString& xml) {
  c = TCFeCanc();
  TLeitor l;
  l.setArquivo(xml);
  if (!l.ExtrairGrupo(1, u"infCFe"_qs).isEmpty()) {
    c.ID = l.LerAtributo(u"Id"_qs).toUpper().remove(u"CFE"_qs);
    c.chCanc = l.LerAtributo(u"chCanc"_qs).toUpper().remove(u"CFE"_qs);
    c.versao = l.LerAtributo(u"versao"_qs).toDouble();
  }
  if (!l.ExtrairGrupo(1, u"ide"_qs).isEmpty()) {
    c.cUF = l.LerInteiro(u"cUF"_qs);
    c.cNF = l.LerInteiro(u"cNF"_qs);
    c.modelo = l.LerInteiro(u"mod"_qs);
    c.nserieSAT = l.LerInteiro(u"nserieSAT"_qs);
    c.nCFe = l.LerInteiro(u"nCFe"_qs);
    c.dhEmi = dfeCFe::LerEmissao(l.LerTexto(u"dEmi"_qs), l.LerTexto(u"hEmi"_qs));
    c.cDV = l.LerInteiro(u"cDV"_qs);
    c.ideCNPJ = l.LerTexto(u"CNPJ"_qs);
    c.signAC = l.LerTexto(u"signAC"_qs);
    c.assinaturaQRCODE = l.LerTexto(u"assinaturaQRCODE"_qs);
    c.numeroCaixa = l.LerInteiro(u"numeroCaixa"_qs);
  }
  if (!l.ExtrairGrupo(1, u"emit"_qs).isEmpty()) {
    c.emitCNPJ = l.LerCampoCNPJCPF();
    c.emitXNome = l.LerTexto(u"xNome"_qs);
    c.emitXFant = l.LerTexto(u"xFant"_qs);
    c.emitIE = l.LerTexto(u"IE"_qs);
    c.emitIM = l.LerTexto(u"IM"_qs);
  }
  if (!l.ExtrairGrupo(1, u"dest"_qs).isEmpty()) c.destCNPJCPF = l.LerCampoCNPJCPF();
  if (!l.ExtrairGrupo(1, u"total"_qs).isEmpty()) c.vCFe = l.LerCurrencyCampo(u"vCFe"_qs);
  if (!l.ExtrairGrupo(1, u"infAdic"_qs).isEmpty())
    for (int i = 1; !l.ExtrairGrupo(2, u"obsFisco"_qs, u"obsFisco"_qs, i).isEmpty(); ++i)
      c.obsFisco << TobsFisco{l.LerAtributo(u"xCampo"_qs), l.LerTexto(u"xTexto"_qs)};
  l.setGrupo(xml);
  c.DigestValue = l.LerTexto(u"DigestValue"_qs);
  c.SignatureValue = l.LerTexto(u"SignatureValue"_qs);
  c.XML = xml;
}

}  // namespace vd::nfe::dfeCFeCanc
