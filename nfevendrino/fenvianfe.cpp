/*
 * Builds the e-mail dialog for an invoice or a correction letter and passes what the operator
 * leaves in its fields to the `email` member, which does the sending. The constructor lays out the
 * widgets, hooks the callbacks through which `email` reports back, and then fills the fields from
 * the e-mail settings, the database and the files of the note. Sending reads the fields afresh, so
 * edits made in between count. The two attachment buttons share one file-choosing routine and
 * differ only in field, filter and subfolder.
 */
#include "nfevendrino/fenvianfe.h"

#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/comunsnfe.h"
#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

// Keeps a reference to the issuer, which must outlive the dialog. Widgets and connections are set
// up before any data is read, so the dialog is complete even when the settings turn out to be
// missing and the fields stay blank.
TFEnviaNFe::TFEnviaNFe(EmissorNFe& emissor, const QString& numeroNota, const QString& destinatario, QWidget* parent,
                       const QString& modo, const QString& pdf, const QString& xml)
    : QDialog(parent), email(emissor), e_(emissor), numero_(numeroNota) {
  setObjectName(QStringLiteral("FEnviaNFe"));
  setWindowTitle(QStringLiteral("[1378] VENDRINO - Envio de Nota Fiscal Eletrônica por E-mail"));
  email.modo = modo;
  PRemetente = nomeado(new QLabel(this), "PRemetente");
  Edt_Destinatario = nomeado(new QLineEdit(this), "Edt_Destinatario");
  Edt_Copia = nomeado(new QLineEdit(this), "Edt_Copia");
  Edt_CopiaOculta = nomeado(new QLineEdit(this), "Edt_CopiaOculta");
  Edt_Assunto = nomeado(new QLineEdit(this), "Edt_Assunto");
  PArquivoAnexo = nomeado(new QLineEdit(this), "PArquivoAnexo");
  pnlPAnexoXML = nomeado(new QLineEdit(this), "pnlPAnexoXML");
  // The paths cannot be typed over; after construction they change only through escolheAnexo,
  // which asks before replacing one.
  for (QLineEdit* e : {PArquivoAnexo, pnlPAnexoXML}) e->setReadOnly(true);
  btnPDF = nomeado(new QPushButton(QStringLiteral("Carregar Arquivo PDF"), this), "btnPDF");
  btnXMl = nomeado(new QPushButton(QStringLiteral("Carregar Arquivo XML"), this), "btnXMl");
  Edt_Mensagem = nomeado(new QPlainTextEdit(this), "Edt_Mensagem");
  BitBtn1 = nomeado(new QPushButton(QStringLiteral("&Enviar NFe por E-mail"), this), "BitBtn1");
  BitBtn2 = nomeado(new QPushButton(QStringLiteral("&Sair"), this), "BitBtn2");
  // QDialog would otherwise let Enter in a line edit press one of these buttons, which could send
  // the message or open a file dialog by accident.
  for (QPushButton* b : {BitBtn1, BitBtn2, btnPDF, btnXMl}) b->setAutoDefault(false);
  StatusBar1 = nomeado(new QLabel(this), "StatusBar1");
  auto* cabecalho = new QFormLayout;
  cabecalho->addRow(QStringLiteral("De"), PRemetente);
  cabecalho->addRow(QStringLiteral("Para"), Edt_Destinatario);
  cabecalho->addRow(QStringLiteral("Cópia"), Edt_Copia);
  cabecalho->addRow(QStringLiteral("Cópia Oculta"), Edt_CopiaOculta);
  cabecalho->addRow(QStringLiteral("Assunto"), Edt_Assunto);
  for (auto [anexo, botao] : {std::pair{PArquivoAnexo, btnPDF}, std::pair{pnlPAnexoXML, btnXMl}}) {
    auto* linha = new QHBoxLayout;
    linha->addWidget(anexo, 1);
    linha->addWidget(botao);
    cabecalho->addRow(QStringLiteral("Arquivo Anexo"), linha);
  }
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(BitBtn1);
  botoes->addWidget(BitBtn2);
  auto* l = new QVBoxLayout(this);
  l->addLayout(cabecalho);
  l->addWidget(new QLabel(QStringLiteral("Mensagem"), this));
  l->addWidget(Edt_Mensagem);
  l->addLayout(botoes);
  l->addWidget(StatusBar1);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnPDF, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { btnPDFClick(); }); });
  connect(btnXMl, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { btnXMlClick(); }); });
  // Both callbacks capture this dialog. They are stored in its own member `email`, so they do not
  // outlive the widgets they use.
  email.status = [this](const QString& texto) { StatusBar1->setText(texto); };
  // A missing attachment may be replaced by another file at once.
  email.anexoAusente = [this](bool pdf) {
    // The last progress text is removed before the question, so it does not stay on screen while
    // the operator decides.
    StatusBar1->clear();
    if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja substituir o arquivo existente?")))
      return;
    if (pdf)
      btnPDFClick();
    else
      btnXMlClick();
  };

  // Placed ahead of the settings check, so it also applies to a dialog that is left unfilled.
  AjustaTextosNFCe(this, emissor.argumentos.TipoNota);
  const auto config = LeConfigEmail(emissor.pastaPrograma());
  if (!config) {
    funcoes::MensagemSistema(
        QStringLiteral("Falha ao carregar configurações de email. Efetue a configuração em Nota "
                       "Fiscal Eletronica, paleta Conf. Email."));
    return;
  }
  // The subject shows NF_NUMNFE, while the dialog itself works with NF_NUMERO. Company, number and
  // type together select the invoice.
  const QString numNFe =
      emissor.conexao()
          .selectValue(QStringLiteral("SELECT NF_NUMNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND "
                                      "NF_NUMERO = :N AND NF_TIPO = :T"),
                       {{"E", emissor.argumentos.Empresa}, {"N", numeroNota}, {"T", emissor.argumentos.TipoNota}})
          .toString()
          .trimmed();
  PRemetente->setText(config->remetente);
  Edt_Destinatario->setText(destinatario);
  Edt_CopiaOculta->setText(config->copiaOculta);
  // Only type "NF" gets the first wording; every other type gets the consumer one. For type "NF"
  // and NF_NUMNFE 123 the subject is "Nota Fiscal Eletrônica.: 123".
  Edt_Assunto->setText((emissor.argumentos.TipoNota == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica")
                                                             : QStringLiteral("Nota Fiscal do Consumidor Eletrônica")) +
                       QStringLiteral(".: ") + numNFe);
  // A correction letter uses the two paths given by the caller. In every other mode those
  // parameters are ignored and the paths are looked up by invoice number.
  const bool carta = modo == u"CC";
  PArquivoAnexo->setText(carta ? pdf : email.PDFdaNota(numeroNota));
  pnlPAnexoXML->setText(carta ? xml : email.XMLdaNota(numeroNota));
  Edt_Mensagem->setPlainText(email.Mensagem(numeroNota, vd::clock().now().time()).join(u'\n'));
}

