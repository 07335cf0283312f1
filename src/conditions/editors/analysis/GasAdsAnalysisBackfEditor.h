// The backfill page of the analysis-conditions editors: whether the sample is backfilled, whether the
// analysis ends with a backfill, and the gas of that backfill chosen from "He", the present name and
// the mnemonics of the local adsorptive files.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text/Str.h"
#include "ui/editors/Editor.h"

class CGasAdsAnalysisBackf;
class CHVField;
class CTermBackfillAdsorptiveData;
class CHVCheckField;
class CHVComboBoxField;
class CHVStaticField;
struct zEvent;

// The gas names of the list: "He", the present name, then each mnemonic not yet listed (ignoring case).
std::vector<CStr> BackfillGasNames(const CStr& present, const std::vector<CStr>& mnemonics);

class CGasAdsAnalysisBackfEditor : public CHVEditor {
 public:
  static constexpr uint32_t kTemplateId = 5215;
  static constexpr uint32_t kTermGasTemplateId = 5580;
  static constexpr int kBackfillSampleId = 11704;
  static constexpr int kTerminationId = 11705;
  static constexpr int kGasListId = 11706;
  static constexpr int kGasLabelId = 11707;
  static constexpr int kTermGasComboId = 12661;
  static constexpr uint32_t kClearQuestionId = 6792;

  // The termination-backfill gas subset serves the adsorptive chooser of the forms that have one.
  CGasAdsAnalysisBackfEditor(uint32_t templateId, CGasAdsAnalysisBackf* record, platform::win::Hwnd parent,
                             const CFileSpec& file, CTermBackfillAdsorptiveData* terminationGas = nullptr);
  ~CGasAdsAnalysisBackfEditor() override;

  bool OnBackfillSampleChanged(zEvent* event);
  bool OnGasSelected(zEvent* event);
  bool OnTerminationChanged(zEvent* event);
  CHVField* GetGasCombo() const { return m_gasCombo; }
  // Fills the gas list and selects the present name.
  void FillGasList();
  CHVComboBoxField* GetGasList() const { return m_gasList; }

 protected:
  // Mnemonics (file attribute 6) of the "*.ADP" files of the adsorptive folder, in listing order.
  virtual std::vector<CStr> AdsorptiveMnemonics() const;

 private:
  // While the hub allows edits, the chooser is enabled exactly while the analysis ends with a backfill.
  void ApplyGasComboEnable();

  CGasAdsAnalysisBackf* m_record;
  CHVField* m_gasCombo = nullptr;
  CHVCheckField* m_backfillSample = nullptr;
  CHVComboBoxField* m_gasList = nullptr;
  bool m_listFilled = false;
};
