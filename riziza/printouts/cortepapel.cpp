/*
 * Cuts the paper by looking up what the configured model and sub-model need, then either calling
 * the printer library or writing a few bytes to the port. The lookup is a pure function that
 * returns one of three outcomes: library call, bytes, or nothing to do. The public routine acts on
 * that outcome and turns a printer error into a message box.
 */
#include "riziza/printouts/cortepapel.h"

#include <optional>

#include "platform/ui/dialogs.h"
#include "platform/ui/inputgate.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"

namespace riziza::impressao {

namespace {

// The bytes of the model's cut; nullopt for a model without one. An empty array still opens and closes the
// port (the file is emptied), as those printers took it.
struct Corte {
  bool biblioteca = false;  // through the receipt printer's library instead of bytes
  std::optional<QByteArray> bytes;
};

// Model and sub-model are compared exactly, including case, so the caller trims them first. The
// model decides, and the sub-model matters just for BEMATECH and DIEBOLD.
Corte corteDoModelo(const QString& modelo, const QString& subModelo) {
  const QByteArray escW("\x1Bw\r\n", 4);
  if (modelo == u"BEMATECH")
    return subModelo == u"MP 4200 TH" ? Corte{false, QByteArray("\x1Bi", 2)} : Corte{true, std::nullopt};
  if (modelo == u"DIEBOLD") {
    if (subModelo == u"IM433T") return {false, escW};
    if (subModelo == u"TSP 143") return {false, QByteArray("\x1B#2\r\n", 5)};
    return {false, QByteArray()};
  }
  if (modelo == u"ELGIN" || modelo == u"OLETECH" || modelo == u"SWEDA") return {false, escW};
  // The explicit length keeps the final zero byte, which is part of the command and would be lost
  // if the literal were read as a zero-terminated string.
  if (modelo == u"EPSON") return {false, QByteArray("\x1DVB\x00", 4)};
  if (modelo == u"DARUMA") return {false, QByteArray("\x1Bm", 2)};
  // The literal is split because "d1" are hexadecimal digits: written in one piece, the escape
  // would swallow them instead of ending at 1B.
  if (modelo == u"OKIDATA")
    return {false, QByteArray("\x1B"
                              "d1",
                              3)};
  // Neither the library flag nor bytes are set, so the caller does not even open the port.
  return {};
}

}  // namespace

void CortaPapelGuilhotina(TFVendaRiziza& v, const QString& caminho) {
  const auto& e = v.estacao();
  if (!e.GuilhotinaImpressoraPadrao) return;
  const QString modelo = e.ModeloImpressoraPadrao.trimmed();
  const Corte corte = corteDoModelo(modelo, e.SubModeloImpressoraPadrao.trimmed());
  try {
    if (corte.biblioteca) {
      auto& mp2032 = *v.devices.mp2032;
      mp2032.IniciaPorta(caminho);
      mp2032.AcionaGuilhotina(0);
      mp2032.FechaPorta();
    } else if (corte.bytes) {
      auto porta = AbrePortaTexto(caminho);
      if (!corte.bytes->isEmpty()) porta->write(*corte.bytes);
      porta->close();
    }
  } catch (const vd::devices::PrinterError& erro) {
    // Input is unblocked before the message box, which waits for the user's answer.
    vd::inputGate().unblock();
    vd::messageBox(QStringLiteral("Erro ao abrir gaveta impressora: ") + modelo + QString::fromUtf8(erro.what()),
                   QStringLiteral("VENDRINO"), vd::BoxIcon::Error);
  }
}

}  // namespace riziza::impressao
