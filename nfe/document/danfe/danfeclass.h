#pragma once
// What the DANFE printers share: the print settings, the two-way link with the NF-e component, the
// decimal places of item quantities and unit values, and the print operations each printer overrides
// (a printer that does not offer one refuses it by name).
#include <QString>

#include "nfe/document/ws/orbenfe.h"
#include "platform/core/currency.h"

namespace vd::nfe {

class TCasasDecimais {
 public:
  TDetFormato Formato = tdetInteger;
  int qCom() const { return qCom_; }
  int vUnCom() const { return vUnCom_; }
  void SetqCom(int v) { qCom_ = v >= 0 && v <= 4 ? v : 2; }
  void SetvUnCom(int v) { vUnCom_ = v >= 0 && v <= 10 ? v : 2; }
  QString Mask_qCom = QStringLiteral("###,###,###,##0.00");
  QString Mask_vUnCom = QStringLiteral("###,###,###,##0.00");

 private:
  int qCom_ = 2;
  int vUnCom_ = 2;
};

class TOrbeNFeDANFEBase : public TOrbeNFeDANFEClass {
 public:
  TOrbeNFeDANFEBase() = default;
  TOrbeNFeDANFEBase(const TOrbeNFeDANFEBase&) = delete;
  TOrbeNFeDANFEBase& operator=(const TOrbeNFeDANFEBase&) = delete;

  // Links both ways; the component's former printer loses its link.
  void SetOrbeNFe(TOrbeNFe* nfe);

  QString Logo, Sistema, Usuario;
  QString PathPDF() const;
  void SetPathPDF(const QString& pasta);  // blank keeps the folder; stored with a trailing separator
  QString Impressora;
  bool MostrarPreview = true;
  bool MostrarStatus = true;
  int NumCopias = 1;
  QString Fax, Site, Email;
  bool ImprimirDescPorc = false;
  bool ImprimirTotalLiquido = true;
  QString ProtocoloNFe;
  double MargemInferior = 0.8, MargemSuperior = 0.8, MargemEsquerda = 0.6, MargemDireita = 0.51;
  TCasasDecimais CasasDecimais;
  bool ExibirResumoCanhoto = false;
  QString ExibirResumoCanhoto_Texto;
  bool FormularioContinuo = false;
  bool ExpandirLogoMarca = false;
  int TamanhoFonte_DemaisCampos = 10;
  int ProdutosPorPagina = 0;
  bool ImprimirDetalhamentoEspecifico = true;
  bool NFeCancelada = false;
  int LocalImpCanhoto = 0;
  bool ImprimirItens = true;
  Currency vTroco;
  bool ViaConsumidor = true;
  bool TributosSeparadamente = false;
  Currency vTribFed, vTribEst, vTribMun;
  QString FonteTributos, ChaveTributos;
  TPosRecibo PosCanhoto = prCabecalho;
  bool ImprimeEmUmaLinha = true;
  bool ImprimeDescAcrescItem = true;
  bool UsaCodigoEanImpressao = false;

  // null: the documents loaded in the linked component.
  virtual void Imprimir(const TNFe* nfe);
  virtual void ImprimirResumido(const TNFe* nfe);
  virtual void ImprimirDANFEPDFDoc(const TNFe* nfe);
  virtual void ImprimirDANFEResumidoPDF(const TNFe* nfe);
  virtual void ImprimirEvento(const TNFe* nfe);
  virtual void ImprimirEventoPDF(const TNFe* nfe);
  virtual void ImprimirInutilizacao(const TNFe* nfe);
  virtual void ImprimirInutilizacaoPDF(const TNFe* nfe);

  // What the component calls.
  void ImprimirDANFE(const TNFe* nfe) override { Imprimir(nfe); }
  void ImprimirDANFEPDF(const TNFe* nfe) override { ImprimirDANFEPDFDoc(nfe); }
  void ImprimirINUTILIZACAO() override { ImprimirInutilizacao(nullptr); }

  // A whole quantity prints without decimals; others by the decimal settings.
  QString FormatarQuantidade(double valor) const;
  QString FormatarValorUnitario(double valor) const;
  QString CodigoImpressao(const QString& ean, const QString& codigo) const;

 protected:
  [[noreturn]] void ErroNaoImplementado(const QString& operacao) const;
  // The document given, or those loaded in the component; throws when neither can be had.
  QList<const TNFe*> Documentos(const TNFe* nfe, const QString& semComponente) const;

 private:
  QString pathPDF_;
};

}  // namespace vd::nfe
