/*
 * Declares the client that voids a number range: callers fill the input fields and the
 * justification, run it, and read the outcome from the remaining public fields.
 */
#pragma once
// The voiding of a range of unused document numbers.
#include "nfe/document/ws/nfewebservice.h"

namespace vd::nfe {

class TNFeInutilizacao : public TNFeWebService {
 public:
  explicit TNFeInutilizacao(TOrbeNFe& owner);
  QString ClassName() const override { return QStringLiteral("TNFeInutilizacao"); }
  QString CNPJ;
  int Modelo = 55, Serie = 1, Ano = 0, NumeroInicial = 0, NumeroFinal = 0;
  QString Justificativa() const { return justificativa_; }
  // Checks the text before storing it, which is why the justification is not a plain public field
  // like the other inputs.
  void SetJustificativa(const QString& v);
  QString ID, versao, verAplic, xMotivo, Protocolo, XML_ProcInutNFe;
  TdfeTipoAmbiente tpAmb = taHomologacao;
  int cStat = 0, cUF = 0;
  QDateTime dhRecbto;

 protected:
  QString NomeServico() const override;
  QString SufixoAction() const override;
  void DefinirDadosMsg() override;
  void GravarRequisicao() override;
  void GravarResposta() override;
  bool TratarResposta() override;
  QString PrefixoArquivo() override;
  QString TextoLog() override;

 private:
  QString justificativa_;
  QString prefixo_;
};

}  // namespace vd::nfe
