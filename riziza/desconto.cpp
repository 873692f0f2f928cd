/*
 * Asks for one discount and leaves it in the sale's item.DescontoItem. The group box title doubles
 * as the mode: the constructor sets it from PAR_DESCVP, and percentual reads it back when done
 * checks the limit, so changing the caption changes the rule. AbreDescontoItem takes d.Desconto
 * without looking at the dialog's result.
 */
#include "riziza/desconto.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "platform/core/format.h"
#include "platform/ui/keys.h"
#include "riziza/entradaitens_p.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

TFDesconto::TFDesconto(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FDesconto"));
  setWindowTitle(QStringLiteral("[0985] VENDRINO - Desconto"));
  auto* layout = new QHBoxLayout(this);
  GroupBox1 = new QGroupBox(QStringLiteral("Porcentagem"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* grupo = new QHBoxLayout(GroupBox1);
  VDesconto = new QLineEdit(GroupBox1);
  VDesconto->setObjectName(QStringLiteral("VDesconto"));
  // Six whole digits and two decimals after a comma.
  VDesconto->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}(,[0-9]{0,2})?")), VDesconto));
  grupo->addWidget(VDesconto);
  layout->addWidget(GroupBox1);
  Sair = new QPushButton(QStringLiteral("Sair"), this);
  Sair->setObjectName(QStringLiteral("Sair"));
  Sair->setToolTip(QStringLiteral("Sair"));
  Sair->setAutoDefault(false);
  connect(Sair, &QPushButton::clicked, this, [this] { done(vd::mrOk); });
  layout->addWidget(Sair);
  const auto paramp = venda.linhaParametros("PARAMP");
  // Without a parameter row, or with another value, the title stays Porcentagem and the percentage
  // limit applies.
  if (paramp && itens::texto(*paramp, "PAR_DESCVP") == u"V") GroupBox1->setTitle(QStringLiteral("Valor"));
  closeResult = vd::mrOk;
  LigaTeclasDialogo(*this, venda, {.proprias = [this](int& key, Qt::KeyboardModifiers) {
    if (VDesconto->hasFocus()) TeclaValorMiniTeclado(venda_, VDesconto, key);
  }});
  VDesconto->setFocus();
}

bool TFDesconto::percentual() const {
  return GroupBox1->title() == u"Porcentagem";
}

void TFDesconto::done(int r) {
  QString texto = VDesconto->text().trimmed();
  // The validator lets a number end in its comma, so "12," is read as 12; empty text gives 0.
  if (texto.endsWith(u',')) texto.chop(1);
  const double valor = vd::strToFloat(texto).value_or(0);
  // 99,99 passes and 100 does not. Returning without the base done keeps the dialog open and
  // Desconto unchanged; amounts skip this limit.
  if (percentual() && valor > 99.99) {
    vd::messageBox(QStringLiteral("O valor máximo do desconto em porcentagem é 99,99% !"), QStringLiteral("VENDRINO"),
                   vd::BoxIcon::Error);
    VDesconto->setFocus();
    return;
  }
  Desconto = valor;
  vd::SuiteDialog::done(r);
}

void AbreDescontoItem(TFVendaRiziza& venda) {
  TFDesconto d(venda);
  vd::dialogHost().exec(d);
  venda.item.DescontoItem = d.Desconto;
}

}  // namespace riziza
