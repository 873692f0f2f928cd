/*
 * Cuts captions and length limits out of an operator line, asks for up to two texts and holds the
 * dialog open until they fit. The constructor turns the line into c1_ and c2_, poeComplemento
 * builds a caption and an edit from each, and BtnSair joins the texts into Complemento before
 * calling done. There ConfereComplemento checks the texts asked for, and the base closes the
 * dialog only when none is refused.
 */
#include "riziza/complport.h"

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
#include "shared/dialogos.h"

namespace riziza {

// Columns count from 1 but mid counts from 0, hence the - 1: with colMinimo 30 the minimum is at
// columns 30-31, the maximum at 32-33 and the caption at 34-53. A line too short gives empty
// parts, so the text counts as not asked.
ComplementoOperador ComplementoOperador::daLinha(const QString& linha, int colMinimo) {
  return {linha.mid(colMinimo + 3, 20).trimmed(), linha.mid(colMinimo - 1, 2), linha.mid(colMinimo + 1, 2)};
}

bool ConfereComplemento(QLineEdit* edit, const ComplementoOperador& c) {
  const int tamanho = int(edit->text().size());
  QString recusa;
  // A minimum of 0 asks for nothing, while a maximum of 0 refuses whatever is typed. With "05" and
  // "10", 4 characters are too few and 11 too many; spaces count.
  if (c.minimo.trimmed().toInt() > 0 && tamanho < c.minimo.trimmed().toInt())
    recusa = QStringLiteral("Dados inválidos, menor que :") + c.minimo + QStringLiteral(" caracteres!");
  else if (tamanho > c.maximo.trimmed().toInt())
    recusa = QStringLiteral("Dados inválidos, maior que :") + c.maximo + QStringLiteral(" caracteres!");
  if (recusa.isEmpty()) return true;
  ::funcoes::MensagemSistema(recusa);
  edit->setFocus();
  return false;
}

namespace {

// A caption and its edit, shown and enabled only when the operator names the text.
void poeComplemento(QFormLayout* campos, QLabel*& legenda, QLineEdit*& edit, const char* nomeLegenda,
                    const char* nomeEdit, const ComplementoOperador& c, QWidget* pai) {
  legenda = new QLabel(c.legenda, pai);
  legenda->setObjectName(QString::fromLatin1(nomeLegenda));
  edit = new QLineEdit(pai);
  edit->setObjectName(QString::fromLatin1(nomeEdit));
  vd::forceUpperCase(edit);
  campos->addRow(legenda, edit);
  const bool pedido = !c.legenda.isEmpty();
  for (QWidget* w : {static_cast<QWidget*>(legenda), static_cast<QWidget*>(edit)}) {
    w->setVisible(pedido);
    w->setEnabled(pedido);
  }
}

}  // namespace

TFComplPort::TFComplPort(TFVendaRiziza& venda, const QString& linhaOperador)
    : TFComplPort(venda, ComplementoOperador::daLinha(linhaOperador, 30),
                  ComplementoOperador::daLinha(linhaOperador, 55)) {}

TFComplPort::TFComplPort(TFVendaRiziza& venda, const ComplementoOperador& c1, const ComplementoOperador& c2)
    : vd::SuiteDialog(&venda), c1_(c1), c2_(c2) {
  setObjectName(QStringLiteral("FComplPort"));
  setWindowTitle(QStringLiteral("[1022] VENDRINO - Dados Complementares"));
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Dados Complementares Portador"), this);
  auto* campos = new QFormLayout(grupo);
  poeComplemento(campos, LblComp1, Edt_Compl1, "LblComp1", "Edt_Compl1", c1_, grupo);
  poeComplemento(campos, LblComp2, Edt_Compl2, "LblComp2", "Edt_Compl2", c2_, grupo);
  topo->addWidget(grupo);
  BtnSair = BotaoDialogo(this, QStringLiteral("Sair"), "BtnSair");
  topo->addWidget(BtnSair);
  closeResult = vd::mrOk;
  vd::connectGuarded(BtnSair, &QPushButton::clicked, this, [this](auto&&...) {
    // Stored before the lengths are checked: after a refusal it holds the refused texts until the
    // next click replaces them.
    Complemento = Edt_Compl1->text() + Edt_Compl2->text();
    done(vd::mrOk);
  });
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = {}});
}

// Only the texts the operator asks for are checked: a hidden one cannot be typed, so it cannot hold the dialog.
void TFComplPort::done(int r) {
  if (Edt_Compl1->isEnabled() && !ConfereComplemento(Edt_Compl1, c1_)) return;
  if (Edt_Compl2->isEnabled() && !ConfereComplemento(Edt_Compl2, c2_)) return;
  vd::SuiteDialog::done(r);
}

}  // namespace riziza
