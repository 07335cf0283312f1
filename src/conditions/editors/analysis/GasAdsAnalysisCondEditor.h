// The editor of an analysis-conditions record for products that choose how the isotherm is
// collected: description, analysis gas, collect type and the two option flags, and buttons that open
// the editors of the record's parts in child windows of the same container. The open part editors
// follow the collect type and the absolute-pressure flag, and the interaction hub's state of the file.
#pragma once

#include <cstdint>

#include "conditions/editors/analysis/ConditionsEditorParts.h"
#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class CFileSelectComboField;
class CGasAdsAnalysisCond;
class CGasAdsAnalysisEquilEditor;
class CGasAdsDoseOptEditor;
class CGasAdsPressTableEditor;
class CHVCheckField;
class CHVRadioField;
class CLocalAdsorptiveCombo;
struct zEvent;

class CGasAdsAnalysisCondEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  static constexpr uint32_t kTemplateId = 5180;
  static constexpr int kCollectToTableId = 11503, kCollectByDosingId = 11504, kAbsoluteId = 11515,
                       kExtraOptionId = 11500, kPressureTableId = 11505, kPressureOptionsId = 11506,
                       kDoseOptionsId = 11507, kPreparationId = 11510, kFreeSpaceId = 11511,
                       kPoAndTemperatureId = 11512, kEquilibrationId = 11513, kBackfillId = 11514,
                       kDescriptionId = 11502, kAdsorptiveId = 130, kAdsorptivePropertiesId = 12672;
  static constexpr uint32_t kCollectTypeQuestion = 6806;

  CGasAdsAnalysisCondEditor(uint32_t templateId, CGasAdsAnalysisCond* conditions, platform::win::Hwnd parent);
  ~CGasAdsAnalysisCondEditor() override;

  // Button handlers; each answers whether it handled the click.
  virtual bool OnPreparation(zEvent* event);
  virtual bool OnFreeSpace(zEvent* event);
  virtual bool OnEquilibration(zEvent* event);
  virtual bool OnBackfill(zEvent* event);
  virtual bool OnPressureOptions(zEvent* event);
  virtual bool OnPressureTable(zEvent* event);
  virtual bool OnDoseOptions(zEvent* event);
  virtual bool OnPoAndTemperature(zEvent* event);

  bool OnCollectTypeChanged(zEvent* event);
  bool OnAbsolutePressureChanged(zEvent* event);
  bool OnConditionsFileChosen(zEvent* event);
  bool OnAdsorptiveProperties(zEvent* event);
  // Clears the remembered pointer of a closing part editor.
  void OnPartEditorClosed(CHVEditor* editor);

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;
  void OnUnitSelectionChanged() override;

  uint32_t GetPressureOptionsTemplate() const { return m_pressureOptionsTemplate; }
  uint32_t GetDoseOptionsTemplate() const { return m_doseOptionsTemplate; }
  uint32_t GetPoAndTemperatureTemplate() const;
  CHVRadioField* GetCollectTypeField() const { return m_collectType; }
  CGasAdsPressTableEditor* GetPressureTableEditor() const { return m_pressureTable; }
  CGasAdsAnalysisEquilEditor* GetEquilibrationEditor() const { return m_equilibration; }
  CGasAdsDoseOptEditor* GetDoseOptionsEditor() const { return m_doseOptions; }
  CHVEditor* GetPoAndTemperatureEditor() const { return m_poAndT; }
  CLocalAdsorptiveCombo* GetAdsorptiveField() const { return m_adsorptive; }
  CFileSelectComboField* GetDescriptionField() const { return m_description; }
  CConditionsEditorParts& GetParts() { return m_parts; }

 private:
  bool HasControl(int id) const;
  void Remember(CHVEditor* editor);

  CGasAdsAnalysisCond* m_conditions;
  CConditionsEditorParts m_parts;
  uint32_t m_pressureOptionsTemplate = 5186;
  uint32_t m_doseOptionsTemplate = 5210;
  uint32_t m_pressureTableTemplate = 5182;
  CHVRadioField* m_collectType = nullptr;
  CHVCheckField* m_absolute = nullptr;
  CHVCheckField* m_extraOption = nullptr;
  CGasAdsPressTableEditor* m_pressureTable = nullptr;
  CGasAdsAnalysisEquilEditor* m_equilibration = nullptr;
  CHVEditor* m_poAndT = nullptr;
  CGasAdsDoseOptEditor* m_doseOptions = nullptr;
  CFileSelectComboField* m_description = nullptr;
  CLocalAdsorptiveCombo* m_adsorptive = nullptr;
  bool m_adsorptiveEnabled = true;
};

// The choice of an analysis-conditions file inside the simple sample editor: the description combo
// only; a chosen file is loaded into the conditions and the owner's fields are refreshed.
class CAnlCondNoviceSubEditor : public CSubEditor {
 public:
  CAnlCondNoviceSubEditor(CHVEditorBase* owner, CGasAdsAnalysisCond* conditions, int controlId);
  bool OnConditionsFileChosen(zEvent* event);
  CFileSelectComboField* GetCombo() const { return m_combo; }

 private:
  CGasAdsAnalysisCond* m_conditions;
  CFileSelectComboField* m_combo = nullptr;
};
