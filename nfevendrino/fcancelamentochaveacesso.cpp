/*
 * Takes an access key, a protocol and a justification, and hands them to CancelarPorChave. Typing
 * is filtered at once, the send button follows a loose test of the three fields, and the strict
 * tests run on the press. Leaving the key field looks the key up earlier, and a key already stored
 * ends the dialog. The issuer and the cancellation object are held by reference and must outlive
 * the dialog.
 */
#include "nfevendrino/fcancelamentochaveacesso.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/ui/guard.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Keeps the digits in their order and drops the rest: "12.34-5" gives "12345", and a text without
// digits gives an empty one.
QString soDigitos(const QString& t) {
  QString r;
  for (QChar c : t)
    if (c.isDigit()) r += c;
  return r;
}

}  // namespace

TFCANCELAMENTOCHAVEACESSO::TFCANCELAMENTOCHAVEACESSO(EmissorNFe& emissor, CancelamentoNFe& cancelamento,
                                                     QWidget* parent)
    : QDialog(parent), e_(emissor), canc_(cancelamento) {
  setObjectName(QStringLiteral("FCANCELAMENTOCHAVEACESSO"));
  setWindowTitle(QStringLiteral("[001266] VENDRINO - Cancelamento de Nota Fiscal Eletrônica por Chave de Acesso"));
  VChaveAcesso = new QLineEdit(this);
  VChaveAcesso->setObjectName(QStringLiteral("VChaveAcesso"));
  VChaveAcesso->setMaxLength(44);
  VProtocolo = new QLineEdit(this);
  VProtocolo->setObjectName(QStringLiteral("VProtocolo"));
  VProtocolo->setMaxLength(15);
  rJustificativa = new QPlainTextEdit(this);
  rJustificativa->setObjectName(QStringLiteral("rJustificativa"));
  btnEnviar = new QPushButton(QStringLiteral("Cancelar"), this);
  btnEnviar->setObjectName(QStringLiteral("btnEnviar"));
  btnEnviar->setToolTip(QStringLiteral("Enviar Cancelamento"));
  btnSair = new QPushButton(QStringLiteral("Sair"), this);
  btnSair->setObjectName(QStringLiteral("btnSair"));
  btnSair->setToolTip(btnSair->text());
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit would
  // then press one. Here Enter must not send a cancellation.
  for (QPushButton* b : {btnEnviar, btnSair}) b->setAutoDefault(false);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Chave de Acesso"), VChaveAcesso);
  form->addRow(QStringLiteral("Numero de Protocolo "), VProtocolo);
  form->addRow(QStringLiteral("Justificativa"), rJustificativa);
  form->addRow(QString(), new QLabel(QStringLiteral("mínimo de 15 e máximo de 255 caracteres"), this));
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnEnviar);
  botoes->addWidget(btnSair);
  auto* l = new QVBoxLayout(this);
  l->addLayout(form);
  l->addLayout(botoes);

  for (QLineEdit* e : {VChaveAcesso, VProtocolo})
    connect(e, &QLineEdit::textChanged, this, [this, e] {
      HabilitaEnvio();
      const QString digitos = soDigitos(e->text());
      // setText signals textChanged again, and the comparison is what ends that loop. "12a" is set
      // to "12", the nested run finds nothing to drop, and it has already repeated HabilitaEnvio
      // on the filtered text.
      if (digitos != e->text()) e->setText(digitos);
    });
  // Cutting the text re-enters this handler once: a text of 300 characters is set back to 255, and
  // the nested run passes the length test.
  connect(rJustificativa, &QPlainTextEdit::textChanged, this, [this] {
    // The memo holds at most 255 characters.
    if (rJustificativa->toPlainText().size() > 255)
      rJustificativa->setPlainText(rJustificativa->toPlainText().left(255));
    HabilitaEnvio();
  });
  connect(btnEnviar, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { btnEnviarClick(); }); });
  connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
  // The line edit's focus changes are watched through the dialog's eventFilter, which saves
  // deriving a class from QLineEdit.
  VChaveAcesso->installEventFilter(this);
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  // No signal has fired yet, so this first call is what greys the button for the empty fields.
  HabilitaEnvio();
  VChaveAcesso->setFocus();
}

