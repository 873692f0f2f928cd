#pragma once
// The hand-over file of the tab program ("COMANDA.TXT"): its lines as the sale form takes them. The
// whole file is read and checked before anything of it is used, so that a file the tab program is still
// writing, or one that was damaged, is refused whole and left where it is.
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace riziza {

struct LinhaComanda {
  QString Tipo;  // "CO" a tab to sell, "CX" the cash screen, "OO" the sale screen without a tab
  // "CO"
  QString TipoComanda;           // positions 4-5
  QString Comanda;               // positions 7-12, as they stand
  QString Cliente;               // positions 14-19
  bool Fiscal = false;           // position 21 ("CO") or 4 ("CX", "OO") is "S"
  QString ModoImportacao;        // position 23
  QString Data;                  // positions 25-34, "dd/mm/yyyy"
  std::optional<int> Sequencia;  // positions 36-45, trimmed; none when blank
};

// Lines of the kinds above in file order (blank lines and other kinds are skipped), or the reason the
// file cannot be taken: not readable, not ended by CR LF (still being written), a NUL byte, or a line of
// a known kind whose fixed fields are missing or not what they must be.
std::variant<std::vector<LinhaComanda>, QString> LeArquivoComanda(const QString& arquivo);

}  // namespace riziza
