#pragma once
// The road of one generated invoice after its TXT file, without the form: "Gerar XML" (the file read into
// the component and written as XML named by its key), "Validar / Assinar" (signed and checked against the
// schemas) and "Transmitir" (sent to SEFAZ and, once authorised, recorded with its protocol). Each outcome is
// written on the invoice's NFISCAL row in one transaction, with its audit row.
#include <QString>
#include <functional>

#include "nfe/document/danfe/danfefr.h"
#include "nfe/document/ws/orbenfe.h"
#include "nfevendrino/auditoria.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/leitortxt.h"
#include "nfevendrino/linhacomando.h"
#include "platform/data/connection.h"

namespace nfevendrino {

struct ImpressorasDANFE;

class FluxoNFe {
 public:
  FluxoNFe(vd::Connection& conexao, const Argumentos& argumentos, const Auditoria& auditoria,
           vd::nfe::TOrbeNFe& componente);

  ModoEmissao modo = ModoEmissao::Normal;  // the emission form chosen on the generation page
  QString PastaArquivos;                   // where the XML is written
  QString ArquivoXML, ChaveAcesso;         // of the last XML made

  // Before a generation: may this invoice be generated? An XML file already made is looked up at SEFAZ; an
  // invoice SEFAZ holds authorised (recorded "I" here when the row did not know it yet) or recorded authorised
  // is not generated again (the notice sends the operator to the reprint). A missing XML file of an invoice not
  // authorised is forgotten. A failed consultation is the component's exception.
  // An NFC-e not issued off-line first asks SEFAZ's service status (`ValidaStatusServico`, else the component's
  // own query): a failure is raised on.
  bool ValidaStatus();
  std::function<void()> ValidaStatusServico;
  // Right "4.32.01.001" first (refused: "Operação Bloqueada", false). An invoice in transmission, authorised or
  // cancelled is not read again: the operator is asked whether to look after it (`Manutencao`), false. Then the
  // justification of a contingency form (cancelled: false, nothing written), the audit row and, for an NFC-e,
  // the coupon row of its order dropped (the NFC-e stands for it). The document takes the emission form of
  // `modo`. A bad file is an ErroLeituraTXT and leaves nothing.
  bool GerarXML(const QString& caminhoTXT, ContextoLeitura contexto);
  // What the operator answered when GerarXML found the invoice transmitted: look after it on the operations
  // page, or leave the program.
  enum class Manutencao { Nenhuma, Operacoes, Encerrar };
  Manutencao manutencao = Manutencao::Nenhuma;
  // The XML loaded afresh, signed and checked against the schemas; a failure is the component's exception
  // and leaves the row as it was. Then status "A" (an NFC-e issued off-line or in contingency: "T", printed
  // later and not transmitted).
  void ValidarAssinar();
  // Status "T" with the audit row, then the lot sent and its receipt awaited. Authorised: status "I" with the
  // protocol and layout 310, then the records that follow an authorisation (the ICMS-ST payable when the
  // invoice has one, the totals as transmitted), true. Rejected, denied or unreachable: the row stays "T", the
  // component's text in `Mensagem`, false.
  bool Transmitir();
  // What the road after an authorisation is doing, for the form's transmission panel: the authorisation told,
  // then the payable's generation for an invoice with ICMS-ST.
  std::function<void(const QString&)> Andamento;
  QString Mensagem;
  QString Protocolo;
  // The printer (its template checked) that prints the DANFE, with its PDF, right after an authorisation; a
  // print that fails leaves the authorisation recorded and its text in `Mensagem`.
  vd::nfe::TOrbeNFeDANFEFR* Danfe = nullptr;
  // The same for an NFC-e: its printers as "ParamNFCe.ini" sets them, the establishment's copy as it asks.
  ImpressorasDANFE* ImpressorasNFCe = nullptr;

 private:
  void registrosAutorizacao();
  void consultaStatusServico();
  void excluiCupomDoPedido(const QString& pedido);
  void grava(const QString& status, bool comStatusNota, const QString& protocolo = {});
  QString documento(bool longo) const;
  QString campoNota(const char* coluna) const;  // of the invoice's row

  vd::Connection& c_;
  Argumentos a_;
  const Auditoria& auditoria_;
  vd::nfe::TOrbeNFe& componente_;
};

}  // namespace nfevendrino
