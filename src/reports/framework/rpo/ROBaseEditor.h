// The report-options editors: the common editor (options file chooser, overlay selection, the check
// list of report types and their options pages), the gas-adsorption editor with the transpiration
// switch and tube diameter, and the file chooser of the simple sample editor.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/editors/Editor.h"

class CFileSelectComboField;
class CHVButtonField;
class CHVCheckField;
class CHVCheckListBoxField;
class CReportOptionsBase;
class CReportOptionsSubset;
class CReportTypeBase;
template <typename T>
class CHVNumericEditField;
struct zEvent;

inline constexpr uint32_t kReportOptionsEditorTemplateId = 5110;
inline constexpr uint32_t kGasAdsReportCapability = 8212;  // 0x2014

class CROBaseEditor : public CHVEditor {
 public:
  static constexpr int kFileCombo = 1171;
  static constexpr int kOverlayButton = 1217;
  static constexpr int kTypeOptionsButton = 1220;
  static constexpr int kTypeList = 1221;

  static constexpr uint32_t kUnknownFamilyText = 1401;
  static constexpr uint32_t kOtherFamilyText = 1418;

  CROBaseEditor(uint32_t templateId, CReportOptionsBase* options, platform::win::Hwnd parent);

  // The base refresh, then the report list again with its selection kept (the first item without one).
  void RefreshFields() override;
  // Listeners told after the overlay files changed.
  void AddOverlayListener(std::function<void()> listener) { m_overlayListeners.push_back(std::move(listener)); }

  CReportOptionsBase* GetOptions() const { return m_options; }
  CHVCheckListBoxField* GetTypeList() const { return m_typeList; }
  CFileSelectComboField* GetFileCombo() const { return m_fileCombo; }
  // The report-type ids of the check list's items, in list order.
  const std::vector<int>& GetListedIds() const { return m_listedIds; }
  // The window of the type's options page opened here; none when it is not open.
  platform::win::Hwnd GetOpenPage(int reportTypeId) const;
  // Opens the options page of the selected type, or shows it again when it is open (button 1220).
  bool OpenSelectedTypeOptions() { return OnTypeOptions(nullptr); }
  // Takes over the options of a report-options file and shows them: refused with message 1401 when the
  // file's program family is unknown, 1418 when it is another family's than the options' own file;
  // false (and the file's error message) when it cannot be read.
  bool LoadOptionsFile(const CFileSpec& file);

 private:
  bool OnFileChosen(zEvent* e);
  bool OnOverlays(zEvent* e);
  bool OnTypeChecked(zEvent* e);
  bool OnTypeOptions(zEvent* e);
  bool OnTypeSelected(zEvent* e);
  void FillTypeList();
  void UpdateEditButton();
  // In the editor's container: the open child page of the key shown again, else a new child page.
  bool OpenInContainer(CReportTypeBase& type, uint32_t key);

  CReportOptionsBase* m_options;
  CStr m_fileText;
  CFileSelectComboField* m_fileCombo = nullptr;
  CHVCheckListBoxField* m_typeList = nullptr;
  CHVButtonField* m_editButton = nullptr;
  std::vector<int> m_listedIds;
  // The options pages opened here by report-type id; a second request shows the page still open.
  std::map<int, platform::win::Hwnd> m_openPages;
  std::vector<std::function<void()>> m_overlayListeners;
};

class CGasAdsReportOptEditor : public CROBaseEditor {
 public:
  static constexpr int kTranspiration = 11160;
  static constexpr int kTubeDiameter = 11163;

  CGasAdsReportOptEditor(uint32_t templateId, CReportOptionsSubset* options, platform::win::Hwnd parent);
  ~CGasAdsReportOptEditor() override = default;

  CHVCheckField* GetTranspirationField() const { return m_transpiration; }
  CHVNumericEditField<double>* GetDiameterField() const { return m_diameter; }

 private:
  CHVCheckField* m_transpiration = nullptr;
  CHVNumericEditField<double>* m_diameter = nullptr;
};

// The options' editor window over the parent on template 5110; false when the template is missing.
// The editor lives as long as its window.
bool CreateReportOptionsEditorWindow(CReportOptionsSubset& options, platform::win::Hwnd parent);

// The simple sample editor's report-options chooser: a file-select combo over the "*.RPO" files whose
// pick takes the file's options over into the sample's options.
class CNoviceReportsSubEditor : public CSubEditor {
 public:
  CNoviceReportsSubEditor(CHVEditorBase* parentEditor, CReportOptionsBase* options, int controlId);
  ~CNoviceReportsSubEditor() override = default;

  CFileSelectComboField* GetFileCombo() const { return m_fileCombo; }
  // The pick of an entry: the chosen file's options go into the sample's options.
  bool OnPick(zEvent* e);

 private:
  CReportOptionsBase* m_options;
  CFileSelectComboField* m_fileCombo = nullptr;
  CHVEditorBase* m_parent;
  CStr m_fileText;
};

CNoviceReportsSubEditor* AddNoviceReportsSubEditor(CReportOptionsBase* options, CHVEditorBase* parentEditor,
                                                   int controlId);
