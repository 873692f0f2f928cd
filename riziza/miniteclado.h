#pragma once
// The 26 keys of "MINITECLADO.TXT" that the counter's mini-keyboard dialog writes and the sale form reads: one
// table for both, so that a key's name, width and field are written once.
#include <QString>
#include <QStringList>
#include <span>

#include "riziza/state.h"

namespace riziza {

struct TeclaMiniTeclado {
  const char* chave;                // its line in the file, up to and with the "="
  int tamanho;                      // characters of the value taken after the "="
  const char* campo;                // the dialog's field
  const char* rotulo;               // the field's caption, also the name in the required-field warning
  QString MiniKeyboardMap::*valor;  // where the sale form keeps it
};

// In the dialog's order: the 18 commands (each required), then each product shortcut key followed by its barcode.
std::span<const TeclaMiniTeclado> teclasMiniTeclado();
constexpr int kComandosMiniTeclado = 18;

// The key whose name starts the line, or null.
const TeclaMiniTeclado* teclaDaLinha(const QString& linha);
// The value of the key on its line, cut to the key's width.
QString valorDaLinha(const TeclaMiniTeclado& tecla, const QString& linha);

// The map's path in the program folder, and its lines decoded without their line ends.
QString arquivoMiniTeclado();
QStringList linhasMiniTeclado(const QByteArray& conteudo);

}  // namespace riziza
