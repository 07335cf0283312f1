// The option faces of one BJH plot on template 5152: the modal dialog opened from the BJH options dialog
// and the keyed page opened from the BJH options page. Curve flags (one always set), axis choice, the y
// quantity (2 to 7) and the overlay, automatic ranges and the axis bounds in the quantity's units.
#pragma once

#include <cstdint>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class CBJHBaseEditor;
class CBJHBaseReportType;
class CBJHDlg;
class CBJHEditor;
class CBJHPlotData;
class CHVCheckField;
class CHVComboBoxField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

namespace NBJHPlotFaces {
inline constexpr int kFirstFlag = 11030;
inline constexpr int kSecondFlag = 11031;
inline constexpr int kQuantity = 11063;
inline constexpr int kOverlay = 11050;
inline constexpr int kYUnit = 11052;
}  // namespace NBJHPlotFaces

class CBJHPlotBaseEditor {
 public:
  CBJHPlotBaseEditor(CHVEditorBase& face, CBJHPlotData& plot, CBJHBaseEditor& owner)
      : m_face(face), m_plot(plot), m_owner(owner) {}
  virtual ~CBJHPlotBaseEditor();

  void AddFields(uint32_t templateId);
  // Quantities 2 to 7 by their names, the record's selected.
  void FillQuantityList();
  // 0, 1, 8, 2 to 7 without the y quantity (8 only for the volume quantities 2 to 4); an overlay equal to
  // the y quantity becomes 0.
  void FillOverlayList();
  bool OnFirstFlagChanged(zEvent* event);
  bool OnSecondFlagChanged(zEvent* event);
  bool OnQuantityChosen(zEvent* event);
  bool OnOverlayChosen(zEvent* event);
  // The title of the face: the method, branch and quantity; the y unit label follows the quantity.
  CStr MakeTitle();
  CBJHPlotData& GetPlot() const { return m_plot; }

 protected:
  // The face's reaction to a new quantity: title, units of the y bounds, the owner's part list.
  virtual void OnQuantityChanged();

  CHVComboBoxField* m_quantity = nullptr;
  CHVComboBoxField* m_overlay = nullptr;
  CHVNumericEditField<double>* m_yMinimum = nullptr;
  CHVNumericEditField<double>* m_yMaximum = nullptr;
  CHVCheckField* m_firstFlag = nullptr;
  CHVCheckField* m_secondFlag = nullptr;
  CHVEditorBase& m_face;
  CBJHPlotData& m_plot;
  CBJHBaseEditor& m_owner;
  bool m_filling = false;
};

class CBJHPlotDlg : public CInteractiveModalDialog, public CBJHPlotBaseEditor {
 public:
  CBJHPlotDlg(CBJHDlg& parent, CHVEditor* owner, CBJHPlotData& plot);

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;
  void OnQuantityChanged() override;
};

class CBJHPlotEditor : public CHVEditor, public CBJHPlotBaseEditor, public CUnitSelectionChangeNotify {
 public:
  CBJHPlotEditor(uint32_t templateId, uint32_t key, CBJHPlotData& plot, CBJHEditor& owner, platform::win::Hwnd parent,
                 const CFileSpec& file);
  uint32_t GetKey() const { return m_key; }
  void ReloadContainers() override;
  void OnUnitSelectionChanged() override;

 protected:
  void OnQuantityChanged() override;

 private:
  uint32_t m_key;
};
