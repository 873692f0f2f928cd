/*
 * Asks the operator which parts of an invoice's cancellation to carry out and hands the answer
 * back through the options the caller passed in; nothing is cancelled or deleted here. The options
 * are cleared as the dialog is built and filled only after a valid selection has been confirmed,
 * so both the dialog result and the flags tell the caller what to do. A confirmed choice is also
 * written to the audit log before the dialog accepts.
 */
#include "nfevendrino/fopcoescancelamento.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "nfevendrino/comunsnfe.h"
#include "platform/ui/guard.h"
#include "shared/comuns.h"
#include "shared/dialogos.h"

namespace nfevendrino {

TFOpcoesCancelamento::TFOpcoesCancelamento(EmissorNFe& emissor, const QString& numeroNota, OpcoesCancelamento& opcoes,
                                           QWidget* parent)
    : QDialog(parent), e_(emissor), numero_(numeroNota), opcoes_(opcoes) {
  setObjectName(QStringLiteral("FOpcoesCancelamento"));
  setWindowTitle(QStringLiteral("[1290] VENDRINO - Opções de Cancelamento"));
  auto* grupo = new QGroupBox(QStringLiteral("Opções"), this);
  auto* lg = new QVBoxLayout(grupo);
  // Each box is parented to the group, which deletes it, and joins the layout at once, so the
  // order of these calls is the order on screen.
  const auto caixa = [&](const char* nome, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), grupo);
    c->setObjectName(QString::fromLatin1(nome));
    lg->addWidget(c);
    return c;
  };
  ChkCancelarNFe = caixa("ChkCancelarNFe", "Cancelar NFe");
  ChkExcluirINFNFe = caixa("ChkExcluirINFNFe", "Excluir itens e vencimentos da NFe");
  ChkEstornarDuplicatas = caixa("ChkEstornarDuplicatas", "Estornar Duplicatas relacionadas à NFe");
  ChkEstornarPedidos = caixa("ChkEstornarPedidos", "Estornar Pedidos relacionados à NFe");
  ChkExcluirCR = caixa("ChkExcluirCR", "Excluir lançamentos do Contas a Receber relacionados à NFe");
  ChkExcluirAtendim = caixa("ChkExcluirAtendim", "Excluir Relacionamento de Atendimentos ");
  ChkEstornarPagarNFe = caixa("ChkEstornarPagarNFe", "Excluir Valor de Subs. Tributária do Contas à Pagar ");
  ChkCancelarNFe->setChecked(true);
  const auto botao = [&](const char* nome, const char* texto, const char* dica) {
    auto* b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(QString::fromLatin1(nome));
    b->setToolTip(QString::fromUtf8(dica));
    // Inside a QDialog push buttons are auto-default; turning that off keeps Enter from pressing
    // one of them by accident.
    b->setAutoDefault(false);
    return b;
  };
  BtnSelTodos = botao("BtnSelTodos", "Selecionar Todos", "Selecionar todas as opções");
  BtnLimparSel = botao("BtnLimparSel", "Desmarcar Todos", "Desmarcar todas as opções");
  BtnOK = botao("BtnOK", "OK", "Cancelar");
  BtnSair = botao("BtnSair", "Sair", "Sair sem cancelar");
  auto* botoes = new QHBoxLayout;
  for (QPushButton* b : {BtnSelTodos, BtnLimparSel, BtnOK, BtnSair}) botoes->addWidget(b);
  auto* l = new QVBoxLayout(this);
  l->addWidget(grupo);
  l->addLayout(botoes);

  connect(BtnSelTodos, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : caixas()) c->setChecked(true);
  });
  connect(BtnLimparSel, &QPushButton::clicked, this, [this] {
    for (QCheckBox* c : caixas()) c->setChecked(false);
  });
  connect(BtnOK, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnOKClick(); }); });
  connect(BtnSair, &QPushButton::clicked, this, [this] { vd::runGuarded([this] { BtnSairClick(); }); });

  // Comes after the widgets are built because it is handed the whole dialog. BtnOKClick reads the
  // captions back from the boxes, so the question and the audit text follow whatever wording
  // stands there.
  AjustaTextosNFCe(this, e_.argumentos.TipoNota);
  // Clears the previous cancellation's choices; closing by Esc or the window frame does not pass
  // through BtnSairClick and relies on this.
  opcoes_ = OpcoesCancelamento{false, false, false, false, false, false, false};
}

