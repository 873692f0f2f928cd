/*
 * Plays the tax authority for client tests by taking each HTTPS request apart, recording what it
 * found and answering from a script. A test registers replies per message root with roteiro(),
 * starts the server, points the client at it through tabelaServicos(), and afterwards reads the
 * recorded calls. Every request passes through atender(), which parses the envelope, checks schema
 * and signature, and stores a Chamada before the scripted function builds the Resposta. Check
 * results are only recorded and never turn a request away, so the test has to assert on them. The
 * scripts and the recorded calls are shared state under one mutex.
 */
#pragma once
// A loopback SEFAZ for the tests: HTTPS with a client certificate of the test CA, checks of the SOAP
// envelope, the SOAPAction, the message against the official schemas and its signature, and
// scripted replies per message.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <mutex>

#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/tests/xmlsecverificacao.h"
#include "platform/net/loopbackhttps.h"
#include "platform/net/testing/testpki.h"

namespace fixtures {

// One received request with the outcome of its checks. Fields the parser could not reach stay at
// their defaults: a body that is not XML leaves raiz empty and every flag false, yet the call is
// still recorded.
struct Chamada {
  vd::LoopbackRequest req;
  QString soapAction;  // header value without quotes
  QString servico;     // xmlns of nfeCabecMsg / body element
  QString cUF;
  QString versaoDados;
  QString raiz;      // root element of the message
  QString versao;    // its versao attribute
  QString mensagem;  // the message element as text
  bool envelopeOk = false;
  bool schemaOk = false;
  // Also false when no root was found, since the lookup is then skipped; schemaOk is false in both
  // cases.
  bool semSchema = false;  // no official schema of that message and version is shipped
  QString schemaErro;
  int assinaturaOk = -1;  // -1: message not signed
};

// What a script returns for one call; a default one is status 200 with an empty body.
struct Resposta {
  int status = 200;
  QString corpo;         // the whole HTTP body
  bool segurar = false;  // never answer (time-out)
};

// A reply in the layout-3.10 shape: the service's own result element straight in the body, in the
// service's namespace, with the reply message inside it.
inline QString soap(const QString& resultado, const QString& servico, const QString& xml) {
  // The three-argument arg() substitutes in a single pass, so a percent sequence inside xml is
  // left alone. Placeholder %1 is servico and %2 is resultado, the reverse of the parameter order.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
             "<soap:Body><%2 xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/%1\">%3</%2>"
             "</soap:Body></soap:Envelope>")
      .arg(servico, resultado, xml);
}

// The text goes in unescaped, so it must already be valid as XML content.
inline QString soapFault(const QString& texto) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
             "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
             "<soap:Body><soap:Fault><soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason>"
             "<soap:Text xml:lang=\"pt\">%1</soap:Text></soap:Reason></soap:Fault></soap:Body></soap:Envelope>")
      .arg(texto);
}

class Sefaz {
 public:
  using Roteiro = std::function<Resposta(const Chamada&)>;

  // With confiavel false the server presents the untrusted certificate and key, while pki.caCert
  // is passed either way. The handler captures this, so the object must stay at its address while
  // the server runs.
  explicit Sefaz(const vd::testing::TestPki& pki, bool confiavel = true)
      : caCert_(pki.caCert),
        server_(confiavel ? pki.serverCert : pki.untrustedCert, confiavel ? pki.serverKey : pki.untrustedKey,
                pki.caCert, [this](const vd::LoopbackRequest& r) { return atender(r); }) {}

  bool iniciar() { return server_.start(); }
  void parar() { server_.stop(); }
  int falhasHandshake() const { return server_.handshakeFailures(); }

  // Replies of the messages with that root element, in order; the last one repeats.
  void roteiro(const QString& raiz, QList<Roteiro> r) {
    // Replaces the whole list for that root, dropping replies not yet used. An empty list leads to
    // the SOAP fault for unscripted messages.
    std::lock_guard l(m_);
    roteiros_[raiz] = std::move(r);
  }

  QList<Chamada> chamadas() {
    std::lock_guard l(m_);
    return chamadas_;
  }
  QList<Chamada> chamadas(const QString& raiz) {
    // Takes no lock here because chamadas() does; m_ is not recursive, so holding it across that
    // call would deadlock.
    QList<Chamada> r;
    for (const Chamada& c : chamadas())
      if (c.raiz == raiz) r << c;
    return r;
  }

  QString url(const QString& caminho) const { return server_.url(caminho); }

