// CGasSelectSamplesSubEditor: the rows of the analysis samples (one per port) in the sample-selection step,
// with the run-wide Po and bath temperature that it takes from the ports' samples and writes back into every
// port's analysis conditions when the rows are committed. The Po field shows its value in the unit of its own
// selector; both fields stay blank until a sample has given their values.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumber.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "sample/samples/AnalysisSamplesSubEditor.h"

class CGasAnalysisSamplesData;
class CNoviceSampleTubeEditor;
template <typename T>
class CHVNumericEditField;
template <typename T>
class CHVComboBoxTypedField;
struct zEvent;

class CGasSelectSamplesSubEditor : public CAnalysisSamplesSubEditor {
 public:
  static constexpr int kPoFieldId = 380;
  static constexpr int kPoUnitSelectorId = 381;
  static constexpr int kPoUnitId = 382;
  static constexpr int kBathFieldId = 383;
  static constexpr int kBathLabelId = 384;
  static constexpr int kBathUnitId = 385;

  // The Po and bath fields are made only when the host's window has their controls; the values are the
  // wizard's run-wide ones (internal units). The row flag gives the rows their mass fields.
  CGasSelectSamplesSubEditor(CHVEditorBase* host, std::shared_ptr<CGasAnalysisSamplesData> samples, double* po,
                             double* bathTemperature, bool rowFlag);
  ~CGasSelectSamplesSubEditor() override;

  void UpdateRowFromSample(uint32_t port) override;
  // The Po and bath fields commit, then every port's sample takes its row and the run-wide values.
  void Commit() override;
  void EnableRow(uint32_t port, bool active, bool busy) override;

  // False (after the field's message) when the Po or bath field holds a value it refuses.
  bool ValidateRows();
  void AddTubeEditor(uint32_t port, CNoviceSampleTubeEditor* editor);
  CNoviceSampleTubeEditor* GetTubeEditor(uint32_t port) const {
    return port < m_tubeEditors.size() ? m_tubeEditors[port] : nullptr;
  }
  // Whether every port's gas sample names the same analysis gas, ignoring case (true without samples).
  bool AllSamplesSameGas() const;
  // Told after a row changed (a sample chosen, made or cleared), for the host's buttons.
  void SetOnRowsChanged(std::function<void()> callback) { m_onRowsChanged = std::move(callback); }

  CHVNumericEditField<double>* GetPoField() const { return m_poField; }
  CHVNumericEditField<double>* GetBathField() const { return m_bathField; }
  // The gas-pressure unit (its unit id) in which the Po field shows its value.
  int32_t GetPoUnitId() const { return m_poUnitId; }

 private:
  void CommitRunWideFields();
  void EnableRunWideFields();
  void AddPoUnitSelector();
  // The Po field's text is taken in the unit it was typed in, then shown in the chosen one.
  bool OnPoUnitChosen(zEvent* event);

  std::shared_ptr<CGasAnalysisSamplesData> m_samples;
  CHVNumericEditField<double>* m_poField = nullptr;
  CHVComboBoxTypedField<int32_t>* m_poUnitSelector = nullptr;
  CHVNumericEditField<double>* m_bathField = nullptr;
  double* m_po;
  double* m_bathTemperature;
  // The fields' typed numbers, mirrors of the wizard's values; the Po's definition is the Po's own, in the
  // selector's unit.
  int32_t m_poUnitId = 0;       // the selector's choice
  int32_t m_poShownUnitId = 0;  // the unit of the Po field's text
  STypedNumberDef<double> m_poDefinition;
  TFormattedNumeric<double> m_poNumber;
  DBathTemp m_bathNumber;
  // Set once a port's sample has given the run-wide values; until then the fields show nothing.
  bool m_valuesKnown = false;
  std::vector<CNoviceSampleTubeEditor*> m_tubeEditors;  // by port; owned by the host
  bool m_poEnabled = true;
  bool m_notifying = false;
  std::function<void()> m_onRowsChanged;
};
