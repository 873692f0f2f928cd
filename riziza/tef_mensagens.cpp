/*
 * Writes the two messages into their labels and works out which panels are visible. destacaVia
 * borrows Operador for its countdown and redraws through mostra at each step.
 */
#include "riziza/tef_mensagens.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>

#include "platform/core/clock.h"

namespace riziza {

namespace {

// A message's own panel when its label sits in one inside pMensagemTEF, else the label itself.
QWidget* painelDe(QLabel* l, QWidget* pMensagemTEF) {
  // A label lying directly in pMensagemTEF stands for itself, because hiding that panel would hide
  // the other message too.
  QWidget* p = l->parentWidget();
  return p && p != pMensagemTEF ? p : l;
}

}  // namespace

void PaineisMensagemTEF::mostra(bool encerrado) {
  if (!lMensagemOperador || !lMensagemCliente) return;
  lMensagemOperador->setText(Operador);
  lMensagemCliente->setText(Cliente);
  painelDe(lMensagemOperador, pMensagemTEF)->setVisible(!Operador.isEmpty());
  painelDe(lMensagemCliente, pMensagemTEF)->setVisible(!Cliente.isEmpty());
  if (!encerrado) {
    const bool algum = !Operador.isEmpty() || !Cliente.isEmpty();
    if (pMensagemTEF) pMensagemTEF->setVisible(algum);
    if (externo) externo->setVisible(algum);
  }
  QApplication::processEvents();
}

void PaineisMensagemTEF::esconde(bool todos) {
  if (externo) externo->hide();
  if (todos && pMensagemTEF) pMensagemTEF->hide();
}

void PaineisMensagemTEF::destacaVia(const QString& mensagem, bool encerrado) {
  constexpr int kDuracaoMs = 3000, kPassoMs = 200;
  const QString anterior = Operador;
  // Put back also when showing fails.
  const auto volta = qScopeGuard([&] {
    Operador = anterior;
    if (lMensagemOperador) lMensagemOperador->setText(anterior);
  });
  // Shown here because mostra leaves the outer panels alone when `encerrado` is true.
  if (externo) externo->show();
  if (pMensagemTEF) pMensagemTEF->show();
  for (int ms = 0; ms < kDuracaoMs; ms += kPassoMs) {
    // Seconds are rounded up: at 0 ms 3999 / 1000 gives 3, at the last step, 2800 ms, 1199 / 1000
    // gives 1, so zero never appears.
    Operador = mensagem + u' ' + QString::number((kDuracaoMs - ms + 999) / 1000);
    mostra(encerrado);
    vd::sleeper().sleepMs(kPassoMs);
  }
}

}  // namespace riziza
