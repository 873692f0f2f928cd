#pragma once
// Validation of produced XML against the official layout schemas with libxml2.
#include <QString>

namespace vd::nfe::teste {

// Path of a schema file under the official schema folder, e.g. "PL_008i2/nfe_v3.10.xsd".
QString caminhoSchema(const QString& relativo);
// Empty when the text is valid; otherwise the validator's messages.
QString validar(const QString& xml, const QString& schemaRelativo);

}  // namespace vd::nfe::teste
