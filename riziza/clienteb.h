#pragma once
// The quick customer registration of the counter: creates a customer, or corrects the basic data of an
// existing one, with its references, without leaving the sale.
#include <QString>
#include <optional>

#include "platform/ui/dialogs.h"
#include "riziza/db.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace riziza {

class TFVendaRiziza;

class TFClienteB : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFClienteB(TFVendaRiziza& venda, QWidget* parent = nullptr);

  QLineEdit *VCli_Codigo, *VCli_Razao, *VCli_Endereco, *VCli_Numero, *VCli_Bairro, *VCli_Fundacao, *VCli_Cep;
  QComboBox *VCli_Cidade, *VCli_Estado, *VCli_Conhecimento, *Edt_TipoCliente;
  QRadioButton *juridica, *fisica, *VVarejo, *VAtacado;
  QLineEdit *VCli_CGCCPF, *VCli_IE, *VCli_Telefone, *VCli_Email, *VCli_CodCompra;
  QLabel *PTipoCompra, *PTipoCliente;
  QPlainTextEdit* VCli_Referencias;
  QPushButton *gravar, *sair;

  // Entering the code: proposes the next one and clears the form.
  void VCli_CodigoEnter();
  // Leaving the code: zero-filled, and no code skipped. False when the focus goes back to it.
  bool VCli_CodigoExit();
  // Entering the name: loads the customer of the code (a new one when not found).
  void VCli_RazaoEnter();
  // Entering the CEP: the date typed before it must be a date. False when the focus goes back to it.
  bool VCli_CepEnter();
  // Leaving the state registration: digits only or "ISENTO". False when the focus stays on it.
  bool VCli_IEExit();
  void gravarClick();

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  void limpa();
  void preencheCidades();
  void preencheTiposCliente();
  std::optional<int> ultimoCodigo(QString* textoUltimo) const;
  void avisoUltimoInvalido(const QString& ultimo) const;
  std::vector<std::pair<QString, QVariant>> colunas() const;
  // Inserts the new customer under the typed code, or under the next free one when another station took it
  // meanwhile; the code used.
  QString insereNovo(const QString& codigo);

  TFVendaRiziza& venda_;
  // The code's customer was found when the name was entered: a save changes it. Otherwise a save adds a new
  // customer, never over one that another station saved under the code meanwhile.
  bool existente_ = false;
};

// The sale's customer lookups open it under the right to register customers.
void RegistraCadastroCliente(TFVendaRiziza& venda);

}  // namespace riziza
