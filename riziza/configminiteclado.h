#pragma once
// The mini-keyboard map of the counter: one key per sale-screen command and four product shortcut keys,
// read from and written to "MINITECLADO.TXT" in the program folder.
#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/dialogs.h"

class QLineEdit;
class QPushButton;

namespace riziza {

class TFVendaRiziza;

class TFConfigMiniTeclado : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFConfigMiniTeclado(TFVendaRiziza& venda, QWidget* parent = nullptr);

  // The 26 fields in the map's order: the 18 commands, then each shortcut key followed by its barcode.
  QList<QLineEdit*> campos;
  QPushButton* btnOk;

  QLineEdit* campo(const char* nome) const;
  // Leaving barcode field n (1 to 4): a blank one or a product of the company. False when it stays.
  bool saiCodigoProduto(int n);
  // The checks and the writing of the close. False (with the message, focus on the field) when it stays open.
  bool FormClose();
  void done(int resultado) override;

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  void carrega();
  bool grava();

  TFVendaRiziza& venda_;
  // Lines of the file that this map does not hold (the payment keys and flags of the fuller setup), kept.
  QStringList outras_;
};

// The sale form's offer to configure a missing map opens it.
void RegistraConfigMiniTeclado(TFVendaRiziza& venda);

}  // namespace riziza
