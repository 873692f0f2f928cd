#pragma once
// The XML data packet a client dataset saves (DATAPACKET, METADATA, ROWDATA with one ROW per record): the
// pharmacy-benefit clients leave their sales in this form for the counter to read.
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace funcoes {

// One record: its fields by name, as the text of the packet (a number with a dot for its decimals).
using RegistroDataPacket = QHash<QString, QString>;

// The records of the packet in `caminho`, in their order. Throws std::runtime_error with the file's name when the
// file cannot be opened or is not well-formed XML.
QList<RegistroDataPacket> LeDataPacket(const QString& caminho);

// A field read as a number (dot decimals); 0 for a missing or empty field, nothing for text that is no number.
std::optional<double> NumeroDataPacket(const RegistroDataPacket& registro, const QString& campo);

}  // namespace funcoes
