#pragma once
// Windows-1252 text at every file and device boundary: one byte is one character.
#include <QByteArray>
#include <QString>

namespace vd::cp1252 {

QString decode(QByteArrayView bytes);
// Characters outside Windows-1252 become '?'.
QByteArray encode(QStringView text);
// True when every character of the text has a Windows-1252 byte.
bool representable(QStringView text);

}  // namespace vd::cp1252
