/*
 * Asks the operator for the note of a pet-shop order statement and prints the statement with it.
 * The dialog offers the company's message as a start and leaves its answer in Observacao, not in
 * its result code. ImprimePedidoPetShop asks first, then builds the print context from the sale
 * and chooses the print routine by database engine.
 */
#include "riziza/obs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/botoesdialogo.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/printouts/pedidopetshop.h"
#include "riziza/teclasdialogo.h"
#include "riziza/vendariziza.h"

namespace riziza {

namespace {
constexpr int kTamanhoObservacao = 255;
}

TFObs::TFObs(TFVendaRiziza& venda) : vd::SuiteDialog(&venda) {
  setObjectName(QStringLiteral("FObs"));
  setWindowTitle(QStringLiteral("[1026] VENDRINO - Observação"));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Observação"), this);
  auto* g = new QVBoxLayout(grupo);
  MemObs = MemoDialogo(grupo, "MemObs", kTamanhoObservacao);
  g->addWidget(MemObs);
  topo->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  btnAplicar = BotaoDialogo(this, QStringLiteral("Aplicar"), "btnAplicar",
                            QStringLiteral("Clique para imprimir o relatório com a Mensagem"));
  btnSair = BotaoDialogo(this, QStringLiteral("Sair"), "btnSair",
                         QStringLiteral("Clique para imprimir o relatório sem a Mensagem"));
  botoes->addWidget(btnAplicar);
  botoes->addWidget(btnSair);
  topo->addLayout(botoes);
  // Closing the window by another way than the buttons counts as cancel; Observacao is still empty
  // then, as only "Aplicar" fills it.
  closeResult = vd::mrCancel;
  const auto empresa =
      venda.db().selectFirst(QStringLiteral("EMP_MENSAGEM"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :codigo"),
                             {{QStringLiteral("codigo"), venda.sessao().Empresa}});
  // Without an EMPRESA row for the session's company the memo starts blank.
  if (empresa) MemObs->setPlainText(asText(empresa->value(QStringLiteral("EMP_MENSAGEM"))));
  vd::connectGuarded(btnAplicar, &QPushButton::clicked, this, [this](auto&&...) {
    Observacao = MemObs->toPlainText();
    done(vd::mrOk);
  });
  vd::connectGuarded(btnSair, &QPushButton::clicked, this, [this](auto&&...) {
    // The memo may still show the company's message, but the caller reads Observacao, so that is
    // what must be empty.
    Observacao.clear();
    done(vd::mrCancel);
  });
  LigaTeclasDialogo(*this, venda, {.escFecha = false, .proprias = {}});
}

// Returns the text alone, so "Sair" and "Aplicar" on a blank memo look the same to the caller: no
// note.
QString PedeObservacaoImpressao(TFVendaRiziza& venda) {
  TFObs d(venda);
  vd::dialogHost().exec(d);
  return d.Observacao;
}

void ImprimePedidoPetShop(TFVendaRiziza& venda, const QString& pedido, int copias,
                          const impressao::SaidaRelatorio& saida) {
  // The note has to be typed, so input is released before the dialog opens.
  vd::inputGate().unblock();
  const QString observacao = PedeObservacaoImpressao(venda);
  impressao::ContextoImpressao ctx = impressao::ContextoDaVenda(venda);
  // Set after ContextoDaVenda has built the context, so the caller's output replaces the one it
  // carried.
  ctx.saida = saida;
  // `copias` reaches only the Firebird routine. The local one takes the customer code from the
  // sale form instead. Both calls name the impressao namespace, so neither comes back into this
  // function.
  if (venda.db().isFirebird())
    impressao::ImprimePedidoPetShop(ctx, pedido, copias, observacao);
  else
    impressao::ImprimePedidoPetShopLocal(ctx, pedido, observacao, venda.VPedv_Cliente->text().trimmed());
}

}  // namespace riziza
