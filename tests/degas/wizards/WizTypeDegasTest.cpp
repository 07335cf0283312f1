// The degas wizard without its window: the files of a row button go to the free ports from that row on,
// the problems of a choice are reported together with nothing assigned, Start checks again and hands the
// conditions of the chosen ports to the model.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/helpers/KTRFilesRig.h"
#include "degas/model/DegasSamplesData.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/wizards/WizTypeDegas.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/SampleDocument.h"

namespace wiztypedegas_test {

// Stands in for the port system and records instead of acting: StartDegasOnPorts notes the file
// names it is handed, and CanStartOperation answers the reverse of the flag set through SetFlag,
// so an open wizard blocks other operations. Evacuation and backfill requests are dropped.
struct SFakeModel : CDegasSystemInterfaceQ41 {
  bool open = false;
  std::vector<std::vector<std::string>> started;  // the conditions' files per start, "" for none
  void SetFlag(bool wizardOpen) override { open = wizardOpen; }
  bool CanStartOperation() const override { return !open; }
  void StartDegasOnPorts(const PortConditions& conditions, bool) override {
    std::vector<std::string> files;
    // A port without conditions arrives as a null pointer and is kept as "", so an entry's index
    // stays its port index: files on ports 0 and 4 give {"a", "", "", "", "d", ""}.
    for (const CDegasCond* c : conditions) files.push_back(c ? c->GetFileName().GetName().ToUtf8() : "");
    started.push_back(files);
  }
  void EvacuatePorts(const std::vector<int>&, const SEvacBackfillValues&) override {}
  void BackfillPorts(const std::vector<int>&, const SEvacBackfillValues&) override {}
};

// Builds the wizard over real files in a temporary folder, with only the port system replaced. The
// members depend on one another in the order of construction: samples reads the unit's settings
// file, type takes model, config and samples, and wizard takes type.
struct Rig : ktrtest::CKTRFilesRig {
  std::shared_ptr<NKTR::CDegasSamplesData> samples;
  SFakeModel model;
  std::shared_ptr<CWizTypeDegas> type;
  std::unique_ptr<CWizConfMonWizard> wizard;
  std::vector<std::string> problems;

  Rig() : CKTRFilesRig("wiztypedegas") {
    samples = std::make_shared<NKTR::CDegasSamplesData>(config->GetSettingsFile());
    type = std::make_shared<CWizTypeDegas>(&model, config, samples);
    // The callback captures this and appends to problems, so it is valid only as long as the rig
    // itself exists.
    type->SetProblemReporter([this](const CStr& text, bool) { problems.push_back(text.ToUtf8()); });
    wizard = std::make_unique<CWizConfMonWizard>(type);
  }
  // The reporter writes into problems, which as the last member would be destroyed first.
  // Resetting here ends wizard and type while problems and samples still exist.
  ~Rig() {
    wizard.reset();
    type.reset();
    samples.reset();
  }
  // Begin puts the wizard into its configuring state before FillPage fills the rows. A port
  // occupied before this call shows as a disabled row; one occupied afterwards is left for the
  // second check that Start makes.
  void Open() {
    wizard->Begin();
    type->FillPage();
  }
  // Writes a sample file with the given status and returns its path. The default status is one the
  // wizard accepts; kSampleDegasRunning makes the same file be refused.
  CFileSpec Sample(const std::string& name, uint16_t status = kSampleNoData) {
    CGasAdsSample sample(Spec(name), kHVIEditing);
    sample.SetStatus(status);
    // The empty file spec makes the sample save under the name it was constructed with, which is
    // the path returned below.
    EXPECT_TRUE(sample.SaveAsFile(CFileSpec()));
    return Spec(name);
  }
  // The port in use by a degas of a conditions file.
  void Occupy(int port) {
    // The port number in the name keeps the files of several occupied ports apart, for example
    // busy1.DEG and busy3.DEG.
    CDegasCond cond(Spec("busy" + std::to_string(port) + ".DEG"), kHVIEditing);
    ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
    SKTRPortProgram program{};
    samples->AssignPort(port, CStr(u"running"), cond, CStr(u"log"), program);
  }
  // Reads the choice back through the wizard type, one name without extension per port; an
  // unchosen row gives "", so positions in the result are port indexes.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < kKTRPortCount; ++i) rows.push_back(type->GetChosenFile(i).GetName().ToUtf8());
    return rows;
  }
};

using Rows = std::vector<std::string>;

