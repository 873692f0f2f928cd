/*
 * Holds two calls to the national service: one lists the notes issued to a CNPJ, the other fetches
 * notes by access key. Both follow the same path: the constructor sets layout and file prefixes,
 * DefinirDadosMsg builds the request from the public fields, and TratarResposta copies the reply
 * into fields that TextoLog later prints. Only the download writes documents itself, and it lists
 * their paths in Salvos.
 */
#include "nfe/document/ws/nfeconsnfedest.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TNFeConsNFeDest::TNFeConsNFeDest(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stConsNFeDest;
  Layout = loNfeConsultaDest;
  PrefixoEnvio = QStringLiteral("con-nfe-dest");
  PrefixoResposta = QStringLiteral("nfe-dest");
}

void TNFeConsNFeDest::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TNFeConsNFeDest::DefinirDadosMsg() {
  TConsNFeDest m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  m.CNPJ = SomenteDigitos(CNPJ);
  m.indNFe = indNFe;
  m.indEmi = indEmi;
  // A first query with no position set sends 0 rather than an empty value.
  m.ultNSU = ultNSU.isEmpty() ? QStringLiteral("0") : ultNSU;
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeConsNFeDest::TratarResposta() {
  RetornoDados = Resultado({QStringLiteral("nfeConsultaNFDestResult")});
  LerResposta(retConsNFeDest, "retConsNFeDest");
  const TRetConsNFeDest& r = retConsNFeDest;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  // When this is true there is more to fetch. The new position goes to ultNSURetorno and ultNSU
  // stays as it was, so the caller must copy it over before asking again.
  indCont = r.indCont == icPossuiMaisDocumentos;
  ultNSURetorno = r.ultNSU;
  Mensagem = xMotivo;
  // An empty result (137) is as much a success as a list of notes (138).
  return cStat == 137 || cStat == 138;
}

QString TNFeConsNFeDest::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhResp)) +
         Linha(QStringLiteral("Ind. Continuação: "), indCont ? QStringLiteral("1") : QStringLiteral("0")) +
         Linha(QStringLiteral("Último NSU: "), ultNSURetorno);
}

QString TNFeConsNFeDest::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Consulta NF-e Destinadas:\r\n- Inativo ou Inoperante tente novamente.");
}

TNFeDownloadNFe::TNFeDownloadNFe(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stDownloadNFe;
  Layout = loNfeDownloadNF;
  PrefixoEnvio = QStringLiteral("ped-down-nfe");
  PrefixoResposta = QStringLiteral("down-nfe");
}

void TNFeDownloadNFe::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TNFeDownloadNFe::DefinirDadosMsg() {
  TDownloadNFe m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  m.CNPJ = SomenteDigitos(CNPJ);
  // Takes the first ten keys at most: with 12 in Chaves the last two are not asked for, and the
  // list itself is unchanged.
  for (const QString& k : Chaves.mid(0, 10)) m.Chaves.Add().chNFe = SomenteDigitos(k);
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TNFeDownloadNFe::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("nfeDownloadNFResult")});
  Salvos.clear();
  LerResposta(retDownloadNFe, "retDownloadNFe");
  const TRetDownloadNFe& r = retDownloadNFe;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  Mensagem = xMotivo;
  for (const TRetNFeCollectionItem& doc : r.retNFe) {
    // Each note has its own status besides the reply's; only 140, download available, carries a
    // document to store.
    if (doc.cStat != 140) continue;
    if (!chaveValida(doc.chNFe)) continue;  // the key names the file: nothing else may
    const QDateTime data = c.Arquivos().EmissaoPathNFe ? Momento(doc.dhEmi) : QDateTime();
    // The issuer's CNPJ comes from the key: two digits of state and four of year and month precede
    // it, so it starts at index 6 and runs for 14.
    const QString pasta = c.Arquivos().PastaDownload(QString(), doc.chNFe.mid(6, 14), data);
    const QString nome = doc.chNFe + QStringLiteral("-nfe.xml");
    if (owner_.GravarArquivo(nome, doc.procNFe, pasta)) Salvos << pasta + u'/' + nome;
  }
  // 139 says the request was processed, so the result can be true with Salvos empty.
  return cStat == 139;
}

QString TNFeDownloadNFe::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Recebimento: "), DataHora(dhResp));
}

QString TNFeDownloadNFe::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Download de NF-e:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vd::nfe
