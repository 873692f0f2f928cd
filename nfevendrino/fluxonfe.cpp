/*
 * Drives one invoice from its TXT file to SEFAZ: ValidaStatus clears it for generation, GerarXML
 * makes the document, ValidarAssinar signs it and Transmitir sends it. The calls belong in that
 * order, because GerarXML sets ArquivoXML and ChaveAcesso, which the later steps write to the
 * NFISCAL row, and because all of them work on the document held by the shared component. The
 * status in that row (blank, "A", "T", "I", "C") is the memory between runs and decides what the
 * next run may do. Database steps commit on their own, so a later failure does not take back an
 * earlier status.
 */
#include "nfevendrino/fluxonfe.h"

#include <QFile>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/danfe.h"
#include "nfevendrino/geracaoxml.h"
#include "nfevendrino/impressaonfce.h"
#include "nfevendrino/stpagar.h"
#include "nfevendrino/totaisnota.h"
#include "platform/core/clock.h"
#include "shared/dialogos.h"

namespace nfevendrino {

FluxoNFe::FluxoNFe(vd::Connection& conexao, const Argumentos& argumentos, const Auditoria& auditoria,
                   vd::nfe::TOrbeNFe& componente)
    : c_(conexao), a_(argumentos), auditoria_(auditoria), componente_(componente) {}

QString FluxoNFe::documento(bool longo) const {
  const bool nfce = a_.TipoNota == u"NC";
  if (longo)
    return nfce ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica: ") : QStringLiteral("Nota Fiscal Eletrônica: ");
  return nfce ? QStringLiteral("NFC-e: ") : QStringLiteral("NF-e: ");
}

// Runs a fresh query at each call, so it sees what grava has just committed. The column name is
// joined into the SQL text, not bound as a parameter, so pass fixed names as the callers here do.
QString FluxoNFe::campoNota(const char* coluna) const {
  return c_
      .selectValue(
          c_.selectFirst(1, QString::fromLatin1(coluna),
                         QStringLiteral("FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T")),
          {{"E", a_.Empresa.trimmed()}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}})
      .toString();
}

