#pragma once
// A dial-up card manager of our own, which cannot run here: it takes the request left in its network's "req"
// folder, acknowledges it with "IntPos.Sts" and answers card and administrative requests with the reply a
// test scripted (approved with its voucher, declined, given up by the customer), and keeps every transaction
// it authorised with its end (confirmed, undone or still pending). It answers at each pause of the program
// waiting (it stands in as the sleeper) or when asked directly; a stopped manager takes nothing.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/currency.h"

namespace vd::devices {

class EmulatedTefManager final : public Sleeper {
 public:
  // `pasta` is the network's folder (with "req" and "resp"); `rede` the network name its replies carry.
  explicit EmulatedTefManager(QString pasta, QString rede = QStringLiteral("REDECARD"));

  enum class Resultado { Aprova, Recusa, Desiste };
  struct Roteiro {
    Resultado resultado = Resultado::Aprova;
    QStringList comprovante{QStringLiteral("COMPROVANTE DE VENDA"), QStringLiteral("CARTAO ************1234"),
                            QStringLiteral("\"  VALOR APROVADO  \"")};
    int parcelas = 0;
    // A reply to an earlier request comes first (as a manager that kept one), then the right one.
    bool respostaAntiga = false;
    // An administrative cancellation: the NSU of the transaction it cancelled (field 025).
    QString nsuCancelada;
    QString mensagem;  // the operator message of an approval, "TRANSACAO APROVADA" when empty
  };
  // The answer to the next card, cheque or administrative request (approval with its voucher when none).
  void roteiro(Roteiro r) { roteiros_.push_back(std::move(r)); }

  enum class Estado { Pendente, Confirmada, Desfeita };
  struct Transacao {
    QString nsu, finalizacao, comando;
    Currency valor;
    Estado estado = Estado::Pendente;
    int confirmacoes = 0, desfeitas = 0;
  };
  const std::vector<Transacao>& transacoes() const { return transacoes_; }
  // Every request taken, in order, as its fields ("000-000" -> "CRT").
  const std::vector<QMap<QString, QString>>& requisicoes() const { return requisicoes_; }
  QStringList comandos() const;

  bool rodando = true;
  // The next administrative requests it lets lapse untaken, each for as long as the program waits on it (the
  // manager busy on its own screen); a later request is taken again.
  int administrativosIgnorados = 0;
  int esperadoMs = 0;               // the pauses the program made while this manager stood in as the sleeper
  std::shared_ptr<Sleeper> tambem;  // where the pauses go on to (a test's own sleeper), when set

  // Takes the pending request and answers it; true when there was one to take.
  bool atende();
  void sleepMs(int ms) override;

  // A reply an interrupted run left behind: approved, never confirmed (its transaction is kept pending).
  void deixaRespostaPendente(const QString& nsu, Currency valor, int identificacao = 1);

  QString arquivoResposta() const;

 private:
  void responde(const QMap<QString, QString>& pedido);
  void fecha(const QMap<QString, QString>& pedido, bool confirma);
  QByteArray resposta(const QString& comando, int identificacao, Currency valor, const Roteiro& r, const QString& nsu,
                      const QString& finalizacao) const;
  QString pasta_, rede_;
  std::vector<Roteiro> roteiros_;
  std::vector<Transacao> transacoes_;
  std::vector<QMap<QString, QString>> requisicoes_;
  std::optional<QByteArray> respostaSeguinte_;
  QString ignorando_;  // the identification of the administrative request being let lapse
  int proximoNsu_ = 1;
};

}  // namespace vd::devices
