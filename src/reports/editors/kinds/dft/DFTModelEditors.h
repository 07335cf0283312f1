// The two groups of fields over the DFT option records: the model choice (type, geometry, then one model
// of the process-wide list that fits them and the sample's temperature and gas) and the regularization
// choice (fifteen values, the last the user's own, and the flag). Edits commit into the records.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"
#include "ui/editors/EditorBase.h"

class CDFTModelList;
class CDFTModelSpec;
class CDFTRegularization;
class CHVCheckField;
class CHVComboBoxField;
template <typename T>
class CHVNumericEditField;
struct zEvent;

// What the hosts of the two groups hear of a change.
class CModelSpecChangeNotify {
 public:
  virtual ~CModelSpecChangeNotify() = default;
  virtual void OnModelChange() {}
  virtual int OnNotifyChanged(zEvent*) {
    OnModelChange();
    return 0;
  }
  virtual void OnUserRegChange() {}
  virtual int OnNotifyUserReg(zEvent*) {
    OnUserRegChange();
    return 0;
  }
  virtual void OnRegChange() {}
  virtual int OnNotifyReg(zEvent*) {
    OnRegChange();
    return 0;
  }
};

namespace NDFTModelTexts {
inline constexpr uint32_t kNoModels = 3351;
inline constexpr uint32_t kNoModelFits = 3352;
}  // namespace NDFTModelTexts

class CDFTModelSpecEdit : public CSubEditor {
 public:
  // ids: type combo, geometry combo, the control shown with the geometry, model combo.
  CDFTModelSpecEdit(const CDFTModelList& list, CDFTModelSpec& spec, CHVEditorBase& host, const int (&ids)[4],
                    CModelSpecChangeNotify* listener, bool showType, bool df3Only);

  // Unless the kind is 8 the temperature filters the list; the gas always does.
  void SetConditions(uint16_t sourceKind, double temperature, const CStr& adsorptive);
  void ShowGeometry(bool show);
  void EnableChoice(bool enable);
  void FillModelList();
  bool OnModelSelected(zEvent* event);
  bool OnKindChanged(zEvent* event);

  CHVComboBoxField* GetModelCombo() const { return m_model; }
  CHVComboBoxField* GetGeometryCombo() const { return m_geometry; }
  double GetTemperatureFilter() const { return m_temperature; }

 private:
  const CDFTModelList& m_list;
  CDFTModelSpec& m_spec;
  CHVEditorBase& m_host;
  int m_ids[4];
  bool m_df3Only;
  CHVComboBoxField* m_type = nullptr;
  CHVComboBoxField* m_geometry = nullptr;
  CHVComboBoxField* m_model = nullptr;
  CModelSpecChangeNotify* m_listener;
  double m_temperature = -1;
  CStr m_adsorptive;
};

class CDFTRegularizationEdit : public CSubEditor {
 public:
  static constexpr int kChoice = 10010;
  static constexpr int kUserValue = 10011;
  static constexpr int kFlag = 10012;

  CDFTRegularizationEdit(CDFTRegularization& record, CHVEditorBase& host, CModelSpecChangeNotify* listener,
                         bool showFlag);

  void Refresh() override { FillChoices(); }
  void FillChoices();
  bool OnChoiceChanged(zEvent* event);
  bool OnUserValueChanged(zEvent* event);
  bool OnFlagClicked(zEvent* event);
  // Selects the entry (0 to 14; others do nothing) as if the user had chosen it.
  void SelectType(int index);

  CHVComboBoxField* GetChoiceCombo() const { return m_choice; }
  CHVNumericEditField<double>* GetUserValueField() const { return m_userValue; }

 private:
  CDFTRegularization& m_record;
  CHVEditorBase& m_host;
  CHVComboBoxField* m_choice = nullptr;
  CHVNumericEditField<double>* m_userValue = nullptr;
  CModelSpecChangeNotify* m_listener;
};

// Installs the maker through which the records' AddEditor make the two groups.
void InstallDFTEditorMaker();
