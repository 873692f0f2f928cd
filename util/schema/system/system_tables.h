// The operations and system tables of the Firebird schema: sales, invoices, orders, tabs, payables, bank
// payment files, parameters, permissions, users, reports, version and audit.
#pragma once

#include <vector>

#include "util/schema/tabledef.h"

namespace vd::schema {

// Tables of each builder, in the builder's fixed order.
const std::vector<const TableDef*>& operacoes1Tables();
const std::vector<const TableDef*>& operacoes2Tables();
const std::vector<const TableDef*>& operacoes3Tables();
const std::vector<const TableDef*>& operacoes4Tables();
const std::vector<const TableDef*>& operacoes5Tables();
const std::vector<const TableDef*>& operacoes6Tables();
const std::vector<const TableDef*>& operacoes7Tables();
const std::vector<const TableDef*>& operacoes8Tables();
const std::vector<const TableDef*>& utilitario1Tables();
const std::vector<const TableDef*>& utilitario2Tables();
const std::vector<const TableDef*>& modulosTables();  // the user-defined module tables

// What Operacoes8 runs after its tables: the code rows of the bank payment file (see seedHooks()).
void operacoes8After(RepairContext& ctx);

// The catalogue fills that live with the seed code (permission catalogue, parameter help texts, bank
// payment-file codes). The builders call them at their fixed places; a fill that is not set is skipped.
struct SeedHooks {
  BuilderFn insereNiveis = nullptr;          // first part of the permission catalogue NIVEIS
  BuilderFn insereNiveis2 = nullptr;         // second part, with the removal of obsolete entries
  BuilderFn processaParamGModulo = nullptr;  // help texts of the general parameters (PARAMGMODULOS)
  BuilderFn insereTabelasSisPag = nullptr;   // the ten code tables of the bank payment file
};
SeedHooks& seedHooks();

// One default row of the general parameters.
struct ParameterDefault {
  const char* code;
  const char* name;   // as seeded; stored upper-cased
  const char* value;  // nullptr: inserted without a value
};

struct ParameterLocalDifference {
  const char* code;
  const char* name;   // nullptr: the list's
  const char* value;  // nullptr: the list's
};

// The general-parameter defaults in the order of seeding, and the codes with special handling.
const std::vector<ParameterDefault>& parameterDefaults();
const std::vector<const char*>& parameterCodesWithRefreshedName();
// The local engine seeds the same list with these captions and defaults of its own.
const std::vector<ParameterLocalDifference>& parameterLocalDifferences();
const std::vector<const char*>& retiredParameterCodes();

// Tables of each group, in block order; the builders above are made of them.
const std::vector<const TableDef*>& commissionCashInvoiceTables();
const std::vector<const TableDef*>& orderLinkAndTabTables();
const std::vector<const TableDef*>& stockPayablesPurchaseTables();
const std::vector<const TableDef*>& shelfLabelServiceOrderTables();
const std::vector<const TableDef*>& equipmentChequeTransactionTables();
const std::vector<const TableDef*>& chequeGridQuoteCollectionTables();
const std::vector<const TableDef*>& salesOrderItemPaymentTables();
const std::vector<const TableDef*>& purchaseWeighingBillTyreCostTables();
const std::vector<const TableDef*>& itemComplementPharmacyCat52Tables();
const std::vector<const TableDef*>& warrantyContractCardConsignmentTables();
const std::vector<const TableDef*>& certificatePackingCouponTables();
const std::vector<const TableDef*>& salesOrderHeaderTables();
const std::vector<const TableDef*>& bulletinEpiFinanceTables();
const std::vector<const TableDef*>& memberAttendanceModuleTables();
const std::vector<const TableDef*>& purchaseItemEpharmaFuelbookTables();
const std::vector<const TableDef*>& changeQueueEfdTables();
const std::vector<const TableDef*>& pumpReadingShipmentLetterTables();
const std::vector<const TableDef*>& webshopQueueSaleSatelliteTables();
const std::vector<const TableDef*>& fuelRegisterCountImportTables();
const std::vector<const TableDef*>& invoiceSatellitePickingSatTables();
const std::vector<const TableDef*>& incomingCteTables();
const std::vector<const TableDef*>& replicationSalesTargetTables();
const std::vector<const TableDef*>& bankPaymentFileItemTaxTables();
const std::vector<const TableDef*>& installationTables();
const std::vector<const TableDef*>& generalParametersTable();
const std::vector<const TableDef*>& bankBillingTables();
const std::vector<const TableDef*>& userReportVersionAuditTables();

}  // namespace vd::schema
