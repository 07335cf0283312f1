/*
 * Builds the options page of the manufacturer isotherm report, with each field made over the
 * report's data for one option. The fields are added first, then attached, and last of all
 * disabled for a restricted user.
 */
#include "reports/general/ManuIsothermEditor.h"

#include "app/FileSubsystem.h"
#include "foundation/numbers/UnitSelection.h"
#include "reports/general/ManuIsothermReport.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"

CManuIsothermEditor::CManuIsothermEditor(CManuIsothermReport* type, platform::win::Hwnd parent)
    : CHVEditor(kTemplateId, nullptr, type, type->GetFileName(), {}, parent), m_type(type) {
  AddCheckField(m_type->ShowFlagData(0), kTable1);
  CHVCheckField* scaled = AddCheckField(m_type->ShowFlagData(1), kTable2);
  m_scale = Add(
      MakeNumericEditFieldRanged(kScaleFactor, m_type->ScaleFactorData(), 9, 4, kScaleLabel, kScaleUnit, CUnitList()));
  // The report's default of 400 lies inside these limits.
  m_scale->SetLimits(kMinScale, kMaxScale);
  // The check field may be null, and then the scale field is not tied to it.
  if (scaled) scaled->EnableWhenChecked(m_scale);
  AddCheckField(m_type->ShowFlagData(2), kTable3);
  AddCheckField(m_type->ShowFlagData(3), kTable4);
  AddCheckField(m_type->OverlayFlagData(), kOverlay);
  AttachFields();
  // A restricted user sees the options without changing them.
  if (const CFileSubsystem* files = GetFileSubsystem(); files && files->IsRestrictUser()) DisableAllFields();
}
