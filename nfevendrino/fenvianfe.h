#pragma once
// The e-mail dialog: the invoice's (or a correction letter's) PDF and XML mailed to its recipient with the sender
// account of "CONFIGEMAIL.TXT"; the header, the attachments and the message are shown and may be changed.
#include <QDialog>

#include "nfevendrino/email.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nfevendrino {

class TFEnviaNFe : public QDialog {
  Q_OBJECT
 public:
  // `numeroNota`: NF_NUMERO of the invoice; `destinatario`: the address chosen by the caller. In the
  // correction-letter mode ("CC") `pdf` and `xml` are the letter's files.
  TFEnviaNFe(EmissorNFe& emissor, const QString& numeroNota, const QString& destinatario, QWidget* parent = nullptr,
             const QString& modo = {}, const QString& pdf = {}, const QString& xml = {});

  void BitBtn1Click();
  // Another PDF or XML chosen in the issuer folder; a present attachment is replaced only after the question.
  void btnPDFClick();
  void btnXMlClick();

  EmailNFe email;
  QLabel* PRemetente = nullptr;
  QLineEdit* Edt_Destinatario = nullptr;
  QLineEdit* Edt_Copia = nullptr;
  QLineEdit* Edt_CopiaOculta = nullptr;
  QLineEdit* Edt_Assunto = nullptr;
  QLineEdit* PArquivoAnexo = nullptr;
  QLineEdit* pnlPAnexoXML = nullptr;
  QPushButton* btnPDF = nullptr;
  QPushButton* btnXMl = nullptr;
  QPlainTextEdit* Edt_Mensagem = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QLabel* StatusBar1 = nullptr;

 private:
  void escolheAnexo(QLineEdit* anexo, const QString& titulo, const QString& filtro, const QString& sufixo,
                    const QString& subpasta);
  EmissorNFe& e_;
  QString numero_;
};

}  // namespace nfevendrino
