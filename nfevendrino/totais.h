#pragma once
#include <QSet>
#include <QString>

// The sums an invoice's totals records carry: those kept while the items are written and those recomputed
// from the items before the totals.
namespace nfevendrino {

// Added while each item's records are written; each amount as its record shows it, to the cent, so a total
// always equals the sum of the item lines.
struct SomasItens {
  double II = 0, PIS = 0, COFINS = 0;
  double Servicos = 0, ISS = 0, PISServicos = 0, COFINSServicos = 0;
  double DescontoNFCe = 0;  // the sale's discounts of an NFC-e's goods
  // What the items leave for the additional information: their situations' legal texts, the deferred ICMS,
  // whether a service was sold, and the products' additional notes, each code once.
  QString MensagemCST, UltimoCST, UltimaMensagem;
  double ICMSDiferido = 0;
  bool Servico = false;
  QString Adicionais;
  QSet<QString> CodigosAdicionais;
};

struct TotaisImpostos {
  double BaseICMS = 0, ICMS = 0, IPI = 0, Produtos = 0, Nota = 0, ItensBruto = 0, Suframa = 0;
  // Under taxation rules, recomputed here; otherwise the sums of the items written.
  double PIS = 0, COFINS = 0;
};

}  // namespace nfevendrino
