/*
 * Prints the papers of a closed order, either from the dialog's buttons or straight from the sale
 * screen. Each print path builds a print context from the sale, replaces its output with the one
 * the dialog or the caller holds, prepares the document from the database and passes both to
 * SaidaPreparada. A ReportError on the way becomes a message, and the functions that answer a bool
 * then answer false. One table of buttons serves both the construction of the dialog and its mouse
 * highlighting.
 */
#include "riziza/caixa_emissao.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>

#include "platform/core/paths.h"
#include "platform/report/model.h"
#include "platform/ui/guard.h"
#include "riziza/printouts/impressaopedido.h"
#include "riziza/vendariziza.h"
#include "shared/acesso.h"
#include "shared/contexto.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// The pointer to member lets the constructor store each button it makes and lets eventFilter find
// it again from the same row.
struct Botao {
  QPushButton* TFEmissao::*membro;
  const char* nome;
  const char* legenda;
  const char* dica;
};

// Row order is grid order, two to a line: index 2, Carnê, lands at row 1, column 0. The
// constructor connects all four members afterwards, so a button dropped from here would leave its
// pointer unset.
const Botao kBotoes[] = {
    {&TFEmissao::NotaFiscal, "NotaFiscal", "&Nota Fiscal", "Abre a tela para emissão da Nota Fiscal"},
    {&TFEmissao::Duplicata, "Duplicata", "&Duplicata", "Imprime a duplicata"},
    {&TFEmissao::Carne, "Carne", "&Carnê", "Imprime o carnê de pagamentos"},
    {&TFEmissao::Sair, "Sair", "&Sair", "Sai da tela e volta para o venda balcão"},
};

}  // namespace

// The configured application path wins. Without it a Firebird database name is taken as a file
// path and cut to its folder, as /dados/loja.fdb gives /dados; for another engine the name itself
// is returned.
QString PastaDoBanco(const Database& db) {
  const QString app = ::funcoes::contexto().CaminhoApp;
  if (!app.isEmpty()) return vd::mapWindowsPath(app);
  const QString nome = db.conexao().databaseName();
  return db.isFirebird() ? QFileInfo(nome).absolutePath() : nome;
}

TFEmissao::TFEmissao(TFVendaRiziza& venda) : vd::SuiteDialog(&venda), venda_(venda) {
  setObjectName(QStringLiteral("FEmissao"));
  setWindowTitle(titulo());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(260, 150);
  auto* grade = new QGridLayout(this);
  int k = 0;
  for (const Botao& b : kBotoes) {
    auto* botao = new QPushButton(QString::fromUtf8(b.legenda), this);
    botao->setObjectName(QLatin1String(b.nome));
    botao->setToolTip(QString::fromUtf8(b.dica));
    botao->setFlat(true);
    // Push buttons in a QDialog are auto-default, so without this the Enter key could press one
    // and start a print.
    botao->setAutoDefault(false);
    botao->installEventFilter(this);
    grade->addWidget(botao, k / 2, k % 2);
    this->*b.membro = botao;
    ++k;
  }
  vd::connectGuarded(NotaFiscal, &QPushButton::clicked, this, [this](bool) { NotaFiscalClick(); });
  vd::connectGuarded(Duplicata, &QPushButton::clicked, this, [this](bool) { DuplicataClick(); });
  vd::connectGuarded(Carne, &QPushButton::clicked, this, [this](bool) { CarneClick(); });
  connect(Sair, &QPushButton::clicked, this, &QDialog::reject);
}

void TFEmissao::NotaFiscalClick() {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.05.004"));
  venda_.telas.abre(QStringLiteral("TFNotaB"));
}

