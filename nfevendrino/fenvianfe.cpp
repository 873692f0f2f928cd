#include "nfevendrino/fenvianfe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/core/clock.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

TFEnviaNFe::TFEnviaNFe(EmissorNFe& emissor, const QString& numeroNota, const QString& destinatario, QWidget* parent,
                       const QString& modo, const QString& pdf, const QString& xml)
    : QDialog(parent), email(emissor), numero_(numeroNota) {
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
  for (QLineEdit* e : {PArquivoAnexo, pnlPAnexoXML}) e->setReadOnly(true);
  Edt_Mensagem = nomeado(new QPlainTextEdit(this), "Edt_Mensagem");
  BitBtn1 = nomeado(new QPushButton(QStringLiteral("&Enviar NFe por E-mail"), this), "BitBtn1");
  BitBtn2 = nomeado(new QPushButton(QStringLiteral("&Sair"), this), "BitBtn2");
  for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);
  StatusBar1 = nomeado(new QLabel(this), "StatusBar1");
  auto* cabecalho = new QFormLayout;
  cabecalho->addRow(QStringLiteral("De"), PRemetente);
  cabecalho->addRow(QStringLiteral("Para"), Edt_Destinatario);
  cabecalho->addRow(QStringLiteral("Cópia"), Edt_Copia);
  cabecalho->addRow(QStringLiteral("Cópia Oculta"), Edt_CopiaOculta);
  cabecalho->addRow(QStringLiteral("Assunto"), Edt_Assunto);
  cabecalho->addRow(QStringLiteral("Arquivo Anexo"), PArquivoAnexo);
  cabecalho->addRow(QStringLiteral("Arquivo Anexo"), pnlPAnexoXML);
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

  AjustaTextosNFCe(this, emissor.argumentos.TipoNota);
  const auto config = LeConfigEmail(emissor.pastaPrograma());
  if (!config) {
    funcoes::MensagemSistema(
        QStringLiteral("Falha ao carregar configurações de email. Efetue a configuração em Nota "
                       "Fiscal Eletronica, paleta Conf. Email."));
    return;
  }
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
  Edt_Assunto->setText((emissor.argumentos.TipoNota == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica")
                                                             : QStringLiteral("Nota Fiscal do Consumidor Eletrônica")) +
                       QStringLiteral(".: ") + numNFe);
  const bool carta = modo == u"CC";
  PArquivoAnexo->setText(carta ? pdf : email.PDFdaNota(numeroNota));
  pnlPAnexoXML->setText(carta ? xml : email.XMLdaNota(numeroNota));
  Edt_Mensagem->setPlainText(email.Mensagem(numeroNota, vd::clock().now().time()).join(u'\n'));
}

void TFEnviaNFe::BitBtn1Click() {
  BitBtn1->setEnabled(false);
  BitBtn2->setEnabled(false);
  StatusBar1->setText(QStringLiteral("Validando Arquivos..."));
  email.copia = Edt_Copia->text();
  email.copiaOculta = Edt_CopiaOculta->text();
  email.assunto = Edt_Assunto->text();
  email.corpo = Edt_Mensagem->toPlainText().split(u'\n');
  StatusBar1->setText(QStringLiteral("Enviando e-mail para ") + Edt_Destinatario->text());
  const bool enviado = email.Enviar(numero_, Edt_Destinatario->text(), PArquivoAnexo->text(), pnlPAnexoXML->text());
  StatusBar1->setText(enviado ? QStringLiteral("Operação concluída!") : QString());
  BitBtn1->setEnabled(true);
  BitBtn2->setEnabled(true);
}

}  // namespace nfevendrino
