#pragma once
// Serial ports named the Windows way ("COM1") or by device path. A port is tested by opening it,
// setting 9600 baud 8N1 with short time-outs (what the text printer expects) and closing it again.
#include <QString>

namespace vd::devices {

// "COMn" -> the entry "COMn" of the folder VENDRINO_PORTAS when it exists, else "/dev/ttyS<n-1>"; an
// absolute path is taken as it is; anything else has no device.
QString serialDevicePath(const QString& portName);

// True when the port could be opened (not while another program holds it locked) and set up.
bool testSerialPort(const QString& portName);

}  // namespace vd::devices
