#pragma once
// What the document reader and loaders accept before reading a single field: a whole, well-formed
// NF-e of a layout this layer reads, in the national namespace, without a DOCTYPE, and of a size
// no real document reaches. Each refusal names the problem; nothing is loaded.
#include <QByteArray>
#include <QString>

namespace vd::nfe {

// No real document file comes near this: the authorities refuse a whole batch over 500 KB.
inline constexpr qint64 kTamanhoMaximoArquivoNFe = 10 * 1024 * 1024;
// The longest text of the layout (additional information, 5,000 characters) fits many times over,
// even written with every character escaped.
inline constexpr qsizetype kTamanhoMaximoTextoElemento = 64 * 1024;

// Empty when the text holds a complete NFe (bare or inside nfeProc) that the reader may take; else
// the reason it may not.
QString ProblemaDocumentoNFe(const QString& texto);

// Reads a document file, refusing before reading one larger than kTamanhoMaximoArquivoNFe; throws
// ELeituraDocumento with the reason.
QByteArray LerArquivoDocumento(const QString& caminho);

}  // namespace vd::nfe
