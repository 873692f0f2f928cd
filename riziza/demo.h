#pragma once
// The demo rows of a new installation: one company, user "ADMIN" with password "123", salesperson "0001",
// the workstation's register and a few products.
#include <QString>

namespace riziza {

// Seeds the demo rows into the installation in `pasta`, whose database util has configured and updated
// (`util --pasta=DIR --configurar-embutido --atualizar`). A database that already has a company is left as
// it is, and so is an existing IMPFIS.TXT. Throws std::runtime_error (nothing written to the database) when
// the installation is not ready.
void semeiaInstalacaoDemo(const QString& pasta);

}  // namespace riziza
