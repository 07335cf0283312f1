// The service-test report list makes its user report items through the maker that the embedded-Python
// subsystem installs at start-up.
#pragma once

#include <memory>

#include "foundation/runtime/ServiceSlot.h"

class CScrRpt;

class CScrRptUDRMaker : public TServiceSlot<CScrRptUDRMaker> {
 public:
  virtual ~CScrRptUDRMaker() = default;
  // A new user report item of the script-table variant.
  virtual std::unique_ptr<CScrRpt> MakeUDRItem(int variant) = 0;
};
