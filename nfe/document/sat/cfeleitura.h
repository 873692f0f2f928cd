#pragma once
// What the sale and cancellation readers take alike from a CF-e: the key in an attribute, the
// identification and issuer groups, and the signature values. The documents name these members alike.
#include "nfe/document/sat/cfe.h"
#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/leitor.h"

namespace vd::nfe::dfeCFe {

// An attribute of a group's opening tag, between the quotes that follow its "=" (either kind: a
// text of the group may hold the other); empty when the tag has no such attribute.
inline QString Atributo(const QString& grupo, const QString& nome) {
  const qsizetype fimTag = grupo.indexOf(u'>');
  const QStringView tag = QStringView(grupo).left(fimTag < 0 ? grupo.size() : fimTag);
  for (qsizetype p = tag.indexOf(nome); p > 0; p = tag.indexOf(nome, p + 1)) {
    qsizetype i = p + nome.size();
    if (!tag[p - 1].isSpace()) continue;
    while (i < tag.size() && tag[i].isSpace()) ++i;
    if (i >= tag.size() || tag[i] != u'=') continue;
    ++i;
    while (i < tag.size() && tag[i].isSpace()) ++i;
    if (i >= tag.size() || (tag[i] != u'"' && tag[i] != u'\'')) continue;
    const qsizetype fim = tag.indexOf(tag[i], i + 1);
    if (fim < 0) return {};
    return DecodificarEntidadesXML(tag.mid(i + 1, fim - i - 1).toString());
  }
  return {};
}

// "CFe" and the 44 digits, in any case, give the digits.
inline QString ChaveCFe(const QString& atributo) {
  return atributo.toUpper().remove(u"CFE"_qs);
}

// The ide group, when present (the environment, which only the sale has, is left to its reader).
template <class Doc>
void LerIde(TLeitor& l, Doc& c) {
  if (l.ExtrairGrupo(1, u"ide"_qs).isEmpty()) return;
  c.cUF = l.LerInteiro(u"cUF"_qs);
  c.cNF = l.LerInteiro(u"cNF"_qs);
  c.modelo = l.LerInteiro(u"mod"_qs);
  c.nserieSAT = l.LerInteiro(u"nserieSAT"_qs);
  c.nCFe = l.LerInteiro(u"nCFe"_qs);
  c.dhEmi = LerEmissao(l.LerTexto(u"dEmi"_qs), l.LerTexto(u"hEmi"_qs));
  c.cDV = l.LerInteiro(u"cDV"_qs);
  c.ideCNPJ = l.LerTexto(u"CNPJ"_qs);
  c.signAC = l.LerTexto(u"signAC"_qs);
  c.assinaturaQRCODE = l.LerTexto(u"assinaturaQRCODE"_qs);
  c.numeroCaixa = l.LerInteiro(u"numeroCaixa"_qs);
}

// The emit group's identification; true when the group is there (the reader goes on inside it).
template <class Doc>
bool LerEmitente(TLeitor& l, Doc& c) {
  if (l.ExtrairGrupo(1, u"emit"_qs).isEmpty()) return false;
  c.emitCNPJ = l.LerCampoCNPJCPF();
  c.emitXNome = l.LerTexto(u"xNome"_qs);
  c.emitXFant = l.LerTexto(u"xFant"_qs);
  c.emitIE = l.LerTexto(u"IE"_qs);
  c.emitIM = l.LerTexto(u"IM"_qs);
  return true;
}

template <class Doc>
void LerAssinatura(TLeitor& l, const QString& xml, Doc& c) {
  l.setGrupo(xml);
  const qsizetype referencia = xml.indexOf(u"<Reference"_qs);
  c.URI = referencia < 0 ? QString() : Atributo(xml.mid(referencia), u"URI"_qs);
  c.DigestValue = l.LerTexto(u"DigestValue"_qs);
  c.SignatureValue = l.LerTexto(u"SignatureValue"_qs);
  c.X509Certificate = l.LerTexto(u"X509Certificate"_qs);
  c.XML = xml;
}

}  // namespace vd::nfe::dfeCFe
