// The editor of an analysis-conditions record for products that choose how the isotherm is
// collected: description, analysis gas, collect type and the two option flags, and buttons that open
// the editors of the record's parts in child windows of the same container. The open part editors
// follow the collect type and the absolute-pressure flag, and the interaction hub's state of the file.
#pragma once

#include <cstdint>

#include "conditions/editors/analysis/AnalysisCondEditorBase.h"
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

class CGasAdsAnalysisCondEditor : public TAnalysisCondEditorBase<CHVEditor> {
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

  // Button handlers (beside the shared ones); each answers whether it handled the click.
  virtual bool OnPressureOptions(zEvent* event);
  virtual bool OnPressureTable(zEvent* event);
  virtual bool OnDoseOptions(zEvent* event);
  virtual bool OnPoAndTemperature(zEvent* event);

  bool OnCollectTypeChanged(zEvent* event);
  bool OnAbsolutePressureChanged(zEvent* event);
  void OnPartEditorClosed(CHVEditor* editor) override;

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  uint32_t GetPressureOptionsTemplate() const { return m_pressureOptionsTemplate; }
  uint32_t GetDoseOptionsTemplate() const { return m_doseOptionsTemplate; }
  uint32_t GetPoAndTemperatureTemplate() const;
  CHVRadioField* GetCollectTypeField() const { return m_collectType; }
  CGasAdsPressTableEditor* GetPressureTableEditor() const { return m_pressureTable; }

 private:
  bool HasControl(int id) const;

  uint32_t m_pressureOptionsTemplate = 5186;
  uint32_t m_doseOptionsTemplate = 5210;
  uint32_t m_pressureTableTemplate = 5182;
  CHVRadioField* m_collectType = nullptr;
  CHVCheckField* m_absolute = nullptr;
  CHVCheckField* m_extraOption = nullptr;
  CGasAdsPressTableEditor* m_pressureTable = nullptr;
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
