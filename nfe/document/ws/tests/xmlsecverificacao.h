#pragma once
// The loopback SEFAZ's own check of a request's signatures, with libxmlsec and the test CA as the
// only trusted certificate: each Signature must verify, its certificate must chain to the CA, and
// its reference must name the Id of the element it signs. The layer's own check plays no part.
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/keysmngr.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <QFile>
#include <QString>
#include <functional>

namespace fixtures {

// 1 when every signature of the message verifies (and there is one), 0 otherwise. `assinado` is the
// element each signature covers (infNFe, infInut, infEvento); the Signature follows it in its parent.
inline int verificarAssinaturas(const QString& xml, const QString& caFile, const char* assinado) {
  const QByteArray u = xml.toUtf8();
  xmlDocPtr doc = xmlReadMemory(u.constData(), int(u.size()), nullptr, "UTF-8", XML_PARSE_NONET);
  if (!doc) return 0;
  QList<xmlNodePtr> assinaturas;
  std::function<void(xmlNodePtr)> percorrer = [&](xmlNodePtr n) {
    for (xmlNodePtr c = n; c; c = c->next) {
      if (c->type != XML_ELEMENT_NODE) continue;
      if (xmlStrEqual(c->name, BAD_CAST assinado)) {
        if (xmlAttrPtr id = xmlHasProp(c, BAD_CAST "Id")) {
          xmlChar* v = xmlNodeListGetString(doc, id->children, 1);
          xmlAddID(nullptr, doc, v, id);
          xmlFree(v);
        }
      }
      if (xmlStrEqual(c->name, xmlSecNodeSignature) && c->ns && xmlStrEqual(c->ns->href, xmlSecDSigNs))
        assinaturas << c;
      percorrer(c->children);
    }
  };
  percorrer(xmlDocGetRootElement(doc));

  xmlSecKeysMngrPtr mngr = xmlSecKeysMngrCreate();
  bool ok = mngr && xmlSecCryptoAppDefaultKeysMngrInit(mngr) >= 0 &&
            xmlSecCryptoAppKeysMngrCertLoad(mngr, QFile::encodeName(caFile).constData(), xmlSecKeyDataFormatPem,
                                            xmlSecKeyDataTypeTrusted) >= 0 &&
            !assinaturas.isEmpty();
  for (xmlNodePtr s : assinaturas) {
    if (!ok) break;
    // The reference names the element signed beside it.
    xmlNodePtr ref = xmlSecFindNode(s, xmlSecNodeReference, xmlSecDSigNs);
    xmlChar* uri = ref ? xmlGetProp(ref, BAD_CAST "URI") : nullptr;
    xmlNodePtr alvo = nullptr;
    for (xmlNodePtr c = s->parent ? s->parent->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST assinado)) alvo = c;
    xmlChar* id = alvo ? xmlGetProp(alvo, BAD_CAST "Id") : nullptr;
    ok = uri && id && uri[0] == '#' && xmlStrEqual(uri + 1, id);
    xmlFree(uri);
    xmlFree(id);
    if (!ok) break;
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(mngr);
    ok = ctx && xmlSecDSigCtxVerify(ctx, s) >= 0 && ctx->status == xmlSecDSigStatusSucceeded;
    if (ctx) xmlSecDSigCtxDestroy(ctx);
  }
  if (mngr) xmlSecKeysMngrDestroy(mngr);
  xmlFreeDoc(doc);
  return ok ? 1 : 0;
}

}  // namespace fixtures
