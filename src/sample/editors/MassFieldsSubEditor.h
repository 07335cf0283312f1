// The fields of a sample information's mass block: how the mass is known, the sample mass, the empty
// and filled tube masses, a read-only echo of the sample mass and the density. The three masses are
// kept consistent while the user types. Editors of several samples shift the control ids per row.
#pragma once

#include "foundation/numbers/TypedNumberDefs.h"
#include "ui/editors/EditorBase.h"

class CHVRadioField;
class CSampleMass;
template <typename T>
class CHVNumericEditField;
struct zEvent;

class CMassFieldsSubEditor : public CSubEditor {
 public:
  static constexpr int kEnteredId = 4000;
  static constexpr int kFromTubeMassesId = 4001;
  static constexpr int kSampleMassId = 4002;
  static constexpr int kTareMassId = 4008;
  static constexpr int kGrossMassId = 4014;
  static constexpr int kEchoId = 4020;
  static constexpr int kDensityId = 4026;
  // Label and unit controls follow each value control at these distances.
  static constexpr int kLabelOffset = 30;
  static constexpr int kUnitOffset = 60;

  // Unshifted ids; the echo starts from the record's mass and density.
  CMassFieldsSubEditor(CHVEditorBase* editor, CSampleMass& mass);
  // Ids shifted by the offset; the echo starts from the definitions' defaults.
  CMassFieldsSubEditor(CHVEditorBase* editor, CSampleMass& mass, int idOffset);

  void Refresh() override;
  // Commits the pending text of every attached value field without an error.
  void Commit();
  void EnableMassFields(bool enable);
  void ShowMassFields(bool show);

  bool OnMassChanged(zEvent* event);
  bool OnTubeMassChanged(zEvent* event);
  bool OnDensityChanged(zEvent* event);

  CHVRadioField* GetMassTypeField() const { return m_massType; }
  CHVNumericEditField<double>* GetSampleMassField() const { return m_sampleMass; }
  CHVNumericEditField<double>* GetTareField() const { return m_tare; }
  CHVNumericEditField<double>* GetGrossField() const { return m_gross; }
  CHVNumericEditField<double>* GetEchoField() const { return m_echo; }
  CHVNumericEditField<double>* GetDensityField() const { return m_density; }
  const DSampleMass& GetMassEcho() const { return m_massEcho; }

 private:
  void Build(int offset);
  void Synchronise();
  // The gross mass made tare + sample mass.
  void RecomputeGross();

  CSampleMass& m_mass;
  DSampleMass m_massEcho;
  DSampleDensity m_densityEcho;
  CHVRadioField* m_massType = nullptr;
  CHVNumericEditField<double>* m_sampleMass = nullptr;
  CHVNumericEditField<double>* m_tare = nullptr;
  CHVNumericEditField<double>* m_gross = nullptr;
  CHVNumericEditField<double>* m_echo = nullptr;
  CHVNumericEditField<double>* m_density = nullptr;
  // The four editable value fields (not the echo), null where the dialog lacks them.
  CHVNumericEditField<double>* m_valueFields[4] = {};
};
