/*
 * Asks for a period and prints its sales summary on the workstation's printer. Leaving a date
 * field checks it, and the print button checks both again before the database is read. The totals
 * are then calculated, turned into lines and routed by printer model; the success notice and the
 * audit entry come after the printing returns. `abortSilently` cuts a run short, so the steps
 * after it do not happen.
 */
#include "riziza/caixa_resumo_tela.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/caixa_resumo.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacaovenda.h"
#include "riziza/printouts/caixa_posprinter.h"
#include "riziza/telasvenda.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// An incomplete or impossible date such as 31/02/2024 gives an invalid QDate, which the callers
// test with `isValid`.
QDate dataDe(vd::MaskEdit* e) {
  return QDate::fromString(e->maskedText(), QStringLiteral("dd/MM/yyyy"));
}

// Keyboard and mouse stay blocked while the report goes to the printer, and are released on every way out.
struct BloqueioEntrada {
  BloqueioEntrada() { vd::inputGate().block(); }
  ~BloqueioEntrada() { vd::inputGate().unblock(); }
};

}  // namespace

// The sale form is both the parent and a stored reference, so it has to outlive this dialog.
TFGerResumoVendas::TFGerResumoVendas(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FGerResumoVendas"));
  setWindowTitle(titulo());
  auto* raiz = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Informe um período para emissão do Resumo de Vendas:"), this);
  auto* g = new QGridLayout(grupo);
  edtDataInicial = new vd::MaskEdit(grupo);
  edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
  edtDataFinal = new vd::MaskEdit(grupo);
  edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
  for (vd::MaskEdit* e : {edtDataInicial, edtDataFinal}) {
    // The mask and the format in `dataDe` must stay in step, since the masked text is what gets
    // parsed.
    e->setEditMask(QStringLiteral("99/99/9999;1;_"));
    // This is what makes the exit checks run: `eventFilter` turns a loss of focus into
    // `edtDataInicialExit` or `edtDataFinalExit`.
    e->installEventFilter(this);
  }
  g->addWidget(new QLabel(QStringLiteral("Data Inicial:"), grupo), 0, 0);
  g->addWidget(edtDataInicial, 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Data Final:"), grupo), 0, 2);
  g->addWidget(edtDataFinal, 0, 3);
  Progresso = new QProgressBar(grupo);
  Progresso->setObjectName(QStringLiteral("Progresso"));
  Progresso->setValue(0);
  g->addWidget(Progresso, 1, 0, 1, 4);
  raiz->addWidget(grupo);
  auto* botoes = new QHBoxLayout;
  BtImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  BtImprimir->setObjectName(QStringLiteral("BtImprimir"));
  BtImprimir->setToolTip(QStringLiteral("Imprimir Resumo de Vendas"));
  BtSair = new QPushButton(QStringLiteral("Sair"), this);
  BtSair->setObjectName(QStringLiteral("BtSair"));
  for (QPushButton* b : {BtImprimir, BtSair}) {
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would press one of
    // them.
    b->setAutoDefault(false);
    botoes->addWidget(b);
  }
  raiz->addLayout(botoes);
  // Connected through the guard because the click can end early, by an abort or a printer error.
  vd::connectGuarded(BtImprimir, &QPushButton::clicked, this, [this](bool) { BtImprimirClick(); });
  connect(BtSair, &QPushButton::clicked, this, &QDialog::reject);
  const auto inf = venda.db().selectFirst(QStringLiteral("MUDARCAMPO"), QStringLiteral("FROM INF_CLIENTE"));
  // Exactly "False" clears the flag; a missing row or any other value leaves it true.
  mudarCampo_ = !(inf && asText(inf->value(QStringLiteral("MUDARCAMPO"))) == u"False");
  // The printer settings are read again at each print, so a change applies without reopening the
  // screen.
  imprimePosPrinter = [](const QStringList& linhas, bool modoSat) {
    impressao::ImprimeTextoPosPrinter(linhas, impressao::LeConfiguracaoPosPrinter(modoSat));
  };
}

void TFGerResumoVendas::edtDataInicialExit() {
  if (dataDe(edtDataInicial).isValid()) return;
  ::funcoes::MensagemSistema(QStringLiteral("Data inicial inválida."));
  // The focus goes back to the field, so a wrong date is corrected before moving on.
  edtDataInicial->setFocus();
}

void TFGerResumoVendas::edtDataFinalExit() {
  if (dataDe(edtDataFinal).isValid()) return;
  ::funcoes::MensagemSistema(QStringLiteral("Data final inválida."));
  edtDataFinal->setFocus();
}

void TFGerResumoVendas::BtImprimirClick() {
  const QDate inicio = dataDe(edtDataInicial), fim = dataDe(edtDataFinal);
  // Checked again here because a field that never had the focus has not been through its exit
  // check.
  if (!inicio.isValid()) {
    ::funcoes::MensagemSistema(QStringLiteral("Data Inicial Inválida!"));
    edtDataInicial->setFocus();
    vd::abortSilently();
  }
  if (!fim.isValid()) {
    ::funcoes::MensagemSistema(QStringLiteral("Data Inicial Final!"));
    edtDataFinal->setFocus();
    vd::abortSilently();
  }
  // Switched off only once both dates are accepted, so a refused date leaves the button usable.
  BtImprimir->setEnabled(false);
  const auto resumo = calculaResumoVendas(venda_.db(), venda_.sessao().Empresa, inicio, fim);
  // At least 1, because a QProgressBar whose minimum and maximum are both 0 shows a busy
  // indicator; a period without sales gives no rows. The bar is filled before printing and does
  // not follow it.
  Progresso->setMaximum(std::max<int>(1, int(resumo.size())));
  Progresso->setValue(Progresso->maximum());
  const QString de = edtDataInicial->maskedText(), ate = edtDataFinal->maskedText();
  // A printer failure ends the run here: no notice, no audit row, "Imprimir" stays off.
  imprime(linhasResumoVendas(resumo, de, ate));
  ::funcoes::MensagemSistema(QStringLiteral("Resumo de Vendas impresso com êxito."));
  // Without a recording object on the sale form the report still prints, but no audit entry is
  // written.
  if (venda_.gravacao)
    venda_.gravacao->LogOperacao(venda_, QString(), QString(),
                                 QStringLiteral("Impressão do Resumo de Vendas na Impressora Fiscal (De ") + de +
                                     QStringLiteral(" a ") + ate + QLatin1Char(')'),
                                 QStringLiteral("Venda Balcão "));
  Progresso->setValue(0);
  BtImprimir->setEnabled(true);
}

void TFGerResumoVendas::imprime(const QStringList& linhas) {
  const QString modelo = venda_.estacao().ModeloImpressora;
  if (modelo == u"NFC-e" || modelo == u"SAT") {
    // Scoped to the branch, so the input is free again before the success notice waits for the
    // operator.
    BloqueioEntrada bloqueio;
    imprimePosPrinter(linhas, modelo == u"SAT");
    return;
  }
  if (modelo == u"BEMATECH") {
    BloqueioEntrada bloqueio;
    auto& ecf = *venda_.devices.bematech;
    for (int i = 0; i < linhas.size(); ++i)
      Ver(venda_,
          ecf.Bematech_FI_RelatorioGerencial(linhas[i] + (i == 2 ? QStringLiteral("    \n") : QStringLiteral("\n"))));
    // Closes the report after its last line; until then the printer is still inside it.
    Ver(venda_, ecf.Bematech_FI_FechaRelatorioGerencial());
    return;
  }
  static const QStringList semBiblioteca{QStringLiteral("ORBE"), QStringLiteral("EPSON"), QStringLiteral("ELGIN"),
                                         QStringLiteral("DARUMA"), QStringLiteral("DATAREGIS MFD")};
  if (semBiblioteca.contains(modelo)) {
    // These printers' managerial report is not reached from this program yet: nothing is reported as printed.
    ::funcoes::MensagemSistema(
        TelasVenda::indisponivel(QStringLiteral("A impressão do Resumo de Vendas na impressora ") + modelo));
    // Leaves `BtImprimirClick` as well, which keeps the success notice and the audit entry from
    // following.
    vd::abortSilently();
  }
}

bool TFGerResumoVendas::eventFilter(QObject* watched, QEvent* e) {
  // A popup such as the field's context menu takes the focus for a moment only, so it does not
  // count as leaving; nor does a loss of focus while the dialog is hidden.
  if (e->type() == QEvent::FocusOut && isVisible() && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    if (watched == edtDataInicial) vd::runGuarded([this] { edtDataInicialExit(); });
    if (watched == edtDataFinal) vd::runGuarded([this] { edtDataFinalExit(); });
  }
  // The event is passed on, so the field still handles its own loss of focus.
  return vd::SuiteDialog::eventFilter(watched, e);
}

void TFGerResumoVendas::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (!mudarCampo_) focusNextChild();
    // Enter stops here whatever the flag says, so QDialog never sees it and cannot press a default
    // button. Other keys, Escape among them, keep their usual effect.
    return;
  }
  vd::SuiteDialog::keyPressEvent(e);
}

}  // namespace riziza
