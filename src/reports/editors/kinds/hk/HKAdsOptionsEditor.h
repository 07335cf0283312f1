// The modal dialog of the HK adsorbent and adsorptive parameters (template 5141): the two choices and the
// five values of each, edited on working copies. A switch writes the copy into its table entry, OK makes the
// choices current, Cancel restores the parameters as they were.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/numbers/TypedNumber.h"
#include "reports/pore/HKPhysicalParams.h"
#include "ui/dialogs/MessageFormDlg.h"

class CGasMnemonicComboBox;
class CHVComboBoxField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

namespace NHKAdsFaces {
inline constexpr uint32_t kTemplate = 5141;
inline constexpr int kAdsorbentCombo = 11231;
inline constexpr int kAdsorptiveCombo = 11260;
// The five value edits of the adsorbent and of the adsorptive: diameter, second diameter, polarizability,
// magnetic susceptibility, surface density.
inline constexpr int kAdsorbentValues[5] = {11233, 11236, 11254, 11240, 11251};
inline constexpr int kAdsorptiveValues[5] = {11261, 11264, 11267, 11330, 11333};
// The status text of an adsorptive that the full table cannot take.
inline constexpr uint32_t kTableFullText = 5836;
}  // namespace NHKAdsFaces

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class HKAdsOptionsEditor : public CMessageFormDlg {
 public:
  // host is the editor whose document decides the adsorptive files offered; computedSource false leaves
  // only the diameters editable.
  HKAdsOptionsEditor(platform::win::Hwnd parent, const CHVEditorBase* host, CHKPhysicalParams& params,
                     bool computedSource);

  bool AttachFields() override;
  bool OnAdsorbentChanged(zEvent* event);
  bool OnAdsorptiveChanged(zEvent* event);
  // Refuses an adsorptive that the full table cannot take, with a status text.
  bool ConfirmOk() override;

  const CPhysParameter& GetAdsorbentCopy();
  const CPhysParameter& GetAdsorptiveCopy();

 private:
  // The five typed values shown for a copy.
  struct SValues {
    std::array<TFormattedNumeric<double>, 5> numbers;
    SValues();
    void Load(const CPhysParameter& from);
    void Store(CPhysParameter& to) const;
  };
  void AddValueFields(SValues& values, const int (&ids)[5], const int (&labels)[5], const int (&units)[5]);
  void ShowCopies();

  CHKPhysicalParams& m_params;
  CPhysParameter m_adsorbent;
  CPhysParameter m_adsorptive;
  SValues m_adsorbentValues;
  SValues m_adsorptiveValues;
  CHVComboBoxField* m_adsorbentCombo = nullptr;
  CGasMnemonicComboBox* m_adsorptiveCombo = nullptr;
  std::array<CHVNumericEditField<double>*, 10> m_valueFields{};
  uint16_t m_adsorbentIndex;
};
