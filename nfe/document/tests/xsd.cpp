/*
 * Validates XML text against a layout schema and returns the validator's messages, with an empty
 * string meaning valid. validar resolves the schema path, takes the parsed schema from a cache
 * shared by the whole run, parses the document and runs the validation. Errors from the schema
 * parser and from the validator go through one callback into the same string.
 */
#include "nfe/document/tests/xsd.h"

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vd::nfe::teste {

namespace {
// Callback for libxml2: ctx is the QString that collects the messages, one line per error with its
// line number. The text is trimmed because libxml2 ends its messages with a line break.
void coletar(void* ctx, const xmlError* erro) {
  auto* s = static_cast<QString*>(ctx);
  *s += QString::fromUtf8(erro->message).trimmed() + QStringLiteral(" (linha ") + QString::number(erro->line) + u')' +
        u'\n';
}

struct LiberaSchema {
  void operator()(xmlSchemaPtr s) const { xmlSchemaFree(s); }
};

// Each schema is parsed once per run and freed with the cache at the end.
xmlSchemaPtr schema(const QString& caminho, QString& erros) {
  static std::mutex m;
  static std::map<std::string, std::unique_ptr<xmlSchema, LiberaSchema>> cache;
  // Held during parsing too, so two threads asking for the same schema cannot both parse it.
  std::lock_guard lock(m);
  auto chave = caminho.toStdString();
  auto it = cache.find(chave);
  if (it != cache.end()) return it->second.get();
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(chave.c_str());
  xmlSchemaSetParserStructuredErrors(pc, reinterpret_cast<xmlStructuredErrorFunc>(coletar), &erros);
  xmlSchemaPtr s = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  // A failed parse is stored as null as well. Later calls then return null without parsing again,
  // so the parser's messages reach only the first caller.
  cache[chave].reset(s);
  return s;
}
}  // namespace

QString caminhoSchema(const QString& relativo) {
  const QString base = QStringLiteral(VD_SCHEMA_DIR);
  if (!relativo.startsWith(QLatin1String("events_v1.00/")) ||
      QFile::exists(base + QStringLiteral("/events_v1.00/tiposBasico_v1.03.xsd")))
    return base + u'/' + relativo;
  // The shared event schemas include basic types that the folder does not carry: validate from a
  // copy that takes them from the 3.10 layout, which defines the same types.
  static QTemporaryDir copia;
  static const bool pronta = [&] {
    QDir origem(base + QStringLiteral("/events_v1.00"));
    for (const QString& f : origem.entryList(QDir::Files)) QFile::copy(origem.filePath(f), copia.filePath(f));
    return QFile::copy(base + QStringLiteral("/PL_008i2/tiposBasico_v3.10.xsd"),
                       copia.filePath(QStringLiteral("tiposBasico_v1.03.xsd")));
  }();
  (void)pronta;
  // The copy is flat, so the folder prefix is cut off: events_v1.00/a.xsd becomes a.xsd inside the
  // temporary folder.
  return copia.filePath(relativo.mid(QStringLiteral("events_v1.00/").size()));
}

QString validar(const QString& xml, const QString& schemaRelativo) {
  QString erros;
  xmlSchemaPtr s = schema(caminhoSchema(schemaRelativo), erros);
  if (!s) return QStringLiteral("schema não carregado: ") + schemaRelativo + u'\n' + erros;
  QByteArray dados = xml.toUtf8();
  // XML_PARSE_NONET keeps the parser from fetching anything over the network.
  xmlDocPtr doc = xmlReadMemory(dados.constData(), static_cast<int>(dados.size()), "doc.xml", "UTF-8", XML_PARSE_NONET);
  if (!doc) return QStringLiteral("XML mal formado");
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
  xmlSchemaSetValidStructuredErrors(vc, reinterpret_cast<xmlStructuredErrorFunc>(coletar), &erros);
  int rc = xmlSchemaValidateDoc(vc, doc);
  xmlSchemaFreeValidCtxt(vc);
  xmlFreeDoc(doc);
  // A non-zero code without any message, such as an internal error of the validator, must not look
  // like a valid document.
  if (rc != 0 && erros.isEmpty()) erros = QStringLiteral("inválido (código %1)").arg(rc);
  return erros;
}

}  // namespace vd::nfe::teste
