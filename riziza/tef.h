#pragma once
// The card manager's exchange files (requests and replies of the dial-up networks), and the start-up
// undo of a transaction that an earlier run left unconfirmed.
#include <QString>
#include <QStringList>
#include <functional>

namespace riziza {

class TTEF {
 public:
  // The folders of network 0 and network 1 (each holding "req" and "resp").
  TTEF(QString pastaRede0 = {}, QString pastaRede1 = {});
  int Rede = 0;
  bool AutoGP = false;
  int Sequencia = 0;
  // Reply fields.
  QString Status, Identificacao, NomeRede, NSU, Finalizacao, Mensagem;
  double Valor = 0;
  int QtdLinhas = 0;
  QStringList Linhas;

  QString pastaRede() const;
  QString arquivoResposta() const;  // resp/IntPos.001 of the network
  QString arquivoRequisicao() const;
  bool ExisteResposta();
  // Reads the reply file into the fields; false when it cannot be read.
  bool LeResposta(QString& status);
  // Hands an undo request ("NCN") for the last reply to the manager.
  bool NaoConfirma();
  void ApagaResposta();
  // Asks the manager whether it is active (an "ATV" request) and waits up to 7 s for its status file;
  // with AutoGP set, a silent manager is started from `programa` and asked once more. Nothing is
  // shown. False when the manager never answered; the unanswered request is taken back.
  bool VerificaGerenciador(const QString& programa = {});
  // How the manager program is started (a detached process by default).
  std::function<bool(const QString& programa)> iniciaGerenciador;

 private:
  bool enviaRequisicao(const QStringList& linhas);
  void limpaCampos();
  QString pasta0_, pasta1_;
};

// Finds a file in a folder without regard to case, as the card managers write either spelling.
QString arquivoSemCaixa(const QString& pasta, const QString& nome);

}  // namespace riziza
