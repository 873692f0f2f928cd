#pragma once
// The tables the sale form's start and logins read, for installations whose schema tool has not
// created them yet (demo installations, and the local engine's first start). Existing tables are
// left untouched.
#include <QString>

namespace riziza {

class Database;

void criaTabelasBasicas(Database& db);

// A working demo installation in `pasta` on embedded Firebird: configuration files, the database
// and one company, user ("ADMIN", password "123"), salesperson and a few products. Existing files
// are kept. Throws std::runtime_error on failure.
void criaInstalacaoDemo(const QString& pasta);

}  // namespace riziza