// Copies the editable header and message into `email`, then sends with the recipient and
// attachment paths as they stand in the fields. The message is split on line feeds, the reverse of
// the join in the constructor.
void TFEnviaNFe::BitBtn1Click() {
  BitBtn1->setEnabled(false);
  BitBtn2->setEnabled(false);
  StatusBar1->setText(QStringLiteral("Validando Arquivos..."));
  email.copia = Edt_Copia->text();
  email.copiaOculta = Edt_CopiaOculta->text();
  email.assunto = Edt_Assunto->text();
  email.corpo = Edt_Mensagem->toPlainText().split(u'\n');
  // The destructor enables the buttons again on every way out, including an exception thrown by
  // Enviar that runGuarded receives further up.
  struct Reabilita {
    TFEnviaNFe* d;
    ~Reabilita() {
      d->BitBtn1->setEnabled(true);
      d->BitBtn2->setEnabled(true);
    }
  } reabilita{this};
  email.Enviar(numero_, Edt_Destinatario->text(), PArquivoAnexo->text(), pnlPAnexoXML->text());
}

// Lets the operator pick an existing file and puts its path into `anexo`. Cancelling, or answering
// No to the replacement, leaves the field untouched.
void TFEnviaNFe::escolheAnexo(QLineEdit* anexo, const QString& titulo, const QString& filtro, const QString& sufixo,
                              const QString& subpasta) {
  // The issuer folder's own files first; the root where that folder is missing.
  const QString pasta = QDir(PastaEmissor(e_)).filePath(subpasta);
  QFileDialog d(this, titulo, QDir(pasta).exists() ? pasta : QDir::rootPath(), filtro);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::ExistingFile);
  // A name typed without an extension is completed: "nota" becomes "nota.pdf" when the suffix is
  // "pdf".
  d.setDefaultSuffix(sufixo);
  if (vd::dialogHost().exec(d) != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  // Asked only after a file has been picked, and only when there is a path to lose; an empty field
  // is filled without a question.
  if (!anexo->text().isEmpty() &&
      !funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                               QStringLiteral("Tem certeza que deseja substituir o arquivo existente?")))
    return;
  anexo->setText(d.selectedFiles().first());
}

void TFEnviaNFe::btnPDFClick() {
  escolheAnexo(PArquivoAnexo, QStringLiteral("Selecione o arquivo PDF"), QStringLiteral("Arquivos PDF (*.pdf)"),
               QStringLiteral("pdf"), QStringLiteral("XML_PDF"));
}

void TFEnviaNFe::btnXMlClick() {
  escolheAnexo(pnlPAnexoXML, QStringLiteral("Selecione o arquivo XML"), QStringLiteral("Arquivos XML (*.XML)"),
               QStringLiteral("xml"), QStringLiteral("XMLs"));
}

}  // namespace nfevendrino
