#pragma once
// The certificate part of the page "Conf. &Certificado / Danfe": the certificate type, the A1 file with its
// password or the A3 serial number, the NFC-e's CSC, and the saving of the company's row.
#include <QWidget>
#include <functional>

#include "nfevendrino/certificado.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace nfevendrino {

class GrupoDanfe;

class PaginaCertificado : public QWidget {
  Q_OBJECT
 public:
  PaginaCertificado(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente, QWidget* parent = nullptr);

  // Entering the page: the company's row applied to the page and to the component, the save button disabled.
  void TCertificadoEnter();
  void RbA1Click();
  void RbA3Click();
  void BCons_CertificadoClick();
  void Btn_ConSerieA1Click();
  void Btn_ConsSerieA3Click();
  void Btn_GravarCertificadoClick();
  // "Não" to the DANFE question: the form shows its operations page.
  std::function<void()> irParaOperacoes;
  // The environment chosen on the page (true: production); the form follows it.
  std::function<void(bool)> aoMudarAmbiente;
  // Both environment buttons set without a click.
  void MostraAmbiente(bool producao);

  QRadioButton* RbA1 = nullptr;
  QRadioButton* RbA3 = nullptr;
  QTabWidget* PCertificado = nullptr;
  QGroupBox* GbA1 = nullptr;
  QLineEdit* EdtCaminho = nullptr;
  QPushButton* BCons_Certificado = nullptr;
  QLineEdit* EdtSenha = nullptr;
  QLineEdit* EdtNumSerieA1 = nullptr;
  QPushButton* Btn_ConSerieA1 = nullptr;
  QGroupBox* GbCSCA1 = nullptr;
  QLineEdit* VCert_NumeroTokenA1 = nullptr;
  QLineEdit* VCert_CSCTokenA1 = nullptr;
  QGroupBox* GbA3 = nullptr;
  QLineEdit* EdtNumSerieA3 = nullptr;
  QPushButton* Btn_ConsSerieA3 = nullptr;
  QGroupBox* GbCSCA3 = nullptr;
  QLineEdit* VCert_NumeroTokenA3 = nullptr;
  QLineEdit* VCert_CSCTokenA3 = nullptr;
  QPushButton* Btn_GravarCertificado = nullptr;
  QRadioButton* RDProducao = nullptr;
  QRadioButton* RdHomologacao = nullptr;
  GrupoDanfe* Danfe = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  void escolheTipo(bool a1);
  void mostraCSC();
  QString selecionaSerie();
  void aplicaRegistro(const CertificadoNFe& c);
  bool importaA1(const CertificadoNFe& novo);
  // Steps of the save after the required values: false when the operator or an error stopped it.
  bool salva();
  EmissorNFe& e_;
  vd::nfe::TOrbeNFe& nfe_;
};

}  // namespace nfevendrino
