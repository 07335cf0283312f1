// The configure-and-monitor wizard of a type with a monitor phase, without windows: an operation that ends at
// once inside Start still completes once and ends the wizard; the monitoring state kept in the settings file is
// taken up again only when the operation says it resumes, and is idle once refused.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "instrument/wizard/WizConfMon.h"
#include "persistence/files/FileManager.h"

namespace wizconfmon_test {

struct SCounts {
  int completed = 0;
  int resumed = 0;
  bool canResume = false;
  bool endAtOnce = false;
};

struct SOp : CWizConfMonOp {
  explicit SOp(SCounts& shared) : counts(shared) {}
  bool CanResume() const override { return counts.canResume; }
  void OnResume() override { ++counts.resumed; }
  bool Start() {
    if (!counts.endAtOnce || !GetWizard()) return true;
    GetWizard()->OnOperationCompleted();
    GetWizard()->OnOperationEnded();
    return true;
  }
  SCounts& counts;
};

struct SType : CWizConfMonType {
  explicit SType(SCounts& shared) : CWizConfMonType(SUnitViewDesc{}, 1355, 0), counts(shared) {}
  std::unique_ptr<CWizConfMonOp> CreateOperation() override { return std::make_unique<SOp>(counts); }
  bool HasMonitorPhase() const override { return true; }
  bool OnStartButton() override { return static_cast<SOp*>(GetOperation())->Start(); }
  void OnCompleted() override { ++counts.completed; }
  SCounts& counts;
};

class WizConfMonTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateFileManager(u"Aldrane K618"); }
  void TearDown() override { DestroyFileManager(); }
  std::unique_ptr<CWizConfMonWizard> Wizard() {
    return std::make_unique<CWizConfMonWizard>(std::make_shared<SType>(counts), settings);
  }
  testsupport::TempFolder folder{"wizconfmon"};
  CFileSpec settings{CStr::FromUtf8((folder.Path() / "unit.sst").string())};
  SCounts counts;
};

TEST_F(WizConfMonTest, AnOperationThatEndsInsideStartCompletesOnceAndEndsTheWizard) {
  counts.endAtOnce = true;
  auto wizard = Wizard();
  wizard->Begin();
  wizard->OnButton0();
  EXPECT_EQ(CWizConfMonWizard::kIdle, wizard->GetState());
  EXPECT_EQ(1, counts.completed);
  EXPECT_FALSE(Wizard()->ResumeStored()) << "kept idle";
}

TEST_F(WizConfMonTest, AKeptMonitorPhaseResumesOnlyWhenTheOperationDoes) {
  for (bool resumes : {true, false}) {
    SCOPED_TRACE(resumes);
    {
      auto running = Wizard();
      running->Begin();
      running->OnButton0();
      ASSERT_EQ(CWizConfMonWizard::kMonitoring, running->GetState());
    }  // the program ends while the operation runs
    counts.canResume = resumes;
    counts.resumed = 0;
    auto again = Wizard();
    EXPECT_EQ(resumes, again->ResumeStored());
    EXPECT_EQ(resumes ? CWizConfMonWizard::kMonitoring : CWizConfMonWizard::kIdle, again->GetState());
    EXPECT_EQ(resumes ? 1 : 0, counts.resumed);
    again->End();
    counts.canResume = true;
    EXPECT_FALSE(Wizard()->ResumeStored()) << "idle once ended or refused";
  }
}

}  // namespace wizconfmon_test