// Each case gets a fresh rig and names the first row and the files. With ports 1 and 3 in use, two
// files from row 0 land on ports 0 and 2. From row 4 only ports 4 and 5 remain, so three files are
// refused and the rows stay empty rather than being filled in part.
TEST(WizTypeDegas, RowButtonsAssignTheFilesToTheFreePortsFromTheirRowOn) {
  const struct {
    const char* name;
    std::vector<int> occupied;
    int row;
    std::vector<std::string> files;
    Rows rows;
    std::string problem;
  } cases[] = {
      {"too few free ports", {}, 4, {"a.SMP", "b.SMP", "c.SMP"}, Rows(6), "Only 2 free ports"},
      {"ports in use skipped", {1, 3}, 0, {"a.SMP", "b.SMP"}, {"a", "", "b", "", "", ""}, ""},
      {"a degas-conditions file", {}, 2, {"c.DEG"}, {"", "", "c", "", "", ""}, ""},
      {"a sample being degassed", {}, 0, {"hot.SMP"}, Rows(6), "the sample is not waiting for a degas"},
      {"not a document", {}, 0, {"x.TXT"}, Rows(6), "neither a sample nor degas conditions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // The ports have to be taken before Open, because the rows are expected to be disabled as soon
    // as the page is filled.
    for (int port : c.occupied) rig.Occupy(port);
    rig.Sample("a.SMP");
    rig.Sample("b.SMP");
    rig.Sample("c.SMP");
    rig.Sample("hot.SMP", kSampleDegasRunning);
    {
      // The inner block destroys the conditions object before the wizard reads c.DEG.
      CDegasCond cond(rig.Spec("c.DEG"), kHVIEditing);
      ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
    }
    rig.Open();
    for (int port : c.occupied) EXPECT_FALSE(rig.type->IsRowEnabled(port));
    std::vector<CFileSpec> files;
    for (const auto& f : c.files) files.push_back(rig.Spec(f));
    // An empty problem text stands for success, so the same expression gives the expected result
    // of AssignFiles and of IsStartEnabled.
    EXPECT_EQ(c.problem.empty(), rig.type->AssignFiles(c.row, files));
    EXPECT_EQ(c.rows, rig.Rows());
    EXPECT_EQ(c.problem.empty(), rig.type->IsStartEnabled());
    if (!c.problem.empty()) {
      // Either route of telling passes: what Told finds, or the text anywhere inside the first
      // reported problem, so words around it, such as a path, do not matter.
      EXPECT_TRUE(rig.Told(c.problem) ||
                  (!rig.problems.empty() && rig.problems[0].find(c.problem) != std::string::npos));
    }
  }
}

// Every row's selector wants existing files; only the first row's takes several (they fill the ports from it on).
TEST(WizTypeDegas, TheSelectorOfARowTakesExistingFilesSeveralOnlyOnTheFirst) {
  // The mode number follows from the kind of file alone, 3 for samples and 4 for degas files,
  // while the multiple choice follows from the port alone: port 0 allows it for both kinds.
  const struct {
    int port;
    bool samples;
    int mode;
    bool multiple;
  } cases[] = {{0, true, 3, true}, {1, true, 3, false}, {5, true, 3, false}, {0, false, 4, true}, {2, false, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "port " << c.port << (c.samples ? " samples" : " degas files"));
    const SFileSelectMode mode = CWizTypeDegas::ChooseFilesMode(c.port, c.samples);
    EXPECT_EQ(c.mode, mode.mode);
    EXPECT_EQ(c.multiple, mode.GetListFlag());
    EXPECT_TRUE(mode.Option(SFileSelectMode::kMustExist));
    EXPECT_TRUE(mode.Option(SFileSelectMode::kColumnA) && mode.Option(SFileSelectMode::kColumnB));
    EXPECT_EQ(CStr::CStrFromId(CWizTypeDegas::kTextCaption).ToUtf8(), mode.caption.ToUtf8());
  }
}

// The message counts ports from 1, so the file on row 0 is reported as chosen for port 1. The
// refusal leaves row 3 empty and the earlier choice in place.
TEST(WizTypeDegas, ASampleAlreadyChosenOnAnotherRowIsNamed) {
  Rig rig;
  const CFileSpec a = rig.Sample("a.SMP");
  rig.Open();
  ASSERT_TRUE(rig.type->AssignFiles(0, {a}));
  EXPECT_FALSE(rig.type->AssignFiles(3, {a}));
  ASSERT_EQ(1u, rig.problems.size());
  EXPECT_EQ(a.GetFullPath().ToUtf8() + " is already chosen for port 1.\r\n", rig.problems[0]);
  EXPECT_EQ(Rows({"a", "", "", "", "", ""}), rig.Rows());
}

TEST(WizTypeDegas, ClearingTheLastChosenPortDisablesStart) {
  Rig rig;
  rig.Open();
  EXPECT_FALSE(rig.type->IsStartEnabled());
  // Two files from row 1 fill rows 1 and 2, so clearing row 1 still leaves a choice and Start
  // stays enabled; it goes off when row 2 is cleared as well.
  ASSERT_TRUE(rig.type->AssignFiles(1, {rig.Sample("a.SMP"), rig.Sample("b.SMP")}));
  rig.type->OnClearButton(1);
  EXPECT_TRUE(rig.type->IsStartEnabled());
  rig.type->OnClearButton(2);
  EXPECT_FALSE(rig.type->IsStartEnabled());
}

// The two blocks use separate rigs. In the first, Start reaches the model and ends the wizard; in
// the second, a port is taken between choice and Start, so the model must see no call at all.
TEST(WizTypeDegas, StartHandsTheChosenConditionsToTheModelUnlessAPortBecameBusy) {
  {
    Rig rig;
    rig.Open();
    EXPECT_TRUE(rig.model.open) << "the wizard-open flag while configuring";
    ASSERT_TRUE(rig.type->AssignFiles(0, {rig.Sample("a.SMP")}));
    // A file that does not exist is refused without using up the row: d.DEG is accepted on row 4
    // right afterwards, and a.SMP on row 0 is still there when Start runs.
    ASSERT_TRUE(rig.type->AssignFiles(4, {rig.Spec("missing.DEG")}) == false);
    {
      CDegasCond cond(rig.Spec("d.DEG"), kHVIEditing);
      ASSERT_TRUE(cond.SaveAsFile(CFileSpec()));
    }
    ASSERT_TRUE(rig.type->AssignFiles(4, {rig.Spec("d.DEG")}));
    rig.wizard->OnButton0();
    ASSERT_EQ(1u, rig.model.started.size());
    EXPECT_EQ(Rows({"a", "", "", "", "d", ""}), rig.model.started[0]);
    EXPECT_EQ(CWizConfMonWizard::kIdle, rig.wizard->GetState()) << "no monitor phase: Start ends the wizard";
    EXPECT_FALSE(rig.model.open);
  }
  {
    Rig rig;
    rig.Open();
    ASSERT_TRUE(rig.type->AssignFiles(0, {rig.Sample("a.SMP"), rig.Sample("b.SMP")}));
    // Port 1 is taken after its row has received b.SMP, so the choice has gone stale and Start is
    // the step that has to notice.
    rig.Occupy(1);
    rig.wizard->OnButton0();
    EXPECT_TRUE(rig.model.started.empty());
    ASSERT_EQ(1u, rig.problems.size());
    EXPECT_EQ("Port 2 has become busy.\r\n", rig.problems[0]);
    // The busy port's row drops its choice, shows the text of the running degas and is disabled.
    // Row 0 keeps a.SMP and the wizard stays in its configuring state, so the user can press Start
    // again with what is left.
    EXPECT_EQ("running", rig.type->GetRowText(1).ToUtf8());
    EXPECT_FALSE(rig.type->IsRowEnabled(1));
    EXPECT_EQ(Rows({"a", "", "", "", "", ""}), rig.Rows());
    EXPECT_EQ(CWizConfMonWizard::kConfiguring, rig.wizard->GetState());
  }
}

}  // namespace wiztypedegas_test

