// The report selection dialog: one check-box line per report type of a sample's report options (types
// whose feature is off are left out), ticked when the options select the type. Every change of a tick
// reaches the options at once; the list and the dialog widen for a long name.
#pragma once

#include <utility>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/dialogs/FormDialog.h"

class CHVCheckListBoxField;
class CReportSelectOptions;
struct zEvent;

class CReportSelectDlg : public CHVFormDialog {
 public:
  static constexpr uint32_t kTemplateId = 1198;
  static constexpr int kListId = 1148;
  static constexpr int kMaxGrowth = 600;

  CReportSelectDlg(platform::win::Hwnd parent, CReportSelectOptions& options);

  // The shifts of the OK and Cancel buttons for a growth of a pixels.
  static std::pair<int, int> ButtonShifts(int growth);

  bool CanOk() override { return !HasVisibleError(); }
  bool AttachFields() override;
  const std::vector<CStr>& GetNames() const { return m_names; }
  CHVCheckListBoxField* GetList() const { return m_list; }

 private:
  void FitListToNames();
  bool OnReportChecked(zEvent* event);

  CReportSelectOptions& m_options;
  CHVCheckListBoxField* m_list = nullptr;
  std::vector<CStr> m_names;
};
