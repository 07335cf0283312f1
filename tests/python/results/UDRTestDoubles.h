// Stand-ins of the report face and the Python worker for putting user report results on pages.
#pragma once

#include <memory>

#include "python/PyManager.h"
#include "reports/framework/run/Report.h"

namespace pytest {

class CTestReport : public CReport {
 public:
  CStr GetTypeKey() const override { return CStr(u"UDR"); }
  CStr GetDisplayName() const override { return CStr(u"User Report"); }
  uint16_t GetPartCount() const override { return 1; }
};

// The installed worker while it lives, answering whether NumPy and SciPy are there; it runs nothing.
class CFakePyManager : public CPyManager {
 public:
  explicit CFakePyManager(bool modules) : m_modules(modules) { Install(this); }
  ~CFakePyManager() override { Uninstall(this); }
  void Submit(std::shared_ptr<CPyScriptBase>) override {}
  CStr Wait(const std::shared_ptr<CPyScriptBase>&) override { return CStr(); }
  void Cancel(const std::shared_ptr<CPyScriptBase>&) override {}
  bool HasScipyAndNumpy() override { return m_modules; }

 private:
  bool m_modules;
};

}  // namespace pytest
