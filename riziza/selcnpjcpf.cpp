/*
 * Asks for the consumer's document in a dialog and hands it back once it is acceptable.
 * PedeCpfCnpjConsumidor() may prefill the dialog, runs it and copies Numero to the caller's
 * string. Numero is set in Confere(), which done() calls on closing, so it must be read after the
 * dialog has run.
 */
#include "riziza/selcnpjcpf.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "riziza/db.h"
#include "shared/parametros.h"
#include "shared/texto.h"

namespace riziza {

TFSelCnpjCpf::TFSelCnpjCpf(QWidget* parent) : vd::SuiteDialog(parent) {
  setObjectName(QStringLiteral("FSelCnpjCpf"));
  setWindowTitle(QStringLiteral("[1013] VENDRINO - Venda Balcão"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  auto* layout = new QVBoxLayout(this);
  auto* linha = new QHBoxLayout;
  linha->addWidget(new QLabel(QStringLiteral("Número"), this));
  VPEDV_CNPJCPF = new QLineEdit(this);
  VPEDV_CNPJCPF->setObjectName(QStringLiteral("VPEDV_CNPJCPF"));
  // Room for a CNPJ's 14 digits; a CPF uses 11 of them.
  VPEDV_CNPJCPF->setMaxLength(14);
  // The separators are the mask's; the text holds the digits alone.
  VPEDV_CNPJCPF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
  linha->addWidget(VPEDV_CNPJCPF);
  layout->addLayout(linha);
  auto* tipo = new QGroupBox(QStringLiteral("Tipo"), this);
  tipo->setObjectName(QStringLiteral("GroupBox1"));
  auto* tipos = new QHBoxLayout(tipo);
  RadioButton1 = new QRadioButton(QStringLiteral("CPF"), tipo);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton(QStringLiteral("CNPJ"), tipo);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  tipos->addWidget(RadioButton1);
  tipos->addWidget(RadioButton2);
  layout->addWidget(tipo);
  auto* sair = new QPushButton(QStringLiteral("&Sair"), this);
  sair->setObjectName(QStringLiteral("BitBtn1"));
  // Otherwise Qt could treat this as the dialog's default button, and Enter in the number field
  // would press it.
  sair->setAutoDefault(false);
  connect(sair, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
  layout->addWidget(sair);
}

// An unknown customer or a blank document leaves the dialog as it was. Only type "F" selects CPF;
// any other value, blank included, selects CNPJ.
void TFSelCnpjCpf::PreencheDoCliente(Database& db, const QString& cliente) {
  const auto c = db.selectFirst(QStringLiteral("CLI_CGCCPF, CLI_TIPOCGCCPF"),
                                QStringLiteral("FROM CLIENTE WHERE CLI_CODIGO = :C"), {{"C", cliente}});
  if (!c || asText(c->value("CLI_CGCCPF")).trimmed().isEmpty()) return;
  (asText(c->value("CLI_TIPOCGCCPF")) != u"F" ? RadioButton2 : RadioButton1)->setChecked(true);
  VPEDV_CNPJCPF->setText(asText(c->value("CLI_CGCCPF")).trimmed());
  VPEDV_CNPJCPF->setFocus();
}

// Empty passes and clears Numero, a lone "0" passes as it is, and anything longer is checked as
// the selected type. A refusal leaves Numero unchanged.
bool TFSelCnpjCpf::Confere() {
  const QString n = VPEDV_CNPJCPF->text().trimmed();
  auto recusa = [&](const QString& texto, const QString& titulo, vd::BoxIcon icone) {
    vd::messageBox(texto, titulo, icone);
    VPEDV_CNPJCPF->setFocus();
    return false;
  };
  if (n.isEmpty()) {
    Numero.reset();
    return true;
  }
  if (n.size() == 1) {
    if (n != u"0")
      return recusa(QStringLiteral("Valor informado não é válido!!"), QStringLiteral("Atenção"), vd::BoxIcon::Error);
  } else if (RadioButton1->isChecked()) {
    const QString digitos = ::funcoes::DigitosCPF(n);
    if (digitos.isEmpty())
      return recusa(QStringLiteral("Valor informado não é válido!"), QStringLiteral("Atenção!"), vd::BoxIcon::Error);
    // Rebuilding the whole number checks its length along with its digits. For "12345678909" the
    // first nine digits give 09, so it matches; ending in 08 it would be refused.
    if (n.left(9) + digitos != n)
      return recusa(QStringLiteral("CPF Inválido !"), QStringLiteral("Atenção!"), vd::BoxIcon::Error);
  } else {
    const QString digitos = ::funcoes::DigitosCNPJ(n);
    if (digitos.isEmpty())
      return recusa(QStringLiteral("Valor informado não é válido!!"), QStringLiteral("Atenção"), vd::BoxIcon::Error);
    // The same comparison for a CNPJ: twelve digits plus the two computed ones, so only a 14-digit
    // number can match.
    if (n.left(12) + digitos != n)
      return recusa(QStringLiteral("CNPJ Inválido!"), QStringLiteral("Atenção"), vd::BoxIcon::Warning);
  }
  Numero = n;
  return true;
}

// A refusal keeps the dialog open.
void TFSelCnpjCpf::done(int r) {
  if (Confere()) vd::SuiteDialog::done(r);
}

void PedeCpfCnpjConsumidor(Database& db, const QString& cliente, QString& documento, QWidget* parent) {
  TFSelCnpjCpf d(parent);
  if (::funcoes::LeParametroG(QStringLiteral("4.18.292")) == u"Sim") d.PreencheDoCliente(db, cliente);
  vd::dialogHost().exec(d);
  // `documento` is overwritten only when a number or "0" was accepted.
  if (d.Numero) documento = *d.Numero;
}

}  // namespace riziza
