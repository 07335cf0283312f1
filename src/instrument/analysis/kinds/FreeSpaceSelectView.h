// The free-space analysis's selection view (form 30023: the method, the gas, the bath temperature and one
// row of sample-tube fields per port), its gas list, the tube file helpers of its rows, and the text view
// of the preparation step.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/container/Container.h"
#include "ui/dialogs/FormDialog.h"
#include "ui/lists/FileSelectComboField.h"

class CGasAnalysisSamplesData;
class CHVButtonField;
template <typename T>
class CHVNumericEditField;
class CHVTextEditField;
class CMethodCombo;
class CSampleTube;
class CWizzardState;
struct zEvent;

namespace NSampleTubeFreeSpace {

struct SSelection;

// The gases a free space is measured with.
bool IsAcceptedGasName(const CStr& gas);

// The adsorptive files of the default folder whose gas is He, Ar or N2 (case ignored).
class CGasComboBox : public CFileSelectComboField {
 public:
  CGasComboBox(int controlId, CStr* boundText);
  bool AcceptFileContent(const CFileSpec& file) override;
};

// A tube file chosen in the file selector ("*.STB"); the empty path when none (or several) were chosen or
// its window would not close.
CFileSpec BrowseSampleTube();
// The tube of the file (made and saved when the file is new); none (after message 1397 or 2647) when it
// cannot be read or written, or its folder is missing.
std::shared_ptr<CSampleTube> LoadSampleTube(const CFileSpec& file);
// A new tube named for now ("<6961> yyyymmdd hhmm", then " (n)") in the tube folder; none after 1000 names.
std::shared_ptr<CSampleTube> CreateNewSampleTube(const CFileSpec& folder);
CFileSpec GetSampleTubeFolder();

class CSelectView : public CHVFormDialog, public CContainer::CObserver {
 public:
  static constexpr int kMethodCombo = 1169;
  static constexpr int kGasCombo = 130;
  static constexpr int kTemperature = 383;
  static constexpr int kTemperatureLabel = 384;
  static constexpr int kTemperatureUnit = 385;
  static constexpr int kNewBase = 550;
  static constexpr int kBrowseBase = 600;
  static constexpr int kOpenBase = 650;
  static constexpr int kClearBase = 700;
  static constexpr int kPathBase = 750;
  static constexpr int kDescriptionBase = 800;
  static constexpr uint32_t kTextNoMethod = 1834;
  static constexpr uint32_t kTextDefaultMethod = 1833;
  static constexpr uint32_t kTextTubeUnreadable = 1397;
  static constexpr uint32_t kTextTubeTwice = 2604;

  CSelectView(platform::win::Hwnd parent, CWizzardState* state, SSelection* selection,
              std::shared_ptr<CGasAnalysisSamplesData> samples, double* bathTemperature, uint32_t templateId);
  ~CSelectView() override;

  // The window and its fields; false when the window could not be made.
  bool Build(platform::win::Hwnd parent);
  // The form into the selection: method, gas, then each row's description and tube file.
  void CollectSelection();
  // Next is enabled with a tube on some row, a method, a gas and no field in error.
  void UpdateNextButton();
  bool CanGoOn() const;
  // Every tube window asked to close; false at the first that refuses.
  bool PrepareRows();

  // Row actions by port (the buttons' handlers call them).
  void NewTube(uint32_t port);
  void BrowseTube(uint32_t port, const CFileSpec& file);
  void OpenTube(uint32_t port);
  void ClearRow(uint32_t port);
  const std::shared_ptr<CSampleTube>& GetRowTube(uint32_t port) const { return m_rows[port].tube; }
  // The description field of a row changed: the tube's file takes it.
  bool OnDescriptionChanged(zEvent* event);
  // A tube's editor window was set up or is closing: every row shows it.
  void OnContainerBuilt(CContainer* window) override;
  void OnContainerClosing(CContainer* window) override;

 private:
  struct SRow {
    std::shared_ptr<CSampleTube> tube;
    CStr path;
    CStr description;
    CHVTextEditField* pathField = nullptr;
    CHVTextEditField* descriptionField = nullptr;
    CHVButtonField* newButton = nullptr;
    CHVButtonField* browseButton = nullptr;
    CHVButtonField* openButton = nullptr;
    CHVButtonField* clearButton = nullptr;
  };

  void UpdateRow(uint32_t port);
  void UpdateRows();
  // The editor window of the file, none while it closes; the view watches the window it finds.
  CContainer* TubeWindow(const CFileSpec& file);
  void ReleaseRow(uint32_t port);
  bool OnRowButton(zEvent* event);
  bool OnFormChanged(zEvent* event);

  CWizzardState* m_state;
  SSelection* m_selection;
  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  double* m_bathTemperature;
  CStr m_methodText;
  CStr m_gasText;
  std::vector<SRow> m_rows;
  CMethodCombo* m_methodCombo = nullptr;
  CGasComboBox* m_gasCombo = nullptr;
  CHVNumericEditField<double>* m_temperatureField = nullptr;
  std::vector<std::pair<platform::win::Hwnd, CContainer*>> m_watched;
  CContainer* m_closing = nullptr;
};

// The preparation step: what to do with the tubes before the run (text 8198 for one tube, else 8199).
class CPrepView : public CHVFormDialog {
 public:
  static constexpr uint32_t kTextOneTube = 8198;
  static constexpr uint32_t kTextTubes = 8199;
  CPrepView(platform::win::Hwnd parent, const SSelection& selection);
  static uint32_t TextOf(const SSelection& selection);
  bool Build(platform::win::Hwnd parent);

 private:
  uint32_t m_text;
};

}  // namespace NSampleTubeFreeSpace
