/*
 * Fills an option face for the t-plot report with the fields its template has room for, bound to
 * the report type's own data. A handler object made along with them listens to the two thickness
 * bounds: a change of one runs the matching After... function, which may move the other in the
 * report type, and both controls are then updated from there. The parameters button goes through
 * the same object to the dialog of the equation chosen at that moment.
 */
#include "reports/editors/kinds/TPlotEditors.h"

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/tcurve/EquationDlg.h"
#include "reports/editors/tcurve/TCurveFileDlg.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/EventServer.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/RadioField.h"

namespace {

using T = CTPlotReportType;
constexpr double kThicknessLimit = 999.0;
// After a correction the range is this wide, so the minimum ends below the maximum and the range
// is not empty.
constexpr double kThicknessGap = 0.1;

// The 32-bit equation choice as a radio group's value.
class CEquationChoiceData : public CHVFieldData {
 public:
  explicit CEquationChoiceData(T& type) : m_type(type) {}
  void Set(int value) override { m_type.SetEquationType(value); }
  int Get() const override { return m_type.GetEquationType(); }
  // There is no address to hand out, because the choice is reached through the type's getter and
  // setter alone.
  void* GetDataAddress() const override { return nullptr; }

 private:
  T& m_type;
};

// The face's handlers of the thickness range and the parameters button; owned by the face.
class CTPlotFaceHandlers : public CSubEditor {
 public:
  CTPlotFaceHandlers(CHVEditorBase& face, T& type) : CSubEditor(&face), m_face(face), m_type(type) {}
  // Both pointers are set by AddFields and stay null where the template lacks the control, hence
  // the test in Show.
  CHVNumericEditField<double>* minimum = nullptr;
  CHVNumericEditField<double>* maximum = nullptr;

  bool OnMinimumChanged(zEvent*) {
    STPlotFaceKind::AfterMinimumChanged(m_type);
    // Both fields are updated, not just the other one, since at the end of the scale the
    // correction also changes the bound that was typed.
    Show();
    return false;
  }
  bool OnMaximumChanged(zEvent*) {
    STPlotFaceKind::AfterMaximumChanged(m_type);
    Show();
    return false;
  }
  bool OnParameters(zEvent*) {
    // The owner is null when the face is not a CHVEditor.
    STPlotFaceKind::EditEquation(dynamic_cast<CHVEditor*>(&m_face), m_type);
    return false;
  }

 private:
  void Show() {
    for (CHVNumericEditField<double>* field : {maximum, minimum})
      if (field) field->UpdateControl();
  }
  CHVEditorBase& m_face;
  T& m_type;
};

}  // namespace

// With a maximum of 4.0, a minimum of 5.0 moves the maximum to 5.1. A minimum of 998.95 would need
// 999.05, beyond the limit, so the pair becomes 998.9 and 999. A minimum already below the maximum
// changes nothing.
void STPlotFaceKind::AfterMinimumChanged(Type& type) {
  const double m = type.GetThicknessValue(T::kMinThickness);
  if (m < type.GetThicknessValue(T::kMaxThickness)) return;
  const double n = m + kThicknessGap;
  if (n <= kThicknessLimit) {
    type.SetThicknessValue(T::kMaxThickness, n);
    return;
  }
  type.SetThicknessValue(T::kMaxThickness, kThicknessLimit);
  type.SetThicknessValue(T::kMinThickness, kThicknessLimit - kThicknessGap);
}

// The mirror case at the lower end: a maximum of 3.0 against a minimum of 3.0 moves the minimum to
// 2.9, while a maximum of 0.05 would need -0.05, so the pair becomes 0 and 0.1.
void STPlotFaceKind::AfterMaximumChanged(Type& type) {
  const double m = type.GetThicknessValue(T::kMaxThickness);
  if (type.GetThicknessValue(T::kMinThickness) < m) return;
  const double n = m - kThicknessGap;
  if (n >= 0.0) {
    type.SetThicknessValue(T::kMinThickness, n);
    return;
  }
  type.SetThicknessValue(T::kMinThickness, 0.0);
  type.SetThicknessValue(T::kMaxThickness, kThicknessGap);
}

