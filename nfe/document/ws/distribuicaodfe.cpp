/*
 * Asks the national service for the documents that concern one CNPJ or CPF and stores those that
 * arrive. The caller fills cUFAutor, CNPJCPF, ultNSU and NSU; DefinirDadosMsg turns them into the
 * request, and TratarResposta copies the reply's status into the public fields, then walks the
 * unpacked documents and writes each one it can name. Salvos ends up holding the paths written,
 * and TextoLog reports from the same fields, so it describes the last reply read.
 */
#include "nfe/document/ws/distribuicaodfe.h"

#include "nfe/document/ws/nfewebservicecomum.h"

namespace vd::nfe {
using namespace servicos;

TDistribuicaoDFe::TDistribuicaoDFe(TOrbeNFe& owner) : TNFeWebService(owner) {
  status_ = stDistDFe;
  Layout = loNFeDistribuicaoDFe;
  PrefixoEnvio = QStringLiteral("con-dist-dfe");
  PrefixoResposta = QStringLiteral("dist-dfe");
  ElementoCabecalho.clear();
  ElementoCorpo = QStringLiteral("nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirURL() {
  DefinirURLServico(QStringLiteral("AN"));
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  TDistDFeInt m;
  m.tpAmb = nfe_.Configuracoes().WebServices().Ambiente();
  // The layout requires the author's state: the configured one unless another was given.
  m.cUFAutor = cUFAutor > 0 ? cUFAutor : nfe_.Configuracoes().WebServices().UFCodigo();
  m.CNPJCPF = SomenteDigitos(CNPJCPF);
  m.ultNSU = ultNSU;
  m.NSU = NSU;
  // The message class writes the request inside the nfeDadosMsg parameter of the operation.
  DadosMsg = mensagemGerada(m, VersaoDados);
}

bool TDistribuicaoDFe::TratarResposta() {
  TConfiguracoesNFe& c = nfe_.Configuracoes();
  RetornoDados = Resultado({QStringLiteral("nfeDistDFeInteresseResult")});
  // Emptied before the reply is read, so a reply LerResposta cannot read leaves no paths from an
  // earlier call.
  Salvos.clear();
  LerResposta(retDistDFeInt, "retDistDFeInt");
  const TRetDistDFeInt& r = retDistDFeInt;
  cStat = r.cStat;
  xMotivo = r.xMotivo;
  verAplic = r.verAplic;
  dhResp = Momento(r.dhResp);
  ultNSURetorno = r.ultNSU;
  maxNSU = r.maxNSU;
  Mensagem = xMotivo;
  // 137 (nothing found) and 138 (documents found) both count as success; the loop below does not
  // depend on either.
  const bool ok = cStat == 137 || cStat == 138;
  for (const TdocZipCollectionItem& d : r.docZip) {
    if (d.InfZip.isEmpty()) continue;
    QString nome, cnpj, xNome;
    TDateTime data;
    if (d.schema == schresNFe || d.schema == schprocNFe) {
      if (!chaveValida(d.resNFe.chNFe)) continue;
      // The suffix keeps the summary and the full document of one note in separate files, although
      // both are named by the same key.
      nome = d.resNFe.chNFe + (d.schema == schresNFe ? QStringLiteral("-resNFe.xml") : QStringLiteral("-nfe.xml"));
      cnpj = d.resNFe.CNPJCPF;
      xNome = d.resNFe.xNome;
      data = d.resNFe.dhEmi;
    } else if (d.schema == schresEvento) {
      if (!chaveValida(d.resEvento.chNFe)) continue;
      // The event code as the summary carries it: a type this layer does not know must not take the
      // name (and overwrite the file) of a known one.
      TLeitor leitor;
      leitor.setGrupo(d.InfZip);
      const QString tipo = leitor.LerTexto(QStringLiteral("tpEvento"));
      // Type, key and two-digit sequence form the name: 110111, a 44-digit key and sequence 1 give
      // 52 digits ending in 01.
      nome = SomenteDigitos((tipo.isEmpty() ? TpEventoToStr(d.resEvento.tpEvento) : tipo) + d.resEvento.chNFe +
                            QStringLiteral("%1").arg(d.resEvento.nSeqEvento, 2, 10, QChar(u'0'))) +
             QStringLiteral("-resEventoNFe.xml");
      cnpj = d.resEvento.CNPJCPF;
    } else if (d.schema == schprocEventoNFe) {
      // Only the digits of the Id name the file; an Id without digits is skipped.
      const QString id = SomenteDigitos(d.procEvento.Id);
      if (id.isEmpty()) continue;
      nome = id + QStringLiteral("-procEventoNFe.xml");
      cnpj = d.procEvento.CNPJ;
    } else {
      continue;
    }
    if (!NomeArquivoSeguro(nome)) continue;
    if (c.Arquivos().Salvar) {
      // Only the note branch fills data and xNome, so events pass them on empty.
      const QString pasta =
          c.Arquivos().PastaDownload(xNome, cnpj, c.Arquivos().EmissaoPathNFe ? Momento(data) : QDateTime());
      if (owner_.GravarArquivo(nome, d.InfZip, pasta)) Salvos << pasta + u'/' + nome;
    }
  }
  // Depends on the status alone: a skipped or unwritten document does not fail the call.
  return ok;
}

QString TDistribuicaoDFe::TextoLog() {
  return LinhasStatus(VersaoDados, QString::number(nfe_.Configuracoes().WebServices().AmbienteCodigo()), verAplic,
                      cStat, xMotivo) +
         Linha(QStringLiteral("Resposta: "), DataHora(dhResp)) + Linha(QStringLiteral("Último NSU: "), ultNSURetorno) +
         Linha(QStringLiteral("Máximo NSU: "), maxNSU);
}

QString TDistribuicaoDFe::TextoErro(const std::exception&) {
  return QStringLiteral("WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.");
}

}  // namespace vd::nfe
