/*
 * Screens NF-e input in two independent steps, one on bytes and one on text. LerArquivoDocumento
 * loads a file under a size cap and throws on refusal, while ProblemaDocumentoNFe walks decoded
 * text once with a stream parser and returns the reason as a string. Neither calls the other, so
 * decoding the bytes and passing the text on is up to the caller.
 */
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
  // The document ends where its outermost element (nfeProc, or a bare NFe) closes: a wrapper around
  // it (a saved batch) or what follows it is the loaders' concern, which cut the text at that end.
  int profundidade = 0;
  // Stays -1 until nfeProc or NFe opens; an end tag comes at depth 1 or more, so it can't match by
  // accident.
  int profundidadeRaiz = -1;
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
      const bool nfe = x.name() == QLatin1String("NFe");
      if ((nfe || x.name() == QLatin1String("nfeProc")) && !achouNFe) {
        if (x.namespaceUri() != QLatin1String(kNamespaceNFe))
          return QStringLiteral("Elemento %1 no namespace \"%2\": esperado \"%3\"")
              .arg(elemento, x.namespaceUri().toString(), QLatin1String(kNamespaceNFe));
        // Only the first match sets the end of the walk: with nfeProc at depth 1 and NFe at depth
        // 2, it stays 1.
        if (profundidadeRaiz < 0) profundidadeRaiz = profundidade;
        achouNFe = nfe;
      }
      if (x.name() == QLatin1String("infNFe") && achouNFe) {
        const QString v = x.attributes().value(QLatin1String("versao")).toString();
        const auto versao = LerDouble(v);
        // The tolerance keeps rounding from refusing 3.10 itself, while 4.00 is refused. A versao
        // that LerDouble gives no number for passes.
        if (versao && *versao > kVersaoMaisRecente + 1e-9)
          return QStringLiteral("Leiaute %1 da NF-e não é lido por esta versão (até 3.10)").arg(v);
      }
    } else if (t == QXmlStreamReader::EndElement) {
      if (profundidade == profundidadeRaiz)
        return achouNFe ? QString() : QStringLiteral("Elemento NFe não encontrado no documento");
      --profundidade;
    } else if (t == QXmlStreamReader::Characters) {
      if (x.text().size() > kTamanhoMaximoTextoElemento)
        return QStringLiteral("Texto de %1 caracteres no elemento %2 excede o limite de %3")
            .arg(x.text().size())
            .arg(elemento)
            .arg(kTamanhoMaximoTextoElemento);
    }
  }
  // An empty text ends prematurely with no root seen and so gets the not-found message below;
  // after a root has opened, the same error means a cut document.
  if (x.hasError() && (profundidadeRaiz >= 0 || x.error() != QXmlStreamReader::PrematureEndOfDocumentError))
    return QStringLiteral("XML da NF-e inválido ou incompleto (linha %1, coluna %2): %3")
        .arg(x.lineNumber())
        .arg(x.columnNumber())
        .arg(x.errorString());
  return QStringLiteral("Elemento NFe não encontrado no documento");
}

QByteArray LerArquivoDocumento(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) throw ELeituraDocumento(QStringLiteral("Arquivo não encontrado: ") + caminho);
  if (f.size() > kTamanhoMaximoArquivoNFe)
    throw ELeituraDocumento(QStringLiteral("Arquivo %1 de %2 bytes excede o limite de %3 bytes de um documento NF-e")
                                .arg(caminho)
                                .arg(f.size())
                                .arg(kTamanhoMaximoArquivoNFe));
  // The extra byte lets a file that grew after the size check show up as longer than the limit,
  // while memory use stays bounded.
  return f.read(kTamanhoMaximoArquivoNFe + 1);
}

}  // namespace vd::nfe
