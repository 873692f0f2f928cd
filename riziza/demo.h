#pragma once
// The demo rows of an installation: one company, user "ADMIN" with password "123", salesperson "0001", the
// workstation's register, the walk-in customer "000001", a few products with bar codes (one weighed) and two
// payment forms; the parameters chosen so that a sale can be typed.
#include <QString>

namespace riziza {

// Seeds the demo rows into the installation in `pasta`, whose database util has configured and updated
// (`util --pasta=DIR --configurar-embutido --atualizar`). Only missing rows are added (a row there stays as it
// is, changed or not); the parameters are set once per installation; an existing IMPFIS.TXT stays. Throws
// std::runtime_error (nothing written to the database) when the installation is not ready.
void semeiaInstalacaoDemo(const QString& pasta);

}  // namespace riziza
