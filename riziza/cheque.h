#pragma once
// "[1003] VENDRINO - Impressão de Cheques": a customer's cheque filled in by the printer (amount, payee, city and
// date). On the "ORBE" printer the cheque's magnetic line fills its bank fields when the dialog opens, the printer's
// cheque station prints it and the cheque goes into the cheque register (CONTCHEQUE); on the "TERMOPRINTER"
// printer the command library prints it at the places "CHEQUE.TXT" gives for its bank.
#include <QStringList>
#include <functional>
#include <map>

#include "platform/ui/dialogs.h"

class QLineEdit;
class QPushButton;
namespace vd {
class MaskEdit;
}

namespace riziza {

class TFVendaRiziza;

// "CHEQUE.TXT" beside the program: sections headed "[001]" (the bank's three characters after the bracket), lines
// "ColunaNumerico=15" inside them (the key from the line's first character, in its exact case; the value the rest of
// the line as written).
namespace arquivocheque {
// The thirteen places of a cheque, in the order the printer's library takes them.
extern const char* const kChaves[13];
// The file found beside the program whatever its case; empty when there is none.
QString Caminho();
// The bank codes of the file's section headers, in file order.
QStringList Bancos(const QString& arquivo);
// A bank's places: from its first header up to another bank's header (a further header of the same bank goes on
// with it); the later of a repeated key counts. Keys not given are missing.
std::map<QString, QString> Coordenadas(const QString& arquivo, const QString& banco);
}  // namespace arquivocheque

class TFCheque : public vd::SuiteDialog {
  Q_OBJECT
 public:
  explicit TFCheque(TFVendaRiziza& venda);
  static QString titulo() { return QStringLiteral("[1003] VENDRINO - Impressão de Cheques"); }

  QLineEdit *edtCpfCnpj, *edtComp, *edtBanco, *edtAgencia, *edtConta, *edtDV, *edtNCheque, *edtC3;
  vd::MaskEdit* mskData;
  QLineEdit* edtValor;
  QPushButton *btnImprimir, *btnSair;
  // The banks "CHEQUE.TXT" has places for.
  QStringList BancosCheque;

  // On the "ORBE" printer the magnetic line of the cheque in the station fills the bank fields.
  void FormShow();
  // Checks the bank (not on "ORBE"), date and amount, then prints on the workstation's printer when the sale is
  // fiscal; on "ORBE" a printed cheque is recorded. The dialog closes after a print.
  void btnImprimirClick();
  // The cheque's row in the register, numbered after the company's highest number ("000000" the first), and the
  // print run inside its transaction: the row stays only when the print went through.
  void GravaCheque(const std::function<void()>& imprime = {});

 private:
  // A refusal of the data: its box, the focus on its field.
  void recusa(const QString& texto, QWidget* campo);
  double valor() const;
  bool imprimeTermoprinter(const std::map<QString, QString>& coordenadas);
  TFVendaRiziza& venda_;
};

// Registers the dialog with the sale screen (its payment field and the mini keyboard's cheque key open it).
void RegistraImpressaoCheque(TFVendaRiziza& venda);

}  // namespace riziza
