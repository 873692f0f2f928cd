#pragma once
// A closed order of the template database, written by the test with every field the printouts read,
// and the sale screen's values at its close; golden files of printer bytes shown readably.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "riziza/printouts/dadospedido.h"
#include "riziza/tests/fixture.h"

namespace riziza {
class TFVendaRiziza;
}

namespace riziza::impressao::teste {

// Writes order 000042 of company 01 (customer 000123, three items, two payment rows, a voucher form, a
// covenant, points) into the installation.
void EscrevePedido(riziza::teste::Instalacao& inst);
TelaVenda TelaDoPedido();

// The installation with order 000042 and the print model `modelo`, and a sale screen standing on the
// order's customer with the values of TelaDoPedido().
struct Impressao {
  riziza::teste::Instalacao inst;
  std::unique_ptr<TFVendaRiziza> venda;

  explicit Impressao(const QString& modelo);
  ~Impressao();
  // Points the text-printer port at a file of the installation; answers its path.
  QString porta(const QString& nome);
  // The audit rows' texts in order.
  QStringList auditoria();
};

// A network printer on 127.0.0.1: each opening of the port is one job, read back in order once the print
// is over (the connections wait in the listener's backlog, their bytes in the socket buffers).
class ImpressoraRede {
 public:
  ImpressoraRede();
  ~ImpressoraRede();
  QString porta() const;
  // The jobs sent, read once the print is over.
  QList<QByteArray> trabalhos();

 private:
  int fd_ = -1;
  int porta_ = 0;
};

// The bytes as text: CR LF as a line end, every other control or non-ASCII byte and '<' as <XX>.
QString Legivel(const QByteArray& bytes);
// Compares with the golden file of that name (VD_GOLDEN_ATUALIZA=1 writes it instead).
void ConfereGolden(const QString& nome, const QByteArray& bytes);

}  // namespace riziza::impressao::teste
