// The attendance of an order line (ATENDIM) and, on the local engine, its stock transaction. On Firebird the
// table's own trigger posts the stock movement. It joins the transaction of the step that calls it.
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/vendariziza.h"
#include "shared/pedidos.h"

namespace riziza {

using gravacao::numero;
using gravacao::texto;

// Records or reverses what an order line delivered on one date, inside the transaction of the
// calling step. A quantity above zero gets a row of its own, numbered after the day's latest one,
// while a negative quantity is taken off that latest row when there is one. A row left at zero is
// then deleted. On the local engine the same signed quantity is also written to TRANSACAO, so a
// sale of 3 and its cancellation leave entries of 3 and -3.
void GravacaoRiziza::Processa_AtendimentoPedido(TFVendaRiziza& v, const QString& produto, int sequencia,
                                                const QString& localizacao, const QString& codigo, const QDate& data,
                                                double qtde) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  const QVariantMap linha{{QStringLiteral("E"), empresa},
                          {QStringLiteral("P"), pedido},
                          {QStringLiteral("PR"), produto},
                          {QStringLiteral("S"), sequencia},
                          {QStringLiteral("D"), data}};
  const QString daLinha = QStringLiteral(
      "FROM ATENDIM WHERE ATEND_EMPRESA = :E AND ATEND_PEDIDO = :P AND ATEND_PRODUTO = :PR AND ATEND_SEQUENCIA = :S "
      "AND ATEND_DATA = :D");
  // The line's latest attendance of the day.
  const auto achado = db.selectFirst(QStringLiteral("ATEND_SEQUENCIAL, ATEND_NOTAFISCAL"),
                                     daLinha + QStringLiteral(" ORDER BY ATEND_SEQUENCIAL DESC"), linha);
  const bool fiscal = gravacao::fiscal(v);
  int sequencial = sequencia;
  // With a row of 5 on this date, -2 leaves 3, and -5 leaves 0 for the delete below. If the date
  // has no row yet, a negative quantity goes to the other branch and is inserted as a negative
  // row.
  if (achado && qtde <= 0) {
    QVariantMap p = linha;
    p.insert(QStringLiteral("Q"), qtde);
    p.insert(QStringLiteral("SQ"), numero(*achado, "ATEND_SEQUENCIAL"));
    db.exec(QStringLiteral("UPDATE ATENDIM SET ATEND_QTDE = COALESCE(ATEND_QTDE, 0) + :Q WHERE ATEND_EMPRESA = :E AND "
                           "ATEND_PEDIDO = :P AND ATEND_PRODUTO = :PR AND ATEND_SEQUENCIA = :S AND ATEND_DATA = :D AND "
                           "ATEND_SEQUENCIAL = :SQ"),
            p);
    // The delete below needs the number of the row just changed, which can differ from the line's
    // sequence.
    sequencial = int(numero(*achado, "ATEND_SEQUENCIAL"));
  } else {
    // A day's first row takes the line's sequence as its number and, in a fiscal sale, the order
    // number as its document. Later rows add one to the latest number and carry over its document.
    QVariant notaFiscal = fiscal ? QVariant(pedido) : QVariant(QString());
    if (achado) {
      sequencial = int(numero(*achado, "ATEND_SEQUENCIAL")) + 1;
      if (fiscal) notaFiscal = texto(*achado, "ATEND_NOTAFISCAL");
    }
    db.insere(QStringLiteral("ATENDIM"),
              {{QStringLiteral("ATEND_EMPRESA"), empresa},
               {QStringLiteral("ATEND_PEDIDO"), pedido},
               {QStringLiteral("ATEND_PRODUTO"), produto},
               {QStringLiteral("ATEND_SEQUENCIA"), sequencia},
               {QStringLiteral("ATEND_DATA"), data},
               {QStringLiteral("ATEND_SEQUENCIAL"), sequencial},
               {QStringLiteral("ATEND_CODIGOBARRA"), codigo.left(13)},
               {QStringLiteral("ATEND_QTDE"), qtde},
               {QStringLiteral("ATEND_NOTAFISCAL"), notaFiscal},
               {QStringLiteral("ATEND_LOCALIZACAO"), gravacao::localizacaoItem(v, localizacao)}});
  }
  // An attendance brought to zero goes; one just written with a quantity cannot be.
  const bool podeZerar = (achado && qtde <= 0) || qtde == 0;
  // A quantity of exactly 0 with no earlier row is inserted above and removed here. The condition
  // ATEND_QTDE = 0 keeps a partly reversed row in place.
  if (podeZerar) {
    QVariantMap chave = linha;
    chave.insert(QStringLiteral("SQ"), sequencial);
    db.exec(QStringLiteral("DELETE ") + daLinha + QStringLiteral(" AND ATEND_SEQUENCIAL = :SQ AND ATEND_QTDE = 0"),
            chave);
  }
  if (db.isFirebird()) return;
  const qint64 numeroTransacao = ::funcoes::ReservaNumeroTransacao(empresa);
  db.insere(QStringLiteral("TRANSACAO"), {{QStringLiteral("TRA_EMPRESA"), empresa},
                                          {QStringLiteral("TRA_NUMERO"), numeroTransacao},
                                          {QStringLiteral("TRA_DATA"), data},
                                          {QStringLiteral("TRA_PRODUTO"), produto},
                                          {QStringLiteral("TRA_CODIGOBARRA"), codigo.left(13)},
                                          {QStringLiteral("TRA_ORIGEM"), QStringLiteral("PD")},
                                          {QStringLiteral("TRA_QTDE"), qtde},
                                          {QStringLiteral("TRA_PROCESSADO"), QStringLiteral("False")}});
}

}  // namespace riziza
