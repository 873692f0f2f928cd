// The invoice becomes "C" only on the answers that say SEFAZ registered the cancellation (135, 136, 155); any
// other answer leaves the row as it was. The invoice's own record (status, reason, audit row, the NFC-e's
// order) is one transaction; the reversals that follow are another, undone whole when one of them is refused,
// so the back-office tables never keep half of a reversal. The invoice stays cancelled either way: SEFAZ has
// cancelled it.
#include "nfevendrino/cancelamento.h"

#include <QRegularExpression>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/stpagar.h"
#include "platform/core/clock.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// A reversal refused by the data it found: its notice, and the whole sequence undone.
struct RecusaReversao : std::runtime_error {
  // The text travels as UTF-8 and is read back with fromStdString in ExecutarOpcoesCancelamento,
  // so its accents survive.
  explicit RecusaReversao(const QString& texto) : std::runtime_error(texto.toStdString()) {}
};

}  // namespace

// The invoice row as Cancelar read it, passed on so that later steps need not query it again. The
// order number is kept as stored and is trimmed where it is used.
struct CancelamentoNFe::Nota {
  QString numero, tipo, numNFe, cliente, caminho, status, pedido;
};

CancelamentoNFe::CancelamentoNFe(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente) : e_(emissor), nfe_(componente) {}

QString CancelamentoNFe::doc() const {
  return TextoDocumento(e_.argumentos.TipoNota);
}

// A missing parameter reads as empty text, so a comparison with "Sim" and one with "Não" both fail
// for it. Callers rely on this: an unset parameter switches the optional behaviour off.
QString CancelamentoNFe::param(const QString& codigo) {
  const auto r =
      e_.conexao().select(QStringLiteral("SELECT PARG_STATUS FROM PARAMG WHERE PARG_CODIGO = :C"), {{"C", codigo}});
  return r.rows.isEmpty() ? QString() : r.rows[0][0].toString().trimmed();
}

// Uses the program's default module name. LogOperacao catches a failed insert itself, so the step
// that asked for the row goes on.
void CancelamentoNFe::auditoria(const QString& pedido, const QString& cliente, const QString& texto) {
  e_.auditoria.LogOperacao(pedido, cliente, texto);
}

// The list is emptied first so that the query and the event that follow work on this invoice
// alone. The stored path is a Windows one and is mapped before it is opened.
void CancelamentoNFe::carregaDocumento(const Nota& n) {
  nfe_.NotasFiscais().Clear();
  nfe_.NotasFiscais().CarregarArquivo(vd::mapWindowsPath(n.caminho), true);
}

