#pragma once
// A Transaction Centre client of our own, which cannot run here: it takes the request handed over in the
// folder's "Req", answers payments and every other request awaiting a reply with what a test scripted
// (approved with its voucher, declined, no answer at all, a malformed reply) with the product blocks of a
// pre-authorisation, its retrieval and its effect, takes confirmations without answering, and keeps every transaction
// it approved with its end (confirmed, annulled or still pending). It answers at each pause of the program waiting (it
// stands in as the sleeper) or when asked directly.
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/currency.h"

namespace vd::devices {

class EmulatedTrnCentre final : public Sleeper {
 public:
  explicit EmulatedTrnCentre(QString pasta);

  enum class Resultado { Aprova, Recusa, SemResposta, Malformada };
  // The authoriser's verdict on one product of a pre-authorisation, retrieval or effect: its status and
  // the store price and discount in the reply's form (the net price asked and "00000" when empty).
  struct Produto {
    QString status = QStringLiteral("00");
    QString precoLoja, desconto;
  };
  struct Roteiro {
    Resultado resultado = Resultado::Aprova;
    QString status = QStringLiteral("00");  // the reply's status when approving
    QString instrucao;
    std::vector<Produto> produtos;  // by the products' order in the request (or the stored ones)
    QStringList comprovante{QStringLiteral("TRANSACTION CENTRE"), QStringLiteral("CARTAO ************4321"),
                            QStringLiteral("VALOR APROVADO")};
  };
  // The answer to the next request that awaits one (approval with its voucher when none is scripted).
  void roteiro(Roteiro r) { roteiros_.push_back(std::move(r)); }

  enum class Estado { Pendente, Confirmada, Anulada };
  struct Transacao {
    QString nsu, nsuAdmin;
    Currency valor;
    Estado estado = Estado::Pendente;
  };
  const std::vector<Transacao>& transacoes() const { return transacoes_; }
  // Every request taken, in order, as its fields ("000-000" -> "0200").
  const std::vector<QMap<QString, QString>>& requisicoes() const { return requisicoes_; }

  int esperadoMs = 0;               // the pauses the program made while this client stood in as the sleeper
  std::shared_ptr<Sleeper> tambem;  // where the pauses go on to (a test's own sleeper), when set

  // Takes the first request handed over and answers it; true when there was one to take. A request
  // scripted to get no answer is left where it is.
  bool atende();
  void sleepMs(int ms) override;

 private:
  QString pasta_;
  std::vector<Roteiro> roteiros_;
  std::vector<Transacao> transacoes_;
  std::vector<QMap<QString, QString>> requisicoes_;
  int proximoNsu_ = 1;
  // The products of each pre-authorisation taken, by establishment NSU, for its retrieval.
  QMap<QString, QList<QMap<QString, QString>>> preAutorizacoes_;
};

}  // namespace vd::devices
