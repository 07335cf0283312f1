/*
 * Builds the f-plot options page around a reference sample. The button's handler runs a file
 * selector, and the chosen file is read into the type's reference points; only a successful read
 * changes the stored path, the shown path and the modified mark. The same handler object shows the
 * path again on refresh. The remaining controls are bound directly to the type's data.
 */
#include "reports/editors/kinds/FPlotEditors.h"

#include <cerrno>

#include "foundation/messages/UserMessage.h"
#include "platform/win/WindowSystem.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"

namespace {

using F = CFPlotReportType;
constexpr uint32_t kChooserTitle = 1613;
constexpr int32_t kSampleFileKind = 1;

// Does nothing while the face has no window or the window lacks the path control, so callers need
// not test for either.
void ShowReferencePath(CHVEditorBase& face, const CStr& path) {
  const platform::win::Hwnd window = face.GetEditorWindow();
  if (window == platform::win::kNoWindow) return;
  if (const platform::win::Hwnd item = platform::win::System().GetDlgItem(window, SFPlotFaceKind::kReferencePath);
      item != platform::win::kNoWindow)
    platform::win::System().SetWindowText(item, path.Text());
}

// Keeps references to the face and the type, so both must outlive it.
class CFPlotFaceHandlers : public CSubEditor {
 public:
  CFPlotFaceHandlers(CHVEditorBase& face, F& type) : CSubEditor(&face), m_face(face), m_type(type) {}
  bool OnChoose(zEvent*) {
    SFileSelectMode mode = GetFileSelectMode(3);
    CFileSelector selector(mode, CFileSpec(u"*.SMP"), nullptr, 0, CStr::CStrFromId(kChooserTitle), nullptr);
    selector.SetFilterKinds({kSampleFileKind}, CStr());
    // A cancelled or empty selection leaves the reference as it was. The result of the load is not
    // needed here, because a failed load has already shown its message.
    if (selector.RunSelection() && !selector.GetSelectedFile().IsEmpty())
      SFPlotFaceKind::TakeReferenceFile(m_face, m_type, CFileSpec(selector.GetSelectedFile()));
    return true;
  }
  void Refresh() override { ShowReferencePath(m_face, m_type.GetReferenceFile().GetFullPath()); }

 private:
  CHVEditorBase& m_face;
  F& m_type;
};

}  // namespace

bool SFPlotFaceKind::LoadReferencePoints(const CFileSpec& path, std::vector<CHVPoint>& points) {
  std::unique_ptr<CCoordSubset> document = NewGasAdsSample(path, kHVISharingEditing);
  auto* sample = dynamic_cast<CGasAdsSample*>(document.get());
  // A null document, another kind of document and a sample that is not loaded all end as null data
  // here, so they share the failure branch below.
  CGasAdsCollectedData* data = sample && sample->IsLoaded() ? sample->GetCollectedData() : nullptr;
  SIsothermRecord record;
  if (!data || data->FillIsothermRecord(record).m_status == 1) {
    // A file that exists but gives no isotherm is reported as EINVAL, a missing one as ENOENT.
    PopupErrnoMessage(path.FileExists() ? EINVAL : ENOENT, path.GetFullPath(), kSeverityNormal);
    return false;
  }
  // Cleared only after the checks have passed. TakeReferenceFile passes the type's own vector, so
  // clearing earlier would lose the current reference when a file fails to load.
  points.clear();
  for (CPressureData& point : record.m_points) points.emplace_back(*point.ValueAt(1), *point.ValueAt(4));
  return true;
}

bool SFPlotFaceKind::TakeReferenceFile(CHVEditorBase& face, Type& type, const CFileSpec& path) {
  if (!LoadReferencePoints(path, type.GetReferencePoints())) return false;
  type.SetReferenceFile(path);
  ShowReferencePath(face, path.GetFullPath());
  face.RefreshFields();
  face.SetModified(true);
  return true;
}

void SFPlotFaceKind::AddFields(CHVEditorBase& face, Type& type, uint32_t templateId) {
  // Made even when the template has no chooser button, since its Refresh also shows the path.
  auto* handlers = new CFPlotFaceHandlers(face, type);  // owned by the face
  if (TemplateHasControl(templateId, kChooseReference))
    face.Add(std::make_unique<CHVButtonField>(kChooseReference, handlers, &CFPlotFaceHandlers::OnChoose));
  AddCheck(face, templateId, 11016, type.ShowTabularData());
  const CUnitList none;
  const SAxisFormat formats[4] = {{GetUT_RelativePressure(), 11, 9, 0.0, 1.0},
                                  {GetUT_RelativePressure(), 11, 9, 0.0, 1.0},
                                  {none, 9, 4, -1000.0, 1000.0},
                                  {none, 9, 4, -1000.0, 1000.0}};
  SPlotBlock plot = MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 0},
                                  PlotRecordMembers(type.ShowPlotData(), type.GetPlotOptions()), formats);
  // The id list above ends in 0 where the BET page has 11052; here that id is given only as the
  // label of the y maximum.
  plot.maxY.labelId = 11052;
  plot.limitsWhileShown = true;
  AddPlotBlock(face, templateId, plot);
}

void SFPlotFaceKind::EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
