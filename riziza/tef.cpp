/*
 * Works out the card managers' folders from the workstation's ini file, read again each time the
 * root is needed.
 */
#include "riziza/tef.h"

#include "platform/core/inifile.h"
#include "platform/core/paths.h"

namespace riziza {

QString RaizTEF() {
  const vd::IniFile ini(vd::programFile(QStringLiteral("EcfSetup.ini")));
  const QString raiz = ini.readString(QStringLiteral("TEF"), QStringLiteral("PastaTEF")).trimmed();
  return vd::mapWindowsPath(raiz.isEmpty() ? QStringLiteral("C:\\") : raiz);
}

QString PastaCopiaTEF(int rede) {
  if (rede == 0) return RaizTEF() + QStringLiteral("/Dravo/Tef_Dial");
  if (rede == 1) return RaizTEF() + QStringLiteral("/Dravo/Tef_Disc");
  // Empty, not the root: test it before joining a file name.
  return {};
}

}  // namespace riziza
