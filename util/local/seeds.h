#pragma once
// The rows the update writes into the local general-parameter table (PARAMG) and the rights tree (NIVEIS).
#include <vector>

namespace vd {
class Connection;
}

namespace vd::util::local {

struct ParameterRow {
  const char* code;
  const char* caption;
  const char* value;  // default of a new row; "" leaves it empty
};
const std::vector<ParameterRow>& parameterRows();

// What a rights step does to a row that is already there.
enum class PermissionAction {
  None,     // nothing
  Menu,     // NIV_MENU set to `presentMenu`
  Caption,  // NIV_DESCRICAO rewritten with `presentCaption` (and NIV_MENU set when `presentMenu` is given)
  Rewrite,  // the whole row rewritten: caption, "Sim" and `presentMenu`
  Delete,   // the row deleted (a missing one stays missing, nothing is inserted)
};

struct PermissionStep {
  const char* code;
  int level;            // 1 to 4: the caption is indented by 3 blanks per level
  const char* caption;  // caption of an inserted row
  const char* menu;     // NIV_MENU of an inserted row, nullptr: left empty
  PermissionAction action;
  const char* presentCaption = nullptr;
  const char* presentMenu = nullptr;
};
const std::vector<PermissionStep>& permissionSteps();

// Apply the parameter catalogue to PARAMG: missing codes appended with their defaults, renames, deletions
// and the moved parameter; every caption then in capitals. A stored value is never overwritten. One
// transaction.
void seedParameters(Connection& db);
// Apply the rights steps to NIVEIS, then the closing pass (every row "Sim", NIV_MENU "True" or "False").
// One transaction.
void seedPermissions(Connection& db);

}  // namespace vd::util::local
