/*
 * Builds a dialog with two length-limited memos side by side and an OK button below, fills the
 * footer memo with the message stored for the session's company, and hands both texts over through
 * textos(). The memos and the button come from the shared dialog helpers, and the query runs on
 * the sale form's database.
 */
#include "riziza/adicionaisnf.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "riziza/botoesdialogo.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {
// The invoice keeps the body in three columns of 240 characters and the footer in three of 200.
constexpr int kTamanhoCorpo = 720, kTamanhoRodape = 600;
}  // namespace

TFAdicionaisNF::TFAdicionaisNF(TFVendaRiziza& venda) : vd::SuiteDialog(&venda) {
  setObjectName(QStringLiteral("FAdicionaisNF"));
  setWindowTitle(QStringLiteral("[1019] VENDRINO - Adicionais da NF"));
  auto* topo = new QVBoxLayout(this);
  auto* grupos = new QHBoxLayout;
  auto grupo = [&](const char* titulo, const char* nome, int maximo) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
    auto* l = new QVBoxLayout(g);
    QPlainTextEdit* m = MemoDialogo(g, nome, maximo);
    l->addWidget(m);
    grupos->addWidget(g);
    return m;
  };
  Mem_AdiCorpo = grupo("Adicionais do Corpo da NF", "Mem_AdiCorpo", kTamanhoCorpo);
  Mem_RodapeNF = grupo("Rodapé da Nota Fiscal", "Mem_RodapeNF", kTamanhoRodape);
  topo->addLayout(grupos);
  Btn_OK = BotaoDialogo(this, QStringLiteral("OK"), "Btn_OK");
  topo->addWidget(Btn_OK, 0, Qt::AlignRight);
  // The same result that the OK button passes to done().
  closeResult = vd::mrOk;
  const auto empresa =
      venda.db().selectFirst(QStringLiteral("EMP_MENSNF"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                             {{QStringLiteral("E"), venda.sessao().Empresa}});
  // Without a company row the footer starts empty. The memo's limit is already connected here, so
  // a stored message longer than 600 characters is cut too.
  if (empresa) Mem_RodapeNF->setPlainText(asText(empresa->value(QStringLiteral("EMP_MENSNF"))));
  vd::connectGuarded(Btn_OK, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrOk); });
  LigaTeclasDialogo(*this, venda);
}

// The footer goes first and the body second, the reverse of the order on screen; both are
// QStrings, so a swap would go unnoticed by the compiler.
impressao::AdicionaisNF TFAdicionaisNF::textos() const {
  return {Mem_RodapeNF->toPlainText(), Mem_AdiCorpo->toPlainText()};
}

}  // namespace riziza
