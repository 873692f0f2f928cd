/*
 * Small helpers shared by the document layer: creating private folders, formatting numbers and
 * access keys for reading, and finding the Id and the signature in XML text. The number checks and
 * digit routines only forward to functions defined elsewhere. The XML helpers search plain text
 * without parsing it.
 */
#include "nfe/document/signing/dfeutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "nfe/document/xml/auxiliar.h"
#include "platform/core/clock.h"

namespace vd::nfe::OrbeDFeUtil {

QString SoNumeros(const QString& s) {
  return SomenteDigitos(s);
}

bool CriarPastaPrivada(const QString& pasta) {
  if (pasta.isEmpty()) return false;
  const QString limpo = QDir::cleanPath(QDir(pasta).absolutePath());
  QStringList faltando;
  // Climbs from the target to the first folder that exists. Prepending puts parents first: for
  // /a/b/c with only /a present the list is /a/b, /a/b/c.
  for (QString p = limpo; !QFileInfo::exists(p); p = QFileInfo(p).path()) {
    faltando.prepend(p);
    // The root is its own parent, so without this stop a missing root would loop forever.
    if (QFileInfo(p).path() == p) break;
  }
  for (const QString& p : faltando) {
    // A failed mkdir is accepted when the folder is there anyway, for instance because another
    // process just created it.
    if (!QDir().mkdir(p) && !QFileInfo(p).isDir()) return false;
    QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  return QFileInfo(limpo).isDir();
}

int AnoCorrente2() {
  // A plain number without padding: 2009 gives 9.
  return vd::clock().now().date().year() % 100;
}

int DigitoModulo11(const QString& digitos, int pesoIni, int pesoFim) {
  return Modulo11(digitos, pesoIni, pesoFim);
}

QString FormatarNumeroDocumentoFiscal(const QString& numero) {
  QString t = numero.trimmed();
  // "1234" is padded to "000001234" and comes out as "000.001.234"; of a longer text the first
  // nine characters are used.
  t = t.size() < 9 ? t.rightJustified(9, u'0') : t.left(9);
  return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3);
}

QString FormatarChaveAcesso(const QString& chave) {
  const QString d = SomenteDigitos(chave);
  QString r;
  for (qsizetype i = 0; i < d.size(); i += 4) r += d.mid(i, 4) + u' ';
  return r.trimmed();
}

// The foreign-trade number checks live with the writer, which must not depend on this layer.
bool ValidaNumeroDI(const QString& numero) {
  // The qualified name is required: a bare ValidaNumeroDI would find this function itself and
  // recurse without end. The same holds for the four below.
  return vd::nfe::ValidaNumeroDI(numero);
}
bool ValidaNumeroRE(const QString& numero) {
  return vd::nfe::ValidaNumeroRE(numero);
}
bool ValidaNumeroDrawback(const QString& numero) {
  return vd::nfe::ValidaNumeroDrawback(numero);
}
bool ValidaRECOPI(const QString& numero) {
  return vd::nfe::ValidaRECOPI(numero);
}
bool ValidaNVE(const QString& numero) {
  return vd::nfe::ValidaNVE(numero);
}

QString ExtraiURI(const QString& xml) {
  // Case-sensitive, first match from index 5 on. <infNFe Id="NFe35"> gives NFe35; no Id gives an
  // empty string, but an Id without its double quotes throws.
  const qsizetype p = xml.indexOf(QLatin1String("Id="), 5);
  if (p < 0) return {};
  const qsizetype a = xml.indexOf(u'"', p + 2);
  if (a < 0) throw EOrbeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
  const qsizetype b = xml.indexOf(u'"', a + 1);
  if (b < 0) throw EOrbeDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
  return xml.mid(a + 1, b - a - 1);
}

qsizetype PosicaoAssinatura(const QString& xml) {
  // Case-insensitive, as before, but only at each '<', in one pass over the characters: a whole-text
  // case-folding search cost as much as writing a document.
  static constexpr char kMarca[] = "signature";
  constexpr qsizetype n = sizeof(kMarca) - 1;
  const char16_t* t = reinterpret_cast<const char16_t*>(xml.constData());
  // The last index read is p + 9, so stopping before size - 9 keeps it inside the text; a shorter
  // text skips the loop.
  const qsizetype fim = xml.size() - n;
  for (qsizetype p = 0; p < fim; ++p) {
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'S' (0x53) becomes 's'
    // (0x73).
    if (t[p] != u'<' || (t[p + 1] | 0x20) != u's') continue;
    qsizetype i = 1;
    while (i < n && (t[p + 1 + i] | 0x20) == kMarca[i]) ++i;
    if (i == n) return p;
  }
  return -1;
}

bool XmlEstaAssinado(const QString& xml) {
  // Tells only that the tag is present; the signature is not verified.
  return PosicaoAssinatura(xml) >= 0;
}

}  // namespace vd::nfe::OrbeDFeUtil
