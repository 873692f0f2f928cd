#pragma once
// The page "Conf. &Email": the sender's SMTP settings of "CONFIGEMAIL.TXT" shown and saved (the password kept
// protected by the file's writer and shown masked).
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nfevendrino {

class EmissorNFe;

class PaginaEmail : public QWidget {
  Q_OBJECT
 public:
  explicit PaginaEmail(EmissorNFe& emissor, QWidget* parent = nullptr);

  // The file's settings on the page (nothing when there is no file); the "Mensagem Padrão" box keeps its
  // state unless `comMensagemPadrao`. "Gravar" disabled.
  void Carrega(bool comMensagemPadrao = true);
  // "Gravar": the right, the required values and the addresses checked, the file written whole.
  void BtnGravarEmailClick();
  // The page shown while no settings exist yet: no secure connection, the focus on the server.
  void PedeConfiguracao();

  QComboBox* CbConexaoSegura = nullptr;
  QCheckBox* CkConfirmaLeitura = nullptr;
  QLineEdit* EdtServidorSMTP = nullptr;
  QLineEdit* EdtPorta = nullptr;
  QLineEdit* EdtEmail = nullptr;
  QLineEdit* EdtSenhaEmail = nullptr;
  QLineEdit* EdtAssunto = nullptr;
  QGroupBox* CkMensagemPadrao = nullptr;
  QPlainTextEdit* MemoMensagem = nullptr;
  QLineEdit* EdtCopiaOculta = nullptr;
  QPushButton* BtnGravarEmail = nullptr;

 protected:
  bool eventFilter(QObject* o, QEvent* ev) override;

 private:
  bool enderecoValido(QLineEdit* edit, bool exigido);
  EmissorNFe& e_;
};

}  // namespace nfevendrino
