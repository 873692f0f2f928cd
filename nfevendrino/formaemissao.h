#pragma once
// The emission form chosen on the generation page. The TXT file and the XML both take what they say of it
// from here, so the two never tell different forms.
#include <QString>
#include <optional>

#include "nfe/document/xml/conversao.h"
#include "platform/core/datetime.h"

namespace nfevendrino {

enum class ModoEmissao { Normal, Contingencia, OffLine, SCAN, DPEC };

// The document's form for the mode; its code ("1", "2", "9", "3", "4") is what the file and the XML carry.
vd::nfe::TdfeTipoEmissao TipoEmissao(ModoEmissao modo);

// Why the document leaves in contingency, and since when.
struct JustificativaContingencia {
  QString xJust;
  vd::TDateTime dhCont;  // empty: the document keeps its own
};

// Contingência, DPEC and SCAN ask the operator why, in an input box titled after the form, again while the
// text has fewer than 15 characters; nullopt when the box is cancelled. Normal and Off-line ask nothing.
std::optional<JustificativaContingencia> PedeJustificativa(ModoEmissao modo);

}  // namespace nfevendrino
