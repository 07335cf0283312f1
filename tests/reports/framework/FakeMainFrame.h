// The main frame as far as the report dialogs ask it: the active document.
#pragma once

#include <vector>

#include "app/MainFrameBase.h"
#include "persistence/subsets/CoordSubset.h"

namespace frameworktest {

// Just GetActiveDocument depends on what a test sets; the other overrides discard their arguments
// or give a fixed answer.
class CActiveDocumentFrame : public CMainFrameBase {
 public:
  // Set by the test and not owned, so the document must outlive its use here.
  CCoordSubset* active = nullptr;
  CCoordSubset* GetActiveDocument(uint16_t typeId, int) override {
    // Type 0 accepts whatever is active. The null test comes first because GetSubsetType is called
    // through the pointer.
    return active && (typeId == 0 || active->GetSubsetType() == typeId) ? active : nullptr;
  }
  void AddModelessOwner(platform::win::Hwnd) override {}
  void RemoveModelessOwner(platform::win::Hwnd) override {}
  bool HasModelessOwner(platform::win::Hwnd) const override { return false; }
  const std::vector<platform::win::Hwnd>& GetModelessOwners() const override { return m_owners; }
  bool IsFileOpen(const CFileSpec&) const override { return false; }
  void RememberFile(const CStr&) override {}
  bool IsRememberedFile(const CStr&) const override { return false; }
  void ForgetFile(const CStr&) override {}
  bool SaveContainerAs(CContainer&, int) override { return false; }

 private:
  // Stays empty; GetModelessOwners needs an object to return a reference to.
  std::vector<platform::win::Hwnd> m_owners;
};

}  // namespace frameworktest
