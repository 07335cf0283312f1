/*
 * Builds the options page from a table: the constructor walks the rows, ties a check box to the
 * report type's flag for that row, and adds the pressure field or unit label the row asks for.
 * Edits go into the report type the page was given, so it must outlive the page. Changes made to
 * the type past the fields, as by select-all or the pass/fail editor, have to be shown again by
 * hand. The installer at the end registers a factory that makes the page for a summary report.
 */
#include "reports/editors/kinds/SummaryEditor.h"

#include <memory>

#include "foundation/numbers/UnitSelection.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/framework/types/ReportTypeFaces.h"
#include "reports/isotherm/summary/SummaryPassFailEditor.h"
#include "reports/isotherm/summary/SummaryReportType.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fields/StaticField.h"

namespace {

using S = CSummaryReportType;

// The items in the order their check boxes are made; a numeric field or a pore-dimension label follows
// some of them.
struct SItem {
  int controlId;
  int flag;
  // The constructor also passes the next id, so 11570 takes 11571 with it and 11572 takes 11573;
  // keep those ids free for it.
  int pressureId = 0;   // the relative pressure's field after the check
  int unitLabelId = 0;  // the pore-dimension label after the check
};
// A row here is all that a plain check box needs. Rows with four values carry a 0 in the pressure
// slot so that the last number lands in unitLabelId.
constexpr SItem kItems[] = {
    {11501, S::kShowSinglePointArea},
    {11502, S::kShowBETArea},
    {11503, S::kShowLangmuirArea},
    {11504, S::kShowTPlotMicroporeArea},
    {11505, S::kShowTPlotExternalArea},
    {11506, S::kShowBJHAdsArea},
    {11507, S::kShowBJHDesArea},
    {11526, S::kShowDHAdsArea},
    {11527, S::kShowDHDesArea},
    {11508, S::kShowSinglePointAdsPoreVolume, CSummaryEditor::kAdsPressure},
    {11509, S::kShowSinglePointDesPoreVolume, CSummaryEditor::kDesPressure},
    {11510, S::kShowTPlotMicroporeVolume},
    {11511, S::kShowBJHAdsPoreVolume},
    {11512, S::kShowBJHDesPoreVolume},
    {11528, S::kShowDHAdsPoreVolume},
    {11529, S::kShowDHDesPoreVolume},
    {11513, S::kShowAveragePoreWidth},
    {11514, S::kShowBJHAdsAveragePoreWidth, 0, 11536},
    {11515, S::kShowBJHDesAveragePoreWidth, 0, 11537},
    {11530, S::kShowDHAdsAveragePoreWidth, 0, 11550},
    {11531, S::kShowDHDesAveragePoreWidth, 0, 11551},
    {11538, S::kShowFreundlich},
    {11539, S::kShowTemkin},
    {11540, S::kShowAlphaS},
    {11541, S::kShowDFTPoreSize},
    {11649, S::kShowDFTSurfaceEnergy},
    {11516, S::kShowNanoparticleSize},
    {11556, S::kShowDFTDualModel},
    {11574, S::kShowPorosity},
    {11519, S::kShowDRArea},
    {11520, S::kShowDRVolume},
    {11517, S::kShowDAArea},
    {11518, S::kShowDAVolume},
    {11521, S::kShowMPArea},
    {11522, S::kShowMPVolume},
    {11523, S::kShowMPPoreWidth},
    {11524, S::kShowHKPoreVolume},
    {11525, S::kShowHKPoreWidth},
};
constexpr double kMinPressure = 1e-9, kMaxPressure = 0.9998;
// Eleven characters just hold a zero, the point and nine decimals, which is what the lower limit
// 0.000000001 needs.
constexpr int kPressureWidth = 11, kPressureDecimals = 9;
constexpr int kPoreDimNanometres = 29, kPoreDimDiameter = 30, kPoreDimRadius = 31;
constexpr uint16_t kDiameterText = 6178, kRadiusText = 6179, kNanometreText = 6180;

// Looks in the live window, so it gives an answer only after the base constructor has made the
// page.
bool HasControl(const CHVEditor& editor, int id) {
  return platform::win::System().GetDlgItem(editor.GetSafeHwnd(), id) != platform::win::kNoWindow;
}

}  // namespace

