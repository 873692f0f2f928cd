/*
 * Declares the two request classes for notes issued to a company; in each, the caller sets the
 * input fields, makes the call and then reads the result fields, which the next reply overwrites.
 */
#pragma once
// The query of documents addressed to the company and their download.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

// Its defaults ask for all notes from all issuers. One reply may hold just part of the list, so
// indCont and ultNSURetorno must be checked after each call.
class TNFeConsNFeDest : public TNFeWebService {
 public:
  explicit TNFeConsNFeDest(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeConsNFeDest"); }
  QString CNPJ;
  TdfeIndicadorNFe indNFe = inTodas;
  TdfeIndicadorEmissor indEmi = ieTodos;
  // Position to continue from; empty is sent as 0, and a reply does not change it.
  QString ultNSU;
  int cStat = 0;
  QString xMotivo, verAplic, ultNSURetorno;
  bool indCont = false;
  QDateTime dhResp;
  TRetConsNFeDest retConsNFeDest;  // the last reply

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NfeConsultaDest"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeConsultaNFDest"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

// The overall cStat does not tell whether a given note arrived: compare Salvos or the entries of
// retDownloadNFe with Chaves.
class TNFeDownloadNFe : public TNFeWebService {
 public:
  explicit TNFeDownloadNFe(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeDownloadNFe"); }
  QString CNPJ;
  QStringList Chaves;  // at most 10
  int cStat = 0;
  QString xMotivo, verAplic;
  QDateTime dhResp;
  TRetDownloadNFe retDownloadNFe;  // the last reply
  QStringList Salvos;              // files written by the last call

 protected:
  void DefinirURL() override;
  QString NomeServico() const override { return QStringLiteral("NfeDownloadNF"); }
  QString SufixoAction() const override { return QStringLiteral("/nfeDownloadNF"); }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  QString TextoLog() override;
  QString TextoErro(const std::exception&) override;
};

}  // namespace vd::nfe
