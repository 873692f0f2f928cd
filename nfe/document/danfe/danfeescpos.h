#pragma once
// The DANFE of an NFC-e on a receipt printer: the receipt written as tagged lines into the printer's
// buffer (header, title, items, totals, payments, taxes, notes, identification, consumer, QR code).
#include "nfe/document/danfe/danfeclass.h"
#include "nfe/document/danfe/posprinter.h"

namespace vd::nfe {

class TOrbeNFeDANFeESCPOS : public TOrbeNFeDANFEBase {
 public:
  QString ClassName() const override { return QStringLiteral("TOrbeNFeDANFeESCPOS"); }
  TOrbePosPrinter* PosPrinter = nullptr;

  void Imprimir(const TNFe* nfe) override;
  // Without the items and the subtotal lines; ImprimirItens comes back as it was.
  void ImprimirResumido(const TNFe* nfe) override;
  // The first event of the component's batch (cancellation, correction letter) for the document.
  void ImprimirEvento(const TNFe* nfe) override;

 private:
  void AtivarPosPrinter();
  // The document given, or the component's first; throws without either a document or a component.
  const TNFe* Documento(const TNFe* nfe) const;
  void GerarDadosEvento(const TNFe& n, const TInfEventoCollectionItem& ev);
  void GerarDetalheEvento(const TInfEvento& e);
  void GerarDANFE(const TNFe* nfe, bool resumido);
  void GerarCabecalhoEmitente(const TNFe& n);
  void GerarItens(const TNFe& n);
  void GerarTotais(const TNFe& n, bool resumido);
  void GerarPagamentos(const TNFe& n);
  void GerarTotalTributos(const TNFe& n);
  void GerarInformacoesAdicionais(const TNFe& n);
  void GerarIdentificacao(const TNFe& n);
  void GerarConsumidor(const TNFe& n);
  void GerarRodape(const TNFe& n);
  void linha(const QString& s) { PosPrinter->Buffer << s; }
  int W() const { return PosPrinter->ColunasFonteCondensada(); }
};

}  // namespace vd::nfe