// Must be called only once SEFAZ's answer shows the invoice as cancelled, because nothing is
// checked here. It keeps the audit row, both status columns and, for a consumer invoice, the
// order's status together up to the commit.
void CancelamentoNFe::gravaCancelamento(const Nota& n, const QString& texto, const QString& justificativa) {
  vd::Transaction t(e_.conexao());
  auditoria({}, n.cliente, texto);
  e_.conexao().execSQL(QStringLiteral("UPDATE NFISCAL SET NF_STATUSNFE = 'C', NF_STATUS = 'C', NF_MOTIVOCANCELAMENTO = "
                                      ":J WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                       {{"J", justificativa.left(255)}, {"E", e_.argumentos.Empresa}, {"N", n.numero}, {"T", n.tipo}});
  // Only a consumer invoice takes its order with it here. For other types the related orders are
  // left to CancelaPedidosRelacionadosNFE, which first looks at a parameter. A blank order number
  // means there is no order to update.
  if (n.tipo == u"NC" && !n.pedido.trimmed().isEmpty()) {
    e_.conexao().execSQL(
        QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = 'C' WHERE PEDV_EMPRESA = :E AND PEDV_NUMERO = :P"),
        {{"E", e_.argumentos.Empresa}, {"P", n.pedido.trimmed()}});
    auditoria({}, n.cliente,
              QStringLiteral("Pedido de Venda: ") + n.pedido.trimmed() +
                  QStringLiteral(" vinculado a Nota Fiscal do Consumidor Eletrônica: ") + n.numNFe +
                  QStringLiteral(" Cancelada."));
  }
  t.commit();
}

// Runs in a fixed order: right, options, invoice row, confirmation, justification, query at SEFAZ,
// event, local record, reversals. NadaFeito means that no cancellation was asked of SEFAZ,
// Recusado that an error or SEFAZ's answer stopped it. Cancelada is returned once the local record
// is written, even when the reversals were refused, so the caller must not read it as proof that
// they ran.
CancelamentoNFe::Resultado CancelamentoNFe::Cancelar(const QString& numero, const OpcoesCancelamento& opcoes) {
  // Emptied first so that an attempt that ends early does not leave the protocol of an earlier one
  // for the caller to read.
  protocolo.clear();
  const QString tipo = e_.argumentos.TipoNota;
  // TestaAcesso shows its own notice for this code, so a refusal needs no message here.
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.001"))) return Resultado::NadaFeito;
  if (!opcoes.alguma()) {
    funcoes::MensagemSistema(QStringLiteral("Não foi selecionada nenhuma opção para o cancelamento, a ") + doc() +
                             QStringLiteral(" não será cancelada!"));
    return Resultado::NadaFeito;
  }
  // The reversals depend on the cancellation: when they are chosen without it, the call ends here
  // and none of them runs.
  if (!opcoes.CancelarNFe) return Resultado::NadaFeito;
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_NUMNFE, NF_CLIENTE, NF_CAMINHONFE, NF_STATUSNFE, NF_PEDIDO FROM NFISCAL WHERE "
                     "NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", tipo}});
  if (r.rows.isEmpty()) {
    funcoes::MensagemSistema(QStringLiteral("Nota Fiscal não localizada!"));
    return Resultado::NadaFeito;
  }
  // The values are taken by position, so the SELECT's columns, these indexes and the order of
  // Nota's fields must change together.
  const Nota n{numero,
               tipo,
               r.rows[0][0].toString(),
               r.rows[0][1].toString().trimmed(),
               r.rows[0][2].toString().trimmed(),
               r.rows[0][3].toString().trimmed(),
               r.rows[0][4].toString()};
  PreparaComponente(e_, nfe_);
  if (!funcoes::PerguntaSimNao(vd::applicationTitle(),
                               (tipo == u"NF" ? QStringLiteral("Atenção! Você tem certeza que deseja cancelar a Nota "
                                                               "Fiscal Eletrônica número: ")
                                              : QStringLiteral("Atenção! Você tem certeza que deseja cancelar a Nota "
                                                               "Fiscal do Consumidor Eletrônica número: ")) +
                                   n.numNFe + QStringLiteral(" ?")))
    return Resultado::NadaFeito;
  QString justificativa;
  try {
    carregaDocumento(n);
    // A text under 15 characters, the least SEFAZ's layout takes, is asked for again with the
    // previous answer filled in: "Erro" has 4 and comes back for completion, while one of exactly
    // 15 passes. An empty answer is the way out, and nothing has been sent by then.
    do {
      justificativa = funcoes::CaixaEntrada(QStringLiteral("Vendrino - WebServices Cancelamento"),
                                            QStringLiteral("Justificativa"), justificativa);
      if (justificativa.isEmpty()) return Resultado::NadaFeito;
    } while (justificativa.size() < 15);
    // The present situation is asked for before an event is sent, because SEFAZ may already hold a
    // cancellation that the local row does not show.
    nfe_.Consultar();
    auto& consulta = nfe_.WebServices().Consulta;
    // Status 101 means that SEFAZ already has the invoice as cancelled. With the local row still
    // at "I", only the local side is brought up to date, using the protocol from the query, and no
    // second event is sent. Any other combination goes on to send the event.
    if (consulta.cStat == 101 && n.status == u"I") {
      protocolo = consulta.Protocolo;
      gravaCancelamento(n,
                        (tipo == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica: ")
                                       : QStringLiteral("Nota Fiscal do Consumidor Eletrônica: ")) +
                            n.numNFe + QStringLiteral(" Cancelada. Protocolo de cancelamento: ") + protocolo +
                            QStringLiteral(". Justificativa: ") + justificativa,
                        justificativa);
      // The success notice depends on the reversals, the result does not: the invoice is cancelled
      // whether or not they went through.
      if (ExecutarOpcoesCancelamento(numero, tipo, n.cliente, opcoes))
        funcoes::MensagemSistema(QStringLiteral("Procedimento efetuado com sucesso!"));
      return Resultado::Cancelada;
    }
    auto& eventos = nfe_.EventoNFe;
    // The component is shared with other operations; an event left in its list would go out in
    // this batch as well.
    eventos.Evento.Clear();
    eventos.idLote = 1;
    // The document is loaded, so the key, the CNPJ and the authorisation protocol are not filled
    // in here. CancelarPorChave has no document and sets them itself.
    auto& ev = eventos.Evento.Add().InfEvento;
    ev.dhEvento = vd::TDateTime::fromDateTime(vd::clock().now());
    ev.tpEvento = vd::nfe::teCancelamento;
    ev.detEvento.xJust = justificativa;
    nfe_.EnviarEvento(1);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return Resultado::Recusado;
  }
  const auto& respostas = nfe_.WebServices().EnvEvento.EventoRetorno.retEvento;
  // A reply without any event answer counts as status 0, which is not one of the registering
  // codes, so it is treated as a refusal.
  const int cStat = respostas.Count() > 0 ? respostas[0].RetInfEvento.cStat : 0;
  if (!CancelamentoRegistrado(cStat)) {
    // The event's own reason is shown when there is one; otherwise the reason given for the batch
    // as a whole is all there is to tell.
    funcoes::MensagemSistema(respostas.Count() > 0 ? respostas[0].RetInfEvento.xMotivo
                                                   : nfe_.WebServices().EnvEvento.xMotivo);
    return Resultado::Recusado;
  }
  // Index 0 exists here: with no answers the status would be 0 and the branch above would have
  // returned.
  protocolo = respostas[0].RetInfEvento.nProt;
  funcoes::MensagemSistema(QStringLiteral("Evento registrado e vinculado a ") + doc());
  funcoes::MensagemSistema(QStringLiteral("Protocolo de cancelamento: ") + protocolo);
  // Recorded before the new query and the reversals, so that a failure in either cannot leave the
  // local row without a cancellation that SEFAZ has registered.
  gravaCancelamento(n,
                    QStringLiteral("Nota Fiscal Eletrônica: ") + n.numNFe +
                        QStringLiteral(" Cancelada. Protocolo de cancelamento: ") + protocolo +
                        QStringLiteral(". Justificativa: ") + justificativa,
                    justificativa);
  // The situation query brings the cancellation into the stored document; a failure there changes nothing
  // of what SEFAZ and the database already hold.
  try {
    carregaDocumento(n);
    nfe_.Consultar();
  } catch (const std::exception&) {
  }
  if (ExecutarOpcoesCancelamento(numero, tipo, n.cliente, opcoes))
    funcoes::MensagemSistema(QStringLiteral("Procedimento efetuado com sucesso!"));
  return Resultado::Cancelada;
}

// Looks within the current company only; the same key stored under another company gives false.
bool CancelamentoNFe::ChaveCadastrada(const QString& chave) {
  return !e_.conexao()
              .select(QStringLiteral("SELECT 1 FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_CHAVEACESSONFE = :K"),
                      {{"E", e_.argumentos.Empresa}, {"K", chave}})
              .rows.isEmpty();
}