void TFEmissao::DuplicataClick() {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.05.002"));
  // An answer other than Yes selects the bank duplicates, one per instalment.
  const bool uma =
      ::funcoes::CaixaDialogo(QStringLiteral("Você deseja emitir apenas uma duplicata?"), vd::MsgDlgType::Confirmation,
                              {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0, vd::mrYes) == vd::mrYes;
  imprime(uma ? impressao::Documento::DuplicataPadrao : impressao::Documento::DuplicataBanco);
}

void TFEmissao::CarneClick() {
  ::funcoes::ExigePermissao(QStringLiteral("4.19.05.003"));
  imprime(impressao::Documento::Carne);
}

void TFEmissao::imprime(impressao::Documento documento) {
  Database& db = venda_.db();
  const QString empresa = venda_.sessao().Empresa;
  const QString pedido = venda_.sale.NumeroPedido;
  // A paper without an instalment would come out blank.
  const auto parcela = db.selectFirst(QStringLiteral("PEDVV_DOCTO"),
                                      QStringLiteral("FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
                                      {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  if (!parcela) {
    ::funcoes::MensagemSistema(QStringLiteral("O pedido ") + pedido + QStringLiteral(" não tem parcelas."));
    return;
  }
  const auto paramp = db.selectFirst(QStringLiteral("PAR_CARNEDUPLICATA"), QStringLiteral("FROM PARAMP"));
  // Just the exact text True turns this on; a missing PARAMP row or another value leaves it false.
  const bool folhas = paramp && asText(paramp->value(QStringLiteral("PAR_CARNEDUPLICATA"))) == u"True";
  impressao::ContextoImpressao ctx = impressao::ContextoDaVenda(venda_);
  ctx.saida = saida;
  try {
    // Preparation and output share the try, so a ReportError from either is told to the operator.
    impressao::SaidaPreparada(ctx,
                              impressao::PreparaDocumento(db, documento, empresa, pedido, PastaDoBanco(db), folhas));
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
  }
}

bool ImprimeRecibo(TFVendaRiziza& venda, double valor, const impressao::SaidaRelatorio& saida) {
  impressao::ContextoImpressao ctx = impressao::ContextoDaVenda(venda);
  ctx.saida = saida;
  // Gives, for example, 12-CLIENTE: the first field trimmed, the second as it stands.
  const QString cliente = venda.VPedv_Cliente->text().trimmed() + u'-' + venda.PCliente->text();
  try {
    return impressao::SaidaPreparada(
        ctx, impressao::PreparaRecibo(venda.db(), venda.sessao().Empresa, venda.panel(6), cliente, valor));
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
    return false;
  }
}

// The order comes from the caller, not from venda.sale as in TFEmissao::imprime.
bool ImprimeCarneCompleto(TFVendaRiziza& venda, const QString& pedido, bool capa,
                          const impressao::SaidaRelatorio& saida) {
  impressao::ContextoImpressao ctx = impressao::ContextoDaVenda(venda);
  ctx.saida = saida;
  try {
    return impressao::SaidaPreparada(
        ctx, impressao::PreparaCarneCompleto(venda.db(), venda.sessao().Empresa, pedido, capa));
  } catch (const vd::report::ReportError& e) {
    ::funcoes::MensagemSistema(e.message());
    return false;
  }
}

void OfereceRecibos(TFVendaRiziza& venda, const QString& pedido, const QDate& dataVenda,
                    const impressao::SaidaRelatorio& saida) {
  const auto paramp = venda.db().selectFirst(QStringLiteral("PAR_EMITERECIBO"), QStringLiteral("FROM PARAMP"));
  if (!paramp || asText(paramp->value(QStringLiteral("PAR_EMITERECIBO"))) != u"True") return;
  // VALORBAIXADO is the amount settled, so the receipt shows what was paid and not the
  // instalment's face value.
  const auto pagas = venda.db().select(
      QStringLiteral("SELECT PEDVV_VALORBAIXADO FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P AND "
                     "PEDVV_VENCDATA = :D AND PEDVV_BAIXADOSN = 'S' ORDER BY PEDVV_DOCTO"),
      {{QStringLiteral("E"), venda.sessao().Empresa}, {QStringLiteral("P"), pedido}, {QStringLiteral("D"), dataVenda}});
  for (const Row& r : pagas) {
    // Each paid instalment gets its own question: with 50 and 30 settled there are two, and No
    // skips just that one. A failed print does not stop the next offers, as its result is not
    // used.
    if (::funcoes::CaixaDialogo(QStringLiteral("Você deseja emitir recibo?"), vd::MsgDlgType::Confirmation,
                                {vd::MsgDlgBtn::Yes, vd::MsgDlgBtn::No}, 0, vd::mrYes) != vd::mrYes)
      continue;
    ImprimeRecibo(venda, r.value(QStringLiteral("PEDVV_VALORBAIXADO")).toDouble(), saida);
  }
}

// The button under the mouse shows its caption in blue, the others in black.
bool TFEmissao::eventFilter(QObject* watched, QEvent* e) {
  // Restyling all four on each Enter turns the previously blue button black. Leave is not handled,
  // so the last one visited stays blue.
  if (e->type() == QEvent::Enter)
    for (const Botao& b : kBotoes) {
      QPushButton* botao = this->*b.membro;
      botao->setStyleSheet(botao == watched ? QStringLiteral("color: blue") : QStringLiteral("color: black"));
    }
  return vd::SuiteDialog::eventFilter(watched, e);
}

}  // namespace riziza
