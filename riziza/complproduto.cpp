/*
 * Asks for one text about the product, using the same line cutting and length check as the card
 * holder's dialog. The button copies the edit into Complemento and calls done, which lets the
 * dialog close only once the length fits; a refusal leaves it open with the focus on the edit.
 */
#include "riziza/complproduto.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/editmask.h"
#include "platform/ui/guard.h"
#include "riziza/botoesdialogo.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

// Starting at column 80, the minimum is at columns 80-81, the maximum at 82-83 and the caption at
// 84-103, past the card holder's second caption, which ends at column 78.
TFComplProduto::TFComplProduto(TFVendaRiziza& venda, const QString& linhaOperador)
    : TFComplProduto(venda, ComplementoOperador::daLinha(linhaOperador, 80)) {}

TFComplProduto::TFComplProduto(TFVendaRiziza& venda, const ComplementoOperador& c)
    : vd::SuiteDialog(&venda), c_(c) {
  setObjectName(QStringLiteral("FComplProduto"));
  setWindowTitle(QStringLiteral("[1023] VENDRINO - Dados Complementares Prod."));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Complemento Produto"), this);
  auto* campos = new QFormLayout(grupo);
  Label1 = new QLabel(c_.legenda, grupo);
  Label1->setObjectName(QStringLiteral("Label1"));
  Edt_Compl = new QLineEdit(grupo);
  Edt_Compl->setObjectName(QStringLiteral("Edt_Compl"));
  vd::forceUpperCase(Edt_Compl);
  campos->addRow(Label1, Edt_Compl);
  topo->addWidget(grupo);
  BtnSair = BotaoDialogo(this, QStringLiteral("Sair"), "BtnSair");
  topo->addWidget(BtnSair);
  closeResult = vd::mrOk;
  vd::connectGuarded(BtnSair, &QPushButton::clicked, this, [this](auto&&...) {
    Complemento = Edt_Compl->text();
    done(vd::mrOk);
  });
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = {}});
}

void TFComplProduto::done(int r) {
  if (!ConfereComplemento(Edt_Compl, c_)) return;
  vd::SuiteDialog::done(r);
}

}  // namespace riziza
