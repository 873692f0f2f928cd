// The salesperson's commission row of an order (CONTAS). It joins the transaction of the step that calls it.
#include "riziza/db.h"
#include "riziza/gravacao.h"

namespace riziza {

// The mode decides everything: Exc deletes, Inc inserts, Alt adds to the stored amount, AltP
// subtracts from it, and another mode changes nothing. No transaction is opened here, so a failure
// undoes the row only with the caller's work. Edit1Enter passes the product code as docto and the
// working date for both dates, giving one row per product of an order on that date.
void GravacaoRiziza::Comissao(Database& db, const QString& empresa, const QString& modo, const QString& representante,
                              const QString& pedido, const QString& docto, const QDate& dataDocto,
                              const QDate& vencimento, double valor, double porcentagem) {
  const QVariantMap chave{{QStringLiteral("EMPRESA"), empresa},
                          {QStringLiteral("REPRESENTANTES"), representante},
                          {QStringLiteral("PEDIDO"), pedido},
                          {QStringLiteral("DATAVECTO"), vencimento},
                          {QStringLiteral("DOCTO"), docto}};
  // Delete, lookup and update share this condition, so all three address the same key; its
  // placeholders must match the names in chave.
  const QString onde = QStringLiteral(
      " WHERE CON_EMPRESA = :EMPRESA AND CON_REPRESENTANTES = :REPRESENTANTES AND CON_PEDIDO = :PEDIDO AND "
      "CON_DATAVECTO = :DATAVECTO AND CON_DOCTO = :DOCTO");
  // Handled before the lookup, since deleting an absent row is harmless.
  if (modo == u"Exc") {
    db.exec(QStringLiteral("DELETE FROM CONTAS") + onde, chave);
    return;
  }
  const bool existe =
      db.selectFirst(QStringLiteral("CON_EMPRESA"), QStringLiteral("FROM CONTAS") + onde, chave).has_value();
  if (modo == u"Inc") {
    // An existing row keeps its amount: a repeated Inc neither duplicates nor adds. Edit1Enter
    // therefore looks first and passes Alt for a further line.
    if (existe) return;
    db.insere(QStringLiteral("CONTAS"), {{QStringLiteral("CON_EMPRESA"), empresa},
                                         {QStringLiteral("CON_REPRESENTANTES"), representante},
                                         {QStringLiteral("CON_PEDIDO"), pedido},
                                         {QStringLiteral("CON_DATAVECTO"), vencimento},
                                         {QStringLiteral("CON_DOCTO"), docto},
                                         {QStringLiteral("CON_VALORVENCIDO"), valor},
                                         {QStringLiteral("CON_PORCCOMISSAO"), porcentagem},
                                         {QStringLiteral("CON_VALORCOMISSAO"), porcentagem * valor / 100},
                                         {QStringLiteral("CON_PAGO"), QStringLiteral("N")},
                                         {QStringLiteral("CON_DATADOCTO"), dataDocto}});
    return;
  }
  if ((modo != u"Alt" && modo != u"AltP") || !existe) return;
  QVariantMap p = chave;
  p.insert(QStringLiteral("VALOR"), modo == u"Alt" ? valor : -valor);
  p.insert(QStringLiteral("PORC"), porcentagem);
  p.insert(QStringLiteral("DATADOCTO"), dataDocto);
  // The sum is repeated because the right-hand side reads the amount stored before the update.
  // With 100 stored, Alt with 50 at 5% gives 150 and a commission of 7.50; AltP with 30 gives 70
  // and 3.50. The new percentage applies to the whole amount, and the row returns to unpaid.
  db.exec(QStringLiteral("UPDATE CONTAS SET CON_VALORVENCIDO = COALESCE(CON_VALORVENCIDO, 0) + :VALOR, "
                         "CON_PORCCOMISSAO = :PORC, CON_VALORCOMISSAO = (COALESCE(CON_VALORVENCIDO, 0) + :VALOR) * "
                         ":PORC / 100, CON_PAGO = 'N', CON_DATADOCTO = :DATADOCTO") +
              onde,
          p);
}

}  // namespace riziza
