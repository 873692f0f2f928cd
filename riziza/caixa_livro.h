#pragma once
// The cash book CAIXALA as the cash register screen writes it: the opening row of a register day, its
// reopening, the rows of money moved in and out (with the double entry a payment form may ask for) and
// the carried balance. Every operation is one transaction together with its audit rows: it is written
// whole or not at all, and its errors reach the caller.
#include <QDate>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/currency.h"
#include "riziza/caixa.h"
#include "riziza/db.h"

namespace riziza {

// One row the screen writes.
struct LancamentoCaixa {
  QString tipo;       // "C", "D" or "I"
  QString descricao;  // upper case
  vd::Currency valor;
  QString cobranca;      // payment-form description
  QString tipoLacto;     // "AB", "SA", "EN", "RC", "CE"; empty on the closing's sales rows
  bool comConta = true;  // the ledger account is written (every row but the bleed's)
};

// Writes an audit row inside the operation's transaction (the sale form's LogOperacao).
using AuditoriaCaixa = std::function<void(const QString& texto)>;

class LivroCaixa {
 public:
  LivroCaixa(Database& db, QString empresa) : db_(db), empresa_(std::move(empresa)) {}

  // The ledger account of the cash rows: the installation's CONTACAIXARIZIZA, else "1.01.01.001".
  QString contaCaixa() const;
  // Highest order of the register day + 1, 1 for an empty day.
  int proximaOrdem(const QString& caixa, const QDate& data) const;
  // What the register's latest day left in it: from the register's last row back to its latest opening
  // row, credits added and debits subtracted (informative rows skipped); 0 without rows.
  vd::Currency saldoAnterior(const QString& caixa) const;
  // The opening row of a register day, if any.
  std::optional<Row> abertura(const QString& caixa, const QDate& data) const;
  // The latest opening row of the point of sale `pdv` among the company's rows (`soCaixa` set: among
  // the rows of that register only), in the cash book's date order.
  std::optional<AberturaCaixa> ultimaAberturaPdv(const QString& pdv, const QString& soCaixa = {}) const;
  // Whether the register is open on that date (its opening row not closed).
  bool aberto(const QString& caixa, const QDate& data) const;

  // Writes the opening row (order 1) and its audit row; false (nothing written) when the register day
  // already has rows.
  bool abre(const QString& caixa, const QDate& data, vd::Currency valor, const QString& funcionario, const QTime& hora,
            const AuditoriaCaixa& auditoria);
  // Sets the opening row open again, with its audit row.
  void reabre(const QString& caixa, const QDate& data, const AuditoriaCaixa& auditoria);
  // Writes the row, and its opposite twin when `partidaDobrada`, with consecutive orders; each row's
  // audit text is `auditoria(descricao)`; `extras` are further columns of both rows. Answers the orders
  // written. Inside a caller's transaction it joins it.
  std::vector<int> lanca(const QString& caixa, const QDate& data, const LancamentoCaixa& l, bool partidaDobrada,
                         const QString& funcionario, const std::function<void(const LancamentoCaixa&)>& auditoria,
                         const std::vector<std::pair<QString, QVariant>>& extras = {});

  // Whether the payment form asks for a double entry (COB_GERAPARTIDADOBRADA "True").
  bool geraPartidaDobrada(const QString& cobranca) const;
  bool cobrancaExiste(const QString& cobranca) const;
  QStringList cobrancas() const;
  // Rows of the register day in order.
  std::vector<Row> linhas(const QString& caixa, const QDate& data) const;

  Database& db() const { return db_; }
  const QString& empresa() const { return empresa_; }

  // One row; `extras` are further columns written by the program.
  void insere(const QString& caixa, const QDate& data, int ordem, const LancamentoCaixa& l, const QString& funcionario,
              const std::vector<std::pair<QString, QVariant>>& extras = {}) const;

 private:
  Database& db_;
  QString empresa_;
};

// Money in the audit texts and panels: ",0.00" with comma decimals.
QString formataValorCaixa(vd::Currency valor);
// A column read back as money.
vd::Currency valorCaixa(const QVariant& v);

}  // namespace riziza
