#pragma once
// Pieces the order printouts share.
#include <QByteArray>
#include <QString>
#include <initializer_list>

#include "platform/core/format.h"
#include "platform/devices/textprinter.h"
#include "riziza/printouts/dadospedido.h"
#include "shared/comuns.h"

namespace riziza::impressao {

// Control bytes of a printer as one piece of the document.
inline QByteArray bytes(std::initializer_list<char> b) {
  return QByteArray(b.begin(), qsizetype(b.size()));
}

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

// The payment rows, each form with its amount ending at the last column, the last one with the change
// added (what the customer handed over); their sum when more than one, and the change.
inline void LinhasPagamento(vd::devices::PrinterText& p, const DadosPedido& d, double troco, int largura) {
  const auto g = [](double x) { return vd::formatFloat(u",0.00", x); };
  double soma = 0;
  for (size_t k = 0; k < d.pagamentos.size(); ++k) {
    const Row& r = d.pagamentos[k];
    double valor = d.numero(r, "PEDVV_VALOR");
    if (k + 1 == d.pagamentos.size() && troco > 0) valor += troco;
    const QString forma = d.texto(r, "PEDVV_COBRANCA");
    p.line(forma + ::funcoes::AlinhaDireita(g(valor), largura - int(forma.size())));
    soma += valor;
  }
  if (d.pagamentos.size() > 1) p.line(QStringLiteral("SOMA") + ::funcoes::AlinhaDireita(g(soma), largura - 4));
  if (troco > 0) p.line(QStringLiteral("TROCO R$") + ::funcoes::AlinhaDireita(g(troco), largura - 8));
}

}  // namespace riziza::impressao
