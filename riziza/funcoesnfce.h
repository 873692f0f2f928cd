#pragma once
// The counter's NFC-e rows of an order: the company and the document type they are kept under, their issue
// and re-issue through the invoice-row store and the issuing program, and their release when the order is
// cancelled before the tax authority authorised its NFC-e.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "riziza/db.h"

class QDialog;
class QWidget;

namespace riziza {

// The company whose NFC-e the user issues: the given one when the installation does not number invoices by
// user (4.18.270 "Não"), otherwise the user's first company in USUARIOEMPRESA (empty when none).
QString EmpresaUsuarioNFCe(const Database& db, const QString& empresa, const QString& usuario);
// EMP_TIPONFCE of that company: the NF_TIPO of its NFC-e rows; empty when the company is not found.
QString TipoNFCeEmpresa(const Database& db, const QString& empresa, const QString& usuario);

// The company's NFC-e still being typed (kept but never sent to the tax authority) issued on the day before
// `data` or on `data`: a register is not opened or closed over them without a supervisor.
int ContaNFCePendentes(const Database& db, const QString& empresa, const QDate& data);

// Releases the order's NFC-e for the order's cancellation: both status columns of its row become "C" (nothing
// to do when it has none). An NFC-e the tax authority already authorised (printed or cancelled, with its
// protocol) is cancelled where it was issued: the error says so and nothing is written. Runs inside the
// caller's transaction.
void CancelaNFCePedido(Database& db, const QString& empresa, const QString& pedido, const QString& usuario);

// Whether the order's NFC-e (type "NC") reached the tax authority's answer: its row has both a status and a
// transmission protocol. False without a row.
bool StatusNFCePedido(const Database& db, const QString& empresa, const QString& pedido);

// The NFC-e management of the NF-e program (NFeVendrino, or NFeOld where only that one is installed) for the
// company, its NFC-e type and the user, waited for. An installation that does not issue NFC-e (4.18.519) gets
// the error. The name of the program looked for when neither is installed, empty when one ran.
QString GerenciaNFCe(const Database& db, const QString& empresa, const QString& tipo, const QString& usuario);

// The invoice-row store and the issuing programs, in the program's folder.
inline const QString kArmazemNotas = QStringLiteral("ServiceNoteStore.bpl");
inline const QString kProgramaNFe = QStringLiteral("NFeVendrino.Exe");
inline const QString kProgramaNFeAntigo = QStringLiteral("NFeOld.Exe");

// What an issue passes around: the order, its customer and the resolved company, the user, and the invoice
// number and type once the header has them.
struct EmissaoNFCe {
  QString cliente, empresa, usuario, pedido;
  QString numero, tipo;
};

// The customer's state against the company's (a customer abroad, "EX", passes): false after the refusal.
// Resolves `e.empresa` and answers the company's NFC-e type.
bool MesmoEstadoNFCe(const Database& db, EmissaoNFCe& e, const QString& empresa, QString& tipoEmpresa);
// An installation that does not issue NFC-e (4.18.519 not "Sim") is refused with an error.
void ExigeEmissaoNFCe(const Database& db);

// Issues the NFC-e of an order that has none: same-state and registration checks (the registration form
// `cadastro` comes back while the operator corrects the record), then the header, items, due dates, counter
// and the order's link in one transaction, then the issuing program. Nothing is written when a check or the
// store fails.
void GeraNFCePedido(Database& db, const QString& cliente, const QString& empresa, const QString& usuario,
                    const QString& pedido, double troco, QDialog& cadastro);
// Hands an order's NFC-e to the issuing program again: the header revised, a new number when the old one can
// no longer be used (the old one voided), a stuck transmission cleared.
void ReemiteNFCePedido(Database& db, const QString& cliente, const QString& empresa, const QString& usuario,
                       const QString& pedido, const QString& nota, double troco);

// The number the counter gives next ("000001" when it holds no number) and its advance.
QString ProximoNumeroNFCe(const Database& db, const QString& empresa, const QString& usuario);
void IncrementaNumeroNFCe(Database& db, const QString& empresa);
// False when another order holds the number.
bool NumeroNFCeLivre(const Database& db, const QString& empresa, const QString& numero, const QString& tipo,
                     const QString& pedido);
// The customer's record holds what an NFC-e needs; when not, the faults are shown and false returned.
bool ValidaCadastroClienteNFCe(const Database& db, const QString& cliente);
// Writes the header (operation 5, new; 6, revise the existing `e.numero`) through the store; false when the
// store refused or said why not. A store file missing from the program's folder ends the operation silently.
bool ExecutaServiceNoteStore(Database& db, const QString& arquivo, EmissaoNFCe& e, int operacao);
// The presence and payment indicators and the order's text of the invoice's header.
void GravaIndicadoresNFCe(Database& db, const EmissaoNFCe& e);
// The step window of an issue; the caller keeps it while the step runs.
std::unique_ptr<QWidget> MostraProgressoNFCe(const QString& titulo, const QString& texto, int passo, int passos);
// Starts the issuing program (the older one when it is missing and `aceitaAntigo`) with the values and waits for
// it; false when neither is installed or it did not start.
bool ExecutaProgramaNFe(const QStringList& valores, bool aceitaAntigo);
// The highest number of the company's NFC-e authorised (empty when none) and the invoice number to use from
// now on (a new one when the invoice was first issued on an earlier day and a higher number was authorised).
QString UltimoNumeroAutorizadoNFCe(const Database& db, const QString& empresa, const QString& tipo);
QString RenumeraNFCePedido(Database& db, const EmissaoNFCe& e, const QString& nota);

}  // namespace riziza
