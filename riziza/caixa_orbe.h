#pragma once
// The cash register's printouts on the "ORBE" fiscal printer: opening and closing as the workstation's
// managerial report, bleed and reinforcement as the printer's own documents.
#include <QString>
#include <QStringList>

#include "riziza/printouts/caixa_posprinter.h"

namespace riziza {

class TFVendaRiziza;

namespace UOrbeFuncoes {

// The managerial report lines of an opening or a closing (48 columns, amounts ending at column 44); empty for
// the other operations.
QStringList LinhasMovimentoCaixa(const Database& db, impressao::OperacaoCaixa op,
                                 const impressao::DadosImpressaoCaixa& d);
// The observation a bleed or reinforcement hands the printer.
QString ObservacaoMovimentoCaixa(const impressao::DadosImpressaoCaixa& d);
// Prints the operation once the printer answers; then the paper is cut. Printer errors reach the caller.
void ImprimeMovimentoCaixa(TFVendaRiziza& venda, impressao::OperacaoCaixa op, const impressao::DadosImpressaoCaixa& d);

// The e-Pharma documents on the printer, each twice as a managerial report, keyboard and mouse locked while they
// print and free again on every way out; printer errors reach the caller. The reprint of the voucher the e-Pharma
// client kept for the sale's transaction (`TransacaoEPharma`), nothing printed nor cut when its file is missing; the
// cancellation voucher of the sale's e-Pharma order (`PedidoEPharma`, `NSUEPharma`, `TransacaoEPharma`).
void ReimprimeEPharma(TFVendaRiziza& venda);
void CancelamentoEPharma(TFVendaRiziza& venda);

}  // namespace UOrbeFuncoes
}  // namespace riziza
