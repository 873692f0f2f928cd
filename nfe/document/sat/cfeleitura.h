#pragma once
// What the sale and cancellation readers take alike from a CF-e: the key in an attribute, the
// identification and issuer groups, and the signature values. The documents name these members alike.
#include "nfe/document/sat/cfe.h"
#include "nfe/document/xml/leitor.h"

namespace vd::nfe::dfeCFe {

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
  c.DigestValue = l.LerTexto(u"DigestValue"_qs);
  c.SignatureValue = l.LerTexto(u"SignatureValue"_qs);
  c.XML = xml;
}

}  // namespace vd::nfe::dfeCFe
