// The fixed order of the tables in the eight operations builders and the two system builders.
#include <QByteArray>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "util/schema/system/system_tables.h"

namespace vd::schema {

namespace {

using TableList = std::vector<const TableDef*>;

// Assembles the table lists of the ten builders from smaller groups, fixing which tables each
// builder handles and in what order. Most builders either join whole groups end to end or pass a
// single group through unchanged; the second system builder instead picks tables by name, because
// its order cuts across groups. Joined and picked lists are built on the first call and kept,
// holding pointers to definitions owned by the groups. The remaining code keeps one shared set of
// seed hooks, which the repair steps and the step after the eighth operations builder consult when
// they run.
TableList concat(std::initializer_list<const TableList*> groups) {
  TableList out;
  // Appending at the end keeps both the order of the groups and the order inside each group:
  // groups {A, B} and {C} give A, B, C. Duplicates are not removed, so a table listed in two
  // groups would appear twice. The group pointers are dereferenced without a check and must not be
  // null.
  for (const TableList* g : groups) out.insert(out.end(), g->begin(), g->end());
  return out;
}

// The second system builder interleaves tables of several groups; they are picked by name.
TableList byName(std::initializer_list<const TableList*> groups, std::initializer_list<const char*> names) {
  TableList out;
  // The outer loop runs over the names, so the result follows the order of the names and not that
  // of the groups. A name given twice yields its table twice, and a table that no name mentions is
  // left out without an error.
  for (const char* name : names) {
    const TableDef* found = nullptr;
    // The search does not stop at a match, so if two definitions shared a name, the one in the
    // later group, or later in the same group, would win. The comparison is case-sensitive, so
    // names must be spelled exactly as in the definitions.
    for (const TableList* g : groups)
      for (const TableDef* t : *g)
        if (qstrcmp(t->name, name) == 0) found = t;
    // A misspelt or removed table stops the builder here instead of being skipped silently. Since
    // utilitario2Tables calls this while initialising its static list, the exception reaches its
    // caller and the list stays unbuilt; the next call tries again and fails the same way.
    if (!found) throw std::logic_error(std::string("system builder names an unknown table: ") + name);
    out.push_back(found);
  }
  return out;
}

}  // namespace

const TableList& operacoes1Tables() {
  // Initialised once, on the first call, and thread-safe under the C++ rules for local statics.
  // Calling the group functions here, and not from a namespace-scope object, avoids depending on
  // the initialisation order of different source files.
  static const TableList tables = concat({&commissionCashInvoiceTables(), &orderLinkAndTabTables(),
                                          &stockPayablesPurchaseTables(), &shelfLabelServiceOrderTables()});
  return tables;
}

const TableList& operacoes2Tables() {
  // A single group needs no joining, so its own list is returned by reference. Changing that
  // group's order therefore changes this builder's order directly.
  return equipmentChequeTransactionTables();
}

const TableList& operacoes3Tables() {
  return chequeGridQuoteCollectionTables();
}

const TableList& operacoes4Tables() {
  // Four groups follow one another in the order written; moving an argument moves all the tables
  // of that group within the builder.
  static const TableList tables =
      concat({&salesOrderItemPaymentTables(), &purchaseWeighingBillTyreCostTables(),
              &itemComplementPharmacyCat52Tables(), &warrantyContractCardConsignmentTables()});
  return tables;
}

const TableList& operacoes5Tables() {
  return certificatePackingCouponTables();
}

const TableList& operacoes6Tables() {
  // The sales-order headers come first here, while their items and payments belong to
  // operacoes4Tables, so the tables of one subject can be spread over several builders.
  static const TableList tables =
      concat({&salesOrderHeaderTables(), &bulletinEpiFinanceTables(), &memberAttendanceModuleTables(),
              &purchaseItemEpharmaFuelbookTables(), &changeQueueEfdTables(), &pumpReadingShipmentLetterTables()});
  return tables;
}

const TableList& operacoes7Tables() {
  static const TableList tables = concat({&webshopQueueSaleSatelliteTables(), &fuelRegisterCountImportTables()});
  return tables;
}

const TableList& operacoes8Tables() {
  static const TableList tables = concat({&invoiceSatellitePickingSatTables(), &incomingCteTables(),
                                          &replicationSalesTargetTables(), &bankPaymentFileItemTaxTables()});
  return tables;
}

const TableList& utilitario1Tables() {
  return installationTables();
}

const TableList& utilitario2Tables() {
  // The groups only say where to look; the names decide what is taken and when. PARAMG comes
  // first, and tables of the other groups alternate after it, such as COBSICOOB between CONFIGOS
  // and CONFVISUAL. A table added to one of these groups must also be named here, or this builder
  // passes it over.
  static const TableList tables = byName(
      {&generalParametersTable(), &bankBillingTables(), &userReportVersionAuditTables()}, {"PARAMG",
                                                                                           "CONFCPROD",
                                                                                           "CONFCPRODI",
                                                                                           "COITAU",
                                                                                           "COHSBC",
                                                                                           "COSANTANDER",
                                                                                           "COBRADESCO",
                                                                                           "COCAIXAFEDERAL",
                                                                                           "COSUDAMERIS",
                                                                                           "COBBRASIL",
                                                                                           "USUARIOEMPRESA",
                                                                                           "CONFIGOS",
                                                                                           "COBSICOOB",
                                                                                           "CONFVISUAL",
                                                                                           "MENURELATORIO",
                                                                                           "RELATORIOS",
                                                                                           "RELATORIOSACESSO",
                                                                                           "PARAMGMODULOS",
                                                                                           "RELATORIOSSQLPARAM",
                                                                                           "RELATORIOSSQLPARAMCAMPOS",
                                                                                           "VERSAO",
                                                                                           "LOGOPERACAO",
                                                                                           "LOG",
                                                                                           "CONFIGBO",
                                                                                           "LOGLANCACARTAO"});
  return tables;
}

// Gives access to the one set of hooks shared by the whole program. The reference is mutable so
// that other code can install its functions, and this must happen before the repair steps run: a
// hook that is still empty is skipped without an error. The permission, help-text and code-table
// fills all read from this object. Nothing here locks it, so installing a hook must not overlap
// with a running step.
SeedHooks& seedHooks() {
  static SeedHooks hooks;
  return hooks;
}

// Runs the code-table fill through its hook, handing on the caller's repair context so that the
// fill works on the same database. With no hook installed it does nothing, and the code tables
// keep whatever rows they have. An exception from the hook is not caught and reaches the caller.
void operacoes8After(RepairContext& ctx) {
  // The code tables exist with their keys at this point; the fill empties and refills them.
  if (seedHooks().insereTabelasSisPag) seedHooks().insereTabelasSisPag(ctx);
}

}  // namespace vd::schema
