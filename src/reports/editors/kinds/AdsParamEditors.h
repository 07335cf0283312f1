// The editors of an adsorption-parameter table (eight rows: an adsorptive short name and its first value)
// as a page and as a modal dialog, with a BJH variant (templates 5125 and 5326, values in the small-length
// unit) and a Dubinin variant (template 5171, no unit).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/interactive/InteractiveModalDialog.h"
#include "ui/editors/Editor.h"

class AdsParameters;
class CGasMnemonicComboBox;
template <typename T>
class CHVNumericEditField;
struct zEvent;

namespace NAdsParamFaces {
inline constexpr int kFirstCombo = 11070;
inline constexpr int kFirstValue = 11110;
inline constexpr int kRows = 8;
inline constexpr uint32_t kDubininTemplate = 5171;
inline constexpr uint32_t kDuplicateMessage = 5052;
}  // namespace NAdsParamFaces

// The sixteen fields of a host face.
class CAdsParamFields {
 public:
  CAdsParamFields(AdsParameters& table, CHVEditorBase& host, CHVEditor* owner, const CUnitList& units);

  // The rows' names into the combos (a name no combo offers is added and selected), then the handlers.
  void Init();
  // Selects each named row's name again.
  void SelectNames();
  void SetValueLimits(int valueIndex, double minimum, double maximum);

  bool OnAdsorptiveChanged(zEvent* event);
  bool OnValueChanged(zEvent* event);
  CGasMnemonicComboBox* GetCombo(int row) const { return m_combos[static_cast<size_t>(row)]; }
  CHVNumericEditField<double>* GetValueField(int row) const { return m_values[static_cast<size_t>(row)]; }

 private:
  AdsParameters& m_table;
  CHVEditorBase& m_host;
  CHVEditor* m_owner;
  CUnitList m_units;
  std::array<CGasMnemonicComboBox*, NAdsParamFaces::kRows> m_combos{};
  std::array<CHVNumericEditField<double>*, NAdsParamFaces::kRows> m_values{};
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class AdsParamEditor : public CHVEditor {
 public:
  AdsParamEditor(uint32_t templateId, AdsParameters& table, platform::win::Hwnd parent, CHVEditor* owner,
                 const CUnitList& units);
  void SetValueLimits(int valueIndex, double minimum, double maximum) {
    m_fields->SetValueLimits(valueIndex, minimum, maximum);
  }
  void RefreshFields() override;
  void ReloadContainers() override;
  CAdsParamFields& GetFields() const { return *m_fields; }

 private:
  std::shared_ptr<CAdsParamFields> m_fields;
  CHVEditor* m_owner;
};

class CAdsParamDlg : public CInteractiveModalDialog {
 public:
  CAdsParamDlg(uint32_t templateId, platform::win::Hwnd parent, CHVEditor* owner, AdsParameters& table,
               const CUnitList& units);
  void SetValueLimits(int valueIndex, double minimum, double maximum) {
    m_fields->SetValueLimits(valueIndex, minimum, maximum);
  }
  void RefreshFields() override;
  CAdsParamFields& GetFields() const { return *m_fields; }

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  std::shared_ptr<CAdsParamFields> m_fields;
};

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class BJHAdsEditor : public AdsParamEditor {
 public:
  BJHAdsEditor(uint32_t templateId, AdsParameters& table, platform::win::Hwnd parent, CHVEditor* owner);
};
class CBJHAdsDlg : public CAdsParamDlg {
 public:
  CBJHAdsDlg(uint32_t templateId, platform::win::Hwnd parent, CHVEditor* owner, AdsParameters& table);
};
// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class DubininAdsEditor : public AdsParamEditor {
 public:
  DubininAdsEditor(AdsParameters& table, platform::win::Hwnd parent, CHVEditor* owner);
};
class CDubininAdsDlg : public CAdsParamDlg {
 public:
  CDubininAdsDlg(platform::win::Hwnd parent, CHVEditor* owner, AdsParameters& table);
};