  // A services table that sends every service of the state, the national environment and SVRS here.
  QStringList tabelaServicos() const {
    const QStringList servicos{"NfeStatusServico_3.10",     "NfeAutorizacao_3.10",    "NFeRetAutorizacao_3.10",
                               "NfeConsultaProtocolo_3.10", "NfeInutilizacao_3.10",   "NfeConsultaCadastro_2.00",
                               "RecepcaoEvento_1.00",       "AdministrarCSCNFCe_1.00"};
    QStringList linhas;
    // Both environments answer here: a program in production reaches the same loopback.
    for (const QString& ambiente : {QStringLiteral("H"), QStringLiteral("P")})
      for (const QString& modelo : {QStringLiteral("NFe"), QStringLiteral("NFCe")}) {
        linhas << QStringLiteral("[%1_SP_%2]").arg(modelo, ambiente);
        // The key keeps the version and the path drops it: NfeStatusServico_3.10 under NFe maps to
        // /ws/nfe/NfeStatusServico.asmx.
        for (const QString& s : servicos)
          linhas << s + u'=' + url(QStringLiteral("/ws/%1/%2.asmx").arg(modelo.toLower(), s.section(u'_', 0, 0)));
        if (modelo == QLatin1String("NFCe"))
          linhas << QStringLiteral(
              "URL-QRCode=http://homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/ConsultaQRCode.aspx");
      }
    linhas << QStringLiteral("[NFe_AN_H]")
           << QStringLiteral("RecepcaoEvento_1.00=") + url(QStringLiteral("/ws/an/RecepcaoEvento.asmx"))
           << QStringLiteral("NFeDistribuicaoDFe_1.00=") + url(QStringLiteral("/ws/an/NFeDistribuicaoDFe.asmx"))
           << QStringLiteral("NfeDownloadNF_1.00=") + url(QStringLiteral("/ws/an/NfeDownloadNF.asmx"))
           << QStringLiteral("NfeConsultaDest_1.01=") + url(QStringLiteral("/ws/an/NfeConsultaDest.asmx"));
    return linhas;
  }

