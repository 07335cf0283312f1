// The editor of an analysis-conditions record for products that always collect to the target
// pressure table: the table itself, with the description, the analysis gas, the option flags and
// buttons that open the other parts' editors in child windows of the same container.
#pragma once

#include <cstdint>

#include "conditions/editors/analysis/ConditionsEditorParts.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"
#include "foundation/numbers/UnitSelection.h"

class CFileSelectComboField;
class CGasAdsAnalysisEquilEditor;
class CGasAdsDoseOptEditor;
class CHVCheckField;
class CLocalAdsorptiveCombo;
struct zEvent;

class CPTAnalysisCondEditor : public CGasAdsPressTableEditor, public CUnitSelectionChangeNotify {
 public:
  static constexpr int kDescriptionId = 11478, kAdsorptiveId = 130, kAdsorptivePropertiesId = 12672,
                       kStaticTextId = 11551, kAbsoluteId = 11515, kExtraOptionId = 11500, kPreparationId = 11510,
                       kFreeSpaceId = 11511, kPoAndTemperatureId = 11512, kEquilibrationId = 11513, kBackfillId = 11514,
                       kOptionsId = 11507, kPoLabelId = 11770;

  CPTAnalysisCondEditor(uint32_t templateId, CGasAdsAnalysisCond* conditions, platform::win::Hwnd parent);
  ~CPTAnalysisCondEditor() override;

  virtual bool OnPreparation(zEvent* event);
  virtual bool OnFreeSpace(zEvent* event);
  virtual bool OnEquilibration(zEvent* event);
  virtual bool OnPoAndTemperature(zEvent* event);
  virtual bool OnBackfill(zEvent* event);
  virtual bool OnDoseOrPressureOptions(zEvent* event);

  bool OnAbsolutePressureChanged(zEvent* event);
  bool OnConditionsFileChosen(zEvent* event);
  bool OnAdsorptiveProperties(zEvent* event);
  void OnPartEditorClosed(CHVEditor* editor);

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;
  void OnUnitSelectionChanged() override;

  // The template and kind of the options and Po-and-temperature buttons' editors.
  static uint32_t OptionsTemplateFor(const CGasAdsAnalysisCond& conditions, bool& doseOptions);
  static uint32_t PoAndTemperatureTemplateFor(const CGasAdsAnalysisCond& conditions);
  CGasAdsAnalysisEquilEditor* GetEquilibrationEditor() const { return m_equilibration; }
  CGasAdsDoseOptEditor* GetDoseOptionsEditor() const { return m_doseOptions; }
  CHVEditor* GetPressureOptionsEditor() const { return m_pressureOptions; }
  CHVEditor* GetPoAndTemperatureEditor() const { return m_poAndT; }
  CLocalAdsorptiveCombo* GetAdsorptiveField() const { return m_adsorptive; }
  CFileSelectComboField* GetDescriptionField() const { return m_description; }
  CConditionsEditorParts& GetParts() { return m_parts; }

 private:
  void Remember(CHVEditor* editor);
  void LabelPoEditor();

  CGasAdsAnalysisCond* m_conditions;
  CConditionsEditorParts m_parts;
  CFileSelectComboField* m_description = nullptr;
  CHVEditor* m_poAndT = nullptr;
  CGasAdsAnalysisEquilEditor* m_equilibration = nullptr;
  CGasAdsDoseOptEditor* m_doseOptions = nullptr;
  CHVEditor* m_pressureOptions = nullptr;
  CLocalAdsorptiveCombo* m_adsorptive = nullptr;
  bool m_adsorptiveEnabled = true;
};
