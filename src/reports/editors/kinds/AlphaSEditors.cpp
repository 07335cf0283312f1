/*
 * Builds the option face for an alpha-s reference and carries out its import and export. AddFields
 * creates the controls a template offers, and the button handlers choose a file and pass it to
 * ImportReference or ExportReference. The report type holds the reference itself; grid, fields and
 * name text only show it and have to be refreshed when an import replaces it. Reading and writing
 * the file format is left to the AlphaSFile functions.
 */
#include "reports/editors/kinds/AlphaSEditors.h"

#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "reports/editors/kinds/AlphaSFile.h"
#include "reports/editors/kinds/AlphaSTable.h"
#include "ui/fields/NumericEditField.h"
#include "ui/fileselect/FileSelectMode.h"
#include "ui/fileselect/FileSelector.h"
#include "ui/fileselect/FileSelectorInfo.h"

namespace {

using A = CAlphaSReportType;
constexpr uint32_t kMsgStopped = 5595;
constexpr uint32_t kImportCaption = 7295;
constexpr uint32_t kExportCaption = 7300;
constexpr int kCompactName = 54;
constexpr int32_t kAlphaSFileKind = 10;
// The alpha-s references share the thickness curves' folder.
constexpr int32_t kThicknessFileKind = 11;

CStr ChooseAlphaSFile(int mode, uint32_t caption) {
  SFileSelectMode selectMode = GetFileSelectMode(mode);
  CFileSelectorInfo& folder = GetDirectoryInfoOfKind(kThicknessFileKind);
  // The dialog starts in the remembered thickness folder with a pattern in place of a file name.
  // An empty path is returned when the user cancels, and both callers test for it.
  CFileSpec initial = folder.GetLocation();
  initial.SetFileName(u"*.ALS");
  CFileSelector selector(selectMode, initial, &folder, 0, CStr::CStrFromId(caption), nullptr);
  selector.SetFilterKinds({kAlphaSFileKind}, CStr());
  if (!selector.RunSelection()) return {};
  return selector.GetSelectedFile();
}

void ShowReferenceName(CHVEditorBase& face, const CStr& name) {
  const platform::win::Hwnd window = face.GetEditorWindow();
  // The name is written directly to a window control, so nothing happens while the face has no
  // window or when its template lacks that control.
  if (window == platform::win::kNoWindow) return;
  if (const platform::win::Hwnd item = platform::win::System().GetDlgItem(window, SAlphaSFaceKind::kReferenceName);
      item != platform::win::kNoWindow)
    platform::win::System().SetWindowText(item, name.Text());
}

// The reference buttons of a face; owned by the face.
class CAlphaSFaceHandlers : public CSubEditor {
 public:
  CAlphaSFaceHandlers(CHVEditorBase& face, A& type) : CSubEditor(&face), m_face(face), m_type(type) {}
  bool OnImport(zEvent*) {
    const CStr path = ChooseAlphaSFile(1, kImportCaption);
    // ImportReference sets the name and refreshes the face itself, so nothing is left to do here
    // whether it succeeds or not.
    if (!path.IsEmpty()) SAlphaSFaceKind::ImportReference(m_face, m_type, CFileSpec(path));
    return false;
  }
  bool OnExport(zEvent*) {
    const CStr path = ChooseAlphaSFile(2, kExportCaption);
    // The reference takes the file's name only after the file was written; a cancelled or failed
    // export keeps the old one.
    if (path.IsEmpty() || !SAlphaSFaceKind::ExportReference(m_type, CFileSpec(path))) return false;
    m_type.SetReferenceName(CFileSpec(path).GetCompactPath(kCompactName));
    ShowReferenceName(m_face, m_type.GetReferenceName());
    return false;
  }
  // No field of the face stands for the name control, so its text is set again from the type.
  void Refresh() override { ShowReferenceName(m_face, m_type.GetReferenceName()); }

 private:
  CHVEditorBase& m_face;
  A& m_type;
};

}  // namespace

