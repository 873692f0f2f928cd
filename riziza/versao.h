#pragma once
// The version history the login keeps in VERSAO, and the sale form caption built from its last row.
#include <QString>

namespace riziza {

class Database;

// Makes sure VERSAO holds the rows of the history; `linhas` limits how many (the start without login
// writes only the first eleven). Each row is its own short statement, as a concurrent login may add it.
void GravaVersoes(Database& db, int linhas = -1);
// "[0009] VENDRINO - Venda Balcão [Versão 4.1.0.0 - 10/10/2011]" from the last VERSAO row; the bare
// caption when the table is empty.
QString CaptionVersao(const Database& db);

}  // namespace riziza
