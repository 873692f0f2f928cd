/*
 * Reads a saved packet in one streaming pass into a list of field maps, and turns single fields of
 * such a map into numbers.
 */
#include "shared/datapacket.h"

#include <QFile>
#include <QXmlStreamReader>
#include <stdexcept>

#include "platform/core/format.h"

namespace funcoes {

QList<RegistroDataPacket> LeDataPacket(const QString& caminho) {
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Não foi possível abrir o arquivo %1").arg(caminho).toStdString());
  QList<RegistroDataPacket> registros;
  QXmlStreamReader xml(&f);
  bool dados = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"ROWDATA") dados = true;
    // The values sit in the ROW's attributes; a ROW met before ROWDATA has opened is skipped.
    if (dados && xml.isStartElement() && xml.name() == u"ROW") {
      RegistroDataPacket r;
      for (const QXmlStreamAttribute& a : xml.attributes()) r.insert(a.name().toString(), a.value().toString());
      registros.append(r);
    }
  }
  // atEnd() also turns true on a parse error, so this test keeps a half-read list from being
  // returned as complete.
  if (xml.hasError())
    throw std::runtime_error(QStringLiteral("Arquivo %1 inválido: %2").arg(caminho, xml.errorString()).toStdString());
  return registros;
}

std::optional<double> NumeroDataPacket(const RegistroDataPacket& registro, const QString& campo) {
  const QString t = registro.value(campo).trimmed();
  if (t.isEmpty()) return 0.0;
  return vd::strToFloat(t, u'.');
}

}  // namespace funcoes
