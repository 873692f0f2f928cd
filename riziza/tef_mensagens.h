#pragma once
// The card client's messages to the operator and to the customer on a screen's panels, as the sale screen and the
// cash register screen show them: each message's panel shown while it has a text, the outer panels while either
// has one; a voucher copy's highlight counts its seconds down in the operator's message.
#include <QString>

class QLabel;
class QWidget;

namespace riziza {

struct PaineisMensagemTEF {
  QWidget* externo = nullptr;  // the panel that holds pMensagemTEF
  QWidget* pMensagemTEF = nullptr;
  QLabel* lMensagemOperador = nullptr;
  QLabel* lMensagemCliente = nullptr;
  QString Operador, Cliente;

  // The panels as the messages stand; with `encerrado` (the card dialogue of the sale is over) the outer panels are
  // left as they are. Nothing without panels.
  void mostra(bool encerrado = false);
  // The outer panel goes (with `todos`, pMensagemTEF too).
  void esconde(bool todos);
  // The operator's message with the seconds left, for three seconds; the message before it comes back after.
  void destacaVia(const QString& mensagem, bool encerrado = false);
};

}  // namespace riziza
