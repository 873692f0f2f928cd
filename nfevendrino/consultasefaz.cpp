// The status letter is put right only after the operator agrees, and the new letter and its audit row are one
// transaction. Nothing of the row changes when the web service or the stored XML fails.
#include "nfevendrino/consultasefaz.h"

#include "nfe/document/ws/nfewebservices.h"
#include "nfevendrino/componentesefaz.h"
#include "nfevendrino/flognfe.h"
#include "platform/core/paths.h"
#include "platform/ui/dialogs.h"
#include "shared/dialogos.h"

namespace nfevendrino {

// The row as read before the web service is called. The status decisions in ConsultarNFe compare
// this copy, and corrigeStatus takes the invoice number and the customer from it.
struct ConsultaSEFAZ::Nota {
  QString numero, numNFe, cliente, caminho, chave, status;
};

// Both objects are held by reference and not owned, so they must outlive this one.
ConsultaSEFAZ::ConsultaSEFAZ(EmissorNFe& emissor, vd::nfe::TOrbeNFe& componente) : e_(emissor), nfe_(componente) {}

// Ends in a colon and a space because callers append the NF-e number directly. A type other than
// "NF" gets the consumer wording.
QString ConsultaSEFAZ::documento() const {
  return e_.argumentos.TipoNota == u"NF" ? QStringLiteral("Nota Fiscal Eletrônica: ")
                                         : QStringLiteral("Nota Fiscal do Consumidor Eletrônica: ");
}

// Company, number and type together identify the row; no match gives nullopt and the callers stop.
// The indexes below follow the column order of the SELECT, and trimming lets the status be
// compared with a single letter.
std::optional<ConsultaSEFAZ::Nota> ConsultaSEFAZ::nota(const QString& numero) {
  const auto r = e_.conexao().select(
      QStringLiteral("SELECT NF_NUMNFE, NF_CLIENTE, NF_CAMINHONFE, NF_CHAVEACESSONFE, NF_STATUSNFE FROM NFISCAL "
                     "WHERE NF_EMPRESA = :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"E", e_.argumentos.Empresa}, {"N", numero}, {"T", e_.argumentos.TipoNota}});
  if (r.rows.isEmpty()) return std::nullopt;
  const QVariantList& l = r.rows[0];
  return Nota{numero,
              l[0].toString().trimmed(),
              l[1].toString().trimmed(),
              l[2].toString().trimmed(),
              l[3].toString().trimmed(),
              l[4].toString().trimmed()};
}

// The component is prepared before the question, so a refusal leaves it prepared but sends no
// query.
bool ConsultaSEFAZ::preparaEPergunta() {
  PreparaComponente(e_, nfe_);
  return funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                 QStringLiteral("Deseja Consultar a Nota Fiscal Eletrônica?"));
}

// Runs the component's query (of the loaded document when `chave` is empty) keeping the reply's log text.
void ConsultaSEFAZ::consulta(const QString& chave) {
  // The handler already installed is kept so that it still receives each line during the query and
  // can be put back afterwards.
  const auto anterior = nfe_.OnGerarLog;
  UltimoRetorno.clear();
  // Each log line replaces the one before, so the last one logged is what ofereceRetorno shows.
  // `tratado` is left to the previous handler.
  nfe_.OnGerarLog = [this, anterior](const QString& linha, bool& tratado) {
    UltimoRetorno = linha;
    if (anterior) anterior(linha, tratado);
  };
  try {
    nfe_.Consultar(chave);
  } catch (...) {
    // The lambda captures this object, so it must come off the component on the failure path too;
    // otherwise a later log line could call into an object already gone.
    nfe_.OnGerarLog = anterior;
    throw;
  }
  nfe_.OnGerarLog = anterior;
}

// Reads the reason left in the component by the last query, so it has to run after consulta. A
// blank reason is told as the invoice not being in SEFAZ's database.
void ConsultaSEFAZ::mostraMotivo() {
  const QString motivo = nfe_.WebServices().Consulta.xMotivo;
  vd::messageBox(motivo.trimmed().isEmpty() ? QStringLiteral("NF não consta na base de dados da SEFAZ") : motivo,
                 QStringLiteral("VENDRINO"), vd::BoxIcon::Information);
}

void ConsultaSEFAZ::ofereceRetorno() {
  if (!funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja Visualizar o Retorno?"))) return;
  TFLogNFe janela(UltimoRetorno, e_.argumentos.TipoNota);
  vd::dialogHost().exec(janela);
}

// The commit comes last, so an exception from the update or from the audit leaves the function
// before it. `texto` is the audit wording.
void ConsultaSEFAZ::corrigeStatus(const Nota& n, const QString& status, int versao, const QString& texto) {
  vd::Transaction t(e_.conexao());
  e_.conexao().execSQL(
      QStringLiteral("UPDATE NFISCAL SET NF_STATUSNFE = :S, NF_VERSAOLEIAUTE = :V WHERE NF_EMPRESA "
                     "= :E AND NF_NUMERO = :N AND NF_TIPO = :T"),
      {{"S", status}, {"V", versao}, {"E", e_.argumentos.Empresa}, {"N", n.numero}, {"T", e_.argumentos.TipoNota}});
  e_.auditoria.LogOperacao({}, n.cliente, texto);
  t.commit();
}

// Access, row and the operator's consent are checked in that order, and failing one ends the call
// before the component's documents are touched.
void ConsultaSEFAZ::ConsultarNFe(const QString& numero) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.007"))) return;
  const auto n = nota(numero);
  if (!n || !preparaEPergunta()) return;
  // An empty key makes consulta ask about the loaded document, so the list is emptied first to
  // hold just this invoice.
  nfe_.NotasFiscais().Clear();
  nfe_.NotasFiscais().CarregarArquivo(vd::mapWindowsPath(n->caminho));
  consulta({});
  mostraMotivo();
  // Recorded whatever SEFAZ answered, but not when the load or the query throws, since the
  // exception leaves before this line.
  e_.auditoria.LogOperacao({}, n->cliente, QStringLiteral("Consulta Efetuada Referente a ") + documento() + n->numNFe);
  ofereceRetorno();
  // Only two pairs lead to a correction: 100 (authorised) with "T" offers "I", and 101 (cancelled)
  // with "I" offers "C". A reply of 100 for a row already at "I" changes nothing.
  const int cStat = nfe_.WebServices().Consulta.cStat;
  if (cStat == 100 && n->status == u"T") {
    if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                QStringLiteral("Nota Fiscal autorizada pelo SEFAZ, mas seu status encontra-se "
                                               "[T-Transmitida] deseja alterar o status para [I - Impresso]?")))
      corrigeStatus(*n, QStringLiteral("I"), 310, QStringLiteral("Falha na Transmissão da ") + documento() + n->numNFe);
  } else if (cStat == 101 && n->status == u"I") {
    if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"),
                                QStringLiteral("Nota Fiscal cancelada no SEFAZ, mas seu status encontra-se "
                                               "[I - Impressa] deseja alterar o status para [C - Cancelada]?")))
      corrigeStatus(*n, QStringLiteral("C"), 310,
                    QStringLiteral("Falha no Cancelamento da ") + documento() + n->numNFe);
  }
}

