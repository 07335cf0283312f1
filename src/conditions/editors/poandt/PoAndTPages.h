// What the Po and temperature pages share: controls a template may lack, the title and unit captions,
// the pressure-unit box, the saturation-pressure range texts and the adsorptive's own editor opened
// beside the page.
#pragma once

#include <cstdint>
#include <memory>

#include "conditions/editors/analysis/ChildPages.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/lists/ComboBoxField.h"

class CGasAdsAdsorptiveData;
class CHVEditor;
class CLocalAdsorptiveCombo;
class CPsatVsTDC;
struct zEvent;

namespace NPoAndTPage {

constexpr int kPoUnitBoxId = 11742;
constexpr int kPoUnitTextId = 11744;
constexpr int kPsatPressureRangeId = 11755;
constexpr int kPsatTemperatureRangeId = 11756;
constexpr uint32_t kPsatPressureRangeText = 6250;
constexpr uint32_t kPsatTemperatureRangeText = 6251;
constexpr uint32_t kPoAndTTitle = 6247;
constexpr uint32_t kAdsorptiveEditorTitle = 8247;

// The controls of the combined Po and temperature templates, which the conditions' page and the collected
// data's page both fill.
struct SCombinedPageIds {
  static constexpr uint32_t kTemplateId = 5216;
  static constexpr uint32_t kMeasuredTableTemplateId = 5030;
  static constexpr int kFirstSelectionId = 11710;
  static constexpr int kFirstTableSelectionId = 11762;
  static constexpr int kFirstSelectionTextId = 11720;
  static constexpr int kEnteredPoId = 11741;
  static constexpr int kBathTemperatureId = 11745;
  static constexpr int kAmbientTemperatureId = 11777;
  static constexpr uint32_t kEntryOnlyText = 6270;
};

bool HasControl(platform::win::Hwnd page, int id);
void ShowControl(platform::win::Hwnd page, int id, bool shown);
void EnableControl(platform::win::Hwnd page, int id, bool enabled);
void SetControlText(platform::win::Hwnd page, int id, const CStr& text);
// The page's title: the Po and temperature title with the current Po unit label.
void ShowPoTitle(CHVEditor& page);
// Every caption of the page that holds the label of the other Po unit ("Po" or "p°") gets the current one.
void ShowCurrentPoUnitInCaptions(platform::win::Hwnd page);

// The pressure-unit box: Po (unit 38) and p° (unit 39) of the shared gas-pressure unit selection.
// A choice selects that unit and tells every unit listener; a refresh shows the selected unit.
class CPoUnitBox : public CHVComboBoxField, public CUnitSelectionChangeNotify {
 public:
  static constexpr int32_t kPoUnit = 38;
  static constexpr int32_t kPSymbolUnit = 39;

  explicit CPoUnitBox(int controlId);
  void UpdateControl() override;
  void OnUnitSelectionChanged() override { UpdateControl(); }
  bool OnUnitChosen(zEvent* event);
};

// The box on 11742 and the unit text on 11744 of the page, when the template has them; answers the box.
CPoUnitBox* AddPoUnitBox(CHVEditor& page, uint16_t lock);

// The text of the box's selected entry; empty without a box or a selection.
CStr SelectedText(CHVListBoxBase* box);

// 11755 and 11756: the first and last pressure and temperature of the table, with their units.
void ShowPsatRanges(platform::win::Hwnd page, const CPsatVsTDC& table);

// The adsorptive's own editor beside the opener. While it is open the box is disabled and the page is
// a modeless owner of the main frame; when it closes the box reloads from its adsorptive and is
// enabled again, unless the opener (and its box) went first.
class CAdsorptiveEditorOpener {
 public:
  CAdsorptiveEditorOpener() : m_alive(std::make_shared<bool>(true)) {}
  ~CAdsorptiveEditorOpener() { *m_alive = false; }
  CAdsorptiveEditorOpener(const CAdsorptiveEditorOpener&) = delete;
  CAdsorptiveEditorOpener& operator=(const CAdsorptiveEditorOpener&) = delete;

  // Answers whether the editor is shown (opened or an open one raised).
  bool Open(CHVEditor& opener, CGasAdsAdsorptiveData& adsorptive, CLocalAdsorptiveCombo* box);
  CHVEditor* GetEditor() const { return m_editor; }

 private:
  std::shared_ptr<bool> m_alive;
  CHVEditor* m_editor = nullptr;
  CChildPages m_pages;
};

}  // namespace NPoAndTPage