bool TFCANCELAMENTOCHAVEACESSO::eventFilter(QObject* o, QEvent* ev) {
  // Leaving the key for another control of the dialog, not for a message box it opened.
  if (o == VChaveAcesso && ev->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(ev)->reason() != Qt::ActiveWindowFocusReason &&
      static_cast<QFocusEvent*>(ev)->reason() != Qt::PopupFocusReason)
    vd::runGuarded([this] { VChaveAcessoExit(); });
  // The filter only observes. The event still goes on to the line edit, which needs it to end its
  // own editing state.
  return QDialog::eventFilter(o, ev);
}

// The justification needs 15 characters without its outer blanks, but the key and the protocol
// only have to be filled. With 43 digits in the key the button is enabled, and the press then
// answers with the message about the length.
void TFCANCELAMENTOCHAVEACESSO::HabilitaEnvio() {
  btnEnviar->setEnabled(rJustificativa->toPlainText().trimmed().size() > 14 &&
                        !VProtocolo->text().trimmed().isEmpty() && !VChaveAcesso->text().trimmed().isEmpty());
}

// An empty key may be left freely, so the operator can move to the other fields first. The length
// is tested before the lookup, so ChaveCadastrada is asked only about keys of 44 characters.
void TFCANCELAMENTOCHAVEACESSO::VChaveAcessoExit() {
  const QString chave = VChaveAcesso->text().trimmed();
  if (chave.isEmpty()) return;
  if (chave.size() != 44) {
    funcoes::MensagemSistema(QStringLiteral("Chave de acesso Inválida. Por favor verifique!"));
    VChaveAcesso->setFocus();
    return;
  }
  if (canc_.ChaveCadastrada(chave)) {
    funcoes::MensagemSistema(
        QStringLiteral("Chave de acesso existente no sistema. \rPor favor consulte a nfe pela tela de Operações, após "
                       "localizar a nfe efetue o cancelamento pelo botão\rCancelar NFe Selecionada."));
    // A stored document is not cancelled from here, so the dialog ends as rejected with nothing
    // sent.
    reject();
  }
}

void TFCANCELAMENTOCHAVEACESSO::btnEnviarClick() {
  const QString chave = VChaveAcesso->text().trimmed();
  const QString protocolo = VProtocolo->text().trimmed();
  const QString justificativa = rJustificativa->toPlainText();
  // The checks stand in the order of the fields, and the blank test comes before the length test
  // of the same field. An empty key fails both, and only the first failure is told, so the
  // operator reads that it is blank. A new check belongs after the ones it presumes.
  const struct {
    bool falha;
    QWidget* campo;
    const char* aviso;
  } verificacoes[] = {
      {chave.isEmpty(), VChaveAcesso, "Chave de acesso está em branco. Por favor verifique!"},
      {chave.size() != 44, VChaveAcesso, "Chave de acesso Inválida. Por favor verifique!"},
      {protocolo.isEmpty(), VProtocolo, "Numero do Protocolo está em branco. Por favor verifique!"},
      {protocolo.size() != 15, VProtocolo, "Numero de Protocolo Inválido. Por favor verifique!"},
      {justificativa.trimmed().isEmpty(), rJustificativa, "Justificativa está em branco. Por favor verifique!"},
      {justificativa.trimmed().size() < 15, rJustificativa,
       "Justificativa está com menos de 15 caracteres. Por favor verifique!"},
  };
  for (const auto& v : verificacoes)
    if (v.falha) {
      funcoes::MensagemSistema(QString::fromUtf8(v.aviso));
      v.campo->setFocus();
      return;
    }
  canc_.CancelarPorChave(chave, protocolo, justificativa);
  // Reached only when the call returns: an exception from it passes this line by, and the dialog
  // is not accepted.
  accept();
}

}  // namespace nfevendrino
