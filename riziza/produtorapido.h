#pragma once
// The quick product registration of the counter: creates a product of the current company, or corrects the
// most needed columns of an existing one, without leaving the sale. It proposes the next free code, fills
// defaults, generates the bar code from the code and checks every code against its table and the company's
// tax regime.
#include <QString>
#include <optional>

#include "platform/ui/dialogs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vd {
class NumericEdit;
}

namespace riziza {

class TFVendaRiziza;

// The bar code of a product code: the prefix followed by digits 4 to 12 of the code's twelve-digit form, then
// the EAN-13 check digit. Empty when the prefix is blank.
QString CodigoBarrasDoProduto(const QString& prefixo, int codigo);

class TFProdutoRapido : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFProdutoRapido(TFVendaRiziza& venda, QWidget* parent = nullptr);

  QLineEdit *VCodProduto, *VDescProduto, *VNomeReduzido;
  vd::NumericEdit *Edt_ValorCompra, *Edt_Margem, *VValorVenda;
  QLineEdit* VCodLocalizacao;
  QCheckBox* cbetiqueta;
  QLineEdit *VCodigoBarras, *VCodDeptoFiscal;
  QComboBox* VUn;
  QRadioButton *rbQuantidade, *rbValor;  // the sale type, "Tipo de Venda"
  QLineEdit *VPro_Grupo, *VPro_SubGrupo;
  QCheckBox *CbPesavel, *VVarejo, *VAtacado;
  QLineEdit *VPro_ClasFiscal, *VPro_SitTrib;
  QLabel *PDescDeptoFiscal, *PDescLocalizacao, *PGrupo, *PSubGrupo, *PClasFiscal, *PSitTributaria;
  QPushButton *BCodigo, *BDeptoFiscal, *BLocalizacao, *BGrupo, *BSubGrupo, *Cons_ClasFiscal, *Cons_SitTributaria;
  QPushButton *Gravar, *Deletar, *Sair;

  // Entering the code: proposes the next free code and clears the form.
  void VCodProdutoEnter();
  // Leaving the code: zero-filled to seven digits.
  void VCodProdutoExit();
  // Entering the description: loads the code's product, or defaults for a new one. False when the code is blank.
  bool VDescProdutoEnter();
  void VNomeReduzidoEnter();
  // Entering the purchase price: the location typed must exist. False when the focus goes back to it.
  bool Edt_ValorCompraEnter();
  void Edt_MargemExit();
  void VValorVendaExit();
  // Leaving a code field; `destino` is where the focus goes (a search button lets a code pass). False when the
  // focus stays.
  bool SaiCodigo(QLineEdit* campo, QWidget* destino = nullptr);
  // The search beside a code field (its button or F2).
  void Pesquisa(QLineEdit* campo);
  void GravarClick();
  void DeletarClick();

  // A code table the dialog checks one of its fields against.
  struct Tabela;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  const Tabela* tabelaDe(const QLineEdit* campo) const;
  QLabel* painelDe(const QLineEdit* campo) const;
  std::optional<QString> nome(const QLineEdit* campo) const;
  void mostraNome(const QLineEdit* campo);
  bool recusa(const QString& mensagem, QLineEdit* campo);
  QString crt() const;
  bool sitTribDoRegime(QWidget* destino);
  void limpa();
  void preencheUnidades();
  void preenchePadroes();
  QString proposta() const;
  bool usado(const QString& codigo) const;
  bool confereGravacao();
  void geraCodigoBarras();
  QString grava(const QString& codigo);
  void auditoria(const QString& texto);

  TFVendaRiziza& venda_;
  // The code's product was found when the description was entered: a save changes it. Otherwise a save adds a
  // new product, never over one that another station saved under the code meanwhile.
  bool existente_ = false;
  bool mudarCampo_ = true;
  QString prefixoUsado_;  // the prefix of the bar code this save generated
};

// The product lookups' "Cadastra" opens it.
void RegistraProdutoRapido(TFVendaRiziza& venda);

}  // namespace riziza
