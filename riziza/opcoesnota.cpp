/*
 * Offers the kinds of invoice for one order and starts the one chosen. Both invoice buttons first
 * stop at notaPendente, which leaves the dialog open while invoices of the company still wait to
 * be printed. Past that, the full invoice collects its additional texts in a dialog and is
 * generated here, while the other kind is left to its own screen; either way the dialog then
 * closes.
 */
#include "riziza/opcoesnota.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/adicionaisnf.h"
#include "riziza/botoesdialogo.h"
#include "riziza/printouts/notapedido.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

TFOpcoesNota::TFOpcoesNota(TFVendaRiziza& venda, const QString& pedido)
    : vd::SuiteDialog(&venda), venda_(venda), pedido_(pedido) {
  setObjectName(QStringLiteral("FOpcoesNota"));
  setWindowTitle(QStringLiteral("VENDRINO - Opções de Notas Fiscais"));
  auto* topo = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Opções"), this);
  auto* g = new QHBoxLayout(grupo);
  BtnNFint = BotaoDialogo(grupo, QStringLiteral("NF Integral"), "BtnNFint");
  BtnNFOutros = BotaoDialogo(grupo, QStringLiteral("NF Outros"), "BtnNFOutros");
  Sair = BotaoDialogo(grupo, QStringLiteral("Sair"), "Sair");
  for (QPushButton* b : {BtnNFint, BtnNFOutros, Sair}) g->addWidget(b);
  topo->addWidget(grupo);
  vd::connectGuarded(BtnNFint, &QPushButton::clicked, this, [this](auto&&...) { BtnNFintClick(); });
  vd::connectGuarded(BtnNFOutros, &QPushButton::clicked, this, [this](auto&&...) { BtnNFOutrosClick(); });
  vd::connectGuarded(Sair, &QPushButton::clicked, this, [this](auto&&...) { done(vd::mrCancel); });
}

// An empty text from NotasSemImpressao means nothing is pending. Otherwise that text itself is the
// warning, and true tells the caller to stop.
bool TFOpcoesNota::notaPendente() {
  const QString pendentes = impressao::NotasSemImpressao(venda_.db(), venda_.sessao().Empresa);
  if (pendentes.isEmpty()) return false;
  // The warning waits for an OK, so input is released first.
  vd::inputGate().unblock();
  ::funcoes::CaixaDialogo(pendentes, vd::MsgDlgType::Warning, {vd::MsgDlgBtn::OK}, 0, vd::mrOk);
  return true;
}

void TFOpcoesNota::BtnNFintClick() {
  if (notaPendente()) return;
  // Disabled before the next dialog opens, so that a second click cannot start another invoice for
  // the same order.
  for (QPushButton* b : {BtnNFint, BtnNFOutros, Sair}) b->setEnabled(false);
  impressao::AdicionaisNF textos;
  {
    // The inner block destroys this dialog before the invoice is generated; its texts are copied
    // out first, however it was closed.
    TFAdicionaisNF adicionais(venda_);
    vd::dialogHost().exec(adicionais);
    textos = adicionais.textos();
  }
  // The dialog closes whatever the invoice's fate: a refusal has been told already.
  struct Fecha {
    TFOpcoesNota& d;
    // Runs when the method is left, even by an exception from GeraNota, which then goes on to the
    // guarded click handler.
    ~Fecha() { d.done(vd::mrOk); }
  } fecha{*this};
  impressao::GeraNota(venda_, pedido_, textos);
}

void TFOpcoesNota::BtnNFOutrosClick() {
  if (notaPendente()) return;
  for (QPushButton* b : {BtnNFint, BtnNFOutros, Sair}) b->setEnabled(false);
  venda_.telas.abre(QStringLiteral("TFGeraNFB"));
  done(vd::mrOk);
}

}  // namespace riziza
