#pragma once
// "[1013] VENDRINO - Venda Balcão": the consumer's CPF or CNPJ for the fiscal coupon, checked by its check
// digits before the dialog lets the user go.
#include <QString>
#include <optional>

#include "platform/ui/dialogs.h"

class QLineEdit;
class QRadioButton;

namespace riziza {

class Database;

class TFSelCnpjCpf : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFSelCnpjCpf(QWidget* parent = nullptr);
  // With 4.18.292 "Sim": the document and type of the customer with this code, when it has one.
  void PreencheDoCliente(Database& db, const QString& cliente);
  QLineEdit* VPEDV_CNPJCPF;
  QRadioButton* RadioButton1;  // CPF
  QRadioButton* RadioButton2;  // CNPJ
  // The number that passed when the dialog closed: the digits, or "0" for none; nothing when it was left
  // empty (the sale keeps what it had).
  std::optional<QString> Numero;
  // Whether the number may close the dialog; a refusal shows its message box.
  bool Confere();

  // Every way of closing (the button, Esc, the close box) checks the number first.
  void done(int r) override;
};

// Asks the consumer's document at a sale's first item (4.18.143) and keeps it as the coupon's.
void PedeCpfCnpjConsumidor(Database& db, const QString& cliente, QString& documento, QWidget* parent);

}  // namespace riziza
