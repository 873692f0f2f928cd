#pragma once
// The DANFE settings group "Configurações do Danfe" of the page "Conf. &Certificado / Danfe": the company's
// section "Danfe" of its settings file shown and saved, with the company row's e-mail, fax, site and logo kept
// in step. What is saved reaches the printers at the next settings load.
#include <QGroupBox>
#include <functional>

#include "nfevendrino/configuracao.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vd {
class MaskEdit;
}

namespace nfevendrino {

class EmissorNFe;

class GrupoDanfe : public QGroupBox {
  Q_OBJECT
 public:
  explicit GrupoDanfe(EmissorNFe& emissor, QWidget* parent = nullptr);

  // The settings as loaded, with the type's templates of the report folder offered; the save button disabled.
  void Carrega(const ConfiguracaoNFe& c, const QStringList& relatorios);
  // Entering the group: the company's e-mail in its edit, which gets the focus.
  void GroupBox8Enter();
  void BtnConsLogoClick();
  void BtnSalvarDanfeClick();
  // The environment saved with the settings: the certificate page's choice.
  std::function<bool()> producao = [] { return true; };

  QLineEdit* EdtEmailDanfeEmp = nullptr;
  vd::MaskEdit* VCli_Fax = nullptr;
  QLineEdit* EdtTamFonte = nullptr;
  QComboBox* EdtCDecimaisProduto = nullptr;
  QComboBox* EdtCDescVlrUnit = nullptr;
  QLineEdit* EdtNCopias = nullptr;
  QLineEdit* EdtCaminhoLogo = nullptr;
  QPushButton* BtnConsLogo = nullptr;
  QCheckBox* CKFormularioContinuo = nullptr;
  QCheckBox* CKDescProduto = nullptr;
  QCheckBox* CKDetalhamentoEspecifico = nullptr;
  QCheckBox* CKTotalLiquido = nullptr;
  QLineEdit* EdtSite = nullptr;
  QLineEdit* Edt_MargemDireita = nullptr;
  QLineEdit* Edt_MargemEsquerda = nullptr;
  QLineEdit* Edt_MargemInferior = nullptr;
  QLineEdit* Edt_MargemSuperior = nullptr;
  QComboBox* cbTipoRelatorio = nullptr;
  QPushButton* BtnSalvarDanfe = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  TextosDanfe textos() const;
  void gravaEmpresa(const TextosDanfe& t);
  EmissorNFe& e_;
};

}  // namespace nfevendrino
