#pragma once
// The "ORBE" printer's own tables as the programs use them: the printer's payment form of a COBRA row, and the
// non-fiscal totaliser of a receipt. The virtual non-fiscal printer programs what it does not know yet; a fiscal
// printer's tables are its technician's.
#include <QString>
#include <optional>

namespace riziza {

class TFVendaRiziza;

namespace UOrbeFuncoes {

// The printer's index of a payment form: its COBRA code taken as an index, the code as a number, then its
// description (the part the printer keeps). The virtual printer programs a form it does not know and COBRA's
// code becomes the new index. Nothing, once the operator was told "não encontrada", when the printer has none.
std::optional<QString> LocalizaFormaPagamento(TFVendaRiziza& v, const QString& codigo, const QString& descricao);
// Programs the form on the virtual printer, with linked vouchers when its COBRA row prints them or takes cards,
// and writes the printer's index into the row's code. True when the printer then holds it.
bool ProgramaFormaPagamentoVirtual(TFVendaRiziza& v, const QString& descricao);
// The index of the non-fiscal totaliser `descricao` ("+" money in, "-" out): the virtual printer's own (the
// last of that name; programmed on first use); any other printer's is the first.
int LocalizaComprovanteNaoFiscal(TFVendaRiziza& v, const QString& descricao, const QString& tipo);

}  // namespace UOrbeFuncoes
}  // namespace riziza
