// The fixture of an interactive report window tested headless as the named view of a sample's window:
// the documents' file manager, the resource module, a default report list of the test's types with the
// options factories and the editor faces installed, and a sample on disk shown in its window (destroyed
// at the end).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "reports/editors/kinds/EditorFaces.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/framework/StandInReportTypes.h"
#include "reports/framework/types/ReportListBase.h"
#include "reports/render/graphwin/ReportGraphRangeWin.h"
#include "reports/render/interactive/Interactive.h"
#include "sample/document/GasAdsSample.h"
#include "ui/container/ContainerForSubset.h"

namespace sample_window_test {

class SampleWindowTest : public testsupport::MainWindowTest {
 protected:
  // The report types of the default list.
  virtual void AddTypes(CReportListBase& list) = 0;

  void SetUp() override {
    MainWindowTest::SetUp();
    // The documents' file manager after the window layer's reset.
    documents = std::make_unique<frameworktest::CSampleDocumentsScope>();
    platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources");
    auto list = std::make_unique<CReportListBase>();
    list->SetOwnsTypes(true);
    AddTypes(*list);
    SetDefaultReportList(std::move(list));
    InstallReportOptionsFactories();
    InstallReportEditorFaces();
  }
  void TearDown() override {
    if (frame != platform::win::kNoWindow && s.IsWindow(frame)) s.DestroyWindow(frame);
    s.DispatchPending();
    sample.reset();
    documents.reset();
    MainWindowTest::TearDown();
  }

  // A new sample on disk with all its parts; null (a failure) without them.
  CGasAdsSample* NewSample() {
    const CFileSpec path(CStr::FromUtf8((tmp.Path() / ("S" + std::to_string(++opened) + ".SMP")).string()));
    sample = std::make_unique<CGasAdsSample>(path, kHVIEditing);
    if (!sample->HasAllParts() || !sample->GetCollectedData()) {
      ADD_FAILURE() << "sample parts: info " << (sample->GetGasAdsSmpInfo() != nullptr) << " tube "
                    << (sample->GetSampleTube() != nullptr) << " degas " << (sample->GetDegasConditions() != nullptr)
                    << " conditions " << (sample->GetAnalysisConditions() != nullptr);
      return nullptr;
    }
    return sample.get();
  }
  // The sample, with only the report type selected (then the options set), saved and shown in its window
  // of that many views.
  CContainer* ShowSample(int reportTypeId, const std::function<void(CGasAdsReportOpt&)>& options = nullptr,
                         int views = 1) {
    Options().ClearSelection();
    Options().SelectReport(reportTypeId);
    if (options) options(Options());
    EXPECT_TRUE(sample->SaveAsFile(CFileSpec()));
    EXPECT_EQ(sample->GetViewCount(), views);
    auto* container = new CContainerForSubset(sample.get(), false);  // deleted with its window
    EXPECT_TRUE(container->CreateFrame(platform::win::Rect{}));
    frame = container->GetSafeHwnd();
    return container;
  }
  template <typename E>
  static E* Page(CContainer* container) {
    if (!container) return nullptr;
    for (CHVEditorBase* page : container->GetPages())
      if (auto* editor = dynamic_cast<E*>(page)) return editor;
    return nullptr;
  }
  CContainer* Container() const { return s.FindHandler<CContainer>(frame); }
  CGasAdsReportOpt& Options() const { return *dynamic_cast<CGasAdsReportOpt*>(sample->GetReportOptions()); }
  static CReportGraphRangeWin* RangeWindow(CInteractive& editor, int slot) {
    return dynamic_cast<CReportGraphRangeWin*>(editor.GetSlotWindow(slot));
  }
  // What a range window does while its marker is dragged and when it is dropped: its markers move, its
  // listener hears of each move (final 0), then of the drop (final 1).
  static void Drag(CInteractive& editor, int slot, double low, double high) {
    RangeWindow(editor, slot)->SetRange(low, high);
    editor.OnRangeChanged(slot, 0, low, high);
    editor.OnRangeChanged(slot, 1, low, high);
  }

  std::unique_ptr<frameworktest::CSampleDocumentsScope> documents;
  testsupport::TempFolder tmp{"sample-window-", "/tmp"};
  std::unique_ptr<CGasAdsSample> sample;
  platform::win::Hwnd frame = platform::win::kNoWindow;
  int opened = 0;
};

}  // namespace sample_window_test
