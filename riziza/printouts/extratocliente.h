#pragma once
// The customer's payment statement: the instalments settled today (those still flagged for the
// customer's receipt, or all of them), their total, the signature block, and the customer's open
// instalments with interest by the payment form on the screen; the receipt flags are cleared once the
// last copy is built. Variant by general parameter 4.18.091 ("Não" / "Sim"); copies by EMP_VIAS.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/report/prepare.h"
#include "riziza/db.h"

namespace riziza {

class TFVendaRiziza;

namespace impressao {

struct EntradaExtrato {
  Database* db = nullptr;
  QString empresa;
  QString cliente;      // the sale's customer
  QString pedidoAtual;  // the order on the screen (4.18.386 "Sim" narrows the settled rows to it)
  QString cobranca;     // the payment form on the screen, whose correction gives the open rows' interest
  QDateTime agora;      // the computer's date (settlement date searched) and time (printed)
  // "Deseja Imprimir as Parcelas em Aberto?"; true for Yes.
  std::function<bool()> perguntaParcelasEmAberto;
};

// Builds the statement's lines (empty when 4.18.091 is neither "Não" nor "Sim") and clears the receipt
// flags of the customer's instalments settled today.
QStringList ExtratoCliente(const EntradaExtrato& e);

struct ContextoImpressao;

// The customer's points of each promotion that holds some, with their expiry. A "days" promotion's period
// starts, with `inicioAposRetirada`, at the entry after the last withdrawal (or the first positive one);
// otherwise at the first entry still within its period on `dataTrabalho`.
struct PontosExtrato {
  QString promocao;
  double pontos = 0;
  QString vencimento;  // dd/MM/yyyy, empty when the promotion does not expire
};
std::vector<PontosExtrato> PontosDoCliente(const Database& db, const QString& cliente, const QDate& dataTrabalho,
                                           bool inicioAposRetirada);

// The statement as a page report ("ExtratoCliente.fr3"): the company and customer, the instalments
// settled today as the variant chooses them with their total, every open instalment of the customer with
// its interest and the open total, the customer's points. Nothing (no page) when 4.18.091 is neither "Não"
// nor "Sim". Throws vd::report::ReportError for a missing or damaged template.
vd::report::PreparedReport PreparaExtratoCliente(const EntradaExtrato& e);
// The page report shown, written as a PDF or printed as the context says; the receipt flags of today's
// settlements are consumed once it is out. False when nothing went out (a notice tells why).
bool ImprimeExtratoClienteRelatorio(const ContextoImpressao& ctx, const EntradaExtrato& e);

// The statement's lines as a managerial report of the sale's fiscal printer, through its model's own report
// (on the BEMATECH each line cut or filled to 48 columns, a pause before each; the lines stop at the first
// refused one or when the printer reports no paper, and only a report that went well is fed and closed).
// Nothing without the fiscal printer or lines, or on a model whose table entry prints no statement.
void RelatorioGerencialExtrato(TFVendaRiziza& venda, const QStringList& linhas);

// The sale screen's statement: built from its customer and payment form; with mode "F" its lines go to the
// fiscal printer as a managerial report; with mode "N" to the workstation's text printer, each ended by
// CR LF, or, with the report manager "FAST" (4.18.244), the page report is shown.
void ImprimeExtratoCliente(TFVendaRiziza& venda, const QString& modo);

}  // namespace impressao
}  // namespace riziza
