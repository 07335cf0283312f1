#include "reports/editors/kinds/BETEditors.h"

#include <memory>

#include "foundation/numbers/TypedNumberDefs.h"
#include "reports/editors/common/OptionFaces.h"
#include "reports/isotherm/bet/BETReportType.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/NumericEditField.h"

namespace {

using B = CBETReportType;

}  // namespace

void AddBETOptionFields(CHVEditorBase& face, CBETReportType& type, uint32_t templateId) {
  if (TemplateHasControl(templateId, bet_faces::kTabular))
    face.AddCheckField(type.PartData(B::ShowTabular), bet_faces::kTabular);
  struct SPlot {
    SPlotIds ids;
    int part, overlay, autoX, autoY, minimum, maximum;
    SPlotFormats formats;
  };
  const SPlot plots[] = {
      {{bet_faces::kTransformPlot, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 11052},
       B::ShowTransformPlot,
       B::TransformOverlay,
       B::TransformAutoX,
       B::TransformAutoY,
       B::TransformAxisMin,
       B::TransformAxisMax,
       {10, 8, GetUT_GasAmountAdsorbedInv(), 9, 6, DBETTransform::Definition().maximum}},
      {{bet_faces::kIsothermPlot, 11047, 11040, 11041, 11042, 11043, 11044, 11045, 11061, 11053, 11062, 11054},
       B::ShowIsothermPlot,
       B::IsothermOverlay,
       B::IsothermAutoX,
       B::IsothermAutoY,
       B::IsothermAxisMin,
       B::IsothermAxisMax,
       {11, 9, GetUT_GasAmountAdsorbed(), 9, 4, DVolumeAds::Definition().maximum}}};
  for (const SPlot& p : plots) {
    const SPlotMembers members{type.PartData(p.part),  type.FlagData(p.overlay),    type.FlagData(p.autoX),
                               type.FlagData(p.autoY), &type.CornerData(p.minimum), &type.CornerData(p.maximum)};
    AddPlotBlock(face, templateId, MakeRelativePressurePlot(p.ids, members, p.formats));
  }

  CHVNumericEditField<double>* start = nullptr;
  CHVNumericEditField<double>* end = nullptr;
  if (TemplateHasControl(templateId, bet_faces::kFitStart)) {
    start = face.Add(MakeNumericEditField(bet_faces::kFitStart, type.FitStartData(), 0, 0));
    if (start) start->SetLimits(0.0, 1.0);
  }
  if (TemplateHasControl(templateId, bet_faces::kFitEnd)) {
    end = face.Add(MakeNumericEditField(bet_faces::kFitEnd, type.FitEndData(), 0, 11680));
    if (end) end->SetLimits(0.0, 1.0);
  }
  AddMinMaxPair(face, start, end);
}

CBETDlg::CBETDlg(CHVEditor* owner, CBETReportType* type)
    : CInteractiveModalDialog(owner, B::kOptionsTemplateId, type), m_type(type) {
  AddBETOptionFields(*this, *m_type, B::kOptionsTemplateId);
  if (TemplateHasControl(B::kOptionsTemplateId, bet_faces::kReportPressures))
    Add(std::make_unique<CHVButtonField>(bet_faces::kReportPressures, this, &CBETDlg::OnReportPressures));
}

bool CBETDlg::OnInitDialog(const platform::win::MessageCall& call) {
  const bool answer = CInteractiveModalDialog::OnInitDialog(call);
  RestrictFaceFields(*this);
  return answer;
}

bool CBETDlg::OnReportPressures(zEvent*) {
  m_type->EditReportPressures(*this);
  return false;
}

CBETEditor::CBETEditor(CBETReportType* type, platform::win::Hwnd parent)
    : CHVEditor(B::kOptionsTemplateId, nullptr, type, type->GetFileName(), {}, parent), m_type(type) {
  AddBETOptionFields(*this, *m_type, B::kOptionsTemplateId);
  if (TemplateHasControl(B::kOptionsTemplateId, bet_faces::kReportPressures))
    Add(std::make_unique<CHVButtonField>(bet_faces::kReportPressures, this, &CBETEditor::OnReportPressures));
  AttachFields();
  ApplyHubStateLocks();
  RestrictFaceFields(*this);
}

bool CBETEditor::OnReportPressures(zEvent*) {
  m_type->EditReportPressures(*this);
  return false;
}
