#pragma once
// Pieces the order printouts share.
#include <QString>

#include "platform/core/format.h"
#include "riziza/printouts/dadospedido.h"

namespace riziza::impressao {

inline const QString kAssinatura = QStringLiteral("Assinatura:_______________________________");

// The system's currency format: "R$ 1.234,56".
inline QString moeda(double valor) {
  return QStringLiteral("R$ ") + vd::formatFloat(u",0.00", valor);
}

// The salesperson and register line of a debit voucher, cut to 48 characters.
inline QString linhaVendedor(const TelaVenda& tela) {
  return (QStringLiteral("Vendedor..: ") + tela.operadorCodigo + QStringLiteral(" - ") + tela.operadorNome +
          QStringLiteral(" Caixa: ") + tela.caixa)
      .left(48);
}

}  // namespace riziza::impressao
