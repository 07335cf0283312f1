// The quick-start wizard without its window: the temporary copies of the six conditions beside the unit's
// state file (a port whose hundred names are taken gets none), Close's question and what each answer leaves in
// the unit's configuration file, and the copies removed when the wizard closes.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/helpers/KTRFilesRig.h"
#include "degas/model/DegasSamplesData.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/wizards/WizTypeQuickStart.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"

namespace wiztypequickstart_test {

namespace fs = std::filesystem;

// The data exists from construction on, but the type and the wizard are made in Open. A test can
// therefore prepare conditions and files first and have the page filled from them.
struct Rig : ktrtest::CKTRFilesRig {
  std::shared_ptr<NKTR::CQuickStartData> data;
  std::shared_ptr<CWizTypeQuickStart> type;
  std::unique_ptr<CWizConfMonWizard> wizard;
  int asked = 0;
  SMessageReply answer{SMessageReply::kYesOrOk};

  Rig() : CKTRFilesRig("wiztypequickstart") {
    data = std::make_shared<NKTR::CQuickStartData>(config->GetConfigurationFile());
  }
  // Released from the user to the used: the wizard was built on the type, and the type was given
  // the data.
  ~Rig() {
    wizard.reset();
    type.reset();
    data.reset();
  }
  void Open() {
    type = std::make_shared<CWizTypeQuickStart>(data, config);
    // The callback reads answer at the moment of the question, so a test may still change it after
    // Open; asked counts how often the question came.
    type->SetAsker([this](const CStr&) {
      ++asked;
      return answer;
    });
    wizard = std::make_unique<CWizConfMonWizard>(type);
    wizard->Begin();
    type->FillPage();
  }
  fs::path Hardware() const { return folder.Path() / "Hardware"; }
  // The evacuation time of port 3's quick-start conditions as the configuration file holds it.
  double StoredTime() const {
    // A second data object reads the file afresh, so edits that exist only in the rig's own data
    // do not show here.
    NKTR::CQuickStartData stored(config->GetConfigurationFile());
    return stored.GetConditions(2)->evacTime.GetValue();
  }
  // Counts the names that begin with QSTEMP, including those a test has planted itself.
  int Temporaries() const {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(Hardware()))
      if (entry.path().filename().string().rfind("QSTEMP", 0) == 0) ++n;
    return n;
  }
};

TEST(WizTypeQuickStart, TheRowsTakeTemporaryCopiesThatCloseRemoves) {
  Rig rig;
  // A port's hundred names start at its index times 100: port index 0 gets QSTEMP0 and index 5
  // gets QSTEMP500. Taking 200 to 299 leaves index 2 without a name, so its row stays empty and
  // disabled.
  for (int k = 200; k < 300; ++k) std::ofstream(rig.Hardware() / ("QSTEMP" + std::to_string(k) + ".DEG")) << "x";
  rig.data->GetConditions(0)->description = CStr(u"Port one");
  rig.Open();
  EXPECT_EQ("Port one", rig.type->GetRowText(0).ToUtf8());
  EXPECT_TRUE(rig.type->IsRowEnabled(0));
  EXPECT_EQ("QSTEMP0.DEG", rig.type->GetTemporaryFile(0).GetFileName().ToUtf8());
  EXPECT_EQ("QSTEMP500.DEG", rig.type->GetTemporaryFile(5).GetFileName().ToUtf8());
  EXPECT_EQ("", rig.type->GetRowText(2).ToUtf8()) << "every name of port 3 taken";
  EXPECT_FALSE(rig.type->IsRowEnabled(2));
  EXPECT_FALSE(rig.type->IsStartEnabled());
  // The 100 planted files plus five copies, one for each port except index 2. After Close the
  // planted ones must still be there.
  EXPECT_EQ(105, rig.Temporaries());
  rig.wizard->OnButton3();
  EXPECT_EQ(CWizConfMonWizard::kIdle, rig.wizard->GetState());
  EXPECT_EQ(100, rig.Temporaries()) << "the wizard's own copies removed";
}

// The file holds 30 and the edit in memory is 45 when Close asks. Yes writes 45, No returns to 30,
// and Cancel leaves the wizard open with the edit unwritten, so the file still says 30.
TEST(WizTypeQuickStart, CloseAsksAboutTheEditsAndKeepsTheFileInStep) {
  const struct {
    const char* name;
    int32_t answer;
    bool closes;
    double stored;
  } cases[] = {
      {"Yes keeps the edits", SMessageReply::kYesOrOk, true, 45},
      {"No restores the values of the fill", SMessageReply::kNo, true, 30},
      {"Cancel stays open", SMessageReply::kCancel, false, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.data->GetConditions(2)->evacTime.SetValue(30);
    ASSERT_TRUE(rig.data->Save());
    rig.Open();
    rig.data->GetConditions(2)->evacTime.SetValue(45);
    // The value was set directly in the data, so the notice that an edit would cause is given by
    // hand.
    rig.type->OnContainerNotice(nullptr);
    rig.answer = SMessageReply{c.answer};
    rig.wizard->OnButton3();
    EXPECT_EQ(1, rig.asked);
    EXPECT_EQ(c.closes, rig.wizard->GetState() == CWizConfMonWizard::kIdle);
    EXPECT_DOUBLE_EQ(c.stored, rig.StoredTime());
  }
}

// Button 0 is Apply here. It writes the edit to the file and also into the port's temporary copy,
// so 45 becomes the value to return to and Close, button 3, has nothing to ask about.
TEST(WizTypeQuickStart, ApplyTakesTheEditsAsTheValuesToComeBackTo) {
  Rig rig;
  rig.Open();
  rig.data->GetConditions(2)->evacTime.SetValue(45);
  rig.type->OnContainerNotice(nullptr);
  rig.wizard->OnButton0();
  EXPECT_EQ(CWizConfMonWizard::kConfiguring, rig.wizard->GetState()) << "Apply keeps the wizard open";
  EXPECT_FALSE(rig.type->IsModified());
  EXPECT_DOUBLE_EQ(45, rig.type->GetTemporary(2)->evacTime.GetValue());
  EXPECT_DOUBLE_EQ(45, rig.StoredTime()) << "applied values stored";
  rig.wizard->OnButton3();
  EXPECT_EQ(0, rig.asked) << "nothing changed since Apply";
}

}  // namespace wiztypequickstart_test
