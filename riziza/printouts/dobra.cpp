#include "riziza/printouts/dobra.h"

namespace riziza::impressao {

QStringList DobraTexto(const QString& texto, int largura) {
  QStringList linhas;
  const qsizetype total = texto.size();
  qsizetype i = 0;
  while (true) {
    const QString pedaco = texto.mid(i, largura);
    qsizetype n = largura;
    if (pedaco.size() == largura) {
      const qsizetype branco = pedaco.left(largura - 1).lastIndexOf(u' ');
      // A word longer than the line has no blank to end at: it is cut at the width, and the loop
      // always moves on.
      if (branco >= 0) n = branco + 1;
    }
    if (i + n < total) {
      linhas << texto.mid(i, n);
      i += n;
    } else {
      linhas << (texto + QString(largura, u' ')).mid(i, largura);
      return linhas;
    }
  }
}

}  // namespace riziza::impressao
