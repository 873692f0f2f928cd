/*
 * Registers the fills as function pointers and writes no rows itself. The schema side runs them
 * later with its own context; the list 11 writer has a setter apart from the other hooks.
 */
#include "util/seeds/install.h"

#include "util/schema/register/repairs.h"
#include "util/schema/system/system_tables.h"
#include "util/seeds/bank_codes.h"
#include "util/seeds/cest.h"
#include "util/seeds/help_texts.h"
#include "util/seeds/niveis.h"

namespace vd::seeds {

void installSeeds(std::function<void(const QString&)> reportRowError) {
  schema::SeedHooks& hooks = schema::seedHooks();
  hooks.insereNiveis = &insereNiveis;
  hooks.insereNiveis2 = &insereNiveis2;
  hooks.processaParamGModulo = &processaParamGModulo;
  hooks.insereTabelasSisPag = &insereTabelasSisPag;
  // An empty function is accepted and leaves row errors unreported.
  setHelpTextReporter(std::move(reportRowError));
  schema::reg::setGenericList11Writer(&writeCestList);
}

}  // namespace vd::seeds