// True means the generation may go on. The row's key and XML path are read first; SEFAZ is asked
// about the invoice only when there is a key and the XML file still exists.
bool FluxoNFe::ValidaStatus() {
  const auto nota = umaLinha(c_,
                             QStringLiteral("SELECT NF_CHAVEACESSONFE, NF_CAMINHONFE, NF_STATUSNFE FROM NFISCAL WHERE "
                                            "NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                             {{"E", a_.Empresa.trimmed()}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}});
  // Only an NFC-e outside off-line mode needs the service to answer first. For OffLine the
  // question is skipped, so a service that is down cannot stop an off-line generation.
  const bool consultaServico = a_.TipoNota == u"NC" && modo != ModoEmissao::OffLine;
  if (!nota || nota->s("NF_CHAVEACESSONFE").trimmed().isEmpty()) {
    if (consultaServico) consultaStatusServico();
    return true;
  }
  const QString status = nota->s("NF_STATUSNFE").trimmed();
  const QString arquivo = nota->s("NF_CAMINHONFE");
  const vd::Params chave{{"E", a_.Empresa.trimmed()}, {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}};
  const QString onde = QStringLiteral(" WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T");
  if (!QFile::exists(arquivo)) {
    // An authorised row keeps its path even when the file is gone, since it still tells where the
    // XML was; for any other status the path is set to NULL and the invoice can be generated anew.
    if (status != u"I") {
      vd::Transaction t(c_);
      c_.execSQL(QStringLiteral("UPDATE NFISCAL SET NF_CAMINHONFE = NULL") + onde, chave);
      t.commit();
    }
    return true;
  }
  vd::nfe::TNotasFiscais& notas = componente_.NotasFiscais();
  // The component is emptied and given this one file before Consultar, so that the consultation
  // concerns this invoice and not one left from an earlier step.
  notas.Clear();
  notas.CarregarArquivo(arquivo, true);
  if (a_.TipoNota == u"NC" && modo == ModoEmissao::OffLine) return true;
  if (consultaServico) consultaStatusServico();
  componente_.Consultar();
  // SEFAZ's cStat 100 means that use of the NF-e is authorised; any other code counts here as not
  // authorised.
  const bool autorizada = componente_.WebServices().Consulta.cStat == 100;
  // Either source is enough to block: cStat 100 with status "T" goes on to record "I" and return
  // false, and another cStat with status "I" shows the notice and returns false. Another cStat
  // with "T" returns true here.
  if (!autorizada && status != u"I") return true;
  // The row is corrected only from blank, "T" or "A". With "I" there is nothing to correct, and
  // "C" must not turn back into authorised; both still get the notice below.
  if (autorizada && (status.isEmpty() || status == u"T" || status == u"A")) {
    vd::Transaction t(c_);
    c_.execSQL(QStringLiteral("UPDATE NFISCAL SET NF_STATUSNFE = 'I', NF_VERSAOLEIAUTE = 310") + onde, chave);
    t.commit();
    auditoria_.LogOperacao({}, campoNota("NF_CLIENTE"),
                           QStringLiteral("Falha na Transmissão da ") + documento(true) + campoNota("NF_NUMNFE"));
  }
  const bool nfce = a_.TipoNota == u"NC";
  funcoes::MensagemSistema(
      QStringLiteral("Atenção!\rNota Fiscal Eletrônica já está autorizada.\rPor favor utilize a Reimpressão de ") +
      (nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e")) + QStringLiteral(".\rOperações--> Nota Fiscal--> ") +
      (nfce ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica") : QStringLiteral("Nota Fiscal Eletrônica.")));
  return false;
}

// The form's hook replaces the component's own query when it is set, because the form also has to
// switch the emission form on a failure. In both cases an exception passes through to the caller
// of ValidaStatus.
void FluxoNFe::consultaStatusServico() {
  if (ValidaStatusServico)
    ValidaStatusServico();
  else
    componente_.WebServices().StatusServico.Processar();
}

// An order's coupon row is dropped only by that order: a row without an order names none.
void FluxoNFe::excluiCupomDoPedido(const QString& pedido) {
  if (pedido.trimmed().isEmpty()) return;
  vd::Transaction t(c_);
  c_.execSQL(QStringLiteral("DELETE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_PEDIDO = :P AND NF_TIPO = 'CP'"),
             {{"E", a_.Empresa.trimmed()}, {"P", pedido}});
  t.commit();
}

bool FluxoNFe::GerarXML(const QString& caminhoTXT, ContextoLeitura contexto) {
  // Reset at the start, because the form reads manutencao after a false return and would otherwise
  // act on the answer of an earlier run.
  manutencao = Manutencao::Nenhuma;
  if (!auditoria_.TestaAcesso(QStringLiteral("4.32.01.001"))) return false;
  const bool nfce = a_.TipoNota == u"NC";
  const QString status = campoNota("NF_STATUSNFE").trimmed();
  if (status == u"T" || status == u"I" || status == u"C") {
    const QString texto =
        (nfce ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica em Transmissão.")
              : QStringLiteral("Nota Fiscal Eletrônica em Transmissão.")) +
        QStringLiteral("\r\nNão foi possível transmitir devido à falha informada no aviso anterior.\r\n") +
        (nfce ? QStringLiteral("Deseja efetuar a manutenção dessa NFC-e")
              : QStringLiteral("Deseja efetuar a manutenção dessa NF-e"));
    manutencao =
        funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), texto) ? Manutencao::Operacoes : Manutencao::Encerrar;
    if (manutencao == Manutencao::Encerrar) componente_.NotasFiscais().Clear();
    return false;
  }
  // The document says how it leaves, as the TXT file did, and why when in contingency.
  const auto justificativa = PedeJustificativa(modo);
  // Cancelling leaves here, ahead of the component's clearing, the audit row and the coupon's
  // deletion, so none of them has happened yet.
  if (!justificativa) return false;
  componente_.NotasFiscais().Clear();
  auditoria_.LogOperacao(
      {}, campoNota("NF_CLIENTE"),
      QStringLiteral("Gerando Arquivo XML referente a ") + documento(false) + campoNota("NF_NUMNFE"));
  if (nfce) excluiCupomDoPedido(campoNota("NF_PEDIDO"));
  // contexto is this method's own copy, so these three values do not reach the caller's object.
  contexto.tpEmis = TipoEmissao(modo);
  contexto.xJust = justificativa->xJust;
  contexto.dhCont = justificativa->dhCont;
  const XMLGerado x = GeraXML(componente_, caminhoTXT, contexto, PastaArquivos);
  // Kept for the following steps: ValidarAssinar loads this path, and grava writes both path and
  // key to the row.
  ArquivoXML = x.caminho;
  ChaveAcesso = x.chave;
  return true;
}

// Every step's columns of the invoice row written together: the date, the key and the XML path always, the
// protocol and the layout with the authorisation.
void FluxoNFe::grava(const QString& status, bool comStatusNota, const QString& protocolo) {
  QString sql = QStringLiteral(
      "UPDATE NFISCAL SET NF_DATAAUTORIZACAONFE = :DATA, NF_CHAVEACESSONFE = :CHAVE, NF_STATUSNFE = :STATUS, "
      "NF_CAMINHONFE = :CAMINHO");
  vd::Params p{
      {"DATA", vd::clock().now().date()}, {"CHAVE", ChaveAcesso},         {"STATUS", status}, {"CAMINHO", ArquivoXML},
      {"E", a_.Empresa.trimmed()},        {"N", a_.NumeroNota.trimmed()}, {"T", a_.TipoNota}};
  if (comStatusNota) sql += QStringLiteral(", NF_STATUS = :STATUS");
  // Without a protocol the two columns stay out of the statement, so a value already in the row is
  // not overwritten with an empty one.
  if (!protocolo.isEmpty()) {
    sql += QStringLiteral(", NF_PROTOCOLOENVIO = :PROTOCOLO, NF_VERSAOLEIAUTE = 310");
    p.set(QStringLiteral("PROTOCOLO"), protocolo);
  }
  vd::Transaction t(c_);
  c_.execSQL(sql + QStringLiteral(" WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"), p);
  t.commit();
}

void FluxoNFe::ValidarAssinar() {
  // Runs before grava on purpose: a signing or schema failure is thrown from here and the row
  // keeps its former status.
  AssinaEValidaXML(componente_, ArquivoXML);
  const bool semTransmissao = modo == ModoEmissao::Contingencia || modo == ModoEmissao::OffLine;
  const bool nfce = a_.TipoNota == u"NC";
  // An OffLine "NC" gets "T" in NF_STATUSNFE and also in NF_STATUS; a Contingencia "NF" gets "A",
  // and NF_STATUS is left alone. The "T" makes a later GerarXML ask about maintenance instead of
  // making the document again.
  grava(semTransmissao && nfce ? QStringLiteral("T") : QStringLiteral("A"), semTransmissao && nfce);
  auditoria_.LogOperacao(
      {}, campoNota("NF_CLIENTE"),
      QStringLiteral("Validando Arquivo XML referente a ") + documento(false) + campoNota("NF_NUMNFE"));
}

bool FluxoNFe::Transmitir() {
  Mensagem.clear();
  Protocolo.clear();
  auditoria_.LogOperacao(
      {}, campoNota("NF_CLIENTE"),
      QStringLiteral("Transmitindo Arquivo XML referente a ") + documento(false) + campoNota("NF_NUMNFE"));
  // Committed before the request goes out. If the program stops or the reply is lost, the row
  // already says "T", and the invoice is not simply generated again.
  grava(QStringLiteral("T"), false);
  try {
    componente_.Enviar(1, false, false);
  } catch (const std::exception& e) {
    Mensagem = QString::fromUtf8(e.what());
    return false;
  }
  Protocolo = componente_.WebServices().RetRecepcao.Protocolo;
  // The receipt's protocol comes first; when it is empty, the one stored in the document itself is
  // used. If both are empty, grava still writes "I" but leaves the protocol column as it was.
  if (Protocolo.isEmpty() && componente_.NotasFiscais().Count() > 0)
    Protocolo = componente_.NotasFiscais()[0].NFe.procNFe.nProt;
  grava(QStringLiteral("I"), true, Protocolo);
  auditoria_.LogOperacao({}, campoNota("NF_CLIENTE"),
                         documento(true) + campoNota("NF_NUMNFE") + QStringLiteral(" Transmitida"));
  if (Andamento)
    Andamento(a_.TipoNota == u"NC" ? QStringLiteral("Nota Fiscal do Consumidor Eletrônica Transmitida com Sucesso...")
                                   : QStringLiteral("Nota Fiscal Eletrônica Transmitida com Sucesso..."));
  // Comes after the commit of "I", and Transmitir returns true whatever the records or the print
  // give.
  registrosAutorizacao();
  return true;
}

// Neither record can undo an authorisation: the payable step writes its own failures as audit rows, and a
// totals record that fails leaves nothing (its own transaction) for the next authorisation to write.
void FluxoNFe::registrosAutorizacao() {
  const ChaveNota chave{a_.Empresa.trimmed(), a_.NumeroNota.trimmed(), a_.TipoNota};
  // Both records are the Firebird database's; an installation on the local engine keeps neither.
  if (auditoria_.firebird && campoNota("NF_ICMSSUBSTITUICAO").toDouble() > 0) {
    if (Andamento) Andamento(QStringLiteral("Gerando Contas a Pagar..."));
    GeraContasPagarST(c_, auditoria_, chave);
  }
  // The totals and the print both read the loaded document, so without one there is nothing
  // further to do; the payable above needs only the row.
  if (componente_.NotasFiscais().Count() == 0) return;
  try {
    if (auditoria_.firebird) GravaTotaisNotaFiscal(c_, chave, componente_.NotasFiscais()[0].NFe);
  } catch (const std::exception&) {
  }
  const bool nfce = a_.TipoNota == u"NC";
  // Printing is optional: the caller sets the pointer that matches the invoice type, and a null
  // one skips the print.
  if (nfce ? !ImpressorasNFCe : !Danfe) return;
  try {
    if (nfce)
      ImprimirNFCe(*ImpressorasNFCe, true, true);
    else
      ImprimirNF(*Danfe, true);
  } catch (const std::exception& e) {
    // Transmitir still returns true after this, so the caller has to look at Mensagem on success
    // as well to learn that the print failed.
    Mensagem = QString::fromUtf8(e.what());
  }
}

}  // namespace nfevendrino
