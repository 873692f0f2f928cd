#pragma once
// The complete order coupon of a 40-column receipt printer, with its debit vouchers, each part ending in
// the paper cut of the workstation's printer.
#include <QByteArray>
#include <QList>

#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

// How the paper is cut after the coupon and after each voucher.
enum class CorteTermica {
  Nenhum,
  Biblioteca,  // the receipt printer's own library, called between the parts
  Epson        // GS V B 0 in the text itself
};
CorteTermica CorteDaTermica(const TelaVenda& tela);

// The coupon as the bytes of its parts: with the library cut, the paper is cut after each part; with the
// other cuts there is one part.
QList<QByteArray> CupomCompletoTermica(const DadosPedido& d, const TelaVenda& tela);

}  // namespace riziza::impressao
