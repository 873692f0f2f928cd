#pragma once
// Batch submission and the query of its receipt.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeRecepcao : public TNFeWebService {
 public:
  explicit TNFeRecepcao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRecepcao"); }
  QString Lote;
  bool Sincrono = false;
  // The last reply carried the protocol itself (false when it carried a receipt to query).
  bool RespostaSincrona() const { return respostaSincrona_; }
  QString versao, verAplic, xMotivo, Recibo, chNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0, TMed = 0, cStatProtocolo = 0;
  QDateTime dhRecbto;

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;

 private:
  bool respostaSincrona_ = false;
};

class TNFeRetRecepcao : public TNFeWebService {
 public:
  explicit TNFeRetRecepcao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRetRecepcao"); }
  bool Processar() override;
  QString Recibo;
  QString versao, verAplic, xMotivo, cMsg, xMsg, Protocolo, ChaveNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  TRetConsReciNFe RetConsReciNFe;  // the last reply, with its protocols
  int Chamadas = 0;                // calls made by the last Processar

 protected:
  void DefinirURL() override;
  QString NomeServico() const override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void EncerrarServico() override {}
  QString PrefixoArquivo() override;
  QString TextoLog() override;
  // The log of the receipt query without the message lines the batch client adds.
  QString LinhasRecibo() const;
  bool ProcessarProtocolos();
};

class TNFeRecibo : public TNFeRetRecepcao {
 public:
  explicit TNFeRecibo(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeRecibo"); }
  bool Processar() override { return TNFeWebService::Processar(); }

 protected:
  bool TratarResposta() override;
  void EncerrarServico() override { TNFeWebService::EncerrarServico(); }
  QString PrefixoArquivo() override { return TDFeWebService::PrefixoArquivo(); }
  QString TextoLog() override;
};

}  // namespace vd::nfe
