#include "scripts/ScriptVariableTable.h"

CScrVariableTable& GetScriptVariableTable(int variant) {
  static CScrVariableTable tables[2];
  return tables[variant == 1 ? 1 : 0];
}
