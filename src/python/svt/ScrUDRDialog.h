// The editor of a service-test user report item: its name, the script and title of each of the five
// parts, and the item's script library.
#pragma once

#include <array>

#include "python/library/UDRScripts.h"
#include "python/parts/UDRScriptEditors.h"
#include "ui/dialogs/MessageFormDlg.h"

class CScrRptUDR;
class CHVTextEditField;

namespace NScr {

class CUDRDialog : public CMessageFormDlg, public CUDRScriptsChangeNotify {
 public:
  static constexpr uint32_t kTemplateId = 1389;
  static constexpr int kNameId = 1551, kFirstComboId = 2565, kFirstTitleId = 2550;

  CUDRDialog(platform::win::Hwnd parent, CScrRptUDR& item);

  bool AttachFields() override;
  int OnScriptsChanged(void* unused) override;
  bool OnScriptChosen(zEvent* event);

  CUDRScriptListEdit& GetListEdit() { return m_edit; }
  CUDRScriptsCombo* GetCombo(int part) const { return m_combos[static_cast<size_t>(part)]; }

 private:
  // Every combo refilled; each title field enabled when its part has a script.
  void Refill();
  void EnableTitles();

  CScrRptUDR& m_item;
  CUDRScriptListEdit m_edit;
  std::array<CUDRScriptsCombo*, kUDRPartCount> m_combos{};
  std::array<CHVTextEditField*, kUDRPartCount> m_titles{};
};

}  // namespace NScr
