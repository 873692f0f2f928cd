/*
 * Asks the operator for a typed value or a menu choice in a modal dialog and turns the way it
 * closed into a small answer structure. Each dialog notes on construction whether input was held,
 * releases it, and holds it again in done(). The Pergunta functions fill in the dialog before
 * running it, because FormShow works from those values when the window appears.
 */
#include "riziza/tef_prompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/devices/sitef.h"
#include "platform/ui/inputgate.h"
#include "platform/ui/modalresult.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// Creates the row of buttons shared by both dialogs and hands them back through the reference
// parameters. OK is left unconnected because each dialog has its own condition for closing; Voltar
// ends with mrRetry, which the Pergunta functions report as `voltar`.
void botoes(vd::SuiteDialog* d, QVBoxLayout* l, QPushButton*& ok, QPushButton*& cancela, QPushButton*& volta,
            const QString& textoCancela) {
  auto* linha = new QHBoxLayout;
  l->addLayout(linha);
  ok = new QPushButton(QStringLiteral("&OK"), d);
  ok->setObjectName(QStringLiteral("BitBtn1"));
  ok->setDefault(true);
  cancela = new QPushButton(textoCancela, d);
  cancela->setObjectName(QStringLiteral("BitBtn2"));
  volta = new QPushButton(QStringLiteral("&Voltar"), d);
  volta->setObjectName(QStringLiteral("BitBtn3"));
  for (auto* b : {ok, cancela, volta}) linha->addWidget(b);
  QObject::connect(cancela, &QPushButton::clicked, d, [d] { d->done(vd::mrCancel); });
  QObject::connect(volta, &QPushButton::clicked, d, [d] { d->done(vd::mrRetry); });
}

QLabel* titulo(vd::SuiteDialog* d, QVBoxLayout* l) {
  auto* p = new QLabel(d);
  p->setObjectName(QStringLiteral("Panel1"));
  p->setStyleSheet(QStringLiteral("font: bold"));
  l->addWidget(p);
  return p;
}

}  // namespace

// The state of the gate is taken in the initialiser list, before the body releases it; read later
// it would always say released and done() would never hold input again.
TFExibeCampos::TFExibeCampos(QWidget* dono) : vd::SuiteDialog(dono), bloqueado_(vd::inputGate().isBlocked()) {
  vd::inputGate().unblock();
  setObjectName(QStringLiteral("FExibeCampos"));
  setWindowTitle(QStringLiteral("Parâmetros"));
  setFixedSize(517, 169);
  auto* l = new QVBoxLayout(this);
  Panel1 = titulo(this, l);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  // Lets the dialog see each key before the edit does, so eventFilter can swallow it.
  Edit1->installEventFilter(this);
  l->addWidget(Edit1);
  botoes(this, l, BitBtn1, BitBtn2, BitBtn3, QStringLiteral("&Cancelar"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (podeFechar()) done(vd::mrOk);
  });
}

// The buttons, Escape and the window's close all end here, so input is held again whichever way
// the dialog goes.
void TFExibeCampos::done(int resultado) {
  vd::SuiteDialog::done(resultado);
  if (bloqueado_) vd::inputGate().block();
}

void TFExibeCampos::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  FormShow();
}

void TFExibeCampos::FormShow() {
  // This runs when the dialog is shown, after PerguntaCampoTEF has set the text, so for operation
  // 1 the earlier answer gives way to "0,00".
  if (Operacao == 1) Edit1->setText(QStringLiteral("0,00"));
  Edit1->setFocus();
}

bool TFExibeCampos::aceitaTecla(QChar c) const {
  if ((Operacao == 1 || Operacao == 2) && !c.isDigit() && c != u',') return false;
  // With a maximum of 4 and four characters present the next one is refused; a maximum of zero or
  // less sets no limit.
  return !(TamanhoMaximo > 0 && Edit1->text().size() >= TamanhoMaximo);
}

bool TFExibeCampos::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Only single printable characters are judged, so Backspace, Enter and the arrows still work
    // when the field is full.
    if (t.size() == 1 && t[0].isPrint() && !aceitaTecla(t[0])) return true;
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

