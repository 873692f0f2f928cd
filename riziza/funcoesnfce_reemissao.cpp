// An order's NFC-e handed to the issuing program again, moved to a new number when its own can no longer be used.

#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/inifile.h"
#include "platform/core/paths.h"
#include "platform/ui/guard.h"
#include "riziza/funcoesnfce.h"
#include "shared/dialogos.h"

namespace riziza {

namespace {

// Trimmed, so that blanks around a stored value do not upset the status comparison and number
// tests made with it.
QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

// The tax authority's service, asked through the issuing program; a service that does not answer ends the whole
// operation after its message.
void ValidaServicoSefaz(const EmissaoNFCe& e, const QString& tipo) {
  // The answer to this request is not taken from the call itself: it is read just below from
  // WebServSt.ini in the program folder, so the call has to come first.
  ExecutaProgramaNFe({e.empresa, QStringLiteral(" "), tipo, QStringLiteral("1"), e.usuario, QStringLiteral("0"),
                      QStringLiteral(" "), QStringLiteral("WebStatus")},
                     false);
  if (vd::IniFile(vd::programFolder() + QStringLiteral("/WebServSt.ini"))
          .readBool(QStringLiteral("WebServSt"), QStringLiteral("ServerOn")))
    return;
  ::funcoes::MensagemSistema(QStringLiteral(
      "Atenção!\r\nNão foi possível ter comunicação com o Servidor do SEFAZ.\r\nVerifique sua conexão com a Internet, "
      "caso esteja conectada corretamente tente novamente mais tarde."));
  // Nothing after the call to this function runs. RenumeraNFCePedido therefore calls it before
  // taking a new number, and the caller's note store step, which has its own transaction, has
  // already ended by then.
  vd::abortSilently();
}

}  // namespace

// Looks only at invoices of this company and type with status "I". MAX gives a row even when no
// invoice matches, so its column can be null as well as filled.
QString UltimoNumeroAutorizadoNFCe(const Database& db, const QString& empresa, const QString& tipo) {
  const auto r = db.selectFirst(QStringLiteral("MAX(NF_NUMERO) AS NF_NUMERO"),
                                QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_TIPO = :TIPO AND "
                                               "NF_PROTOCOLOENVIO <> :NUMPROTOCOLO AND NF_STATUSNFE = :STATUS"),
                                {{QStringLiteral("EMPRESA"), empresa},
                                 {QStringLiteral("TIPO"), tipo},
                                 {QStringLiteral("NUMPROTOCOLO"), QString()},
                                 {QStringLiteral("STATUS"), QStringLiteral("I")}});
  return r ? texto(*r, "NF_NUMERO") : QString();
}