namespace wiztypedegas_test {

// Checks that a second holder of the file does not get in the way: an editing window keeps the
// sample open while the wizard chooses it, starts it and hands its conditions on.
TEST(WizTypeDegas, ASampleOpenInItsOwnWindowCanBeChosenAndStarted) {
  Rig rig;
  rig.Open();
  const CFileSpec file = rig.Sample("open.SMP");
  // The sample's own window holds it for editing, as the main frame opens it.
  const std::unique_ptr<CCoordSubset> window = OpenSubsetFile(file, kHVIEditing, true);
  ASSERT_TRUE(window && window->IsLoaded());
  ASSERT_TRUE(rig.type->AssignFiles(2, {file})) << (rig.problems.empty() ? "" : rig.problems[0]);
  rig.wizard->OnButton0();
  ASSERT_EQ(1u, rig.model.started.size()) << (rig.problems.empty() ? "" : rig.problems.back());
  EXPECT_EQ(Rows({"", "", "open", "", "", ""}), rig.model.started[0]);
  // The model takes the port with the sample: its state holds the sample, marked degassing.
  const std::unique_ptr<CCoordSubset> given = OpenSubsetFile(file, kHVISharingReadOnly, false);
  // The conditions are a child of the sample's subset. The pointer is null both when the file
  // could not be opened and when the child is absent, so one assertion covers both. It points into
  // given, which therefore has to live until AssignPort has run.
  const auto* conditions =
      given ? dynamic_cast<const CDegasCond*>(given->FindChildOfType(CDegasCond::kSubsetType)) : nullptr;
  ASSERT_NE(nullptr, conditions);
  SKTRPortProgram program{};
  rig.samples->AssignPort(2, file.GetFullPath(), *conditions, CStr(u"log"), program);
  const std::shared_ptr<CSampleBase> held = rig.samples->GetPortSample(2);
  ASSERT_NE(nullptr, held);
  // The port hands out the base class, while the status is read through CSampleDocument, hence the
  // cast and its null check.
  const auto* document = dynamic_cast<const CSampleDocument*>(held.get());
  ASSERT_NE(nullptr, document);
  // The file was first saved with the default kSampleNoData, so this status cannot come from that
  // save.
  EXPECT_EQ(kSampleDegasRunning, document->GetStatus());
}

}  // namespace wiztypedegas_test
