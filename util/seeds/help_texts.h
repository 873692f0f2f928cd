// The help texts of the general parameters per screen (PARAMGMODULOS): for each parameter and screen where
// it acts, where it takes effect, what it does there and the settings above and below it. Six steps write
// their rows on every Firebird update; a key written twice ends with its last texts.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "util/schema/tabledef.h"

namespace vd::seeds {

struct HelpText {
  enum class Guard {
    None,      // an error ends the fill (the first two rows)
    Informa,   // reported as "Vendrino informa " + the error's text
    Informa2,  // reported as "Vendrino informa: " + the error's text
  };
  const char* parametro;
  const char* modulo;
  const char* localAtivacao;  // UTF-8, tabs and carriage returns as stored
  const char* descProcesso;
  const char* nivelSuperior;
  const char* nivelInferior;
  Guard guard = Guard::Informa2;
};

// The rows of the six steps, each step in its order of writing.
const std::vector<std::vector<HelpText>>& helpTextSteps();

// Where a failed row is reported (util shows it in a message box); unset, the report is dropped.
void setHelpTextReporter(std::function<void(const QString&)> report);

// Writes every step's rows: a row whose texts already stand is not written again; any other is updated
// or inserted by its key. Rows of other keys are never touched, and nothing is deleted. A failing row is
// reported and the rest go on; a failure of an unguarded row ends the fill.
void processaParamGModulo(schema::RepairContext& ctx);

}  // namespace vd::seeds
