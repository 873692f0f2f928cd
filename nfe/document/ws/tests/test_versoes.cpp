// Every service of the built-in services table, in every state, environment and model: the version
// written in the request is the version of the official schema that validates it, and the request
// validates. Requests with no shipped schema are listed, never waved through.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "nfe/document/signing/tests/fixtures.h"
#include "nfe/document/ws/configuracoes.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfe/document/xml/mensagens.h"
#include "platform/core/paths.h"

using namespace vd::nfe;

namespace {

// libxml2 schemas, parsed once per file.
class Schemas {
 public:
  ~Schemas() {
    for (xmlSchemaPtr s : cache_) xmlSchemaFree(s);
  }
  QString validar(const QString& xml, const QString& arquivo) {
    xmlSchemaPtr& s = cache_[arquivo];
    if (!s) {
      xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(QFile::encodeName(arquivo).constData());
      s = xmlSchemaParse(pc);
      xmlSchemaFreeParserCtxt(pc);
      if (!s) return QStringLiteral("schema does not load: ") + arquivo;
    }
    const QByteArray u = xml.toUtf8();
    xmlDocPtr d = xmlReadMemory(u.constData(), int(u.size()), nullptr, "UTF-8", XML_PARSE_NONET);
    if (!d) return QStringLiteral("not well-formed");
    xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(s);
    xmlResetLastError();
    const bool ok = xmlSchemaValidateDoc(vc, d) == 0;
    QString erro;
    if (!ok) erro = xmlGetLastError() ? QString::fromUtf8(xmlGetLastError()->message) : QStringLiteral("invalid");
    xmlSchemaFreeValidCtxt(vc);
    xmlFreeDoc(d);
    return erro;
  }

 private:
  QHash<QString, xmlSchemaPtr> cache_;
};

template <class M>
QString gerar(M& m) {
  m.GerarXML();
  return m.Gerador.ArquivoFormatoXML;
}

// The request of each service that goes out unsigned, written in a given version.
const QHash<QString, std::function<QString(const QString&)>>& requisicoes() {
  static const QHash<QString, std::function<QString(const QString&)>> r{
      {"NfeStatusServico",
       [](const QString& v) {
         TConsStatServ m;
         m.tpAmb = taHomologacao;
         m.cUF = 35;
         m.Versao = v;
         return gerar(m);
       }},
      {"NfeConsultaProtocolo",
       [](const QString& v) {
         TConsSitNFe m;
         m.tpAmb = taHomologacao;
         m.chNFe = fixtures::chave(55, 1);
         m.Versao = v;
         return gerar(m);
       }},
      {"NFeRetAutorizacao",
       [](const QString& v) {
         TConsReciNFe m;
         m.tpAmb = taHomologacao;
         m.nRec = QStringLiteral("351000012345678");
         m.Versao = v;
         return gerar(m);
       }},
      {"NfeConsultaCadastro",
       [](const QString& v) {
         TConsCad m;
         m.UF = QStringLiteral("SP");
         m.CNPJ = QStringLiteral("12345678000195");
         m.Versao = v;
         return gerar(m);
       }},
      {"NfeConsultaDest",
       [](const QString& v) {
         TConsNFeDest m;
         m.tpAmb = taHomologacao;
         m.CNPJ = QStringLiteral("12345678000195");
         m.ultNSU = QStringLiteral("0");
         m.Versao = v;
         return gerar(m);
       }},
      {"NfeDownloadNF",
       [](const QString& v) {
         TDownloadNFe m;
         m.tpAmb = taHomologacao;
         m.CNPJ = QStringLiteral("12345678000195");
         m.Chaves.Add().chNFe = fixtures::chave(55, 1);
         m.Versao = v;
         return gerar(m);
       }},
      {"NFeDistribuicaoDFe",
       [](const QString& v) {
         TDistDFeInt m;
         m.tpAmb = taHomologacao;
         m.cUFAutor = 35;
         m.CNPJCPF = QStringLiteral("12345678000195");
         m.ultNSU = QStringLiteral("0");
         m.Versao = v;
         return gerar(m);
       }},
  };
  return r;
}

// The message element (the first that carries a version) and its version.
std::pair<QString, QString> raizEVersao(const QString& xml) {
  static const QRegularExpression re(QStringLiteral("<([A-Za-z]+)[^>]*\\bversao=\"([^\"]*)\""));
  const auto m = re.match(xml);
  return {m.captured(1), m.captured(2)};
}

// The shipped schema of a message root and version ("ConsCad" is consCad_v2.00.xsd); empty when none.
QString schemaDe(const QString& pasta, const QString& raiz, const QString& versao) {
  const QString nome = raiz + QStringLiteral("_v") + versao + QStringLiteral(".xsd");
  for (const QString& f : QDir(pasta).entryList({QStringLiteral("*.xsd")}, QDir::Files))
    if (f.compare(nome, Qt::CaseInsensitive) == 0) return pasta + f;
  return {};
}

}  // namespace

