#pragma once
// Routines that work on the sale screen itself: surcharge/discount set-up, the cash-movement screen
// and the import of a pharmacy-benefit sale file.
#include <QString>

namespace funcoes {

void ConfiguraAcrescimoDesconto(bool mostra);
// Opens the cash-movement screen when no sale is under way and the user holds the right (or a
// supervisor releases it); returns without a word while a sale is open.
void AbreMovimentoCaixa();
// Enters the items of the benefit client's "FUNCIONALCARD.XML" into the sale.
void ImportaVendaFuncionalCard();

}  // namespace funcoes