// Same order as the fields filled in BtnOKClick. A box left out here would be skipped by both
// selection buttons and by the check for an empty selection.
QList<QCheckBox*> TFOpcoesCancelamento::caixas() const {
  return {ChkCancelarNFe, ChkExcluirINFNFe,  ChkEstornarDuplicatas, ChkEstornarPedidos,
          ChkExcluirCR,   ChkExcluirAtendim, ChkEstornarPagarNFe};
}

void TFOpcoesCancelamento::BtnSairClick() {
  // Cleared again in case an earlier OK filled the options but did not get as far as accept().
  opcoes_ = OpcoesCancelamento{false, false, false, false, false, false, false};
  reject();
}

void TFOpcoesCancelamento::BtnOKClick() {
  bool alguma = false;
  for (QCheckBox* c : caixas()) alguma = alguma || c->isChecked();
  if (!alguma) {
    funcoes::MensagemSistema(QStringLiteral("Por favor selecione alguma opção antes de continuar!"));
    ChkCancelarNFe->setFocus();
    return;
  }
  // Only the deletion of items and due dates depends on the cancellation itself; reversing the
  // orders alone, for instance, passes.
  if (ChkExcluirINFNFe->isChecked() && !ChkCancelarNFe->isChecked()) {
    funcoes::MensagemSistema(
        QStringLiteral("Não é possível excluir os itens e vencimentos da NFe sem cancelar a nota."));
    ChkCancelarNFe->setFocus();
    return;
  }
  // The question and the audit text name the boxes in this order.
  const QList<QCheckBox*> ordem{ChkCancelarNFe,        ChkExcluirINFNFe,  ChkExcluirCR,       ChkEstornarPedidos,
                                ChkEstornarDuplicatas, ChkExcluirAtendim, ChkEstornarPagarNFe};
  QString pergunta = QStringLiteral("Deseja realmente ");
  QString escolhidas;
  for (int i = 0; i < ordem.size(); ++i) {
    if (!ordem[i]->isChecked()) continue;
    // With only the first box ticked and its initial caption, the text handed on below is "Deseja
    // realmente Cancelar NFe / ?", hence the separator removal.
    pergunta += ordem[i]->text() + (ordem[i] == ChkEstornarPagarNFe ? QStringLiteral(" ") : QStringLiteral(" / "));
    escolhidas += ordem[i]->text() + (i < 4 ? QStringLiteral(" ") : QString());
  }
  pergunta = funcoes::RemoveSeparadorFinal(pergunta + u'?');
  // Any answer but Yes leaves the dialog open with the ticks intact and the options still
  // unfilled.
  if (funcoes::CaixaDialogo(pergunta, vd::MsgDlgType::Information, {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0,
                            vd::mrNo) != vd::mrYes)
    return;
  // Positional and all bool: the compiler cannot notice two swapped values, and this order differs
  // from `ordem`, where the receivables come third and the duplicatas fifth.
  opcoes_ = OpcoesCancelamento{ChkCancelarNFe->isChecked(),        ChkExcluirINFNFe->isChecked(),
                               ChkEstornarDuplicatas->isChecked(), ChkEstornarPedidos->isChecked(),
                               ChkExcluirCR->isChecked(),          ChkExcluirAtendim->isChecked(),
                               ChkEstornarPagarNFe->isChecked()};
  const auto nota = e_.conexao().select(QStringLiteral("SELECT NF_NUMNFE, NF_CLIENTE FROM NFISCAL WHERE NF_EMPRESA = "
                                                       ":E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                                        {{"E", e_.argumentos.Empresa}, {"N", numero_}, {"T", e_.argumentos.TipoNota}});
  // The log gets NF_NUMNFE, not the number used for the lookup; when no row is found the entry is
  // still written, with number and customer blank.
  e_.auditoria.LogOperacao(nota.rows.isEmpty() ? QString() : nota.rows[0][0].toString().trimmed(),
                           nota.rows.isEmpty() ? QString() : nota.rows[0][1].toString().trimmed(),
                           QStringLiteral("Opções de cancelamento selecionadas: ") + escolhidas);
  accept();
}

}  // namespace nfevendrino
