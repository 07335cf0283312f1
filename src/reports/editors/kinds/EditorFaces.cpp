/*
 * Fills the face table with one entry per report type id, each holding what opens that type's
 * options or window. Most entries come ready from a maker function; for some the dialog is removed
 * first. The order of calls matters where a type gets its window separately, since the window is
 * added to a copy of the entry already installed.
 */
#include "reports/editors/kinds/EditorFaces.h"

#include <utility>

#include "reports/editors/kinds/AlphaSEditors.h"
#include "reports/editors/kinds/BETEditors.h"
#include "reports/editors/kinds/bjh/BJHEditors.h"
#include "reports/editors/kinds/dft/DFTEditors.h"
#include "reports/editors/kinds/dft/DFTModelEditors.h"
#include "reports/editors/kinds/dft/HysteresisEditors.h"
#include "reports/editors/kinds/dubinin/DubininEditors.h"
#include "reports/editors/kinds/FPlotEditors.h"
#include "reports/editors/kinds/hk/HKEditors.h"
#include "reports/editors/kinds/hysteresis/DiffHysteresisInteractiveEditor.h"
#include "reports/editors/kinds/InteractiveEditors.h"
#include "reports/editors/kinds/IsothermEditors.h"
#include "reports/editors/kinds/IsothermInteractiveEditor.h"
#include "reports/editors/kinds/LangmuirEditors.h"
#include "reports/editors/kinds/ModelFitEditors.h"
#include "reports/editors/kinds/mp/MPEditors.h"
#include "reports/editors/kinds/SummaryEditor.h"
#include "reports/editors/kinds/TPlotEditors.h"
#include "reports/pore/dft/DFTReportType.h"
#include "reports/pore/hk/HKReportType.h"
#include "reports/pore/hysteresis/DiffHysteresisReport.h"
#include "reports/pore/mp/MPReportType.h"

void InstallReportEditorFaces() {
  InstallDFTEditorMaker();
  InstallReportTypeFaces(CBETReportType::kReportTypeId, MakeOptionFaces<SBETFaceKind>());
  InstallReportTypeFaces(CLangmuirReportType::kReportTypeId, MakeOptionFaces<SLangmuirFaceKind>());
  InstallReportTypeFaces(CTPlotReportType::kReportTypeId, MakeOptionFaces<STPlotFaceKind>());
  InstallReportTypeFaces(CAlphaSReportType::kReportTypeId, MakeOptionFaces<SAlphaSFaceKind>());
  // The f-plot, Freundlich and Temkin types have a page only.
  SReportTypeFaces fplot = MakeOptionFaces<SFPlotFaceKind>();
  // The dialog is cleared before the entry is moved into the table, since the local object must
  // not be relied on after the move.
  fplot.dialog = nullptr;
  InstallReportTypeFaces(CFPlotReportType::kReportTypeId, std::move(fplot));
  SReportTypeFaces freundlich = MakeOptionFaces<SFreundlichFaceKind>();
  freundlich.dialog = nullptr;
  InstallReportTypeFaces(CFreundlichReportType::kReportTypeId, std::move(freundlich));
  SReportTypeFaces temkin = MakeOptionFaces<STemkinFaceKind>();
  temkin.dialog = nullptr;
  InstallReportTypeFaces(CTemkinReportType::kReportTypeId, std::move(temkin));
  InstallSummaryEditorFace();
  // Has to follow the BET, Langmuir, t-plot and alpha-s installs above. It looks up each of these
  // entries, adds the window to a copy and installs the copy again. Run earlier, it would find no
  // options to carry over.
  InstallInteractiveEditorFaces();
  // The window keeps the page and dialog installed before it.
  InstallReportTypeFaces(CIsothermReportType::kReportTypeId, MakeOptionFaces<SIsothermFaceKind>());
  InstallIsothermInteractiveEditorFace();
  // The four BJH and DH types share one maker. It is called anew for each id, so each entry
  // receives its own faces value.
  for (int id : {CBJHAdReportType::kReportTypeId, CBJHDesReportType::kReportTypeId, CDHAdReportType::kReportTypeId,
                 CDHDesReportType::kReportTypeId})
    InstallReportTypeFaces(id, MakeBJHFaces());
  InstallReportTypeFaces(CDubininReportType::kReportTypeId, MakeDubininFaces());
  InstallReportTypeFaces(CHKReportType::kReportTypeId, MakeHKFaces());
  // The MP type has a page only.
  InstallReportTypeFaces(CMPMethodReportType::kReportTypeId, MakeMPFaces());
  // The three DFT types likewise share one maker, again called once for each id.
  for (int id : {CDFTPoreSizeReportType::kReportTypeId, CDFTSurfaceEnergyReportType::kReportTypeId,
                 CDFTDualModelReportType::kReportTypeId})
    InstallReportTypeFaces(id, MakeDFTFaces());
  InstallReportTypeFaces(CDiffHysteresisReport::kReportTypeId, MakeDiffHysteresisFaces());
  // Comes after the option faces of the same type id, the same order as for the isotherm window.
  InstallDiffHysteresisInteractiveEditorFace();
}
