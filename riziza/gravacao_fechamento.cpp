// The close of a paid order: the header's final state (status, load column, issue date, the sale's
// adjustment), the fiscal document's row reserved under the next number of its kind, the instalments the
// negotiation does not keep deleted or the ones the installation generates written, and their cash-book
// rows, in one transaction; its audit rows after it; then the drawer. Closing an order again takes no other
// document number (the row it reserved is found by the order) and writes no instalment or cash row again.
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/data/dberror.h"
#include "platform/ui/guard.h"
#include "platform/ui/inputgate.h"
#include "riziza/descargapdv.h"
#include "riziza/ecf_cupom.h"
#include "riziza/gravacao.h"
#include "riziza/gravacao_p.h"
#include "riziza/orbefuncoes.h"
#include "riziza/portaserial.h"
#include "riziza/vendariziza.h"
#include "shared/dialogos.h"
#include "shared/parametros.h"

namespace riziza {

using gravacao::numero;
using gravacao::texto;

namespace {

QString tipoDocumento(const QString& modelo) {
  if (modelo == u"SAT") return QStringLiteral("SA");
  if (modelo == u"NFC-e") return QStringLiteral("CE");
  return QStringLiteral("CP");
}

// The document number this order already holds, or the next free one of its kind.
struct Documento {
  QString numero;
  bool novo = false;
};

Documento reservaDocumento(TFVendaRiziza& v, const QString& empresa, const QString& pedido, const QString& tipo) {
  Database& db = v.db();
  const QVariantMap chave{{QStringLiteral("E"), empresa}, {QStringLiteral("T"), tipo}};
  QVariantMap doPedido = chave;
  doPedido.insert(QStringLiteral("P"), pedido);
  if (const auto r = db.selectFirst(QStringLiteral("NF_NUMERO"),
                                    QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_TIPO = :T AND "
                                                   "NF_PEDIDO = :P"),
                                    doPedido))
    return {texto(*r, "NF_NUMERO"), false};
  const auto m = db.selectFirst(QStringLiteral("MAX(NF_NUMERO) AS N"),
                                QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_TIPO = :T"), chave);
  bool ok = false;
  qlonglong n = m ? texto(*m, "N").toLongLong(&ok) : 0;
  if (!ok) n = 0;
  QString numeroDoc;
  for (;;) {
    numeroDoc = QStringLiteral("%1").arg(++n, 6, 10, QLatin1Char('0'));
    QVariantMap k = chave;
    k.insert(QStringLiteral("N"), numeroDoc);
    if (!db.selectFirst(QStringLiteral("NF_NUMERO"),
                        QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"), k))
      break;
  }
  return {numeroDoc, true};
}

void apagaVencimentosNegociacao(TFVendaRiziza& v, const QString& empresa, const QString& pedido,
                                const QString& negociacao) {
  Database& db = v.db();
  const auto neg =
      db.selectFirst(QStringLiteral("NEG_NAOGERAVENCRIZIZA"), QStringLiteral("FROM NEGOCIA WHERE NEG_DESCRICAO = :N"),
                     {{QStringLiteral("N"), negociacao}});
  if (!neg || texto(*neg, "NEG_NAOGERAVENCRIZIZA") != u"True") return;
  db.exec(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :E AND PEDVV_NUMEROPED = :P"),
          {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
}

}  // namespace

void GravacaoRiziza::FechaPedido(TFVendaRiziza& v) {
  Database& db = v.db();
  const QString empresa = v.sessao().Empresa;
  const QString pedido = v.sale.NumeroPedido;
  const QString cliente = v.VPedv_Cliente->text().trimmed();
  const QDate data = gravacao::dataTrabalho(v);
  const bool fiscal = gravacao::fiscal(v);
  const QString tipo = tipoDocumento(v.estacao().ModeloImpressora);
  const auto cab =
      db.selectFirst(QStringLiteral("*"), QStringLiteral("FROM PEDIVE WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                     {{QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
  if (!cab) return;
  const bool primeiroFechamento = texto(*cab, "PEDV_STATUS") != u"F";
  // Instalments and cash-book rows belong to the first close only: closing again writes none twice.
  gravacao::DocumentosFechamento documentos;
  if (primeiroFechamento) documentos = gravacao::preparaDocumentosFechamento(v, empresa, pedido);
  Documento doc;
  bool documentoRecusado = false;
  for (int tentativa = 0;; ++tentativa) {
    try {
      db.transaction([&] {
        gravacao::gravaAjusteCabecalho(v, empresa, pedido, QStringLiteral("F"));
        db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_CARGA = PEDV_NUMERO, PEDV_DATAEMISSAO = :D WHERE "
                               "PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
                {{QStringLiteral("D"), data}, {QStringLiteral("E"), empresa}, {QStringLiteral("P"), pedido}});
        doc = {};
        documentoRecusado = false;
        if (fiscal && !v.dev.NumeroCupomFiscal.isEmpty())
          db.exec(QStringLiteral("UPDATE PEDIVE SET PEDV_COO = :COO, PEDV_CCF = :CCF WHERE PEDV_EMPRESA = :E AND "
                                 "PEDV_NUMERO = :P"),
                  {{QStringLiteral("COO"), v.dev.NumeroCupomFiscal.left(6)},
                   {QStringLiteral("CCF"), QStringLiteral("%1").arg(v.dev.NumeroCCF, 6, 10, QLatin1Char('0'))},
                   {QStringLiteral("E"), empresa},
                   {QStringLiteral("P"), pedido}});
        if (fiscal) {
          doc = reservaDocumento(v, empresa, pedido, tipo);
          // The coupon is printed: a document row the database refuses (other than a number another register took
          // meanwhile) is told in the audit, and the close goes on without it. Only the refused statement is undone.
          if (doc.novo) {
            try {
              db.insere(QStringLiteral("NFISCAL"),
                        {{QStringLiteral("NF_EMPRESA"), empresa},
                         {QStringLiteral("NF_NUMERO"), doc.numero},
                         {QStringLiteral("NF_TIPO"), tipo},
                         {QStringLiteral("NF_EMISSAO"), data},
                         {QStringLiteral("NF_PEDIDO"), pedido},
                         {QStringLiteral("NF_CLIENTE"), cliente.left(6)},
                         {QStringLiteral("NF_HORAEMISSAO"), vd::clock().now().time()},
                         {QStringLiteral("NF_ADICIONAIS"), texto(*cab, "PEDV_OBS")},
                         {QStringLiteral("NF_USUARIO"), v.sessao().UsuarioLogado.left(15)},
                         {QStringLiteral("NF_CAIXA"), v.panel(1).trimmed()},
                         {QStringLiteral("NF_CLIRAZAO"), v.PCliente->text().left(50)},
                         {QStringLiteral("NF_CCF"), QStringLiteral("%1").arg(v.dev.NumeroCCF, 6, 10, QLatin1Char('0'))},
                         {QStringLiteral("NF_NUMEROECF"), QStringLiteral("001")}});
            } catch (const vd::DbError& e) {
              if (e.code() == vd::DbErrorCode::RecordLocked || e.code() == vd::DbErrorCode::KeyViolation) throw;
              documentoRecusado = true;
            }
          }
        }
        apagaVencimentosNegociacao(v, empresa, pedido, texto(*cab, "PEDV_NEGOCIACAO"));
        documentos.auditoriaCaixa.clear();
        documentos.caixaFechado = 0;
        if (primeiroFechamento) gravacao::gravaDocumentosFechamento(v, empresa, pedido, documentos);
      });
      break;
    } catch (const vd::DbError& e) {
      // Another register took the same document number first: the next attempt reads past it.
      const bool corrida = e.code() == vd::DbErrorCode::RecordLocked || e.code() == vd::DbErrorCode::KeyViolation;
      if (!corrida || tentativa >= 100) throw;
      vd::sleeper().sleepMs(5 * (1 + tentativa % 10));
    }
  }
  v.sale.pagamento.PedidoFechado = pedido;
  gravacao::esquecePagamentoPendente(empresa, pedido);
  if (fiscal && primeiroFechamento && v.estacao().UsaGaveta) {
    // The drawer on its own port when there is one, else the printer's.
    if (UsaGavetaSerial(v.estacao().PortaGaveta))
      AbreGavetaSerial(v);
    else
      AbreGavetaImpressora(v);
  }
  if (doc.novo)
    LogOperacao(v, pedido, cliente,
                documentoRecusado
                    ? QStringLiteral("Erro ao gravar NFFISCAL para geração do Cupom: ") + doc.numero +
                          QStringLiteral(" nf_tipo: ") + tipo + QStringLiteral(" o registro não foi gravado!")
                    : QStringLiteral("Inclusão na tabela NFISCAL nf_numero: ") + doc.numero +
                          QStringLiteral(" nf_tipo: ") + tipo,
                QStringLiteral("Venda Balcão"));
  for (const auto& [doCliente, textoCaixa] : documentos.auditoriaCaixa)
    LogOperacao(v, pedido, doCliente, textoCaixa, QStringLiteral("Vda Balc"));
  if (!documentos.recusa.isEmpty() || documentos.caixaFechado > 0 || documentos.bloqueado) vd::inputGate().unblock();
  if (!documentos.recusa.isEmpty()) ::funcoes::MensagemSistema(documentos.recusa);
  for (int i = 0; i < documentos.caixaFechado; ++i)
    ::funcoes::MensagemSistema(QStringLiteral("Não é possível fazer o lançamento no caixa, pois este está fechado."));
  if (documentos.bloqueado) {
    // Closed without its instalments; the steps after them do not run.
    ::funcoes::MensagemSistema(QStringLiteral("Operação Bloqueada."));
    vd::abortSilently();
  }
  // An off-line point of sale sends the closed sale to the server at once.
  if (primeiroFechamento && ::funcoes::ParametroIgual(QStringLiteral("4.18.405"), QStringLiteral("Sim"))) {
    DescargaPDVOnline(v, QStringLiteral("PEDIDO"), pedido, v.panel(6), v.panel(1).trimmed(), {}, true);
    UOrbeFuncoes::GravaLogOrbe(v, QStringLiteral("Entrou na descarga PDV online"));
  }
}

}  // namespace riziza
