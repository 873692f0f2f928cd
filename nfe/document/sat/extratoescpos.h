#pragma once
// The CF-e SAT receipt (extrato) on a receipt printer: the sale in full or in summary, and the
// cancellation with the cancelled sale's data and the cancellation's own, each with its key (in
// digits and as a Code 128) and QR code, written as tagged lines for the printer's model.
#include "nfe/document/danfe/posprinter.h"
#include "nfe/document/sat/orbesat.h"
#include "nfe/document/sat/paramsat.h"

namespace vd::nfe {

class TOrbeSATExtratoESCPOS {
 public:
  TOrbeSAT* OrbeSAT = nullptr;  // gives the documents when none is passed
  TOrbePosPrinter* PosPrinter = nullptr;
  QString Mask_qCom = QStringLiteral("0.0000");
  QString Mask_vUnCom = QStringLiteral("0.000");
  bool ImprimeQRCode = true;
  int NumCopias = 1;
  QString SoftwareHouse, Site;

  void ImprimirExtrato(const dfeCFe::TCFe* cfe = nullptr);
  // Without the item lines; the item count and the totals stay.
  void ImprimirExtratoResumido(const dfeCFe::TCFe* cfe = nullptr);
  void ImprimirExtratoCancelamento(const dfeCFe::TCFe* cfe = nullptr, const dfeCFeCanc::TCFeCanc* canc = nullptr);

  // The receipt printer of the workstation's SAT settings: its model (Diebold and the others speak
  // the Epson commands) and port.
  static void ConfigurarImpressora(const TImpressaoSAT& conf, TOrbePosPrinter& impressora);

 private:
  const dfeCFe::TCFe& venda(const dfeCFe::TCFe* cfe) const;
  void preparar();
  void cabecalho(const dfeCFe::TCFe& c);
  void itens(const dfeCFe::TCFe& c);
  void totais(const dfeCFe::TCFe& c, bool resumido);
  void rodape(const QString& chave, int nserieSAT, TDateTime dhEmi, Currency vCFe, const QString& doc,
              const QString& assinaturaQRCODE);
  void fim();
  void linha(const QString& s) { PosPrinter->Buffer << s; }
  int W() const { return PosPrinter->ColunasFonteCondensada(); }
};

}  // namespace vd::nfe
