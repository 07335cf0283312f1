// The report window: a frame hosting the report viewer for one finished report model, which obeys the
// report destination (preview stays open; printer and file output close the frame afterwards). The
// frames keep the process-wide set of open report windows.
#pragma once

#include <functional>
#include <memory>
#include <set>

#include "foundation/files/FileSpec.h"
#include "persistence/subsets/ReportDest.h"
#include "ui/views/ViewFrame.h"

namespace platform::win {
struct PrinterTarget;
}  // namespace platform::win

class CReportModel;
class CReportModelView;

// What one wheel message over the report window scrolls: which pane (0 none, 1 the first, 2 the
// second), the scroll code sent and how many times.
struct SWheelScroll {
  int pane = 0;
  unsigned code = 0;
  int count = 0;
};
// The vertical span of a pane in screen coordinates; an absent pane has none.
struct SPaneSpan {
  bool exists = false;
  int32_t top = 0;
  int32_t bottom = 0;
  bool Holds(int32_t y) const { return exists && y >= top && y < bottom; }
};
// Fewer than two notches scroll lines (lines per notch each), more scroll one page per notch; the pane
// under the pointer scrolls, the first one only while a second exists.
SWheelScroll PlanWheelScroll(int delta, int lines, int32_t pointerY, const SPaneSpan& first, const SPaneSpan& second);

class CReportModelFrame : public CHVViewFrame {
 public:
  CReportModelFrame();
  ~CReportModelFrame() override;

  // Opens a report window for the model with the destination; the source names the document the report
  // was made from (the default export name).
  static void OpenReportWindow(int iconId, std::shared_ptr<CReportModel> model, const CReportDest& dest,
                               const CFileSpec& source);
  // Posts a close message to every open report window.
  static void CloseAllReportWindows();
  static const std::set<CReportModelFrame*>& GetOpenFrames();

  // The export file of a destination: a "*" in its name becomes the source's name after the text before
  // it; the extension follows the file type (other types keep the destination's).
  static CFileSpec MakeExportFileSpec(const CReportDest& dest, const CFileSpec& source);

  // Where each printed copy goes (copy 0 first); unset prints to the default printer. Tests print to
  // PDF files through it.
  using TPrinterTargets = std::function<platform::win::PrinterTarget(int copy)>;
  static void SetPrinterTargets(TPrinterTargets targets);
  // The system's wheel-scroll lines: the window layer's setting unless a query is set; a query that answers
  // false gives 3 lines.
  using TWheelLinesQuery = std::function<bool(int& lines)>;
  static void SetWheelLinesQuery(TWheelLinesQuery query);

  CReportModelView* GetView() const { return m_view.get(); }
  bool BuildContents() override { return true; }
  void OnSized(int type, int cx, int cy) override;
  platform::win::LResult OnMouseWheel(const platform::win::MessageCall& call) override;

 private:
  std::unique_ptr<CReportModelView> m_view;
};