bool TFExibeCampos::podeFechar() {
  // Without a minimum even an empty answer passes, whatever the kind of field.
  if (TamanhoMinimo <= 0) return true;
  const QString t = Edit1->text();
  // Kind 513 needs four characters first. With a minimum of 6, three characters are refused here
  // without a message, while five get past this test and are refused below with one.
  if (TipoCampo == 513 && (t.trimmed().isEmpty() || t.size() < 4)) {
    Edit1->setFocus();
    return false;
  }
  if (t.size() < TamanhoMinimo) {
    ::funcoes::MensagemSistema(QStringLiteral("Este campo exige no mínimo %1 caracteres.").arg(TamanhoMinimo));
    Edit1->setFocus();
    return false;
  }
  return true;
}

TFExibeMenu::TFExibeMenu(QWidget* dono) : vd::SuiteDialog(dono), bloqueado_(vd::inputGate().isBlocked()) {
  vd::inputGate().unblock();
  setObjectName(QStringLiteral("FExibeMenu"));
  setWindowTitle(QStringLiteral("Menu de opções"));
  setFixedSize(541, 455);
  auto* l = new QVBoxLayout(this);
  Panel1 = titulo(this, l);
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName(QStringLiteral("Splitter1"));
  ListBox1 = new QListWidget(Splitter1);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  ListBox1->setStyleSheet(QStringLiteral("font: bold 19px"));
  Memo1 = new QPlainTextEdit(Splitter1);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setReadOnly(true);
  Memo1->hide();
  l->addWidget(Splitter1, 1);
  botoes(this, l, BitBtn1, BitBtn2, BitBtn3, QStringLiteral("Cancelar"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
}

void TFExibeMenu::done(int resultado) {
  vd::SuiteDialog::done(resultado);
  if (bloqueado_) vd::inputGate().block();
}

void TFExibeMenu::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  FormShow();
}

void TFExibeMenu::FormShow() {
  const bool texto = !Memo1->toPlainText().isEmpty();
  if (texto) {
    // Half of the fixed width less a margin: 541 / 2 - 10 gives 260.
    Memo1->setFixedWidth(width() / 2 - 10);
    Memo1->show();
  }
  Memo1->setVisible(texto);
  ListBox1->setFocus();
  // A row already chosen by the caller is kept; the first is taken only when none is current.
  if (ListBox1->count() > 0 && ListBox1->currentRow() < 0) ListBox1->setCurrentRow(0);
}

RespostaCampoTEF PerguntaCampoTEF(QWidget* dono, const QString& titulo, int minimo, int maximo, int tipoCampo,
                                  int operacao, const QString& atual) {
  TFExibeCampos d(dono);
  d.Panel1->setText(titulo);
  d.TamanhoMaximo = maximo;
  d.TamanhoMinimo = minimo;
  d.Operacao = operacao;
  d.TipoCampo = tipoCampo;
  // Passwords, supervisor codes and card data are never shown as typed.
  if (tipoCampo == 500 || vd::devices::CampoSensivelTEF(tipoCampo)) d.Edit1->setEchoMode(QLineEdit::Password);
  d.Edit1->setText(atual);
  const int r = vd::dialogHost().exec(d);
  RespostaCampoTEF c;
  c.digitado = r == vd::mrOk;
  c.voltar = r == vd::mrRetry;
  // Cancelar and Voltar both give back the value received, whatever was typed; Cancelar is the
  // case where both flags stay false.
  c.resposta = c.digitado ? d.Edit1->text() : atual;
  return c;
}

RespostaMenuTEF PerguntaMenuTEF(QWidget* dono, const QString& titulo, const QStringList& opcoes) {
  TFExibeMenu d(dono);
  d.Panel1->setText(titulo);
  d.ListBox1->addItems(opcoes);
  if (!opcoes.isEmpty()) d.ListBox1->setCurrentRow(0);
  const int r = vd::dialogHost().exec(d);
  RespostaMenuTEF m;
  m.voltar = r == vd::mrRetry;
  // The index counts from zero. OK on an empty list gives -1, the same as no choice.
  if (r == vd::mrOk) m.item = d.ListBox1->currentRow();
  return m;
}

}  // namespace riziza
