// A range that SEFAZ voided is recorded whole or not at all: the rows of all its numbers go in one transaction,
// so a failure leaves no half-recorded range behind. A range whose last number is below its first is refused
// before anything is sent, because its numbers could never be recorded.
#include "nfevendrino/inutilizacao.h"

#include <QDir>
#include <QFile>

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/componentesefaz.h"
#include "platform/core/clock.h"
#include "platform/core/cp1252.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

namespace {

// Pads to the six-digit text NF_NUMERO is searched and stored with: 45 becomes "000045". A longer
// number keeps all its digits, so 1234567 is not cut.
QString seisDigitos(int n) {
  return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// Surrounding spaces are accepted; empty text, letters or a value too large for int give false and
// leave valor at 0, so callers must test the result before using it.
bool inteiro(const QString& texto, int& valor) {
  bool ok = false;
  valor = texto.trimmed().toInt(&ok);
  return ok;
}

}  // namespace

Inutilizacao::Inutilizacao(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente) : e_(emissor), nfe_(componente) {}

// The access right is tested first, so a refused user causes no request. PreparaComponente must
// come before the status query, which runs on the component it sets up. The query serves as a
// connection test: an exception is shown and gives false.
bool Inutilizacao::PodeAbrir() {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.006"))) return false;
  PreparaComponente(e_, nfe_);
  try {
    nfe_.WebServices().StatusServico.Processar();
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  return true;
}

// Builds a request for a single number, first and last being equal, for Inutilizar to process. The
// year stays in four digits here and is shortened only when sent.
PedidoInutilizacao Inutilizacao::PedidoAutomatico() const {
  PedidoInutilizacao p;
  p.ano = vd::clock().now().date().year();
  // 65 is the document model of the NFC-e; the NF-e's is 55.
  p.modelo = 65;
  // The number voided is an NFC-e's: it belongs to the company's NFC-e series.
  p.serie = e_.conexao()
                .selectValue(QStringLiteral("SELECT EMP_SERIENFCE FROM EMPRESA WHERE EMP_CODIGO = :C"),
                             {{"C", e_.argumentos.Empresa}})
                .toString()
                .trimmed()
                .toInt();
  int numero = 0;
  // A valid number is normalised, so "000123" becomes "123". Text that is not a number passes
  // through unchanged, and Inutilizar then refuses it with its notice instead of voiding number 0.
  if (inteiro(e_.argumentos.NumeroInutilizar, numero))
    p.numeroInicial = p.numeroFinal = QString::number(numero);
  else
    p.numeroInicial = p.numeroFinal = e_.argumentos.NumeroInutilizar;
  p.justificativa = QStringLiteral("INUTILIZAÇÃO DE NFC-e NÃO UTILIZADA POR ALGUMA FALHA TÉCNICA.");
  return p;
}

// The callback is optional, and calling an empty one would throw, so it is tested here once for
// all the steps.
void Inutilizacao::informa(const QString& texto) const {
  if (progresso) progresso(texto);
}

// Looks up the numbers one at a time, each with its own query, and stops at the first one on
// record. For 10 to 12 with 11 present, 12 is not looked up. The status only chooses the notice; a
// row of any status refuses the whole range.
bool Inutilizacao::faixaLivre(int inicial, int final) {
  for (int n = inicial; n <= final; ++n) {
    const auto r = e_.conexao().select(
        QStringLiteral("SELECT NF_STATUSNFE, NF_NUMNFE FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND "
                       "NF_TIPO = :T"),
        {{"E", e_.argumentos.Empresa}, {"N", seisDigitos(n)}, {"T", e_.argumentos.TipoNota}});
    if (r.rows.isEmpty()) continue;
    const QString status = r.rows[0][0].toString().trimmed();
    // The notice shows NF_NUMNFE, padded the same way, rather than the NF_NUMERO the search used.
    const QString numero = seisDigitos(r.rows[0][1].toInt());
    if (status == u"I" || status == u"C" || status == u"Z")
      funcoes::MensagemSistema(QStringLiteral("Atenção!\rNota Fiscal ") + numero +
                               QStringLiteral(", já consta como homologado seu uso no SEFAZ. Não será possivel dar "
                                              "continuidade"));
    else
      funcoes::MensagemSistema(QStringLiteral("Atenção!\rNota Fiscal ") + numero +
                               QStringLiteral(", já está registrada no sistema.\rExclua a nota fiscal antes de dar "
                                              "continuidade!"));
    return false;
  }
  return true;
}

// The file is named by the range as it was typed: "10" and "12" give "XML_Inut_10-12.TXT".
// Failures are thrown with UTF-8 text, which Inutilizar catches and shows.
void Inutilizacao::gravaProva(const QString& inicial, const QString& final, const QString& xml) {
  QDir pasta(QDir(PastaEmissor(e_)).filePath(QStringLiteral("TXT_Inutilização")));
  if (!pasta.exists() && !QDir().mkpath(pasta.path()))
    throw std::runtime_error("Não foi possível criar a pasta " + pasta.path().toStdString());
  arquivoProva = pasta.filePath(QStringLiteral("XML_Inut_") + inicial + u'-' + final + QStringLiteral(".TXT"));
  // An existing file is kept untouched, so repeating a range does not overwrite its first proof.
  if (QFile::exists(arquivoProva)) return;
  QFile f(arquivoProva);
  if (!f.open(QIODevice::WriteOnly) || f.write(vd::cp1252::encode(xml + QStringLiteral("\r\n"))) < 0 || !f.flush()) {
    // A partly written file has to go, because the existence test above would take it for a
    // complete proof on the next attempt.
    f.remove();
    throw std::runtime_error("Não foi possível gravar o arquivo " + arquivoProva.toStdString());
  }
}

void Inutilizacao::gravaLinhas(int inicial, int final, const QString& justificativa) {
  // Read once, so all rows of the range carry the same date even if midnight passes during the
  // loop.
  const QDate hoje = vd::clock().now().date();
  vd::Transaction t(e_.conexao());
  for (int n = inicial; n <= final; ++n) {
    const QString numero = seisDigitos(n);
    const vd::Params chave{{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}};
    // A number already on record is skipped, leaving its row as it is and letting the rest of the
    // range be inserted.
    if (!e_.conexao()
             .select(QStringLiteral("SELECT 1 FROM NFISCAL WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
                     chave)
             .rows.isEmpty())
      continue;
    vd::Params p = chave;
    p.set(QStringLiteral("D"), hoje);
    p.set(QStringLiteral("R"), QStringLiteral("NUMERAÇÃO INUTILIZADA - FAIXA ") + numero);
    // Only the recorded text is cut to 255 characters; the request and the audit row carry the
    // whole justification.
    p.set(QStringLiteral("J"), justificativa.left(255));
    p.set(QStringLiteral("P"), protocolo);
    // The same number goes in twice: as padded text in NF_NUMERO and as a plain integer in
    // NF_NUMNFE, so 45 is stored as "000045" and 45.
    p.set(QStringLiteral("NN"), n);
    e_.conexao().execSQL(
        QStringLiteral("INSERT INTO NFISCAL (NF_EMPRESA, NF_NUMERO, NF_TIPO, NF_EMISSAO, NF_DATAAUTORIZACAONFE, "
                       "NF_CLIRAZAO, NF_MOTIVOCANCELAMENTO, NF_PROTOCOLOENVIO, NF_NUMNFE, NF_STATUS, NF_STATUSNFE) "
                       "VALUES (:E, :N, :T, :D, :D, :R, :J, :P, :NN, 'Z', 'Z')"),
        p);
  }
  t.commit();
}

// Validates, checks the range against the database, sends the request and then writes the proof
// and the rows. protocolo and arquivoProva are cleared first, so after an early false they never
// show an earlier range's values.
bool Inutilizacao::Inutilizar(const PedidoInutilizacao& pedido) {
  protocolo.clear();
  arquivoProva.clear();
  int inicial = 0, final = 0;
  if (!inteiro(pedido.numeroInicial, inicial) || !inteiro(pedido.numeroFinal, final)) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\rInforme os números inicial e final da faixa."));
    return false;
  }
  if (final < inicial) {
    funcoes::MensagemSistema(QStringLiteral("Atenção!\rO número final da faixa é menor que o inicial."));
    return false;
  }
  if (!faixaLivre(inicial, final)) return false;
  const QString justificativa = pedido.justificativa;
  try {
    // The year is sent as its last two digits: 2024 goes as 24.
    nfe_.WebServices().Inutiliza(CNPJEmpresa(e_.conexao(), e_.argumentos.Empresa), justificativa, pedido.ano % 100,
                                 pedido.modelo, pedido.serie, inicial, final);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  const auto& servico = nfe_.WebServices().Inutilizacao;
  protocolo = servico.Protocolo.trimmed();
  if (!protocolo.isEmpty()) {
    informa(QStringLiteral("Processado com Sucesso!"));
    e_.auditoria.LogOperacao({}, {},
                             QStringLiteral("Inutilização de Faixa de Numeração: ") + pedido.numeroInicial +
                                 QStringLiteral(" a ") + pedido.numeroFinal +
                                 QStringLiteral(", com a justificativa: ") + justificativa +
                                 QStringLiteral(", Protocolo de Inutilização: ") + protocolo);
    // The automatic mode silences only the success messages; refusals and errors still open a
    // dialog.
    if (!automatico)
      funcoes::MensagemSistema(QStringLiteral("Faixa Inutilizada com Sucesso!\rProtocolo: ") + protocolo);
  } else {
    informa(QStringLiteral("Falha no processo. Tente mais tarde!!"));
    funcoes::MensagemSistema(QStringLiteral("Faixa Inutilizada não inutilizada!\rRetornos: \r") + servico.RetornoDados +
                             u'\r' + servico.RetornoSoap);
  }
  // The proof file comes before the rows, so if it cannot be written no row is inserted. A false
  // from here on comes after the service has answered, unlike the earlier ones, and protocolo
  // keeps what it returned.
  try {
    informa(QStringLiteral("Criando Arquivo de Inutilização..."));
    gravaProva(pedido.numeroInicial, pedido.numeroFinal, servico.XML_ProcInutNFe);
    informa(QStringLiteral("Criando Registro no Banco de Dados..."));
    gravaLinhas(inicial, final, justificativa);
  } catch (const std::exception& ex) {
    vd::showMessage(QString::fromUtf8(ex.what()));
    return false;
  }
  if (!automatico) funcoes::MensagemSistema(QStringLiteral("Inutilização concluida com sucesso!"));
  return true;
}

}  // namespace nfevendrino
