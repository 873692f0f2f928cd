/*
 * Shows the sender's mail settings and writes them back as one record. Carrega fills the inputs
 * from LeConfigEmail, the operator edits them, and BtnGravarEmailClick checks them and hands a
 * full ConfigEmail to GravaConfigEmail. The save button reflects the page's state: loading and
 * saving disable it, and focus entering a watched edit enables it through eventFilter. That same
 * filter offers a sender address when the port is left and steers the focus after the subject.
 */
#include "nfevendrino/paginaemail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "nfevendrino/email.h"
#include "nfevendrino/emissornfe.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

PaginaEmail::PaginaEmail(EmissorNFe& emissor, QWidget* parent) : QWidget(parent), e_(emissor) {
  setObjectName(QStringLiteral("TEmail"));
  CbConexaoSegura = nomeado(new QComboBox(this), "CbConexaoSegura");
  // These texts are the stored values themselves: the save writes currentText() and Carrega looks
  // the same text up again. Changing an item here leaves files already written with the old text
  // without a match.
  CbConexaoSegura->addItems({QStringLiteral("SSL"), QStringLiteral("TSL"), QStringLiteral("Não")});
  CkConfirmaLeitura =
      nomeado(new QCheckBox(QStringLiteral("Confirmação de Leitura do Email"), this), "CkConfirmaLeitura");
  EdtServidorSMTP = nomeado(new QLineEdit(this), "EdtServidorSMTP");
  EdtPorta = nomeado(new QLineEdit(this), "EdtPorta");
  // Digits only, and an empty text is accepted too; no upper limit is set on the number.
  EdtPorta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), EdtPorta));
  EdtEmail = nomeado(new QLineEdit(this), "EdtEmail");
  EdtSenhaEmail = nomeado(new QLineEdit(this), "EdtSenhaEmail");
  EdtSenhaEmail->setEchoMode(QLineEdit::Password);
  EdtAssunto = nomeado(new QLineEdit(this), "EdtAssunto");
  CkMensagemPadrao = nomeado(new QGroupBox(QStringLiteral("Mensagem Padrão"), this), "CkMensagemPadrao");
  CkMensagemPadrao->setCheckable(true);
  // An unchecked checkable QGroupBox disables its children, so the memo takes text only while the
  // box is checked.
  CkMensagemPadrao->setChecked(false);
  MemoMensagem = nomeado(new QPlainTextEdit(CkMensagemPadrao), "MemoMensagem");
  MemoMensagem->setPlaceholderText(QStringLiteral("Mensagem Padrão do Email."));
  (new QVBoxLayout(CkMensagemPadrao))->addWidget(MemoMensagem);
  // The blind copy only travels between the file and the save.
  auto* rotuloOculta = new QLabel(QStringLiteral("Email para Cópia Oculta de NF-e (XML e PDF)"), this);
  EdtCopiaOculta = nomeado(new QLineEdit(this), "EdtCopiaOculta");
  rotuloOculta->hide();
  EdtCopiaOculta->hide();
  BtnGravarEmail = nomeado(new QPushButton(QStringLiteral("Gravar"), this), "BtnGravarEmail");
  // Nothing has been edited yet; the first focus on a watched edit enables the button.
  BtnGravarEmail->setEnabled(false);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Conexão Segura"), CbConexaoSegura);
  form->addRow(CkConfirmaLeitura);
  form->addRow(QStringLiteral("Servidor SMTP"), EdtServidorSMTP);
  form->addRow(QStringLiteral("Porta"), EdtPorta);
  form->addRow(QStringLiteral("Email"), EdtEmail);
  form->addRow(QStringLiteral("Senha"), EdtSenhaEmail);
  form->addRow(QStringLiteral("Assunto Padrão Para Envio"), EdtAssunto);
  auto* pagina = new QVBoxLayout(this);
  pagina->addLayout(form);
  pagina->addWidget(CkMensagemPadrao);
  pagina->addWidget(rotuloOculta);
  pagina->addWidget(EdtCopiaOculta);
  pagina->addWidget(BtnGravarEmail);
  pagina->addStretch();

  connect(BtnGravarEmail, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnGravarEmailClick(); }); });
  // An input missing from this list does not enable "Gravar" when it gets the focus.
  for (QWidget* w : std::initializer_list<QWidget*>{EdtServidorSMTP, EdtPorta, EdtEmail, EdtSenhaEmail, EdtAssunto,
                                                     MemoMensagem, EdtCopiaOculta})
    w->installEventFilter(this);
}

