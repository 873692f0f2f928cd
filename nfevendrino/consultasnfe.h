#pragma once
// The lookups of the management report's filters: a customer of CLIENTE by name, document, code or city, and a
// CFOP of NATOPER by its description. Both are the suite's lookup dialog; the page takes the row under the cursor
// when they close.
#include "platform/ui/lookupdialog.h"

namespace nfevendrino {

// "VENDRINO - Nota Fiscal Eletrônica - Consulta de Cliente": every customer at first; the chosen filter's field
// lists the customers whose column begins with the text, in that column's order (a code is first filled to six
// digits).
vd::LookupDescription ConsultaCliente();
// "[0314] VENDRINO - Consulta de Natureza de Operação": the CFOPs by description, the grid at the first
// description equal to or after the text typed.
vd::LookupDescription ConsultaNatureza();

}  // namespace nfevendrino