// Returns nota itself when the number can stay, otherwise the number the invoice was moved to. For
// example, an invoice "000120" issued yesterday is moved once "000125" has been authorised, but
// stays where it is if it was issued today or if "000119" is the last one authorised. The caller
// must go on with the returned number.
QString RenumeraNFCePedido(Database& db, const EmissaoNFCe& e, const QString& nota) {
  const auto emissao = db.selectFirst(
      QStringLiteral("PEDV_DATA, NF_EMISSAO"),
      QStringLiteral("FROM PEDIVE INNER JOIN NFISCAL ON (NF_EMPRESA = PEDV_EMPRESA AND NF_NUMERO = PEDV_NOTAFISCAL AND "
                     "NF_TIPO = :TIPO) WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :NUMERO"),
      {{QStringLiteral("TIPO"), e.tipo}, {QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("NUMERO"), e.pedido}});
  // An order with no matching invoice row does not stop here; the comparison of numbers below then
  // decides alone.
  if (emissao && asDate(emissao->value(QStringLiteral("NF_EMISSAO"))) == vd::clock().now().date()) return nota;
  // Both sides are text and are compared character by character, which follows the numeric order
  // only between numbers of equal width, such as "000125" and "000120". An empty last number is
  // never greater, so nota is kept.
  if (!(UltimoNumeroAutorizadoNFCe(db, e.empresa, e.tipo) > nota)) return nota;
  // Asked before the transaction opens, so an unreachable service leaves the number sequence and
  // the order's rows as they were.
  ValidaServicoSefaz(e, e.tipo);
  QString novo;
  // The invoice, its items, its due dates and the order's payments move to the new number together.
  db.transaction([&] {
    // The number is read first and the sequence advanced next, in the same transaction as the rows
    // that take the number.
    novo = ProximoNumeroNFCe(db, e.empresa, e.usuario);
    IncrementaNumeroNFCe(db, e.empresa);
    const QVariantMap chave{{QStringLiteral("EMPRESA"), e.empresa},
                            {QStringLiteral("NUMERO"), nota},
                            {QStringLiteral("TIPO"), e.tipo},
                            {QStringLiteral("NEWNUMERO"), novo}};
    QVariantMap nf = chave;
    // NF_NUMNFE holds the number as an integer, so "000126" is stored there as 126 while NF_NUMERO
    // keeps the text.
    nf.insert(QStringLiteral("NEWNUMNFE"), novo.toInt());
    db.exec(QStringLiteral("UPDATE NFISCAL SET NF_NUMERO = :NEWNUMERO, NF_NUMNFE = :NEWNUMNFE WHERE NF_EMPRESA = "
                           ":EMPRESA AND NF_NUMERO = :NUMERO AND NF_TIPO = :TIPO"),
            nf);
    db.exec(QStringLiteral("UPDATE NFITENS SET NFI_CODIGO = :NEWNUMERO WHERE NFI_EMPRESA = :EMPRESA AND NFI_CODIGO = "
                           ":NUMERO AND NFI_TIPO = :TIPO"),
            chave);
    // Found by order number, not by invoice number, so only this order's link is changed.
    db.exec(
        QStringLiteral(
            "UPDATE PEDIVE SET PEDV_NOTAFISCAL = :NOTAFISCAL WHERE PEDV_EMPRESA = :EMPRESA AND PEDV_NUMERO = :NUMERO"),
        {{QStringLiteral("NOTAFISCAL"), novo},
         {QStringLiteral("EMPRESA"), e.empresa},
         {QStringLiteral("NUMERO"), e.pedido}});
    // Read before the loop, because each update changes NFV_NF, the very column this query filters
    // on.
    const auto vencimentos = db.select(
        QStringLiteral("SELECT * FROM NFVENCS WHERE NFV_EMPRESA = :EMPRESA AND NFV_NF = :NF AND NFV_TIPO = :TIPO"),
        {{QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("NF"), nota}, {QStringLiteral("TIPO"), e.tipo}});
    for (const Row& v : vencimentos) {
      const QString antigo = texto(v, "NFV_DOCTO");
      // The number inside the document text is exchanged and the rest kept: with nota "000120" and
      // novo "000126", "000120/2" becomes "000126/2". The replacement works on a copy because the
      // old text is still needed to find the rows.
      const QString docto = QString(antigo).replace(nota, novo);
      // Document, due date and value together pick out the row, since one invoice can have several
      // due dates.
      db.exec(QStringLiteral("UPDATE NFVENCS SET NFV_NF = :NEWNF, NFV_DOCTO = :DOCTO WHERE NFV_EMPRESA = :EMPRESA AND "
                             "NFV_NF = :NF AND NFV_TIPO = :TIPO AND NFV_DOCTO = :DOCTOOLD AND NFV_VENCDATA = :VENC AND "
                             "NFV_VALOR = :VALOR"),
              {{QStringLiteral("NEWNF"), novo},
               {QStringLiteral("DOCTO"), docto},
               {QStringLiteral("EMPRESA"), e.empresa},
               {QStringLiteral("NF"), nota},
               {QStringLiteral("TIPO"), e.tipo},
               {QStringLiteral("DOCTOOLD"), antigo},
               {QStringLiteral("VENC"), v.value(QStringLiteral("NFV_VENCDATA"))},
               {QStringLiteral("VALOR"), v.value(QStringLiteral("NFV_VALOR"))}});
      // The order's payment carries the same document text, so it has to change with the due date
      // or the two would no longer match.
      db.exec(QStringLiteral("UPDATE PEDIVEV SET PEDVV_DOCTO = :DOCTO WHERE PEDVV_EMPRESA = :EMPRESA AND "
                             "PEDVV_NUMEROPED = :PEDIDO AND PEDVV_DOCTO = :DOCTOOLD"),
              {{QStringLiteral("DOCTO"), docto},
               {QStringLiteral("EMPRESA"), e.empresa},
               {QStringLiteral("PEDIDO"), e.pedido},
               {QStringLiteral("DOCTOOLD"), antigo}});
    }
  });
  // The old number is voided at the tax authority; only the current issuing program does it.
  ExecutaProgramaNFe(
      {e.empresa, QStringLiteral(" "), e.tipo, QStringLiteral("1"), e.usuario, QStringLiteral("0"), nota}, false);
  // Reached after the rows have moved and the old number has been handed over for voiding.
  return novo;
}