// Reacts to focus changes without consuming them: the base filter's result is returned, so the
// edits still handle their own focus events.
bool PaginaEmail::eventFilter(QObject* o, QEvent* ev) {
  if (ev->type() == QEvent::FocusIn) {
    BtnGravarEmail->setEnabled(true);
  } else if (ev->type() == QEvent::FocusOut && o == EdtPorta && EdtEmail->text().trimmed().isEmpty()) {
    // The company's address offered as the sender.
    vd::runGuarded([this] {
      // Queried only while the sender is blank, so an address already typed or loaded is not
      // replaced. With no row for the company the edit stays empty.
      const auto r = e_.conexao().select(QStringLiteral("SELECT EMP_EMAIL FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                         {{"E", e_.argumentos.Empresa}});
      if (!r.rows.isEmpty()) EdtEmail->setText(r.rows[0][0].toString().trimmed());
    });
  } else if (ev->type() == QEvent::FocusOut && o == EdtAssunto) {
    // The checked state decides the target because the memo is disabled, and so cannot take the
    // focus, while the box is unchecked.
    if (CkMensagemPadrao->isChecked())
      MemoMensagem->setFocus();
    else if (BtnGravarEmail->isEnabled())
      BtnGravarEmail->setFocus();
  }
  return QWidget::eventFilter(o, ev);
}

void PaginaEmail::Carrega(bool comMensagemPadrao) {
  if (const auto c = LeConfigEmail(e_.pastaPrograma())) {
    // findText gives the item's position or -1: "SSL" selects index 0, "Não" index 2, and a text
    // not in the list clears the selection.
    CbConexaoSegura->setCurrentIndex(CbConexaoSegura->findText(c->conexaoSegura));
    if (comMensagemPadrao) CkMensagemPadrao->setChecked(c->mensagemPadrao);
    CkConfirmaLeitura->setChecked(c->confirmaLeitura);
    EdtServidorSMTP->setText(c->servidor);
    EdtPorta->setText(c->porta);
    EdtEmail->setText(c->remetente);
    EdtSenhaEmail->setText(c->senha);
    // The edit is hidden but must be filled, since the save reads the blind copy from it;
    // otherwise the next save would write it back empty.
    EdtCopiaOculta->setText(c->copiaOculta);
    EdtAssunto->setText(c->assunto);
    MemoMensagem->setPlainText(c->mensagem);
  }
  // Done last and also when no file was read. Setting texts raises no focus event, so the button
  // stays disabled until the operator enters an edit.
  BtnGravarEmail->setEnabled(false);
}

void PaginaEmail::PedeConfiguracao() {
  CbConexaoSegura->setCurrentIndex(CbConexaoSegura->findText(QStringLiteral("Não")));
  // This focus passes through eventFilter as well, which enables "Gravar".
  EdtServidorSMTP->setFocus();
}

// Checks the trimmed text but leaves the edit's content as typed. A blank text passes only when
// `exigido` is false; a rejected one is focused and selected so that typing replaces it.
bool PaginaEmail::enderecoValido(QLineEdit* edit, bool exigido) {
  const QString texto = edit->text().trimmed();
  if (texto.isEmpty() && !exigido) return true;
  if (!texto.isEmpty() && funcoes::ValidaEmail(texto)) return true;
  edit->setFocus();
  edit->selectAll();
  funcoes::MensagemSistema(texto.isEmpty() ? QStringLiteral("Atenção!\rEmail não informado!\rPor favor verifique.")
                                           : QStringLiteral("Atenção!\rEmail informado está inválido!\rPor favor "
                                                            "verifique."));
  return false;
}

void PaginaEmail::BtnGravarEmailClick() {
  // Comes first, so without the right no file is touched and no message about the values appears.
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.04.001"))) return;
  // This step precedes the checks below, so it has already run even when a missing value stops the
  // save.
  const QDir pasta(e_.pastaPrograma());
  // An older version's certificate file held its password in the clear.
  if (QFile::exists(pasta.filePath(QStringLiteral("CONFIGEMAIL.TXT"))))
    QFile::remove(pasta.filePath(QStringLiteral("CERTIFICADO.TXT")));
  // Checked in this order, and the first blank one ends the save. Every entry must be a QLineEdit,
  // because the loop casts the pointer back to that type. The port is not listed, so it may be
  // blank.
  const std::pair<QWidget*, const char*> exigidos[] = {
      {EdtServidorSMTP, "Por Favor Informe o Servidor SMTP."},
      {EdtSenhaEmail, "Por Favor Informe a Senha do Email."},
      {EdtEmail, "Por Favor Informe o Email Remetente."},
      {EdtAssunto, "Por Favor Informe o Um Assunto Padrão."}};
  for (const auto& [edit, aviso] : exigidos) {
    if (!static_cast<QLineEdit*>(edit)->text().trimmed().isEmpty()) continue;
    funcoes::MensagemSistema(QString::fromUtf8(aviso));
    if (edit->isEnabled()) edit->setFocus();
    return;
  }
  // The second check is skipped when the sender fails, so the operator gets one message at a time.
  // The blind copy may be empty, but if present it must be valid.
  if (!enderecoValido(EdtEmail, true) || !enderecoValido(EdtCopiaOculta, false)) return;
  // Every field is filled from the page, because the record replaces the settings as a whole.
  ConfigEmail c;
  c.conexaoSegura = CbConexaoSegura->currentText();
  c.mensagemPadrao = CkMensagemPadrao->isChecked();
  c.confirmaLeitura = CkConfirmaLeitura->isChecked();
  c.servidor = EdtServidorSMTP->text();
  c.porta = EdtPorta->text();
  c.remetente = EdtEmail->text();
  c.senha = EdtSenhaEmail->text();
  c.copiaOculta = EdtCopiaOculta->text();
  c.assunto = EdtAssunto->text();
  c.mensagem = MemoMensagem->toPlainText();
  GravaConfigEmail(e_.pastaPrograma(), c);
  // Reached only after the write has returned. The entry names the sender and the server, not the
  // password.
  e_.auditoria.LogOperacao({}, {},
                           QStringLiteral("Email: ") + c.remetente.trimmed() + QStringLiteral(", com SMTP: ") +
                               c.servidor.trimmed() + QStringLiteral(". Configurado com Sucesso!"));
  // If the write or the log throws, this line is not reached and the button stays enabled for
  // another try.
  BtnGravarEmail->setEnabled(false);
}

}  // namespace nfevendrino
