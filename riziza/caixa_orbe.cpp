/*
 * Lays out cash register operations and e-Pharma vouchers and sends them to the ORBE printer. An
 * opening or closing is first turned into a list of lines, which then go one by one into a
 * managerial report; a bleed or reinforcement calls the printer's own document with a multi-line
 * observation instead. Both kinds of print begin by waiting for the printer and checking the
 * paper, and what they print is followed by the feed and the cut. The sale form passed in supplies
 * the device, the database and the e-Pharma transaction data.
 */
#include "riziza/caixa_orbe.h"

#include "platform/core/format.h"
#include "platform/devices/orbeecf.h"
#include "platform/ui/inputgate.h"
#include "riziza/orbe_vinculados.h"
#include "riziza/orbefuncoes.h"
#include "riziza/printouts/caixa_texto.h"
#include "riziza/vendariziza.h"
#include "shared/dispositivos.h"
#include "shared/parametros.h"
#include "shared/pedidos.h"

namespace riziza::UOrbeFuncoes {

namespace {

using impressao::OperacaoCaixa;

constexpr int kValores = 44;  // amounts end at this column
const QString kBranco = QStringLiteral(" ");

QString tracos() {
  return QString(48, u'-');
}

// The time comes from the data handed in, not from the clock, so the same data gives the same
// text.
QString hora(const impressao::DadosImpressaoCaixa& d) {
  return d.agora.time().toString(QStringLiteral("HH:mm:ss"));
}

QString dia(const QDate& data) {
  return data.toString(QStringLiteral("dd/MM/yyyy"));
}

QString operador(const impressao::DadosImpressaoCaixa& d) {
  return QStringLiteral("Operador: ") + d.funcionario + u' ' + d.nomeFuncionario;
}

// The format groups no thousands and keeps at least one digit before the two decimals, so half a
// real shows a leading zero.
QString valor(const QString& rotulo, vd::Currency v) {
  return impressao::LinhaValorCaixa(rotulo, QStringLiteral("R$ ") + vd::formatCurr(u"#0.00", v), kValores);
}

// The cash book per payment form, informative rows added, when it holds more than one form (Firebird only).
void resumoLivro(QStringList& l, const Database& db, const impressao::DadosImpressaoCaixa& d) {
  if (!d.firebird) return;
  const auto grupos = impressao::LivroPorCobranca(db, d, true);
  // With a single payment form the total would merely repeat its line, so zero or one group adds
  // nothing.
  if (grupos.size() < 2) return;
  l << kBranco << QStringLiteral("Resumo por Cobrança ");
  vd::Currency total;
  for (const auto& [cobranca, v] : grupos) {
    // Added up from the same groups that are printed: forms of 100.00 and 50.00 close with a TOTAL
    // of 150.00.
    total += v;
    l << valor(cobranca, v);
  }
  l << tracos() << valor(QStringLiteral("TOTAL"), total);
}

}  // namespace

// Three dates are in play and are not interchangeable: the opening shows `dataTrabalho`, the
// closing shows `dataLivro`, and the order and cancelled coupon summaries are asked for
// `dataVendas`. The database is read for a closing only.
QStringList LinhasMovimentoCaixa(const Database& db, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  if (op == OperacaoCaixa::Abertura)
    return {QString(15, u' ') + QStringLiteral("ABERTURA DE CAIXA") + QString(16, u' '),
            kBranco,
            QStringLiteral("Data:") + dia(d.dataTrabalho) + QStringLiteral(" Hora: ") + hora(d),
            QStringLiteral("PDV : ") + d.pdv(),
            QStringLiteral("Caixa: ") + d.numeroCaixa(),
            valor(QStringLiteral("Valor da Operacao "), d.valor),
            kBranco,
            kBranco,
            tracos(),
            operador(d),
            kBranco};
  if (op != OperacaoCaixa::Fechamento) return {};
  QStringList l{QString(13, u' ') + QStringLiteral("FECHAMENTO DE CAIXA") + QString(16, u' '),
                kBranco,
                QStringLiteral("Data ") + dia(d.dataLivro) + QStringLiteral(" Hora: ") + hora(d),
                QStringLiteral("PDV ") + d.pdv(),
                QStringLiteral("Caixa ") + d.numeroCaixa(),
                kBranco,
                kBranco,
                tracos(),
                operador(d),
                kBranco};
  l << impressao::LinhasFechamentoCaixa(d, kValores);
  if (const QString divergencia = impressao::LinhaDivergenciaCaixa(d.divergencia, kValores); !divergencia.isEmpty())
    l << divergencia;
  // The counted amount is already text, so it skips `valor` and gets no "R$ " here.
  l << impressao::LinhaValorCaixa(QStringLiteral("Valor da Operacao"), d.valorOperacao, kValores);
  resumoLivro(l, db, d);
  // Any value other than exactly "Sim" leaves the orders' summary out.
  if (::funcoes::LeParametroG(QStringLiteral("4.18.189")) == u"Sim")
    l << kBranco << impressao::ResumoCobrancasPedidos(db, d.empresa, d.caixa, d.dataVendas, tracos());
  // Tested after trimming, so a summary of mere spaces does not leave two blank lines on the
  // paper.
  const QString cancelados = ::funcoes::ResumoCuponsCancelados(d.dataVendas, d.caixa);
  if (!cancelados.trimmed().isEmpty()) l << kBranco << cancelados << kBranco;
  return l;
}

// The rule and the signature caption come first. The note and the payment form are left out when
// blank; without a payment form the text ends in a line break.
QString ObservacaoMovimentoCaixa(const impressao::DadosImpressaoCaixa& d) {
  QString o = kBranco + u'\n' + kBranco + u'\n' + tracos() + u'\n' + QStringLiteral("ASSINATURA DO OPERADOR\n");
  if (!d.nota.trimmed().isEmpty()) o += d.nota + u'\n';
  o += QStringLiteral("PDV: ") + d.pdv() + QStringLiteral(" Caixa: ") + d.numeroCaixa() + u'\n';
  o += operador(d) + u'\n';
  if (!d.cobranca.trimmed().isEmpty()) o += QStringLiteral("Tipo: ") + d.cobranca;
  return o;
}

void ImprimeMovimentoCaixa(TFVendaRiziza& venda, OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d) {
  // Leaves before the device is touched: a receipt causes no wait, no feed and no cut.
  if (op == OperacaoCaixa::Recebimento) return;
  vd::devices::OrbeECF& ecf = *venda.devices.orbe;
  AguardaECFEmLinha(venda, 3);
  VerificaPoucoPapel(venda);
  if (op == OperacaoCaixa::Sangria || op == OperacaoCaixa::Reforco) {
    const QString observacao = ObservacaoMovimentoCaixa(d);
    if (op == OperacaoCaixa::Sangria)
      ecf.Sangria(d.valor.toDouble(), observacao, QString(), d.cobranca, 0);
    else
      ecf.Suprimento(d.valor.toDouble(), observacao, QString(), d.cobranca, 0);
  } else {
    // The lines belong between the opening and the closing of the report, and the cut comes after
    // it is closed.
    ecf.AbreRelatorioGerencial(venda.orbeSetup.CodigoGerencial);
    for (const QString& l : LinhasMovimentoCaixa(venda.db(), op, d)) ecf.LinhaRelatorioGerencial(l);
    ecf.FechaRelatorio();
  }
  ::funcoes::AtualizaMensagemECF();
  AvancaFiscNET(venda);
  AcionaGuilhotina(venda);
}

namespace {

// A document of the e-Pharma group: the printer waited for, the lines twice as managerial reports, the FiscNET
// feed and the cut.
void documentoEPharma(TFVendaRiziza& venda, const QStringList& linhas) {
  venda.devices.orbe->RelatorioGerencial(linhas, 2, 0);
  AvancaFiscNET(venda);
  AcionaGuilhotina(venda);
}

using TravaEntrada = vd::InputBlock;

}  // namespace

void ReimprimeEPharma(TFVendaRiziza& venda) {
  AguardaECFEmLinha(venda, 3);
  VerificaPoucoPapel(venda);
  // Taken after the wait and the paper check, so the operator can still use the keyboard while
  // those run; the end of the scope releases it.
  TravaEntrada trava;
  // The transaction number completes the file name: 123 reads
  // CupomVincEPharma/CupomVincEPharma123.txt.
  const auto linhas = LinhasDoArquivo(QStringLiteral("CupomVincEPharma/CupomVincEPharma") +
                                      venda.sale.TransacaoEPharma + QStringLiteral(".txt"));
  if (linhas) documentoEPharma(venda, *linhas);
}

// Needs no file: the four lines are built from the sale's fields, which must still hold the order
// being cancelled at the time of the call.
void CancelamentoEPharma(TFVendaRiziza& venda) {
  AguardaECFEmLinha(venda, 3);
  VerificaPoucoPapel(venda);
  TravaEntrada trava;
  const auto& s = venda.sale;
  documentoEPharma(venda,
                   {QStringLiteral("Cancelamento de Venda e-Pharma."), QStringLiteral("Pedido: ") + s.PedidoEPharma,
                    QStringLiteral("NSU: ") + s.NSUEPharma, QStringLiteral("Num. Transacao: ") + s.TransacaoEPharma});
}

}  // namespace riziza::UOrbeFuncoes
