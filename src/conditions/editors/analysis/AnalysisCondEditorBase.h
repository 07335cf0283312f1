// What the two analysis-conditions editors share over their different bases (a plain editor, or the target
// pressure table's): the record and its parts' editors, the description chooser, the analysis gas with its
// properties button, the preparation, free-space, equilibration and backfill buttons' editors, and the part
// editors remembered while they are open. Instantiated for CHVEditor and CGasAdsPressTableEditor only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "conditions/editors/analysis/ConditionsEditorParts.h"
#include "foundation/numbers/UnitSelection.h"

class CFileSelectComboField;
class CGasAdsAnalysisCond;
class CGasAdsAnalysisEquilEditor;
class CGasAdsDoseOptEditor;
class CHVEditor;
class CLocalAdsorptiveCombo;
struct zEvent;

template <typename Base>
class TAnalysisCondEditorBase : public Base, public CUnitSelectionChangeNotify {
 public:
  // The lock masks of the fields (every hub state; the shared states) and the hub state of a running analysis.
  static constexpr uint16_t kLockAll = 7, kLockShared = 3;
  static constexpr uint16_t kAnalysisState = 4;

  // Button handlers; each answers whether it handled the click.
  virtual bool OnPreparation(zEvent* event);
  virtual bool OnFreeSpace(zEvent* event);
  virtual bool OnEquilibration(zEvent* event);
  virtual bool OnBackfill(zEvent* event);

  bool OnConditionsFileChosen(zEvent* event);
  bool OnAdsorptiveProperties(zEvent* event);
  // Clears the remembered pointer of a closing part editor.
  virtual void OnPartEditorClosed(CHVEditor* editor);

  void OnUnitSelectionChanged() override;

  CGasAdsAnalysisEquilEditor* GetEquilibrationEditor() const { return m_equilibration; }
  CGasAdsDoseOptEditor* GetDoseOptionsEditor() const { return m_doseOptions; }
  CHVEditor* GetPoAndTemperatureEditor() const { return m_poAndT; }
  CLocalAdsorptiveCombo* GetAdsorptiveField() const { return m_adsorptive; }
  CFileSelectComboField* GetDescriptionField() const { return m_description; }
  CConditionsEditorParts& GetParts() { return m_parts; }

 protected:
  // The backfill button opens its editor on the template that the capability chooses.
  template <typename... BaseArgs>
  TAnalysisCondEditorBase(CGasAdsAnalysisCond* conditions, uint32_t backfillCapability, BaseArgs&&... baseArgs)
      : Base(std::forward<BaseArgs>(baseArgs)...),
        m_conditions(conditions),
        m_parts(*this, *conditions),
        m_backfillCapability(backfillCapability) {}
  // The part editors still open no longer report their close here.
  ~TAnalysisCondEditorBase() override;

  // The description chooser of conditions files, locked by the hub states of the mask.
  void AddDescription(int controlId, uint16_t lockMask);
  // The analysis gas, locked by the mask.
  void AddAdsorptive(int controlId, uint16_t lockMask);
  // The part editor reports its close to OnPartEditorClosed while this editor lives.
  void Remember(CHVEditor* editor);

  CGasAdsAnalysisCond* m_conditions;
  CConditionsEditorParts m_parts;
  CFileSelectComboField* m_description = nullptr;
  CLocalAdsorptiveCombo* m_adsorptive = nullptr;
  bool m_adsorptiveEnabled = true;
  CGasAdsAnalysisEquilEditor* m_equilibration = nullptr;
  CGasAdsDoseOptEditor* m_doseOptions = nullptr;
  CHVEditor* m_poAndT = nullptr;

 private:
  uint32_t m_backfillCapability;
  std::vector<CHVEditor*> m_remembered;
};
