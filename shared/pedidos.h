#pragma once
// Order bookkeeping: totals, next numbers, cancelled coupons, commission split, attendance log.
#include <QDate>
#include <QString>

namespace funcoes {

double TotalItensPedido(const QString& empresa, const QString& pedido);
double TotalPagamentosPedido(const QString& empresa, const QString& pedido, bool semTEF);
bool AtualizaStatusPedido(const QString& empresa, const QString& pedido, const QString& status);
// Reserves the company's next stock-transaction number (skipping numbers already in TRANSACAO), writes
// it into EMP_TRANSACAO and returns it; 0 when the company does not exist. Two points of sale never get
// the same number: the row is taken by the update before it is read.
qint64 ReservaNumeroTransacao(const QString& empresa);
// The company's next account-entry number, written back (same guarantee).
qint64 ProximoLancamento(const QString& empresa);
int ProximaOrdemItem(const QString& pedido);
int ProximaOrdemCaixa(const QString& empresa, const QString& caixa, const QDate& data);
QString UltimoPedidoCaixa(const QString& caixa);
QString ResumoCuponsCancelados(const QDate& data, const QString& caixa);
QString TipoCobranca(const QString& cobranca);
bool PedidoTemVariasCobrancas(const QString& empresa, const QString& pedido);
bool PedidoSemCupom(const QString& pedido);
bool ValidaClienteEmpresa(const QString& cliente);
double CalculaComissao(const QString& produto, const QString& representante, double padrao);
void GravaRateioComissao(const QString& empresa, const QString& pedido, const QString& cliente,
                         const QString& representante);
void GravaAtendimentoPedido(const QString& empresa, const QString& pedido, const QString& usuario,
                            const QString& texto);
// The audit text of a supervisor's release, as the callers write it.
QString TextoLiberacaoSupervisor(const QString& usuarioLogado, const QString& operacao, const QString& supervisor);
double LeTotalVenda();

}  // namespace funcoes
