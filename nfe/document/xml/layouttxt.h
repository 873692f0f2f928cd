#pragma once
// Record layouts of the government TXT rendering that the writer can fill next to the XML.
#include <QString>

namespace vd::nfe {

// The layout table for "1.10", "2.00" or "3.10" (upper-cased entries, each followed by LF CR);
// any other version gives the empty text.
QString CarregarLayoutTXT(const QString& versao);

}  // namespace vd::nfe
