// The mini-keyboard map of the sale form, read from "MINITECLADO.TXT".
#include <QFile>
#include <stdexcept>

#include "platform/ui/dialogs.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/miniteclado.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

// Fills `mini` line by line, and only on a workstation with MiniTeclado on. Nothing is reset
// first, so a field whose line is absent from the file keeps the value it had.
void TFVendaRiziza::CarregaMiniTeclado() {
  if (!estacao().MiniTeclado) return;
  QFile f(arquivoMiniTeclado());
  if (!f.exists()) {
    // The question below needs an answer, so keyboard and mouse are released before it is shown.
    vd::inputGate().unblock();
    const bool configurar = ::funcoes::PerguntaSimNao(
        QStringLiteral("VENDRINO - Venda Balcão"),
        QStringLiteral(
            "Arquivo de Configuração MINITECLADO.TXT não encontrado.\rDeseja Configurar o Miniteclado Agora?"),
        vd::MsgDlgType::Information);
    if (configurar) {
      telas.abre(QStringLiteral("TFConfigMiniTeclado"));
      // The setup screen can be left without writing the map; the form then goes on with `mini`
      // untouched and MiniTeclado still on.
      if (!f.exists()) return;
    } else {
      vd::messageBox(QStringLiteral("Modo MiniTeclado Desativado!"), QStringLiteral("VENDRINO - Venda Balcão"),
                     vd::BoxIcon::Warning);
      // Cleared before the abort, so a later call returns at the first line and does not ask
      // again.
      estacao().MiniTeclado = false;
      vd::abortSilently();
    }
  }
  // A map that is there but cannot be read is an error for the caller, not a keyboard without keys.
  if (!f.open(QIODevice::ReadOnly)) {
    throw std::runtime_error(
        (QStringLiteral("Erro de leitura do arquivo MINITECLADO.TXT: ") + f.errorString()).toStdString());
  }
  MiniKeyboardMap& m = mini;
  // The payment shortcuts of the fuller setup, beside the keys the counter's own dialog writes.
  struct Cobranca {
    const char* texto;
    QString* campo;
    int tamanho;  // characters taken after the label
    bool apara;
  };
  // The labels are tested from the start of the line, so "Tecla Cobrança1=" is not taken for
  // "Cobrança1=". A payment text keeps its blanks, up to 15 characters; a key is trimmed, so "F "
  // gives "F".
  const Cobranca cobrancas[] = {
      {"Cobrança1=", &m.MiniCobranca1, 15, false},      {"Cobrança2=", &m.MiniCobranca2, 15, false},
      {"Cobrança3=", &m.MiniCobranca3, 15, false},      {"Cobrança4=", &m.MiniCobranca4, 15, false},
      {"Tecla Cobrança1=", &m.TeclaCobranca1, 2, true}, {"Tecla Cobrança2=", &m.TeclaCobranca2, 2, true},
      {"Tecla Cobrança3=", &m.TeclaCobranca3, 2, true}, {"Tecla Cobrança4=", &m.TeclaCobranca4, 2, true},
  };
  bool* abreCliente[] = {&m.AbreCliente1, &m.AbreCliente2, &m.AbreCliente3, &m.AbreCliente4};
  for (const QString& line : linhasMiniTeclado(f.readAll())) {
    if (const TeclaMiniTeclado* t = teclaDaLinha(line)) {
      m.*(t->valor) = valorDaLinha(*t, line);
      continue;
    }
    bool feito = false;
    for (const Cobranca& r : cobrancas) {
      // Converted from UTF-8 so that the size counts characters: "Cobrança1=" is 10 characters but
      // 11 bytes, and a byte count would cut off the value's first character.
      const QString rot = QString::fromUtf8(r.texto);
      if (line.startsWith(rot)) {
        const QString v = line.mid(rot.size(), r.tamanho);
        *r.campo = r.apara ? v.trimmed() : v;
        feito = true;
        break;
      }
    }
    if (feito) continue;
    for (int i = 0; i < 4; ++i) {
      const QString rot = QStringLiteral("AbreCliente%1=").arg(i + 1);
      // Only a "1" directly after the "=" switches the option on; another character, or none,
      // switches it off.
      if (line.startsWith(rot)) *abreCliente[i] = line.mid(rot.size(), 1) == u"1";
    }
    // The label is 10 characters long. Two characters are read, trimmed and cut to one, so a key
    // written after a blank is still found.
    if (line.startsWith(QLatin1String("AbreCaixa="))) m.TeclaAbreCaixa = line.mid(10, 2).trimmed().left(1);
  }
}

}  // namespace riziza
