// Generic code list 11: the CEST codes (the tax-substitution specifier codes), each with the NCM/SH
// references and the description of its entry. Both the Firebird and the local engine's builder of
// TABGENERICAI write it after lists 1 to 10.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::seeds {

struct CestEntry {
  int id;            // TGI_ID, 1 to 801 without gaps
  int code;          // TGI_CODIGO: the seven digits SS.III.DD read as one number (01.001.00 -> 100100)
  const char* text;  // TGI_DESCRICAO, UTF-8 here; see cestText() for the entries without a published text
};

inline constexpr int kCestList = 11;  // TGI_IDTABGENERICA of the CEST entries

// The entries in ascending id order.
const std::vector<CestEntry>& cestEntries();

// The text an entry is stored with. The codes the published table no longer carries keep an explicit
// note instead of an invented description.
QString cestText(const CestEntry& e);

// Writes list 11 into TABGENERICAI: a missing entry is appended with its code and text; an existing one
// keeps its code and gets the entry's text when it holds another. Rows of other lists and ids are left.
void writeCestList(schema::RepairContext& ctx);

}  // namespace vd::seeds
