#pragma once
// The store's register of cheques received (CONTCHEQUE): one row per cheque with a six-digit control number
// per company. A cheque recorded with the destination DEVOLVIDO (returned unpaid) becomes an open instalment
// "CHEQUE DEV" of its customer in PEDIVEV, in the same transaction as the cheque's row.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/db.h"

namespace riziza {

// The codes of the magnetic line at the foot of a cheque.
struct Cmc7 {
  QString banco, agencia, compensacao, cheque, conta;  // conta: five digits, "-", check digit
};
// The codes of a CMC7 line once it holds more than 33 characters; nothing before.
std::optional<Cmc7> leCmc7(const QString& linha);

struct Cheque {
  // The payment the cheque paid (part of the row's key; empty for a cheque entered at this screen).
  QString pedido, cliente, documento;
  QDate vencimentoPagamento;
  QString numero;  // control number "000001"
  QDate entrada, vencimento, saida;
  QString endossante, assinante, banco, numeroCheque;
  vd::Currency valor;
  QString destino, descDestino;
  bool processa = true;
  Cmc7 cmc7Codigos;
  QString cmc7;
};

// How the grid is searched.
enum class BuscaCheque { Numero, Banco, NumeroCheque, Entrada, Saida, Vencimento, Cmc7, Todos };

class RegistroCheques {
 public:
  RegistroCheques(Database& db, QString empresa) : db_(db), empresa_(std::move(empresa)) {}

  // "000001" without cheques, else the company's highest number + 1.
  QString proximoNumero() const;
  // The company's cheque with that control number, read afresh.
  std::optional<Cheque> busca(const QString& numero) const;
  // The control number of the company's cheque with that cheque number (the duplicate notice).
  std::optional<QString> numeroDoCheque(const QString& numeroCheque) const;
  // An earlier cheque of the company drawn on the same account.
  std::optional<Cheque> mesmaConta(const Cmc7& c) const;
  // The grid: the company's rows newest first, narrowed by the search (`Todos`: every company's rows).
  std::vector<Cheque> lista(BuscaCheque busca = BuscaCheque::Numero, const QVariant& valor = {}) const;
  QStringList bancos() const;                        // distinct bank names
  QStringList descDestinos() const;                  // distinct destination descriptions, in order
  QString nomeCliente(const QString& codigo) const;  // CLI_RAZAO, empty when unknown

  // What a recording did.
  struct Gravado {
    bool novo = false;
    QString clienteParcela;  // the customer given the instalment of a returned cheque (empty: none)
  };
  // Writes the cheque (a new row, or the row of its number updated) and, for a returned cheque, its open
  // instalment, all in one transaction. `cliente` is the customer of the endorser. The caller checked the
  // right of the operation.
  Gravado grava(const Cheque& c, const QString& cliente, const QDate& dataTrabalho);
  // Deletes the company's cheque of that number; false when there is none.
  bool exclui(const QString& numero);

  Database& db() const { return db_; }
  const QString& empresa() const { return empresa_; }

 private:
  void gravaParcelaDevolvida(const Cheque& c, const QString& cliente, const QDate& dataTrabalho);
  Database& db_;
  QString empresa_;
};

}  // namespace riziza