CSummaryEditor::CSummaryEditor(CSummaryReportType* type, platform::win::Hwnd parent)
    : CHVEditor(kTemplateId, nullptr, type, type->GetFileName(), {}, parent), m_type(type) {
  for (const SItem& item : kItems) {
    CHVCheckField* check = AddCheckField(m_type->FlagData(item.flag), item.controlId);
    if (item.pressureId != 0) {
      // Any pressure id other than kAdsPressure is bound to the desorption pressure, so a third
      // pressure would need its own case.
      double* pressure =
          item.pressureId == kAdsPressure ? &m_type->m_adsPoreVolumePressure : &m_type->m_desPoreVolumePressure;
      CHVNumericEditField<double>* field =
          Add(MakeNumericEditFieldRanged(item.pressureId, pressure, kPressureWidth, kPressureDecimals, 0,
                                         item.pressureId + 1, GetUT_RelativePressure()));
      field->SetLimits(kMinPressure, kMaxPressure);
      if (check) check->EnableWhenChecked(field);
    }
    // The numbers pair a pore-dimension unit with the string id of its text: 30 with 6178, 31 with
    // 6179 and 29 with 6180.
    if (item.unitLabelId != 0)
      Add(std::make_unique<CUnitText>(item.unitLabelId, GetUnitSelection_BJHPoreDim(), kPoreDimDiameter, kDiameterText,
                                      kPoreDimRadius, kRadiusText, kPoreDimNanometres, kNanometreText, CStr(), CStr()));
  }
  // The two buttons come as a pair: a template with just one of them gets neither handler.
  if (HasControl(*this, kSelectAll) && HasControl(*this, kClearAll)) {
    Add(std::make_unique<CHVButtonField>(kSelectAll, this, &CSummaryEditor::OnSelectAll));
    Add(std::make_unique<CHVButtonField>(kClearAll, this, &CSummaryEditor::OnClearAll));
  }
  // One index ties limit, check and button together: for i = 2 the check is 11568 and the button
  // 11554. The button passes its own id along, from which OnPassFail recovers the index.
  for (int i = 0; i < S::kPassFailCount; ++i) {
    if (!HasControl(*this, kFirstPassFailCheck + i)) continue;
    CHVCheckField* check = AddCheckField(&m_type->PassFail(i).m_enabled, kFirstPassFailCheck + i);
    auto* button = Add(std::make_unique<CHVButtonField>(kFirstPassFailButton + i, this, &CSummaryEditor::OnPassFail,
                                                        static_cast<unsigned>(kFirstPassFailButton + i)));
    if (check) check->EnableWhenChecked(button);
  }
  // Attaching waits until the whole set of fields is added, and the locks and restrictions come
  // last so that they meet the complete page.
  AttachFields();
  for (int i = 0; i < S::kPassFailCount; ++i) ShowPassFailCaption(i);
  ApplyHubStateLocks(true);
  RestrictFaceFields(*this);
}

void CSummaryEditor::ShowPassFailCaption(int i) {
  const platform::win::Hwnd check = platform::win::System().GetDlgItem(GetSafeHwnd(), kFirstPassFailCheck + i);
  if (check != platform::win::kNoWindow)
    platform::win::System().SetWindowText(check, GetPassFailKindName(m_type->PassFail(i)).Text());
}

// The rows are changed in the report type, not through the check boxes, so the refresh must follow
// or the boxes would keep their old state.
void CSummaryEditor::SetAll(bool on) {
  m_type->SetAllSummaryRows(on);
  RefreshFields();
  SetModified(true);
}

bool CSummaryEditor::OnSelectAll(zEvent*) {
  SetAll(true);
  return true;
}

bool CSummaryEditor::OnClearAll(zEvent*) {
  SetAll(false);
  return true;
}

bool CSummaryEditor::OnPassFail(zEvent* e) {
  // Id 11554 gives 2; a missing event counts as the first button. The range check has to precede
  // PassFail(i).
  const int i = (e ? e->id : kFirstPassFailButton) - kFirstPassFailButton;
  if (i < 0 || i >= S::kPassFailCount) return false;
  CSummaryPassFailEditor editor(this, m_type->PassFail(i), CSummaryPassFailEditor::kTemplateId, i);
  editor.AddDataContainer(*m_type);
  editor.RunModal();
  // The limit's kind may have changed in the editor, and the caption is made from it; it is
  // renewed however the editor was closed.
  ShowPassFailCaption(i);
  return false;
}

void InstallSummaryEditorFace() {
  SReportTypeFaces faces;
  faces.page = [](CReportType& type, platform::win::Hwnd parent) -> CHVEditor* {
    auto* summary = dynamic_cast<CSummaryReportType*>(&type);
    // Another report type or an absent template yields no page instead of a broken window.
    if (!summary || !GetDialogTemplateSize(CSummaryEditor::kTemplateId).IsValid()) return nullptr;
    return new CSummaryEditor(summary, parent);  // owned by its window
  };
  InstallReportTypeFaces(CSummaryReportType::kReportTypeId, std::move(faces));
}
