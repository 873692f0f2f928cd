// The permission catalogue NIVEIS: every permission code of the suite with its indented caption, its
// activation value and its menu flag. Two fills run one after the other on every Firebird update.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::seeds {

struct NivelBlock {
  enum class Kind {
    Append,  // the row is appended when its code is missing; an existing row is left as it is
    Upsert,  // appended when missing; an existing row gets the update columns below
    Delete,  // an obsolete code: its row is deleted when present
  };
  const char* code;
  Kind kind;
  int indent = 0;                       // spaces before the caption in NIV_DESCRICAO
  const char* caption = nullptr;        // UTF-8
  unsigned flags = 0;                   // kMenu, kNoAtivado
  int updateIndent = 0;                 // with updateCaption
  const char* updateCaption = nullptr;  // NIV_DESCRICAO of an existing row; nullptr: kept
  const char* updateMenu = nullptr;     // NIV_MENU of an existing row; nullptr: kept
  const char* updateAtivado = nullptr;  // NIV_ATIVADO of an existing row; nullptr: kept
};
inline constexpr unsigned kMenu = 1;       // a new row gets NIV_MENU "True" (else "False")
inline constexpr unsigned kNoAtivado = 2;  // a new row's NIV_ATIVADO stays empty (else "Sim")
inline constexpr unsigned kSetsNivel = 4;  // the update names the code too (it writes the same value)

// The blocks of the first fill (modules 1 to 4, up to 4.59) and the rows of the second fill (4.60 to 7.26)
// in the order they run.
const std::vector<NivelBlock>& firstNiveisBlocks();
const std::vector<NivelBlock>& secondNiveisBlocks();

// The first fill: applies firstNiveisBlocks(). Rows of codes no block names are not touched.
void insereNiveis(schema::RepairContext& ctx);
// The second fill: applies secondNiveisBlocks(), removes the rows of the former receivables-generation
// screen before 7.22.10, then brings every row of the catalogue to NIV_ATIVADO "Sim" and NIV_MENU "True"
// or "False".
void insereNiveis2(schema::RepairContext& ctx);

}  // namespace vd::seeds