 private:
  // Dumps without formatting, since added whitespace would change signed content. Only namespaces
  // declared on the node itself are written, so a message relying on a declaration of its envelope
  // would lose it here.
  static QString texto(xmlNodePtr n) {
    xmlBufferPtr b = xmlBufferCreate();
    xmlNodeDump(b, n->doc, n, 0, 0);
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(b)));
    xmlBufferFree(b);
    return s;
  }
  static xmlNodePtr primeiroElemento(xmlNodePtr n) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE) return c;
    return nullptr;
  }
  static xmlNodePtr filho(xmlNodePtr n, const char* nome) {
    for (xmlNodePtr c = n ? n->children : nullptr; c; c = c->next)
      if (c->type == XML_ELEMENT_NODE && xmlStrEqual(c->name, BAD_CAST nome)) return c;
    return nullptr;
  }
  static QString conteudo(xmlNodePtr n) {
    if (!n) return {};
    xmlChar* v = xmlNodeGetContent(n);
    QString s = QString::fromUtf8(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
  }

  // Validates the message as a document of its own, compiling the schema on every call. On failure
  // erro receives a reason where one is available; several violations leave just the last message.
  static bool validar(const QString& xml, const QString& schema, QString* erro) {
    const QByteArray u = xml.toUtf8();
    xmlDocPtr d = xmlReadMemory(u.constData(), int(u.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!d) {
      *erro = "unparseable";
      return false;
    }
    xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(schema).constData());
    xmlSchemaPtr s = pc ? xmlSchemaParse(pc) : nullptr;
    bool ok = false;
    if (s) {
      xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
      // Clears earlier errors so that the message read below belongs to this validation.
      xmlResetLastError();
      ok = xmlSchemaValidateDoc(vc, d) == 0;
      if (!ok && xmlGetLastError()) *erro = QString::fromUtf8(xmlGetLastError()->message);
      xmlSchemaFreeValidCtxt(vc);
      xmlSchemaFree(s);
    } else {
      *erro = "schema " + schema;
    }
    if (pc) xmlSchemaFreeParserCtxt(pc);
    xmlFreeDoc(d);
    return ok;
  }

  // Handles one request from parsing to reply. Checks run before the lock is taken, and the script
  // runs after it is released.
  vd::LoopbackReply atender(const vd::LoopbackRequest& r) {
    Chamada c;
    c.req = r;
    c.soapAction = QString::fromUtf8(r.header("SOAPAction"));
    if (c.soapAction.startsWith(u'"') && c.soapAction.endsWith(u'"'))
      c.soapAction = c.soapAction.mid(1, c.soapAction.size() - 2);
    xmlDocPtr d = xmlReadMemory(r.body.constData(), int(r.body.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    xmlNodePtr env = d ? xmlDocGetRootElement(d) : nullptr;
    if (env && xmlStrEqual(env->name, BAD_CAST "Envelope") && env->ns &&
        xmlStrEqual(env->ns->href, BAD_CAST "http://www.w3.org/2003/05/soap-envelope")) {
      xmlNodePtr header = filho(env, "Header");
      xmlNodePtr body = filho(env, "Body");
      xmlNodePtr cab = primeiroElemento(header);
      xmlNodePtr corpo = primeiroElemento(body);
      if (cab) {
        c.cUF = conteudo(filho(cab, "cUF"));
        c.versaoDados = conteudo(filho(cab, "versaoDados"));
      }
      if (corpo) {
        c.servico = corpo->ns ? QString::fromUtf8(reinterpret_cast<const char*>(corpo->ns->href)) : QString();
        xmlNodePtr msg = primeiroElemento(corpo);
        // Steps through the nfeDadosMsg wrapper when there is one; otherwise the first child of
        // the body element is taken as the message itself.
        if (msg && xmlStrEqual(msg->name, BAD_CAST "nfeDadosMsg")) msg = primeiroElemento(msg);
        if (msg) {
          c.raiz = QString::fromUtf8(reinterpret_cast<const char*>(msg->name));
          xmlChar* v = xmlGetProp(msg, BAD_CAST "versao");
          c.versao = QString::fromUtf8(reinterpret_cast<const char*>(v));
          xmlFree(v);
          c.mensagem = texto(msg);
        }
      }
      // Needs a body element and a message; when a header element exists, its namespace must equal
      // that of the body element. A request without a header element still passes.
      c.envelopeOk = corpo && !c.raiz.isEmpty() &&
                     (!cab || c.servico == QString::fromUtf8(reinterpret_cast<const char*>(cab->ns->href)));
    }
    if (d) xmlFreeDoc(d);
    if (!c.raiz.isEmpty()) {
      // The schema named by the message's root and version (ConsCad is consCad_v2.00.xsd).
      const QString nome = c.raiz + "_v" + c.versao + ".xsd";
      QString arquivo;
      for (const QString& f : QDir(schemaFolder()).entryList({"*.xsd"}, QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0) arquivo = schemaFolder() + "/" + f;
      c.semSchema = arquivo.isEmpty();
      c.schemaOk = !c.semSchema && validar(c.mensagem, arquivo, &c.schemaErro);
      if (c.semSchema) c.schemaErro = "no schema " + nome;
      // Names the element whose signature is checked for each signed message; for other roots the
      // check is skipped and assinaturaOk stays -1.
      const char* no = c.raiz == "enviNFe"     ? "infNFe"
                       : c.raiz == "inutNFe"   ? "infInut"
                       : c.raiz == "envEvento" ? "infEvento"
                                               : nullptr;
      if (no) c.assinaturaOk = verificarAssinaturas(c.mensagem, caCert_, no);
    }
    Roteiro f;
    {
      std::lock_guard l(m_);
      // Recorded before the script is called, so a script that reads chamadas() already finds its
      // own call there.
      chamadas_ << c;
      auto& fila = roteiros_[c.raiz];
      // Takes replies from the front but keeps the last: with A and B scripted, the first call
      // gets A and all later ones B.
      if (!fila.isEmpty()) f = fila.size() > 1 ? fila.takeFirst() : fila.first();
    }
    vd::LoopbackReply reply;
    if (!f) {
      reply.status = 500;
      reply.body = soapFault("sem roteiro para " + c.raiz).toUtf8();
      return reply;
    }
    // Called without the lock, so a script may itself use chamadas() or roteiro().
    const Resposta resp = f(c);
    reply.status = resp.status;
    reply.body = resp.corpo.toUtf8();
    reply.hold = resp.segurar;
    return reply;
  }

  QString caCert_;
  std::mutex m_;
  QList<Chamada> chamadas_;
  QMap<QString, QList<Roteiro>> roteiros_;
  // Declared last so that it is destroyed first, while the mutex, scripts and calls its handler
  // uses still exist.
  vd::LoopbackHttpsServer server_;
};

}  // namespace fixtures
