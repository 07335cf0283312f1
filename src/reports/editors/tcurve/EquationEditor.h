// The editor panes of the closed-form thickness equations: three parameter fields of their own widths,
// decimals and limits, each edit stored into the equation at once and told to the opening editor, and
// static texts that name the current relative-pressure unit.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "ui/editors/Editor.h"

class Equation;
template <typename T>
class CHVNumericEditField;
struct zEvent;

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class EquationEditor : public CHVEditor, public CUnitSelectionChangeNotify {
 public:
  struct SParameter {
    int control;
    int32_t field;  // CThicknessFunction::EField
    int width;
    int decimals;
    double minimum;
    double maximum;
  };
  struct SUnitLabel {
    int control;
    uint32_t format;  // one argument: the relative-pressure unit label
  };

  EquationEditor(uint32_t templateId, Equation& equation, platform::win::Hwnd parent, const CFileSpec& file,
                 CHVEditor* opener);
  ~EquationEditor() override;

  virtual void UpdateUnitLabels() {}
  void OnUnitSelectionChanged() override { UpdateUnitLabels(); }
  void ReloadContainers() override;

  CHVNumericEditField<double>* GetField(int control) const;
  Equation& GetEquation() const { return m_equation; }

 protected:
  // The fields in the order given, then the unit labels, then attaching and joining the hub.
  void Build(const std::vector<SParameter>& parameters, std::vector<SUnitLabel> labels);
  void ApplyUnitLabels() const;

 private:
  bool OnStored(zEvent* event);
  void TellOpener();

  Equation& m_equation;
  CHVEditor* m_opener;
  std::vector<SParameter> m_parameters;
  std::vector<SUnitLabel> m_labels;
  std::array<double, 3> m_values{};  // the edited constants by field
  std::vector<CHVNumericEditField<double>*> m_fields;
};

// NOLINTBEGIN(readability-identifier-naming): the names the callers use.
class HalseyEditor : public EquationEditor {
 public:
  static constexpr uint32_t kTemplateId = 5153;
  HalseyEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener);
  void UpdateUnitLabels() override { ApplyUnitLabels(); }
};

class HarkinsEditor : public EquationEditor {
 public:
  static constexpr uint32_t kTemplateId = 5154;
  HarkinsEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener);
  void UpdateUnitLabels() override { ApplyUnitLabels(); }
};

class KrukJaroniecSayariEditor : public EquationEditor {
 public:
  static constexpr uint32_t kTemplateId = 5155;
  KrukJaroniecSayariEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener);
  void UpdateUnitLabels() override { ApplyUnitLabels(); }
};

class CarbonEditor : public EquationEditor {
 public:
  static constexpr uint32_t kTemplateId = 5156;
  CarbonEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener);
  void UpdateUnitLabels() override { ApplyUnitLabels(); }
};

class BroekhoffEditor : public EquationEditor {
 public:
  static constexpr uint32_t kTemplateId = 5275;
  BroekhoffEditor(Equation& equation, platform::win::Hwnd parent, const CFileSpec& file, CHVEditor* opener);
  void UpdateUnitLabels() override { ApplyUnitLabels(); }
};
// NOLINTEND(readability-identifier-naming)