// The selected invoice must exist even when another key is typed, because the audit entry is made
// under its customer.
void ConsultaSEFAZ::ConsultarPorChave(const QString& numero) {
  if (!e_.auditoria.TestaAcesso(QStringLiteral("4.32.02.008"))) return;
  const auto n = nota(numero);
  if (!n || !preparaEPergunta()) return;
  QString chave = n->chave;
  if (funcoes::PerguntaSimNao(QStringLiteral("VENDRINO"), QStringLiteral("Deseja digitar chave de acesso?"))) {
    chave = funcoes::CaixaEntrada(QStringLiteral("Vendrino - WebServices Consulta"), QStringLiteral("Chave de Acesso"));
    // An empty entry ends the call before the query and before the audit entry.
    if (chave.isEmpty()) return;
  }
  funcoes::MensagemSistema(QStringLiteral("Chave de acesso a ser consultada: ") + chave);
  consulta(chave);
  mostraMotivo();
  e_.auditoria.LogOperacao({}, n->cliente, QStringLiteral("Consulta Efetuada  Referente a Chave de Acesso: ") + chave);
  ofereceRetorno();
}

}  // namespace nfevendrino

namespace nfevendrino {

// Calls PreparaComponente directly because preparaEPergunta would also ask for confirmation.
void ConsultaSEFAZ::ConsultarCarta(const QString& chave) {
  PreparaComponente(e_, nfe_);
  nfe_.NotasFiscais().Clear();  // the reply is not written into a document loaded before
  consulta(chave);
  mostraMotivo();
  ofereceRetorno();
}

}  // namespace nfevendrino