bool STPlotFaceKind::EditEquation(CHVEditor* owner, Type& type) {
  Equation& equation = type.GetEquation(type.GetEquationType());
  switch (type.GetEquationType()) {
    case CThicknessFunction::kHalsey: return CHalseyDlg(owner, equation).RunModal();
    case CThicknessFunction::kHarkinsJura: return CHarkinsDlg(owner, equation).RunModal();
    case CThicknessFunction::kCarbonBlack: return CCarbonDlg(owner, equation).RunModal();
    case CThicknessFunction::kBroekhoffDeBoer: return CBroekhoffDlg(owner, equation).RunModal();
    case CThicknessFunction::kTable:
      // The cast is unchecked, so the equation stored for the table choice must really be a
      // UserDefinedEquation.
      return CTCurveFileDlg(owner, static_cast<UserDefinedEquation&>(equation)).RunModal();
    case CThicknessFunction::kKrukJaroniecSayari: return CKrukJaroniecSayariDlg(owner, equation).RunModal();
    // A choice without a dialog answers like a cancelled one.
    default: return false;
  }
}

void STPlotFaceKind::AddFields(CHVEditorBase& face, Type& type, uint32_t templateId) {
  auto* handlers = new CTPlotFaceHandlers(face, type);  // owned by the face
  if (TemplateHasControl(templateId, kEquationFirst))
    face.AddRadioField(std::make_shared<CEquationChoiceData>(type), kEquationFirst, kEquationLast);
  if (TemplateHasControl(templateId, kParameters))
    face.Add(std::make_unique<CHVButtonField>(kParameters, handlers, &CTPlotFaceHandlers::OnParameters));
  CHVRadioField* source = nullptr;
  if (TemplateHasControl(templateId, kAreaSourceFirst)) {
    // The radio field takes a short pointer while the type stores an int16_t; the cast below
    // relies on the two having the same size.
    static_assert(sizeof(int16_t) == sizeof(short));
    source =
        face.AddRadioField(reinterpret_cast<short*>(&type.GetAreaSourceData()), kAreaSourceFirst, kAreaSourceEntered);
  }
  if (TemplateHasControl(templateId, kEnteredArea)) {
    CHVNumericEditField<double>* area = face.Add(MakeNumericEditField(kEnteredArea, type.GetEnteredArea(), 11251, 0));
    // The entered area can be edited only while the last of the three source buttons, 11259, is
    // chosen.
    if (source && area) source->EnableWhenChecked(area, kAreaSourceEntered);
  }
  AddLimitField(face, templateId,
                {kCorrection, type.ThicknessData(T::kCorrection), CUnitList(), 5, 3, 11246, 0, 0.1, 1.0});
  const CUnitList& length = GetUT_SmallLength();
  // The fields are stored in the handler object before their events are bound, because Show reads
  // them from there.
  handlers->minimum = AddLimitField(
      face, templateId,
      {kThicknessMin, type.ThicknessData(T::kMinThickness), length, 8, 4, 11245, 11241, 0.0, kThicknessLimit});
  handlers->maximum = AddLimitField(
      face, templateId,
      {kThicknessMax, type.ThicknessData(T::kMaxThickness), length, 8, 4, 0, 11240, 0.0, kThicknessLimit});
  if (handlers->minimum)
    handlers->minimum->ChangedEvents().Bind(handlers, kEventValueChanged, &CTPlotFaceHandlers::OnMinimumChanged);
  if (handlers->maximum)
    handlers->maximum->ChangedEvents().Bind(handlers, kEventValueChanged, &CTPlotFaceHandlers::OnMaximumChanged);
  AddMinMaxPair(face, handlers->minimum, handlers->maximum);

  AddCheck(face, templateId, 11016, type.ShowTabularData());
  // The adsorbed amount may be negative, so its two entries run from -n to n, whereas the two
  // thickness entries start at 0.
  const double n = DVolumeAds::Definition().maximum;
  const SAxisFormat formats[4] = {{length, 11, 4, 0.0, 99999.0},
                                  {length, 11, 4, 0.0, 99999.0},
                                  {GetUT_GasAmountAdsorbed(), 11, 4, -n, n},
                                  {GetUT_GasAmountAdsorbed(), 11, 4, -n, n}};
  AddPlotBlock(face, templateId,
               MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 11052},
                             PlotRecordMembers(type.ShowGraphData(), type.GetPlotOptions()), formats));
}

void STPlotFaceKind::EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
