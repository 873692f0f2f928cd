#pragma once
// The issuing program's work without its form: the start with its command line, the database, the
// company's settings, the audit rows and rights, and the generation of the stored invoice's TXT file. The
// form (and tests) drive it.
#include <QString>
#include <functional>
#include <memory>

#include "nfevendrino/auditoria.h"
#include "nfevendrino/configuracao.h"
#include "nfevendrino/fluxonfe.h"
#include "nfevendrino/geradortxt.h"
#include "nfevendrino/linhacomando.h"
#include "platform/data/connection.h"

namespace nfevendrino {

class EmissorNFe {
 public:
  explicit EmissorNFe(QString pastaPrograma);

  Argumentos argumentos;
  ConfigBanco banco;
  ConfiguracaoNFe config;
  Auditoria auditoria;
  // "CAMINHONFE.TXT": folders and version of the TXT generation.
  QString caminhoNFe, caminhoNFCe, versao;
  OpcoesGeracao opcoes;

  const QString& pastaPrograma() const { return pasta_; }
  vd::Connection& conexao() const { return *conexao_; }

  // The form's creation: "ConfigBanco.ini" and the connection (each failure in its own error box; false
  // then, and the program ends). Paradox installations work on the local engine's data folder.
  bool conecta();
  // For tests and callers that hold a session already.
  void usaConexao(std::shared_ptr<vd::Connection> c, const QString& tipoBanco);

  // The first showing: defaults, the refusal of a start it cannot serve (notice, false), the settings files
  // repaired and loaded, "CAMINHONFE.TXT" read. False: the program ends.
  bool prepara();
  // The company's settings file loaded into `config` (made with the defaults when missing); without
  // `comAmbiente` the environment chosen stays. False when there is no file to be had (after the notice).
  bool carregaConfiguracao(bool comAmbiente);
  bool modoGestao() const { return !argumentos.temNumeroNota(); }
  // "[001138] VENDRINO - Nota Fiscal Eletrônica [3.10]" (or the NFC-e form) with the environment.
  QString titulo() const;

  // "Gerar NFe": refuses a folder that does not exist and an invoice SEFAZ holds authorised, runs the
  // generation and writes its audit row. Nullptr when refused before the generation started.
  std::unique_ptr<GeradorTXT> GerarNFe();
  // "Gerar XML" for the TXT file of the last generation, into the issuer folder "Arquivos Emissor NFe" (or
  // "NFCe") of the program folder; false when refused (no file yet, no right) or the file is bad (told).
  bool GerarXML();
  // The component that signs and transmits, and the invoice's road through it.
  vd::nfe::TOrbeNFe componente;
  std::unique_ptr<FluxoNFe> fluxo;
  QString caminhoArquivoTXT;  // of the last generation without errors
  // SEFAZ's service status asked before an NFC-e is generated; empty: the component's own query.
  std::function<void()> validaStatusServico;

 private:
  void leCaminhoNFe();
  void ligaContexto();
  QString pasta_;
  std::shared_ptr<vd::Connection> conexao_;
};

}  // namespace nfevendrino