// Checks come first, then the store step, the possible move to a new number, the status reset and
// finally the issue. e.numero starts as nota and is replaced by whatever RenumeraNFCePedido
// returns, so the later steps address the right invoice.
void ReemiteNFCePedido(Database& db, const QString& cliente, const QString& empresa, const QString& usuario,
                       const QString& pedido, const QString& nota, double troco) {
  EmissaoNFCe e{cliente, {}, usuario, pedido, nota, {}};
  QString tipoEmpresa;
  // A false answer ends the reissue here, before this function has written anything.
  if (!MesmoEstadoNFCe(db, e, empresa, tipoEmpresa)) return;
  // An installation that does not issue NFC-e changes nothing of the order's.
  ExigeEmissaoNFCe(db);
  // This transaction is separate from the later ones: what it stores stays even if the service
  // check in the renumbering ends the operation.
  db.transaction([&] { ExecutaServiceNoteStore(db, kArmazemNotas, e, 6); });
  // Must be set before the renumbering, whose queries and updates filter by e.tipo.
  e.tipo = tipoEmpresa;
  e.numero = RenumeraNFCePedido(db, e, nota);
  db.transaction([&] {
    const QVariantMap chave{
        {QStringLiteral("EMPRESA"), e.empresa}, {QStringLiteral("NUMERO"), e.numero}, {QStringLiteral("TIPO"), e.tipo}};
    // Looked up under e.numero, because a moved invoice no longer exists under nota.
    const auto s = db.selectFirst(
        QStringLiteral("NF_STATUSNFE"),
        QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_NUMERO = :NUMERO AND NF_TIPO = :TIPO"), chave);
    // A transmission left half way is started anew.
    if (s && texto(*s, "NF_STATUSNFE") == u"T")
      db.exec(QStringLiteral("UPDATE NFISCAL SET NF_STATUSNFE = '', NF_STATUS = '' WHERE NF_EMPRESA = :EMPRESA AND "
                             "NF_NUMERO = :NUMERO AND NF_TIPO = :TIPO"),
              chave);
    // In the same transaction as the status reset, so the issuing program never finds one without
    // the other.
    GravaIndicadoresNFCe(db, e);
  });
  // Started only after the transaction has ended, so the invoice it is told to issue is already
  // stored. The change goes as text with two decimals, 5 as 5.00.
  ExecutaProgramaNFe({e.empresa, e.numero, tipoEmpresa, QStringLiteral("1"), usuario, vd::formatFloat(u"0.00", troco)},
                     true);
}

}  // namespace riziza
