/*
 * Finds, counts, checks and releases the NFC-e rows that NFISCAL keeps for orders, and starts the
 * program that manages them. The document type is found in two steps: the user and a general
 * parameter decide the company, and that company's row gives the type. Cancelling an order uses
 * this type to choose the rows, checks them all and only then writes. Refusals are thrown as
 * exceptions, so a caller's transaction has to let them pass to be undone.
 */
#include "riziza/funcoesnfce.h"

#include <stdexcept>

#include "riziza/printouts/dadosrelatorio.h"

namespace riziza {

namespace {

// Trimmed, so a column filled with blanks counts as empty in the tests for a status or a protocol.
QString texto(const Row& r, const char* coluna) {
  return asText(r.value(QString::fromLatin1(coluna))).trimmed();
}

}  // namespace

// Only the exact value "Não" keeps the given company; an unset parameter follows the user. The
// join drops a user's row whose company no longer exists, and the result is then empty.
QString EmpresaUsuarioNFCe(const Database& db, const QString& empresa, const QString& usuario) {
  if (impressao::ParametroOuVazio(db, QStringLiteral("4.18.270")) == u"Não") return empresa;
  const auto r = db.selectFirst(QStringLiteral("USE_EMPRESA"),
                                QStringLiteral("FROM USUARIOEMPRESA INNER JOIN EMPRESA ON EMP_CODIGO = USE_EMPRESA "
                                               "WHERE USE_USUARIO = :USUARIO"),
                                {{QStringLiteral("USUARIO"), usuario}});
  return r ? texto(*r, "USE_EMPRESA") : QString();
}

int ContaNFCePendentes(const Database& db, const QString& empresa, const QDate& data) {
  // BETWEEN includes both ends: for the 10th, the invoices of the 9th and the 10th are counted.
  // Two days cover a sale begun before midnight.
  const auto r = db.selectFirst(
      QStringLiteral("COUNT(*) AS N"),
      QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_TIPO = 'NC' AND "
                     "NF_STATUSNFE = 'T' AND NF_EMISSAO BETWEEN :D1 AND :D2"),
      {{QStringLiteral("E"), empresa}, {QStringLiteral("D1"), data.addDays(-1)}, {QStringLiteral("D2"), data}});
  return r ? r->value(QStringLiteral("N")).toInt() : 0;
}

QString TipoNFCeEmpresa(const Database& db, const QString& empresa, const QString& usuario) {
  const auto r = db.selectFirst(QStringLiteral("EMP_TIPONFCE"), QStringLiteral("FROM EMPRESA WHERE EMP_CODIGO = :E"),
                                {{QStringLiteral("E"), EmpresaUsuarioNFCe(db, empresa, usuario)}});
  return r ? texto(*r, "EMP_TIPONFCE") : QString();
}

void CancelaNFCePedido(Database& db, const QString& empresa, const QString& pedido, const QString& usuario) {
  QVariantMap chave{{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("PEDIDO"), pedido}};
  // A user whose company gives no NFC-e type still has the order's NFC-e under one of the two types: an
  // authorised one must stop the cancellation all the same.
  const QString tipo = TipoNFCeEmpresa(db, empresa, usuario);
  QString doTipo = QStringLiteral(" AND NF_TIPO IN ('NC', 'CE')");
  // The value and its placeholder are added together, so the parameters bound always match the
  // names in the statement.
  if (!tipo.isEmpty()) {
    chave.insert(QStringLiteral("TIPONF"), tipo);
    doTipo = QStringLiteral(" AND NF_TIPO = :TIPONF");
  }
  // The check and the update share this condition, so the rows updated are chosen by the same rule
  // as the rows checked.
  const QString onde = QStringLiteral(" WHERE NF_EMPRESA = :EMPRESA AND NF_PEDIDO = :PEDIDO") + doTipo;
  bool achou = false;
  // The loop goes through all the rows before anything is written, so one authorised invoice stops
  // the release of the others as well.
  for (const Row& nf : db.select(QStringLiteral("SELECT NF_STATUSNFE, NF_PROTOCOLOENVIO FROM NFISCAL") + onde, chave)) {
    achou = true;
    const QString status = texto(nf, "NF_STATUSNFE");
    // The status alone does not block. A row released earlier has "C" but no protocol, so
    // cancelling the order again passes; "C" with a protocol is refused.
    if ((status == u"I" || status == u"C") && !texto(nf, "NF_PROTOCOLOENVIO").isEmpty())
      throw std::runtime_error(
          QStringLiteral("Atenção!\rPedido de Venda vinculado a uma NFC-e já autorizada pelo SEFAZ\r\nPara efetuar o "
                         "cancelamento desse pedido entre em: [F8] Operações--> Gerenciar NFC-e.\r\nLocalize a NFC-e "
                         "desejada e efetue o cancelamento.")
              .toStdString());
  }
  if (achou) db.exec(QStringLiteral("UPDATE NFISCAL SET NF_STATUS = 'C', NF_STATUSNFE = 'C'") + onde, chave);
}

// The closing of a sale asks this before it prints the vouchers and opens the drawer when the
// simple customer lookup is in use. Having an answer is not the same as being authorised: any
// status with a protocol gives true.
bool StatusNFCePedido(const Database& db, const QString& empresa, const QString& pedido) {
  const auto r = db.selectFirst(
      QStringLiteral("NF_PROTOCOLOENVIO, NF_STATUSNFE"),
      QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND NF_PEDIDO = :PEDIDO AND NF_TIPO = 'NC'"),
      {{QStringLiteral("EMPRESA"), empresa}, {QStringLiteral("PEDIDO"), pedido}});
  return r && !texto(*r, "NF_STATUSNFE").isEmpty() && !texto(*r, "NF_PROTOCOLOENVIO").isEmpty();
}

QString GerenciaNFCe(const Database& db, const QString& empresa, const QString& tipo, const QString& usuario) {
  // Throws when the installation does not issue NFC-e, so the program is not started and the
  // return value below keeps its single meaning.
  ExigeEmissaoNFCe(db);
  // No invoice to process (a blank number): the program opens on its management.
  if (!ExecutaProgramaNFe({empresa, QStringLiteral(" "), tipo, QStringLiteral("1"), usuario, QStringLiteral("0")},
                          true))
    return kProgramaNFe;
  return {};
}

}  // namespace riziza
