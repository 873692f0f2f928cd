/*
 * Binds one client per SEFAZ service to a single TOrbeNFe and chains them into two operations:
 * sending a lot and voiding a number range. A client that reports failure has its message passed
 * to the owner's LevantarErro, which throws unless the log handler marks the error as treated.
 */
#include "nfe/document/ws/nfewebservices.h"

namespace vd::nfe {

TWebServices::TWebServices(TOrbeNFe& owner)
    : StatusServico(owner),
      Recepcao(owner),
      RetRecepcao(owner),
      Recibo(owner),
      Consulta(owner),
      Inutilizacao(owner),
      ConsultaCadastro(owner),
      EnvEvento(owner),
      ConsNFeDest(owner),
      DownloadNFe(owner),
      AdministrarCSCNFCe(owner),
      DistribuicaoDFe(owner),
      EnvioWebService(owner),
      owner_(owner) {}

bool TWebServices::Envia(const QString& lote, bool sincrono) {
  Recepcao.Lote = lote;
  Recepcao.Sincrono = sincrono;
  if (!Recepcao.Processar()) owner_.LevantarErro(Recepcao.Mensagem);
  // A synchronous send that already brought its answer needs no second call; otherwise the receipt
  // number of the first call is what RetRecepcao asks about.
  if (sincrono && Recepcao.RespostaSincrona()) return true;
  RetRecepcao.Recibo = Recepcao.Recibo.trimmed();
  if (!RetRecepcao.Processar()) owner_.LevantarErro(RetRecepcao.Mensagem);
  return true;
}

void TWebServices::Inutiliza(const QString& cnpj, const QString& justificativa, int ano, int modelo, int serie,
                             int inicial, int final) {
  const QString d = SomenteDigitos(cnpj);
  // The check comes before the client's fields are set, so a refused CNPJ leaves the previous
  // request data in Inutilizacao untouched.
  if (!ValidarCNPJ(d)) throw EOrbeNFeException(QStringLiteral("CNPJ: ") + d + QStringLiteral(", inválido."));
  Inutilizacao.CNPJ = d;
  Inutilizacao.Modelo = modelo;
  Inutilizacao.Serie = serie;
  Inutilizacao.Ano = ano;
  Inutilizacao.NumeroInicial = inicial;
  Inutilizacao.NumeroFinal = final;
  Inutilizacao.SetJustificativa(justificativa);
  if (!Inutilizacao.Processar()) owner_.LevantarErro(Inutilizacao.Mensagem);
}

}  // namespace vd::nfe