TEST(VersoesDasMensagens, EveryServiceOfTheTableGoesOutInTheVersionOfTheSchemaThatValidatesIt) {
  QTemporaryDir dir;
  vd::setProgramFolder(dir.path());
  TOrbeNFe nfe;
  nfe.Configuracoes().Arquivos().SetPathSchemas(fixtures::schemaFolder());
  const QString pasta = fixtures::schemaFolder() + u'/';
  Schemas schemas;

  // Sections and the services they name, with the section a redirection leads to.
  QHash<QString, QSet<QString>> servicos;
  QString secao;
  for (const QString& bruta : TabelaServicosEmbutida(QStringLiteral("OrbeNFeServicos")).split(u'\n')) {
    const QString l = bruta.trimmed();
    if (l.isEmpty() || l.startsWith(u';')) continue;
    if (l.startsWith(u'[')) {
      secao = l.mid(1, l.size() - 2);
      servicos[secao];
      continue;
    }
    const QString chave = l.section(u'=', 0, 0);
    if (chave.contains(u'_') && !chave.startsWith(QLatin1String("URL"))) servicos[secao] << chave.section(u'_', 0, 0);
  }
  QSet<QString> todos;
  for (const auto& s : servicos) todos.unite(s);

  QStringList semSchema;
  int verificadas = 0;
  for (auto it = servicos.cbegin(); it != servicos.cend(); ++it) {
    const QStringList partes = it.key().split(u'_');
    ASSERT_EQ(partes.size(), 3) << it.key().toStdString();
    const TdfeTipoAmbiente amb = partes[2] == QLatin1String("P") ? taProducao : taHomologacao;
    for (const QString& servico : todos) {
      double versao = 3.10;
      QString url;
      nfe.ObterServicoParams(partes[0], partes[1], amb, servico, versao, url);
      if (url.isEmpty()) continue;
      SCOPED_TRACE((it.key() + u' ' + servico).toStdString());
      const QString texto = VersaoTexto(versao);
      const QString schema = nfe.NomeSchemaServico(servico);
      if (schema.isEmpty() || schemaDe(pasta, schema, texto).isEmpty()) {
        semSchema << partes[0] + u' ' + servico;
        continue;
      }
      ++verificadas;
      const auto req = requisicoes().find(
          servico == QLatin1String("NfeRetRecepcao") ? QStringLiteral("NFeRetAutorizacao") : servico);
      // Signed requests (batches, voiding, events) are validated whole by the loopback scenarios.
      if (req == requisicoes().end()) continue;
      const QString xml = req.value()(texto);
      const auto [raiz, versaoEscrita] = raizEVersao(xml);
      EXPECT_EQ(versaoEscrita, texto) << xml.toStdString();
      const QString arquivoRaiz = schemaDe(pasta, raiz, versaoEscrita);
      ASSERT_FALSE(arquivoRaiz.isEmpty()) << raiz.toStdString() << " " << versaoEscrita.toStdString();
      // The distribution request comes inside the body element it is sent in.
      const qsizetype inicio = xml.indexOf(u'<' + raiz);
      const QString fim = QStringLiteral("</") + raiz + u'>';
      const QString erro = schemas.validar(xml.mid(inicio, xml.indexOf(fim) + fim.size() - inicio), arquivoRaiz);
      EXPECT_TRUE(erro.isEmpty()) << erro.toStdString() << "\n" << xml.toStdString();
    }
  }
  EXPECT_GT(verificadas, 500);
  semSchema.removeDuplicates();
  semSchema.sort();
  // The schemas the authorities ship for layout 3.10 leave out only these.
  EXPECT_EQ(semSchema, QStringList({"NFCe AdministrarCSCNFCe", "NFCe EventoEPEC"}))
      << semSchema.join(", ").toStdString();
}
