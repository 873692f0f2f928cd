#include "nfe/document/xml/entradadocumento.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "nfe/document/xml/auxiliar.h"
#include "nfe/document/xml/nfens.h"

namespace vd::nfe {

namespace {
// Layouts this reader fills the model from; a later one has other groups and must not pass as these.
constexpr double kVersaoMaisRecente = 3.10;
}  // namespace

QString ProblemaDocumentoNFe(const QString& texto) {
  if (texto.size() > kTamanhoMaximoArquivoNFe)
    return QStringLiteral("Documento de %1 caracteres excede o limite de %2 bytes de um documento NF-e")
        .arg(texto.size())
        .arg(kTamanhoMaximoArquivoNFe);
  QXmlStreamReader x(texto);
  int profundidadeNFe = -1;  // depth of the NFe element while inside it
  int profundidade = 0;
  bool nfeFechada = false;
  bool achouNFe = false;
  QString elemento;
  while (!x.atEnd()) {
    const auto t = x.readNext();
    if (t == QXmlStreamReader::DTD)
      return QStringLiteral("Documento com DOCTYPE não é aceito: uma NF-e não declara DTD nem entidades");
    if (t == QXmlStreamReader::EntityReference)
      return QStringLiteral("Referência à entidade &%1; não é aceita").arg(x.name());
    if (t == QXmlStreamReader::StartElement) {
      ++profundidade;
      elemento = x.name().toString();
      if (!achouNFe && (x.name() == QLatin1String("NFe") || x.name() == QLatin1String("nfeProc"))) {
        if (x.namespaceUri() != QLatin1String(kNamespaceNFe))
          return QStringLiteral("Elemento %1 no namespace \"%2\": esperado \"%3\"")
              .arg(elemento, x.namespaceUri().toString(), QLatin1String(kNamespaceNFe));
      }
      if (!achouNFe && x.name() == QLatin1String("NFe")) {
        achouNFe = true;
        profundidadeNFe = profundidade;
      }
      if (x.name() == QLatin1String("infNFe") && profundidadeNFe > 0) {
        const QString v = x.attributes().value(QLatin1String("versao")).toString();
        const auto versao = LerDouble(v);
        if (versao && *versao > kVersaoMaisRecente + 1e-9)
          return QStringLiteral("Leiaute %1 da NF-e não é lido por esta versão (até 3.10)").arg(v);
      }
    } else if (t == QXmlStreamReader::EndElement) {
      if (profundidade == profundidadeNFe) {
        nfeFechada = true;
        profundidadeNFe = -1;
      }
      --profundidade;
    } else if (t == QXmlStreamReader::Characters) {
      if (x.text().size() > kTamanhoMaximoTextoElemento)
        return QStringLiteral("Texto de %1 caracteres no elemento %2 excede o limite de %3")
            .arg(x.text().size())
            .arg(elemento)
            .arg(kTamanhoMaximoTextoElemento);
    }
  }
  // A document saved inside a wrapper (a batch) is cut at its own end by the loaders: the wrapper's
  // missing end is no fault once the NFe itself closed.
  if (x.hasError() && !(x.error() == QXmlStreamReader::PrematureEndOfDocumentError && nfeFechada))
    return QStringLiteral("XML da NF-e inválido ou incompleto (linha %1, coluna %2): %3")
        .arg(x.lineNumber())
        .arg(x.columnNumber())
        .arg(x.errorString());
  if (!achouNFe) return QStringLiteral("Elemento NFe não encontrado no documento");
  if (!nfeFechada) return QStringLiteral("XML da NF-e incompleto: o elemento NFe não se fecha");
  return {};
}

QByteArray LerArquivoDocumento(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw ELeituraDocumento(QStringLiteral("Arquivo não encontrado: ") + caminho);
  if (f.size() > kTamanhoMaximoArquivoNFe)
    throw ELeituraDocumento(QStringLiteral("Arquivo %1 de %2 bytes excede o limite de %3 bytes de um documento NF-e")
                                .arg(caminho)
                                .arg(f.size())
                                .arg(kTamanhoMaximoArquivoNFe));
  return f.read(kTamanhoMaximoArquivoNFe + 1);
}

}  // namespace vd::nfe