// Like the stored invoice's, this cancellation is told as done only on the answers that register it.
bool CancelamentoNFe::CancelarPorChave(const QString& chave, const QString& protocoloAutorizacao,
                                       const QString& justificativa) {
  protocolo.clear();
  PreparaComponente(e_, nfe_);
  try {
    // A document left loaded by an earlier operation is not this one: the component would refuse the key.
    nfe_.NotasFiscais().Clear();
    auto& eventos = nfe_.EventoNFe;
    eventos.Evento.Clear();
    eventos.idLote = 1;
    auto& ev = eventos.Evento.Add().InfEvento;
    // With no document loaded, the key, the issuer's CNPJ and the authorisation protocol have to
    // be given by hand. The key and the protocol are trimmed because they come in as the caller's
    // text.
    ev.chNFe = chave.trimmed();
    ev.CNPJ = CNPJEmpresa(e_.conexao(), e_.argumentos.Empresa);
    ev.dhEvento = vd::TDateTime::fromDateTime(vd::clock().now());
    ev.tpEvento = vd::nfe::teCancelamento;
    ev.detEvento.xJust = justificativa;
    ev.detEvento.nProt = protocoloAutorizacao.trimmed();
    nfe_.EnviarEvento(1);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  const auto& respostas = nfe_.WebServices().EnvEvento.EventoRetorno.retEvento;
  const int cStat = respostas.Count() > 0 ? respostas[0].RetInfEvento.cStat : 0;
  if (!CancelamentoRegistrado(cStat)) {
    funcoes::MensagemSistema(respostas.Count() > 0 ? respostas[0].RetInfEvento.xMotivo
                                                   : nfe_.WebServices().EnvEvento.xMotivo);
    return false;
  }
  protocolo = respostas[0].RetInfEvento.nProt;
  funcoes::MensagemSistema(QStringLiteral("Evento registrado e vinculado a NF-e"));
  funcoes::MensagemSistema(QStringLiteral("Protocolo de Cancelamento: ") + protocolo);
  // Customer and order stay blank because this path reads no invoice row. LogOperacao keeps 255
  // characters: the fixed words take 106, a 44-digit key and a 15-digit protocol bring it to 165,
  // and 90 remain for the justification, which is why it comes last.
  auditoria({}, {},
            QStringLiteral("Cancelamento de NFe não Cadastrada no Sistema com a seguinte Chave de Acesso: ") +
                chave.trimmed() + QStringLiteral(" Protocolo: ") + protocolo + QStringLiteral(" Justificativa: ") +
                justificativa);
  funcoes::MensagemSistema(QStringLiteral("Nota Fiscal Cancelada com Sucesso!"));
  return true;
}

// Returns true only when the transaction was committed and at least one reversal had been chosen;
// the callers use it to decide on the success notice. A step has two ways to give up: throwing
// RecusaReversao undoes the whole sequence, while a plain return skips that step and lets the
// others be committed.
bool CancelamentoNFe::ExecutarOpcoesCancelamento(const QString& numero, const QString& tipo, const QString& cliente,
                                                 const OpcoesCancelamento& o) {
  try {
    vd::Transaction t(e_.conexao());
    // Runs whatever the options are, subject to its own parameter. It has to come before
    // EstornoPedidosNFe, which deletes the PEDIVNF links this step reads to find the orders.
    CancelaPedidosRelacionadosNFE(numero, tipo, cliente);
    if (o.ExcluirINFNFe) ExcluirINFNFe(numero, tipo, cliente);
    if (o.EstornarDuplicatas) EstornarDuplicatasNFe(numero, tipo, cliente);
    if (o.EstornarPedidos) EstornoPedidosNFe(numero, tipo, cliente);
    if (o.ExcluirCR) ExcluirLanctosCR(numero, tipo, cliente);
    if (o.ExcluirAtendim) ExcluirAtendim(numero, tipo, cliente);
    if (o.EstornarPagarNFe) EstornarPagarNFe(numero, tipo, cliente);
    // Reached only when no step threw; a refusal jumps past it, so the steps already done are not
    // committed.
    t.commit();
  } catch (const RecusaReversao& r) {
    funcoes::MensagemSistema(QString::fromStdString(r.what()));
    return false;
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  // False here does not mean failure: the work is committed, but no reversal was chosen, so there
  // is no success to announce.
  return o.algumaReversao();
}

// Cancels the sales orders behind the invoice when the parameter says "Sim". The links in PEDIVNF
// come first, since one invoice may cover several orders.
void CancelamentoNFe::CancelaPedidosRelacionadosNFE(const QString& numero, const QString& tipo,
                                                    const QString& cliente) {
  if (param(QStringLiteral("4.18.263")) != u"Sim") return;
  auto& c = e_.conexao();
  const QString empresa = e_.argumentos.Empresa;
  auto cancela = [&](const QString& pedido) {
    c.execSQL(QStringLiteral("UPDATE PEDIVE SET PEDV_STATUS = :STA WHERE PEDV_EMPRESA = :EMP AND PEDV_NUMERO = :PED"),
              {{"STA", QStringLiteral("C")}, {"EMP", empresa}, {"PED", pedido}});
    auditoria(pedido, cliente,
              QStringLiteral("Cancelamento do pedido ") + pedido + QStringLiteral("  relacionado a ") + doc() +
                  QStringLiteral(": ") + numero + QStringLiteral(" Tipo da NF: ") + tipo);
  };
  const auto links = c.select(QStringLiteral("SELECT PEDVNF_PEDIDO FROM PEDIVNF WHERE PEDVNF_EMPRESA = :EMP AND "
                                             "PEDVNF_NFISCAL = :COD AND PEDVNF_TIPO = :TIP"),
                              {{"EMP", empresa}, {"COD", numero}, {"TIP", tipo}});
  for (const QVariantList& l : links.rows) cancela(l[0].toString().trimmed());
  // The order number on the invoice row is only a fallback. Once links exist it is ignored, which
  // also avoids cancelling and auditing the same order twice.
  if (!links.rows.isEmpty()) return;
  const QString pedido = c.selectValue(QStringLiteral("SELECT NF_PEDIDO FROM NFISCAL WHERE NF_EMPRESA = :EMP AND "
                                                      "NF_NUMERO = :COD AND NF_TIPO = :TIP"),
                                       {{"EMP", empresa}, {"COD", numero}, {"TIP", tipo}})
                             .toString()
                             .trimmed();
  if (!pedido.isEmpty()) cancela(pedido);
}

// Removes the invoice's items and due dates, each with its own audit row. The NFISCAL row stays,
// and with it the cancelled status and the reason.
void CancelamentoNFe::ExcluirINFNFe(const QString& numero, const QString& tipo, const QString& cliente) {
  auto& c = e_.conexao();
  const vd::Params p{{"EMP", e_.argumentos.Empresa}, {"COD", numero}, {"TIP", tipo}};
  c.execSQL(QStringLiteral("DELETE FROM NFITENS WHERE NFI_EMPRESA = :EMP AND NFI_CODIGO = :COD AND NFI_TIPO = :TIP"),
            p);
  auditoria(numero, cliente,
            QStringLiteral("Exclusão dos itens da ") + doc() + QStringLiteral(": ") + numero +
                QStringLiteral(" através da tela de cancelamento de NFe."));
  c.execSQL(QStringLiteral("DELETE FROM NFVENCS WHERE NFV_EMPRESA = :EMP AND NFV_NF = :COD AND NFV_TIPO = :TIP"), p);
  auditoria(numero, cliente,
            QStringLiteral("Exclusão dos vencimentos da ") + doc() + QStringLiteral(": ") + numero +
                QStringLiteral(" através da tela de cancelamento de NFe."));
}

// Reopens one receivable instalment, found by its key (company, order, customer, due date, document).
void CancelamentoNFe::reabreParcela(const QVariantList& chave) {
  // The key must hold five columns in the order used below, so the SELECTs that feed it have to
  // begin with them. The value is restored from the original, which is then zeroed: 80 with an
  // original of 100 becomes 100 with an original of 0. Repeating this on the same row would copy
  // that 0 into the value. An open instalment carries 1 January 1900 and 00:00:01 as its payment
  // date and time.
  e_.conexao().execSQL(
      QStringLiteral("UPDATE PEDIVEV SET PEDVV_BAIXADOSN = 'N', PEDVV_VALOR = PEDVV_VALORORIGINAL, "
                     "PEDVV_VALORBAIXADO = 0, PEDVV_VALORORIGINAL = 0, PEDVV_JUROSDESCONTO = 0, PEDVV_DATABAIXA = "
                     ":DB, PEDVV_HORABAIXA = :HB, PEDVV_NUMDUPLIC = '', PEDVV_FLAG = '', PEDVV_NOSSONUMERO = '', "
                     "PEDVV_CONTACORRENTE = '' WHERE PEDVV_EMPRESA = :EMP AND PEDVV_NUMEROPED = :PED AND "
                     "PEDVV_CLIENTE = :CLI AND PEDVV_VENCDATA = :VEN AND PEDVV_DOCTO = :DOC"),
      {{"DB", QDate(1900, 1, 1)},
       {"HB", QTime(0, 0, 1)},
       {"EMP", chave[0]},
       {"PED", chave[1]},
       {"CLI", chave[2]},
       {"VEN", chave[3]},
       {"DOC", chave[4]}});
}

// Works in three passes: collect the invoice's duplicatas, make sure that none is shared with
// another invoice, then delete each one and deal with its instalments. Instalments whose document
// carries the duplicata's number are deleted; the others that still point to it are reopened.
void CancelamentoNFe::EstornarDuplicatasNFe(const QString& numero, const QString& tipo, const QString& cliente) {
  auto& c = e_.conexao();
  const QString emp = e_.argumentos.Empresa;
  const QString sufixo = QStringLiteral(" relacionadas a ") + doc() + QStringLiteral(": ") + numero +
                         QStringLiteral(" Tipo da NF: ") + tipo;
  // Grouping yields each pair of number and due date once, even when several instalments were
  // joined in the same duplicata.
  const auto dups =
      c.select(QStringLiteral("SELECT PEDVDUP_DUPNUMERO, PEDVDUP_DUPVENCTO FROM PEDIVEVDUPLICATA WHERE "
                              "PEDVDUP_EMPRESA = :EMP AND PEDVDUP_CLIENTE = :CLI AND PEDVDUP_NFISCAL = :NF AND "
                              "PEDVDUP_TIPONF = :TIPO GROUP BY PEDVDUP_DUPNUMERO, PEDVDUP_DUPVENCTO"),
               {{"EMP", emp}, {"CLI", cliente}, {"NF", numero}, {"TIPO", tipo}});
  // Returns instead of throwing: the user is told to do this by hand, and the other chosen
  // reversals are still committed.
  if (dups.rows.isEmpty()) {
    funcoes::MensagemSistema(
        QStringLiteral("Não foi encontrada a relação dos vencimentos com as duplicatas, não será possível estornar a "
                       "duplicata. Por favor estorne manualmente pelo módulo de Duplicatas."));
    return;
  }
  // This check is a loop of its own, ahead of the first delete. Finding a shared duplicata returns
  // without undoing anything, so a check made between deletes would let half of the reversal be
  // committed.
  for (const QVariantList& d : dups.rows) {
    const auto notas =
        c.select(QStringLiteral("SELECT PEDVDUP_NFISCAL, PEDVDUP_TIPONF FROM PEDIVEVDUPLICATA WHERE "
                                "PEDVDUP_EMPRESA = :EMP AND PEDVDUP_CLIENTE = :CLI AND PEDVDUP_DUPNUMERO = :NUM AND "
                                "PEDVDUP_NFISCAL <> '' GROUP BY PEDVDUP_NFISCAL, PEDVDUP_TIPONF"),
                 {{"EMP", emp}, {"CLI", cliente}, {"NUM", d[0]}});
    // One row is this invoice itself; a second one means that another invoice shares the
    // duplicata. Links without an invoice number are left out by the query.
    if (notas.rows.size() >= 2) {
      funcoes::MensagemSistema(
          QStringLiteral("Essa NFe está relacionada a uma Duplicata que possui outra NFe relacionada, não será "
                         "possível estornar a duplicata. Por favor estorne manualmente pelo módulo de Duplicatas."));
      return;
    }
  }
  for (const QVariantList& d : dups.rows) {
    const QString num = d[0].toString().trimmed();
    const QVariant venc = d[1];
    // A payment blocks the reversal only when the flag is "S" and the paid amount is not zero. The
    // refusal is thrown, so duplicatas deleted in earlier rounds of this loop come back too.
    if (!c.select(QStringLiteral("SELECT 1 FROM DUPLICATA WHERE DUP_EMPRESA = :EMP AND DUP_NUMERO = :NUMERO AND "
                                 "DUP_VENCIMENTO = :VENC AND DUP_BAIXADOSN = :BAIXA AND DUP_VALORBAIXADO <> :VALOR"),
                  {{"EMP", emp}, {"NUMERO", num}, {"VENC", venc}, {"BAIXA", QStringLiteral("S")}, {"VALOR", 0}})
             .rows.isEmpty())
      throw RecusaReversao(
          QStringLiteral("Atenção há parcela(s) baixada(s) referente a duplicata, não será possível estorna-la(s)."));
    c.execSQL(QStringLiteral("DELETE FROM DUPLICATA WHERE DUP_EMPRESA = :EMP AND DUP_NUMERO = :NUMERO AND "
                             "DUP_VENCIMENTO = :VENC"),
              {{"EMP", emp}, {"NUMERO", num}, {"VENC", venc}});
    auditoria({}, cliente,
              QStringLiteral("Exclusão da DUPLICATA número : ") + num + QStringLiteral(" com vencimento para: ") +
                  venc.toDate().toString(QStringLiteral("dd/MM/yyyy")) + sufixo);
    // The LIKE picks the links whose document contains the duplicata's number, for example
    // 000123/1 for 000123. Their instalments are deleted below, not reopened.
    const auto links = c.select(
        QStringLiteral("SELECT PEDVDUP_PEDIDO, PEDVDUP_VENCDATA, PEDVDUP_DOCTO, PEDVDUP_DUPVENCTO FROM "
                       "PEDIVEVDUPLICATA WHERE PEDVDUP_EMPRESA = :EMP AND PEDVDUP_CLIENTE = :CLI AND PEDVDUP_DOCTO "
                       "LIKE :DOC AND PEDVDUP_DUPNUMERO = :NUM"),
        {{"EMP", emp}, {"CLI", cliente}, {"DOC", QStringLiteral("%") + num + QStringLiteral("%")}, {"NUM", num}});
    for (const QVariantList& l : links.rows) {
      const vd::Params parcela{{"EMP", emp},  {"PED", l[0]}, {"CLI", cliente},
                               {"VEN", l[1]}, {"DOC", l[2]}, {"NUM", num}};
      const QString docto = l[2].toString().trimmed();
      const QString data = l[1].toDate().toString(QStringLiteral("dd/MM/yyyy"));
      // The audit row is written only if an instalment was really deleted. The link row below goes
      // in either case.
      if (c.execSQL(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMP AND PEDVV_NUMEROPED = :PED AND "
                                   "PEDVV_CLIENTE = :CLI AND PEDVV_VENCDATA = :VEN AND PEDVV_DOCTO = :DOC AND "
                                   "PEDVV_NUMDUPLIC = :NUM"),
                    parcela) > 0)
        auditoria(l[0].toString(), cliente,
                  QStringLiteral("Exclusão do VENCIMENTO : ") + docto + QStringLiteral(" com vencimento para: ") +
                      data + QStringLiteral(" relacionado a duplicata: ") + num + sufixo);
      // The link is deleted by its own due date as well, so the instalment's parameters are copied
      // and that one value is added.
      vd::Params link = parcela;
      link.set(QStringLiteral("VTO"), l[3]);
      c.execSQL(QStringLiteral("DELETE FROM PEDIVEVDUPLICATA WHERE PEDVDUP_EMPRESA = :EMP AND PEDVDUP_PEDIDO = :PED "
                               "AND PEDVDUP_CLIENTE = :CLI AND PEDVDUP_VENCDATA = :VEN AND PEDVDUP_DOCTO = :DOC AND "
                               "PEDVDUP_DUPNUMERO = :NUM AND PEDVDUP_DUPVENCTO = :VTO"),
                link);
      auditoria(l[0].toString(), cliente,
                QStringLiteral("Exclusão do registro da PEDIVEVDUPLICATA : ") + docto +
                    QStringLiteral(" com vencimento para: ") + data + QStringLiteral(" relacionado a duplicata: ") +
                    num + QStringLiteral(" e vencimento da duplicata: ") +
                    venc.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    }
    // Queried after the deletes, so it finds just the instalments that remain, and before the
    // reopening, which blanks the PEDVV_NUMDUPLIC used in this search.
    const auto abertas = c.select(
        QStringLiteral("SELECT PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO FROM PEDIVEV "
                       "WHERE PEDVV_EMPRESA = :EMP AND PEDVV_NUMDUPLIC = :NUM AND PEDVV_CLIENTE = :CLI"),
        {{"EMP", emp}, {"NUM", num}, {"CLI", cliente}});
    // Both parameters must be explicitly "Não"; an unset one reads as empty and leaves charge type
    // and document number untouched.
    const bool ajustaDocto = param(QStringLiteral("4.18.411")) == u"Não" && param(QStringLiteral("4.18.169")) == u"Não";
    const QString cobranca = param(QStringLiteral("4.18.342"));
    for (const QVariantList& k : abertas.rows) {
      // The document number is not changed by this call, so the same key still finds the row in
      // the updates below.
      reabreParcela(k);
      QString docto = k[4].toString().trimmed();
      if (ajustaDocto) {
        // Has to run before the renumbering, because PEDVV_DOCTO is part of the key: once it
        // changes, the old key no longer matches.
        if (!cobranca.isEmpty())
          c.execSQL(QStringLiteral("UPDATE PEDIVEV SET PEDVV_COBRANCA = :COB WHERE PEDVV_EMPRESA = :EMP AND "
                                   "PEDVV_NUMEROPED = :PED AND PEDVV_CLIENTE = :CLI AND PEDVV_VENCDATA = :VEN AND "
                                   "PEDVV_DOCTO = :DOC"),
                    {{"COB", cobranca}, {"EMP", k[0]}, {"PED", k[1]}, {"CLI", k[2]}, {"VEN", k[3]}, {"DOC", k[4]}});
        // Seven characters before the slash mean one leading character to drop: A001234/01 becomes
        // 001234/01. With six, as in 001234/01, the number stays as it is. The result is also
        // limited to 10 characters.
        if (docto.section(u'/', 0, 0).size() == 7) {
          const QString novo = docto.mid(1, 10).trimmed();
          c.execSQL(QStringLiteral("UPDATE PEDIVEV SET PEDVV_DOCTO = :NOVO WHERE PEDVV_EMPRESA = :EMP AND "
                                   "PEDVV_NUMEROPED = :PED AND PEDVV_CLIENTE = :CLI AND PEDVV_VENCDATA = :VEN AND "
                                   "PEDVV_DOCTO = :DOC"),
                    {{"NOVO", novo}, {"EMP", k[0]}, {"PED", k[1]}, {"CLI", k[2]}, {"VEN", k[3]}, {"DOC", k[4]}});
          // Lets the audit row below name the number now stored.
          docto = novo;
        }
      }
      auditoria(k[1].toString(), cliente,
                QStringLiteral("Estorno do VENCIMENTO : ") + docto + QStringLiteral(" com vencimento para: ") +
                    k[3].toDate().toString(QStringLiteral("dd/MM/yyyy")) + sufixo);
    }
  }
  // Removes the links of this invoice that the loop did not reach, such as those whose document
  // does not contain the duplicata's number.
  c.execSQL(QStringLiteral("DELETE FROM PEDIVEVDUPLICATA WHERE PEDVDUP_EMPRESA = :EMP AND PEDVDUP_CLIENTE = :CLI AND "
                           "PEDVDUP_NFISCAL = :NFE AND PEDVDUP_TIPONF = :TNF"),
            {{"EMP", emp}, {"CLI", cliente}, {"NFE", numero}, {"TNF", tipo}});
  auditoria(numero, cliente, QStringLiteral("Exclusão do registro da PEDIVEVDUPLICATA ") + sufixo);
}

// Reopens the instalments of each order linked to the invoice, notes the reason on them and then
// drops the link. An order whose instalments lack an original value is reported at the end and
// does not stop the rest.
void CancelamentoNFe::EstornoPedidosNFe(const QString& numero, const QString& tipo, const QString& cliente) {
  auto& c = e_.conexao();
  const QString emp = e_.argumentos.Empresa;
  const QString sufixo = QStringLiteral("  relacionado a ") + doc() + QStringLiteral(": ") + numero +
                         QStringLiteral(" Tipo da NF: ") + tipo;
  QStringList semOriginal;
  const auto links = c.select(QStringLiteral("SELECT PEDVNF_PEDIDO FROM PEDIVNF WHERE PEDVNF_EMPRESA = :EMP AND "
                                             "PEDVNF_NFISCAL = :COD AND PEDVNF_TIPO = :TIP ORDER BY PEDVNF_PEDIDO"),
                              {{"EMP", emp}, {"COD", numero}, {"TIP", tipo}});
  for (const QVariantList& l : links.rows) {
    const QString pedido = l[0].toString().trimmed();
    const auto parcelas = c.select(
        QStringLiteral("SELECT PEDVV_EMPRESA, PEDVV_NUMEROPED, PEDVV_CLIENTE, PEDVV_VENCDATA, PEDVV_DOCTO, "
                       "PEDVV_VALORORIGINAL FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMP AND PEDVV_NUMEROPED = :PED AND "
                       "PEDVV_CLIENTE = :CLI"),
        {{"EMP", emp}, {"PED", pedido}, {"CLI", cliente}});
    for (const QVariantList& p : parcelas.rows) {
      // An original value of 0 would be copied into the instalment by reabreParcela and wipe out
      // its amount, so the row is left alone. The order is listed once, however many such
      // instalments it has.
      if (p[5].toDouble() == 0) {
        if (!semOriginal.contains(pedido)) semOriginal << pedido;
        continue;
      }
      // Comes before the note is written; it changes neither the key columns nor PEDVV_OBSERVA, so
      // the next update finds the same row.
      reabreParcela(p);
      c.execSQL(QStringLiteral("UPDATE PEDIVEV SET PEDVV_OBSERVA = :OBS WHERE PEDVV_EMPRESA = :EMP AND "
                               "PEDVV_NUMEROPED = :PED AND PEDVV_CLIENTE = :CLI AND PEDVV_VENCDATA = :VEN AND "
                               "PEDVV_DOCTO = :DOC"),
                {{"OBS", (tipo == u"NC" ? QStringLiteral("Estorno automático pelo cancelamento da NFC-e ")
                                        : QStringLiteral("Estorno automático pelo cancelamento da NF-e ")) +
                             numero + QStringLiteral(" Tipo ") + tipo},
                 {"EMP", p[0]},
                 {"PED", p[1]},
                 {"CLI", p[2]},
                 {"VEN", p[3]},
                 {"DOC", p[4]}});
      auditoria(pedido, cliente, QStringLiteral("Estorno do vencimento ") + p[4].toString().trimmed() + sufixo);
    }
    // The suffix starts with two spaces; dropping one leaves a single space after the table name.
    auditoria(pedido, cliente, QStringLiteral("Exclusão do registro da tabela PEDIVNF") + sufixo.mid(1));
    // The order number is bound as it was read, untrimmed, so that it matches the stored link. The
    // link goes even when some instalments were skipped above.
    c.execSQL(QStringLiteral("DELETE FROM PEDIVNF WHERE PEDVNF_EMPRESA = :EMP AND PEDVNF_NFISCAL = :COD AND "
                             "PEDVNF_TIPO = :TIP AND PEDVNF_PEDIDO = :PED"),
              {{"EMP", emp}, {"COD", numero}, {"TIP", tipo}, {"PED", l[0]}});
  }
  // A notice, not a refusal: nothing is thrown, so the instalments that were reopened remain part
  // of the transaction.
  if (!semOriginal.isEmpty())
    funcoes::MensagemSistema(
        QStringLiteral("O(s) pedido(s) não possuem os vencimento(s) com o valor original da parcela cadastrada, será "
                       "necessário refazer os vencimentos dos seguinte(s) pedido(s): ") +
        semOriginal.join(QStringLiteral(" - ")));
}

// Deletes the receivables that carry this invoice's number and type, after checking that none of
// them has been paid.
void CancelamentoNFe::ExcluirLanctosCR(const QString& numero, const QString& tipo, const QString& cliente) {
  auto& c = e_.conexao();
  const vd::Params p{{"EMP", e_.argumentos.Empresa}, {"CLI", cliente}, {"NOTA", numero}, {"TIPO", tipo}};
  // The check needs two more parameters than the delete, so they are added to a copy and the
  // original set keeps just the delete's four.
  vd::Params baixadas = p;
  baixadas.set(QStringLiteral("BAIXA"), QStringLiteral("S"));
  baixadas.set(QStringLiteral("VALOR"), 0);
  // One paid instalment refuses the whole set, and the exception also undoes the reversals done
  // before this step. As with the duplicatas, a row flagged "S" with a paid amount of zero does
  // not block.
  if (!c.select(QStringLiteral("SELECT 1 FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMP AND PEDVV_CLIENTE = :CLI AND "
                               "PEDVV_NOTAFISCAL = :NOTA AND PEDVV_TIPONF = :TIPO AND PEDVV_BAIXADOSN = :BAIXA AND "
                               "PEDVV_VALORBAIXADO <> :VALOR"),
                baixadas)
           .rows.isEmpty())
    throw RecusaReversao(QStringLiteral(
        "Atenção há parcela(s) baixada(s) referente ao vencimento da NFe, não será possível estorna-la(s)."));
  c.execSQL(QStringLiteral("DELETE FROM PEDIVEV WHERE PEDVV_EMPRESA = :EMP AND PEDVV_CLIENTE = :CLI AND "
                           "PEDVV_NOTAFISCAL = :NOTA AND PEDVV_TIPONF = :TIPO"),
            p);
  auditoria(numero, cliente,
            QStringLiteral("Exclusão dos vencimentos do contas a receber relacionados a ") + doc() +
                QStringLiteral(": ") + numero + QStringLiteral(" através da tela de cancelamento de NFe."));
}

// Only cuts the tie: the ATENDIM rows stay, with their invoice number and type blanked.
void CancelamentoNFe::ExcluirAtendim(const QString& numero, const QString& tipo, const QString& cliente) {
  auto& c = e_.conexao();
  const vd::Params p{{"EMP", e_.argumentos.Empresa}, {"NOTA", numero}, {"TIPO", tipo}};
  // Finding nothing to unlink counts as a refusal here and undoes the whole sequence, unlike
  // EstornarDuplicatasNFe, which returns when it finds no links.
  if (c.select(QStringLiteral("SELECT 1 FROM ATENDIM WHERE ATEND_EMPRESA = :EMP AND ATEND_NOTAFISCAL = :NOTA AND "
                              "ATEND_TIPONF = :TIPO"),
               p)
          .rows.isEmpty())
    throw RecusaReversao(
        QStringLiteral("Atenção não há atendimento(s) relacionado(s) a NFe, não será possível estorna-la(s)."));
  c.execSQL(QStringLiteral("UPDATE ATENDIM SET ATEND_NOTAFISCAL = '', ATEND_TIPONF = '' WHERE ATEND_EMPRESA = :EMP "
                           "AND ATEND_NOTAFISCAL = :NOTA AND ATEND_TIPONF = :TIPO"),
            p);
  auditoria(numero, cliente,
            QStringLiteral("Excluido o relacionamento dos Atendimentos vinculados a ") + doc() + QStringLiteral(": ") +
                numero + QStringLiteral(" através da tela de cancelamento de NFe."));
}

namespace {

// The observation without this invoice's number: only a whole entry of the list goes, so 12 stays in 123.
QString semNumero(const QString& obs, const QString& numero) {
  // The number must not touch another digit on either side: 12 is found in "12" but not in 123 or
  // 312. Escaping keeps any special character in the number literal.
  const QRegularExpression entrada(QStringLiteral("(?<![0-9])") + QRegularExpression::escape(numero) +
                                   QStringLiteral("(?![0-9])"));
  QStringList partes = obs.split(QStringLiteral(", "));
  for (int i = 0; i < partes.size(); ++i) {
    if (i == 0) {
      // The first entry follows the fixed text: only its trailing number can be this invoice's.
      const QRegularExpressionMatch m = entrada.match(partes[0]);
      // The number has to end the first entry and another must follow. Taking 12 out of "Notas:
      // 12, 34" joins "Notas: " with "34" and gives "Notas: 34". When the number stands alone, the
      // text is left as it is.
      if (m.hasMatch() && m.capturedEnd() == partes[0].size() && partes.size() > 1) {
        partes[0] = partes[0].left(m.capturedStart()) + partes[1];
        partes.removeAt(1);
        break;
      }
      continue;
    }
    // Later entries hold nothing but a number, so they are compared whole: taking 34 out of
    // "Notas: 12, 34" gives "Notas: 12". The loop stops at the first one removed.
    if (partes[i] == numero) {
      partes.removeAt(i);
      break;
    }
  }
  return partes.join(QStringLiteral(", "));
}

}  // namespace

// Finds the payable written for the invoice's tax substitution by rebuilding its key from the
// invoice and the settings of the customer's state. A row of its own is deleted; a grouped one is
// reduced by this invoice's amount. The early exits are silent and are not refusals, so the other
// reversals go on.
void CancelamentoNFe::EstornarPagarNFe(const QString& numero, const QString& tipo, const QString&) {
  auto& c = e_.conexao();
  const auto nf = c.select(QStringLiteral("SELECT NF_EMPRESA, NF_NUMERO, NF_CLIENTE, NF_CLIUF, NF_EMISSAO, "
                                          "NF_ICMSSUBSTITUICAO, NF_PEDIDO FROM NFISCAL WHERE NF_EMPRESA = :EMPRESA AND "
                                          "NF_NUMERO = :NOTAFISCAL AND NF_TIPO = :TIPO"),
                           {{"EMPRESA", e_.argumentos.Empresa}, {"NOTAFISCAL", numero}, {"TIPO", tipo}});
  if (nf.rows.isEmpty()) return;
  // Columns are read by position below: 3 is the state, 4 the issue date, 5 the substitution tax,
  // 6 the order.
  const QVariantList& n = nf.rows[0];
  const auto est = c.select(QStringLiteral("SELECT EST_FORNECEDORST, EST_DIAVENCTO, EST_PARAMDATA, EST_AGRUPALANCTOST "
                                           "FROM ESTADOS WHERE EST_SIGLA = :UF"),
                            {{"UF", n[3].toString().trimmed()}});
  if (est.rows.isEmpty()) return;
  const QString fornecedor = est.rows[0][0].toString().trimmed();
  const QString dia = est.rows[0][1].toString().trimmed();
  const QString regra = est.rows[0][2].toString().trimmed();
  const bool agrupa = est.rows[0][3].toString().trimmed() == u"Sim";
  // Without a supplier or a valid due-date rule for the state the key cannot be rebuilt, so there
  // is no row to look for.
  if (fornecedor.isEmpty() || regra.isEmpty() || !ConfiguracaoSTValida(regra, dia)) return;
  if (c.select(QStringLiteral("SELECT 1 FROM FORNECE WHERE FOR_CODIGO = :F"), {{"F", fornecedor}}).rows.isEmpty())
    return;
  // The authorisation's own rule: any other date would miss the row it wrote.
  const QDate venc = CalculaVencimentoST(dia.toInt(), regra, n[4].toDate());
  if (!venc.isValid()) return;
  // A grouped payable is numbered by its due date, so invoices due on the same day share a row:
  // 05/06/2031 gives 05062031, and 05062031/1 as the instalment. Otherwise the invoice number is
  // used. A change to this format would stop existing rows from being found.
  const QString docto = agrupa ? venc.toString(QStringLiteral("ddMMyyyy")) : n[1].toString().trimmed();
  const vd::Params chave{{"EMPRESA", e_.argumentos.Empresa},
                         {"FORNECEDOR", fornecedor},
                         {"TIPODOCTO", QStringLiteral("BO")},
                         {"NUMERODOCTO", docto},
                         {"NUMERODUPLI", docto + QStringLiteral("/1")}};
  const auto pag = c.select(QStringLiteral("SELECT PAG_NUMERODOCTO, PAG_DATAVECTO, PAG_OBS FROM PAGAR WHERE "
                                           "PAG_EMPRESA = :EMPRESA AND PAG_FORNECEDOR = :FORNECEDOR AND PAG_TIPODOCTO "
                                           "= :TIPODOCTO AND PAG_NUMERODOCTO = :NUMERODOCTO AND PAG_NUMERODUPLI = "
                                           ":NUMERODUPLI"),
                            chave);
  if (pag.rows.isEmpty()) return;
  // Built from the row as read before the delete or the update, so that the audit text describes
  // what was there.
  const QString vencimento = pag.rows[0][0].toString().trimmed() + QStringLiteral(" com vencimento para: ") +
                             pag.rows[0][1].toDate().toString(QStringLiteral("dd/MM/yyyy"));
  // Without grouping the row stands for this invoice alone and can go as a whole.
  if (!agrupa) {
    auditoria(n[6].toString(), n[2].toString(),
              QStringLiteral("Exclusão do registro do Contas a Pagar : ") + vencimento);
    c.execSQL(QStringLiteral("DELETE FROM PAGAR WHERE PAG_EMPRESA = :EMPRESA AND PAG_FORNECEDOR = :FORNECEDOR AND "
                             "PAG_TIPODOCTO = :TIPODOCTO AND PAG_NUMERODOCTO = :NUMERODOCTO AND PAG_NUMERODUPLI = "
                             ":NUMERODUPLI"),
              chave);
    return;
  }
  auditoria(n[6].toString(), n[2].toString(),
            QStringLiteral("Exclusão do VALOR da ST do registro do Contas a Pagar : ") + vencimento);
  // Starts from the same key, so the update reaches exactly the row that was read above.
  vd::Params p = chave;
  p.set(QStringLiteral("VALOR"), n[5]);
  p.set(QStringLiteral("OBS"), semNumero(pag.rows[0][2].toString(), n[1].toString().trimmed()));
  // The subtraction is done by the database on the stored amount: a row of 500 with 120 from this
  // invoice becomes 380. The row is kept even if the result is 0.
  c.execSQL(QStringLiteral("UPDATE PAGAR SET PAG_VALOR = (PAG_VALOR - :VALOR), PAG_OBS = :OBS WHERE PAG_EMPRESA = "
                           ":EMPRESA AND PAG_FORNECEDOR = :FORNECEDOR AND PAG_TIPODOCTO = :TIPODOCTO AND "
                           "PAG_NUMERODOCTO = :NUMERODOCTO AND PAG_NUMERODUPLI = :NUMERODUPLI"),
            p);
}

}  // namespace nfevendrino
