#pragma once
// Namespaces and algorithm identifiers of the national NF-e layout and of XML-DSig.

namespace vd::nfe {

inline constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
inline constexpr const char* kNamespaceDSig = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kAlgC14N = "http://www.w3.org/TR/2001/REC-xml-c14n-20010315";

}  // namespace vd::nfe
