// The option faces of one HK plot on template 5151 (the modal dialog opened from the HK options dialog
// and the keyed page opened from the HK options page) over one field set that the MP plot page shares:
// two curve flags (one always set), the y quantity, the x quantity, automatic ranges and the axis bounds
// in the y quantity's units.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CHVCheckField;
class CHVComboBoxField;
class CPlotData;
class HKPlotData;
template <typename T>
class CHVNumericEditField;
struct zEvent;

namespace NXYPlotFaces {
inline constexpr uint32_t kPlotTemplate = 5151;
inline constexpr int kFirstFlag = 11030;
inline constexpr int kSecondFlag = 11031;
inline constexpr int kYQuantity = 11063;
inline constexpr int kXQuantity = 11050;
inline constexpr int kYUnit = 11052;
}  // namespace NXYPlotFaces

// What tells the HK and MP plot faces apart.
struct SXYPlotKind {
  int firstText = 0;          // the text of quantity v is string firstText + v
  std::vector<int> yChoices;  // the y quantities offered
  std::vector<int> xOrder;    // the x quantities in their order
  int importedValue = 0;      // offered only while the y quantity is at most 3
  int maxXWidth = 5;          // width of the x maximum
  int yWidth = 9;             // width of the y bounds
  int firstTitle = 0;         // the title of y quantity v is string firstTitle + v - 2
  std::function<CUnitList(int yQuantity)> yUnits;
};
const SXYPlotKind& HKPlotKind();

// The members of a plot record that has a y quantity and an x quantity (its overlay choice).
struct SXYPlotAccess {
  CPlotData* plot = nullptr;
  std::function<int()> getY;
  std::function<void(int)> setY;
  std::function<int()> getX;
  std::function<void(int)> setX;
};
template <typename TPlot>
SXYPlotAccess MakeXYPlotAccess(TPlot& plot) {
  return {&plot, [&plot] { return static_cast<int>(plot.GetYQuantity()); }, [&plot](int v) { plot.SetYQuantity(v); },
          [&plot] { return static_cast<int>(plot.GetXQuantity()); },
          [&plot](int v) { plot.SetOverlay(static_cast<uint16_t>(v)); }};
}

class CXYPlotBaseEditor {
 public:
  // refillParts refills the report-part list of the options face that opened this one.
  CXYPlotBaseEditor(CHVEditorBase& face, const SXYPlotKind& kind, SXYPlotAccess plot, std::function<void()> refillParts)
      : m_face(face), m_kind(kind), m_plot(std::move(plot)), m_refillParts(std::move(refillParts)) {}
  virtual ~CXYPlotBaseEditor();

  void AddFields(uint32_t templateId);
  // The y choices, the record's selected.
  void FillYQuantityCombo();
  // The x choices in their order without the y quantity (the imported data only while y is at most 3);
  // an x quantity equal to the y quantity becomes 0.
  void FillXQuantityCombo();
  bool OnFirstCurveFlagClicked(zEvent* event);
  bool OnSecondCurveFlagClicked(zEvent* event);
  bool OnYQuantityChosen(zEvent* event);
  bool OnXQuantityChosen(zEvent* event);
  // The title of the y quantity (empty for one not offered); the y unit label follows it.
  CStr ShowYUnitAndTitle();
  const SXYPlotAccess& GetPlot() const { return m_plot; }

 protected:
  // The face's reaction to a new y quantity: x choices, title, units of the y bounds, the owner's list.
  virtual void OnYQuantityChanged();

  CHVComboBoxField* m_yQuantity = nullptr;
  CHVComboBoxField* m_xQuantity = nullptr;
  CHVNumericEditField<double>* m_yMinimum = nullptr;
  CHVNumericEditField<double>* m_yMaximum = nullptr;
  CHVCheckField* m_firstFlag = nullptr;
  CHVCheckField* m_secondFlag = nullptr;
  CHVEditorBase& m_face;
  const SXYPlotKind& m_kind;
  SXYPlotAccess m_plot;
  std::function<void()> m_refillParts;
  bool m_filling = false;
};

class CHKPlotDlg : public CInteractiveModalDialog, public CXYPlotBaseEditor {
 public:
  CHKPlotDlg(uint32_t templateId, platform::win::Hwnd parent, CHVEditor* owner, HKPlotData& plot,
             std::function<void()> refillParts);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  void OnYQuantityChanged() override;
};

// The page of a plot of the HK or MP options; MP pages are made with the MP kind.
class CXYPlotEditor : public CHVEditor, public CXYPlotBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CXYPlotEditor(uint32_t templateId, uint32_t key, const SXYPlotKind& kind, SXYPlotAccess plot,
                std::function<void()> refillParts, platform::win::Hwnd parent, const CFileSpec& file);
  uint32_t GetKey() const { return m_key; }
  void ReloadContainers() override;
  void OnUnitSelectionChanged() override;

 protected:
  void OnYQuantityChanged() override;

 private:
  uint32_t m_key;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class HKPlotEditor : public CXYPlotEditor {
 public:
  HKPlotEditor(uint32_t templateId, uint32_t key, HKPlotData& plot, std::function<void()> refillParts,
               platform::win::Hwnd parent, const CFileSpec& file);
};
