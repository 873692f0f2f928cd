#pragma once
// The DANFE of an NF-e and the A4 and roll-paper DANFE of an NFC-e through the report layer: a
// template file ("DANFeRetrato.fr3" and its neighbours, our own XML inside) fed with the datasets of
// danfedados.h, previewed, printed or written to PDF.
#include <functional>

#include "nfe/document/danfe/danfedados.h"
#include "platform/report/prepare.h"

namespace vd::nfe {

class EOrbeNFeDANFEFR : public EOrbeNFeException {
 public:
  using EOrbeNFeException::EOrbeNFeException;
};

class TOrbeNFeDANFEFR : public TOrbeNFeDANFEBase {
 public:
  QString ClassName() const override { return QStringLiteral("TOrbeNFeDANFEFR"); }

  QString FastFile;        // a template file name ending in ".fr3" (any case), or the template text itself
  QString FastFileEvento;  // the same for the print of the component's event batch
  bool ShowDialog = false;
  TDANFEOpcoesRelatorio Opcoes;
  void SetTributosPercentual(TdfePercentualTributos v) {
    Opcoes.TributosPercentual = v;
    if (v != ptPersonalizado) Opcoes.TributosPercentualPersonalizado = 0;
  }
  void SetTributosPercentualPersonalizado(double v) {
    Opcoes.TributosPercentualPersonalizado = Opcoes.TributosPercentual == ptPersonalizado ? v : 0;
  }

  void Imprimir(const TNFe* nfe) override;
  void ImprimirResumido(const TNFe* nfe) override;
  // One PDF per document, named after its own access key.
  void ImprimirDANFEPDFDoc(const TNFe* nfe) override;
  // The events held by the component (the document argument is not used).
  void ImprimirEvento(const TNFe* nfe) override;
  void ImprimirEventoPDF(const TNFe* nfe) override;
  bool PrepararRelatorioEvento();

  // The pages of the given document, or of every loaded one in collection order; false when there
  // was no document to prepare.
  bool PrepararRelatorio(const TNFe* nfe);
  const vd::report::PreparedReport& Relatorio() const { return relatorio_; }
  // The paths written by the last PDF export.
  const QStringList& ArquivosPDF() const { return arquivosPDF_; }

  // How prepared pages reach paper or the screen; tests replace them. Defaults: the printer named by
  // Impressora through CUPS, and the preview window.
  std::function<void(const vd::report::PreparedReport&)> Imprimir_;
  std::function<void(const vd::report::PreparedReport&)> Visualizar_;

 private:
  vd::report::Template carregarModelo(const QString& arquivo, const QString& oque) const;
  void prepararUm(const vd::report::Template& t, const TNFe& nfe, bool acrescentar);
  void mostrar();

  vd::report::PreparedReport relatorio_;
  QStringList arquivosPDF_;
};

}  // namespace vd::nfe
