/*
 * Writes the cancellation request and reads the signed cancellation back into the same model.
 * GerarXML escapes the values it is given, while LerTextoXML clears the target and moves one
 * TLeitor from group to group, using the group readers shared with the sale.
 */
#include "nfe/document/sat/cfecanc.h"

#include "nfe/document/sat/cfeleitura.h"

namespace vd::nfe::dfeCFeCanc {

namespace {
QString el(const QString& tag, const QString& valor) {
  return u'<' + tag + u'>' + valor.toHtmlEscaped() + u"</"_qs + tag + u'>';
}
}  // namespace

QString GerarXML(const TCFeCanc& c) {
  QString dest = u"<dest/>"_qs;
  const QString doc = c.destCNPJCPF.trimmed();
  // Eleven characters choose CPF and any other length CNPJ; a blank document leaves the empty dest
  // element.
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
    c.ID = dfeCFe::ChaveCFe(dfeCFe::Atributo(l.Grupo(), u"Id"_qs));
    c.chCanc = dfeCFe::ChaveCFe(dfeCFe::Atributo(l.Grupo(), u"chCanc"_qs));
    c.versao = dfeCFe::Atributo(l.Grupo(), u"versao"_qs).toDouble();
  }
  // Works on the group it extracts itself, as the lines below do, so an absent group leaves its
  // fields at their defaults.
  dfeCFe::LerIde(l, c);
  dfeCFe::LerEmitente(l, c);
  if (!l.ExtrairGrupo(1, u"dest"_qs).isEmpty()) c.destCNPJCPF = l.LerCampoCNPJCPF();
  if (!l.ExtrairGrupo(1, u"total"_qs).isEmpty()) c.vCFe = l.LerCurrencyCampo(u"vCFe"_qs);
  if (!l.ExtrairGrupo(1, u"infAdic"_qs).isEmpty())
    for (int i = 1; !l.ExtrairGrupo(2, u"obsFisco"_qs, u"obsFisco"_qs, i).isEmpty(); ++i)
      c.obsFisco << TobsFisco{dfeCFe::Atributo(l.Grupo(), u"xCampo"_qs), l.LerTexto(u"xTexto"_qs)};
  // Goes last because it points the reader back at the whole text.
  dfeCFe::LerAssinatura(l, xml, c);
}

}  // namespace vd::nfe::dfeCFeCanc