bool SAlphaSFaceKind::ImportReference(CHVEditorBase& face, Type& type, const CFileSpec& path) {
  SAlphaSFileContents contents;
  if (!ReadAlphaSFile(path, contents)) return false;
  // Stopping does not rule out an import: a file that reaches the point limit brings up this
  // message and its points are still taken.
  if (contents.stopped) ShowMessageBox(FormatId(kMsgStopped, path.GetFullPath()), nullptr, kSeverityNormal);
  // A text without points is always marked as stopped, so the user has already seen the message
  // when this returns.
  if (contents.points.empty()) return false;
  // The type gets its new points, area and name before the face is refreshed, since the controls
  // show what the type holds.
  type.GetReferencePoints() = std::move(contents.points);
  type.SetReferenceArea(contents.area);
  type.SetReferenceName(path.GetCompactPath(kCompactName));
  face.SetTitle(path.GetFullPath());
  face.RefreshFields();
  // The grid is filled separately from its points; a template without the grid gives null here.
  if (CAlphaSTable* table = FindAlphaSTable(face)) table->FillGrid();
  face.SetModified(true);
  return true;
}

bool SAlphaSFaceKind::ExportReference(Type& type, const CFileSpec& path) {
  return WriteAlphaSFile(path, type.GetReferenceAreaValue(), type.GetReferencePoints());
}

CAlphaSTable* FindAlphaSTable(const CHVEditorBase& face) {
  // Both casts may give null, for a missing field or for a grid with some other sub-editor, and
  // callers must check the answer.
  auto* grid = dynamic_cast<CHVGridField*>(face.FindFieldById(CAlphaSTable::kGridId));
  return grid ? dynamic_cast<CAlphaSTable*>(grid->GetSubEditor()) : nullptr;
}

void SAlphaSFaceKind::AddFields(CHVEditorBase& face, Type& type, uint32_t templateId) {
  if (TemplateHasControl(templateId, CAlphaSTable::kGridId))
    (new CAlphaSTable(face, type))->AttachButtons(2162, 2164, 2163, 2160);  // owned by the face
  // Created even when the template has neither button, because it also shows the reference name on
  // a refresh.
  auto* handlers = new CAlphaSFaceHandlers(face, type);                     // owned by the face
  if (TemplateHasControl(templateId, kExport))
    face.Add(std::make_unique<CHVButtonField>(kExport, handlers, &CAlphaSFaceHandlers::OnExport));
  if (TemplateHasControl(templateId, kImport))
    face.Add(std::make_unique<CHVButtonField>(kImport, handlers, &CAlphaSFaceHandlers::OnImport));
  const CUnitList none;
  // Both ends of the range are unitless and limited to 0 through 1000.
  AddMinMaxPair(face, AddLimitField(face, templateId, {101, type.FitLowData(), none, 9, 4, 0, 0, 0.0, 1000.0}),
                AddLimitField(face, templateId, {102, type.FitHighData(), none, 9, 4, 0, 0, 0.0, 1000.0}));
  AddLimitField(face, templateId,
                {kReferenceArea, type.ReferenceAreaData(), GetUT_SurfaceArea(), 9, 4, 106, 108, 0.0, 9999.9999});
  // Other templates end here with the reference and range; the checks, plot block and axis formats
  // belong to the options template only.
  if (templateId != A::kOptionsTemplateId) return;
  AddCheck(face, templateId, 11016, type.ShowTabularData());
  // The largest volume the number type allows bounds the last two formats on both sides, so
  // amounts may be negative. The first two are unitless and run from 0 to 1000.
  const double n = DVolumeAds::Definition().maximum;
  const SAxisFormat formats[4] = {{none, 8, 4, 0.0, 1000.0},
                                  {none, 9, 4, 0.0, 1000.0},
                                  {GetUT_GasAmountAdsorbed(), 9, 4, -n, n},
                                  {GetUT_GasAmountAdsorbed(), 9, 4, -n, n}};
  SPlotBlock plot = MakePlotBlock({11014, 11046, 11032, 11033, 11034, 11035, 11036, 11037, 11057, 11051, 11060, 11052},
                                  PlotRecordMembers(type.ShowPlotData(), type.GetPlotOptions()), formats);
  plot.limitsWhileShown = true;
  AddPlotBlock(face, templateId, plot);
}

void SAlphaSFaceKind::EditPressures(CHVEditorBase& face, Type& type) { type.EditReportPressures(face); }
