#include "riziza/portaserial.h"

#include "platform/ui/inputgate.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// The channel is the port's number ("COM2" is 2, "COM12" is 12); 0 for a name that is not a serial port.
int canalDaPorta(const QString& porta) {
  const QString p = porta.trimmed();
  if (!p.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) return 0;
  bool ok = false;
  const int n = p.mid(3).toInt(&ok);
  return ok ? n : 0;
}

}  // namespace

bool UsaGavetaSerial(const QString& portaGaveta) {
  const QString p = portaGaveta.trimmed();
  return !p.isEmpty() && p != u"COM0";
}

int AbreGavetaAgvMen(TFVendaRiziza& v, int canal, int codigo) {
  const int r = v.devices.gaveta->GavetaDll(canal, codigo, 0);
  QString texto;
  if (r == -1) texto = QString::fromUtf8("Não pode ser executada a DLL.");
  if (r == 2) texto = QString::fromUtf8("Comando Inválido.");
  if (r == 3) texto = QString::fromUtf8("Canal serial Inválido.");
  if (!texto.isEmpty()) {
    vd::inputGate().unblock();
    ::funcoes::MensagemRiziza(texto, QStringLiteral("E"));
  }
  return r;
}

bool AbreGavetaSerial(TFVendaRiziza& v) {
  const int canal = canalDaPorta(v.estacao().PortaGaveta);
  // A drawer that was not armed is not told to open.
  const int arma = AbreGavetaAgvMen(v, canal, vd::devices::Drawer::kArma);
  if (arma == -1 || arma == 2 || arma == 3) return false;
  const int abre = AbreGavetaAgvMen(v, canal, vd::devices::Drawer::kAbre);
  return abre != -1 && abre != 2 && abre != 3;
}

}  // namespace riziza
