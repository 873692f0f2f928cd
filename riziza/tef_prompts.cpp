#include "riziza/tef_prompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ui/modalresult.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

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

TFExibeCampos::TFExibeCampos(QWidget* dono) : vd::SuiteDialog(dono) {
  setObjectName(QStringLiteral("FExibeCampos"));
  setWindowTitle(QStringLiteral("Parâmetros"));
  auto* l = new QVBoxLayout(this);
  Panel1 = titulo(this, l);
  Edit1 = new QLineEdit(this);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  Edit1->installEventFilter(this);
  l->addWidget(Edit1);
  botoes(this, l, BitBtn1, BitBtn2, BitBtn3, QStringLiteral("&Cancelar"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] {
    if (podeFechar()) done(vd::mrOk);
  });
}

void TFExibeCampos::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  FormShow();
}

void TFExibeCampos::FormShow() {
  if (Operacao == 1) Edit1->setText(QStringLiteral("0,00"));
  Edit1->setFocus();
}

bool TFExibeCampos::aceitaTecla(QChar c) const {
  if ((Operacao == 1 || Operacao == 2) && !c.isDigit() && c != u',') return false;
  return !(TamanhoMaximo > 0 && Edit1->text().size() >= TamanhoMaximo);
}

bool TFExibeCampos::eventFilter(QObject* o, QEvent* e) {
  if (o == Edit1 && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    if (t.size() == 1 && t[0].isPrint() && !aceitaTecla(t[0])) return true;
  }
  return vd::SuiteDialog::eventFilter(o, e);
}

bool TFExibeCampos::podeFechar() {
  if (TamanhoMinimo <= 0) return true;
  const QString t = Edit1->text();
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

TFExibeMenu::TFExibeMenu(QWidget* dono) : vd::SuiteDialog(dono) {
  setObjectName(QStringLiteral("FExibeMenu"));
  setWindowTitle(QStringLiteral("Menu de opções"));
  auto* l = new QVBoxLayout(this);
  Panel1 = titulo(this, l);
  ListBox1 = new QListWidget(this);
  ListBox1->setObjectName(QStringLiteral("ListBox1"));
  l->addWidget(ListBox1);
  botoes(this, l, BitBtn1, BitBtn2, BitBtn3, QStringLiteral("Cancelar"));
  connect(BitBtn1, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
}

void TFExibeMenu::showEvent(QShowEvent* e) {
  vd::SuiteDialog::showEvent(e);
  ListBox1->setFocus();
  if (ListBox1->count() > 0 && ListBox1->currentRow() < 0) ListBox1->setCurrentRow(0);
}

}  // namespace riziza
