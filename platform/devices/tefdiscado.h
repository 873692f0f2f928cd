#pragma once
// The dial-up card managers' exchange files: a request "IntPos.001" in the network's "req" folder, the
// manager's acknowledgement "IntPos.Sts" and its reply "IntPos.001" in the "resp" folder, each line
// "NNN-SSS = value". The component writes requests, waits (bounded, through the injectable sleeper) for the
// acknowledgement, starts a silent manager when asked to, and parses the reply into its fields. It knows
// nothing of sales, printers or the database.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace vd::devices {

// A file of a folder found without regard to case, as the managers write either spelling; the exact path
// when none exists.
QString fileNoCase(const QString& folder, const QString& name);

class TTEF {
 public:
  // `raiz` holds the networks' folders "tef_dial" (0), "tef_disc" (1) and "webpos" (any other) and the
  // scratch copy of every request. A network's folder can be set apart (definePastaRede).
  explicit TTEF(QString raiz = {});
  void definePastaRede(int rede, const QString& pasta);

  int Rede = 0;
  bool AutoGP = false;  // a silent manager is started from its program and asked again
  bool SemFoco = false;
  int Sequencia = 0;  // the request identification (001-000), counted up for the life of the component

  // Reply fields (the last reply read).
  QString Cabecalho;           // 000
  QString Identificacao;       // 001: the identification of the request answered
  double ValorTotal = 0;       // 003 / 100
  QString Moeda;               // 004
  QString Status;              // 009: "0" approved
  QString NomeRede;            // 010
  QString TipoTransacao;       // 011
  QString NSU;                 // 012
  QString TipoParcelamento;    // 017
  int QuantidadeParcelas = 0;  // 018
  QDateTime DataComprovante;   // 022
  QDate DataPreDatado;         // 024
  QString NSUCancelada;        // 025
  QString Finalizacao;         // 027
  int QtdLinhas = 0;           // 028
  QStringList Linhas;          // 029, in file order, at most kMaxLinhas
  QString Mensagem;            // 030
  QString NomeAdministradora;  // 040
  static constexpr int kMaxLinhas = 800;

  QString pastaRede() const;
  QString arquivoRequisicao() const;  // req/IntPos.001 of the network
  QString arquivoResposta() const;    // resp/IntPos.001 of the network
  QString arquivoStatus() const;      // resp/IntPos.Sts of the network
  QString arquivoRascunho() const;    // the scratch copy of the last request

  // "ATV": is the manager active? With AutoGP a silent manager is started from `programa` (networks 0
  // and 1; a program that is not there is not started) and asked once more. False when nobody acknowledged; the
  // unanswered request is taken back.
  bool VerificaGerenciador(const QString& programa = {});
  // "CRT" (operation 0) or "CHQ" (any other) for the amount; true when the manager took it.
  bool Transacao(int operacao, double valor);
  // "ADM": the manager's administrative functions; true when taken.
  bool Administrativo();
  // Waits 400 ms, clears the reply fields and tells whether the network's reply file exists.
  bool ExisteResposta();
  // Reads the reply file into the fields and gives its status; false (fields cleared) when it cannot be read.
  bool LeResposta(QString& status);
  // "CNF" / "NCN" for the transaction of the last reply read; they do not wait. False when the request could
  // not be handed over (the manager has not taken an earlier confirmation or undo yet).
  bool Confirma();
  bool NaoConfirma();
  // Removes the network's reply and acknowledgement files (after a confirmation, an undo or a reply that
  // needs neither): a reply still present means a transaction never finished.
  void ApagaResposta();

  // How a silent manager program is started (a detached process by default); `OnMensagem` runs just before, the
  // reply's message cleared, so that the owner can tell the operator which manager is being started.
  std::function<bool(const QString& programa)> iniciaGerenciador;
  std::function<void()> OnMensagem;
  // The bound of one wait for the acknowledgement.
  int esperaStatusMs = 7000;

 private:
  bool enviaRequisicao(const QStringList& linhas);
  bool aguardaStatus();
  void limpaCampos();
  QString raiz_;
  QString pastas_[3];
};

}  // namespace vd::devices
