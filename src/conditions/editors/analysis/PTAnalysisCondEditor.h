// The editor of an analysis-conditions record for products that always collect to the target
// pressure table: the table itself, with the description, the analysis gas, the option flags and
// buttons that open the other parts' editors in child windows of the same container.
#pragma once

#include <cstdint>

#include "conditions/editors/analysis/AnalysisCondEditorBase.h"
#include "conditions/editors/tables/GasAdsPressTableEditor.h"

class CFileSelectComboField;
class CGasAdsAnalysisEquilEditor;
class CGasAdsDoseOptEditor;
class CHVCheckField;
class CLocalAdsorptiveCombo;
struct zEvent;

class CPTAnalysisCondEditor : public TAnalysisCondEditorBase<CGasAdsPressTableEditor> {
 public:
  static constexpr int kDescriptionId = 11478, kAdsorptiveId = 130, kAdsorptivePropertiesId = 12672,
                       kStaticTextId = 11551, kAbsoluteId = 11515, kExtraOptionId = 11500, kPreparationId = 11510,
                       kFreeSpaceId = 11511, kPoAndTemperatureId = 11512, kEquilibrationId = 11513, kBackfillId = 11514,
                       kOptionsId = 11507, kPoLabelId = 11770;

  CPTAnalysisCondEditor(uint32_t templateId, CGasAdsAnalysisCond* conditions, platform::win::Hwnd parent);
  ~CPTAnalysisCondEditor() override;

  // Button handlers (beside the shared ones); each answers whether it handled the click.
  virtual bool OnPoAndTemperature(zEvent* event);
  virtual bool OnDoseOrPressureOptions(zEvent* event);

  bool OnAbsolutePressureChanged(zEvent* event);
  void OnPartEditorClosed(CHVEditor* editor) override;

  void OnHubStateNotice(const SHVIIdentity& id, uint16_t status) override;

  // The template and kind of the options and Po-and-temperature buttons' editors.
  static uint32_t OptionsTemplateFor(const CGasAdsAnalysisCond& conditions, bool& doseOptions);
  static uint32_t PoAndTemperatureTemplateFor(const CGasAdsAnalysisCond& conditions);
  CHVEditor* GetPressureOptionsEditor() const { return m_pressureOptions; }

 private:
  void LabelPoEditor();

  CHVEditor* m_pressureOptions = nullptr;
};
