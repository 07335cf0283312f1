/*
 * Drives the unit information dialog through scripted input and checks what it shows, what OK and
 * Cancel do to its listeners and their records, which menu command opens it, and when an
 * uncalibrated unit is logged. A step is queued first and the dialog opened second, because the
 * opening call returns only after the step has clicked a button. Listeners register with the unit,
 * add fields and records while the dialog is built, and hear of its closing after OK but not after
 * Cancel. The fixture writes the settings file before it creates unit 2, whose serial number the
 * dialog shows.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/InputScript.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "instrument/model/CalInfo.h"
#include "instrument/model/InstConfigK614.h"
#include "instrument/model/InstLogConfig.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/files/FileManager.h"
#include "platform/resources/Resources.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/FieldContainerBase.h"
#include "ui/fields/Menu.h"

namespace win = platform::win;

namespace {

// A record with one text, which is all it passes to the archive and so all that Cancel has to put
// back.
struct SEdited : CDataContainer {
  void SetDefaults() override { text = CStr(u"kept"); }
  void SerializeMembers(CDataArchive& archive, uint8_t) override { archive.Transfer(text); }
  CStr text{u"kept"};
};

// Adds a field of its own and edits its record while the dialog is open.
struct SInfoListener : CInstConfigData {
  using CInstConfigData::CInstConfigData;
  // Control 120 gets a text that Run reads back. The dialog also takes the record, which must live
  // until the dialog has closed.
  void AddToInfoDialog(CMessageFormDlg& dialog) override {
    AddStaticField(dialog, 120, CStr(u"12/01/2026"));
    dialog.AddDataContainer(record);
    added = true;
  }
  void OnInfoDialogClosed() override { ++closed; }
  SEdited record;
  bool added = false;
  int closed = 0;
};

class UnitInfoDialogTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(platform::resources::LoadFolder(ALDRANE_SOURCE_DIR "/resources"));
    // The stream is a temporary, so the file is written and closed before the unit is created on
    // the next line.
    std::ofstream(folder.Path() / "aldrane.ini") << "[Unit 2]\nSerial=K618-7\n";
    unit = std::make_shared<CInstConfigK614>(2);
    unit->SetVersionTexts(CStr(u"V1.02"), CStr(u"Boot 3"));
    steps.Install();
  }
  void TearDown() override {
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  // Runs the dialog: checks its fields, edits the record and ends with the button.
  void Run(SInfoListener& listener, int button) {
    // Queued before the dialog opens, since nothing after ShowUnitInformation runs until it has
    // closed. That also keeps the captured references valid: the step runs while this function is
    // still active.
    steps.Then([&, button](win::Hwnd dialog) {
      EXPECT_EQ(s.GetWindowText(dialog), u"Unit Information - Unit 2 (K618-7)");
      EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, 101)), u"K618-7");
      EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, 102)), u"V1.02");
      EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, 103)), u"Boot 3");
      EXPECT_EQ(s.GetWindowText(s.GetDlgItem(dialog, 120)), u"12/01/2026");
      // The edit goes straight into the record while the dialog is open, so OK has something to
      // keep and Cancel something to undo.
      listener.record.text = CStr(u"edited");
      s.Click(s.GetDlgItem(dialog, button));
    });
    unit->ShowUnitInformation();
  }

  // The folder comes first because defaults takes a path inside it.
  testsupport::TempFolder folder{"unitinfo"};
  testsupport::CTestDefaults defaults{folder.Path() / "aldrane.ini"};
  std::shared_ptr<CInstConfigK614> unit;
  testsupport::InputScript steps;
};

TEST_F(UnitInfoDialogTest, OkTellsTheListenersAndKeepsTheEdits) {
  SInfoListener listener(*unit);
  listener.Register();
  Run(listener, win::IDOK);
  EXPECT_TRUE(listener.added);
  EXPECT_EQ(listener.closed, 1);
  EXPECT_EQ(listener.record.text, CStr(u"edited"));
}

TEST_F(UnitInfoDialogTest, TheUnitsInformationCommandOpensTheDialog) {
  CHVMenu menu;
  // A unit binds its commands to the menu that is set when it is created. The fixture's unit was
  // made without one, so a new unit is made here, and the menu is then unset so that later units
  // don't bind to it.
  CInstConfigBase::SetCommandMenu(&menu);
  unit = std::make_shared<CInstConfigK614>(2);
  unit->SetVersionTexts(CStr(u"V1.02"), CStr(u"Boot 3"));
  CInstConfigBase::SetCommandMenu(nullptr);
  {
    // The inner block ends the listener before the unit it is registered with is released.
    SInfoListener listener(*unit);
    listener.Register();
    // The step waits for a dialog. Command 4102 opens none, so it is still queued when 4103 does.
    steps.Then([&](win::Hwnd dialog) { s.Click(s.GetDlgItem(dialog, win::IDOK)); });
    menu.DispatchCommand(nullptr, 4102);  // another command of the unit
    EXPECT_EQ(listener.closed, 0);
    menu.DispatchCommand(nullptr, 4103);
    EXPECT_EQ(listener.closed, 1);
    EXPECT_TRUE(menu.GetEventServer().HasBinding(kEventMenuCommand, 4103));
  }
  unit.reset();
  // The last reference to the unit has gone, and its command bindings went with it.
  EXPECT_EQ(menu.GetEventServer().GetBindingCount(), 0u);
}

TEST_F(UnitInfoDialogTest, CancelPutsTheEditedRecordsBackAndTellsNoOne) {
  SInfoListener listener(*unit);
  listener.Register();
  Run(listener, win::IDCANCEL);
  // The count stays at 0: after Cancel the record is restored without a call to
  // OnInfoDialogClosed.
  EXPECT_EQ(listener.closed, 0);
  EXPECT_EQ(listener.record.text, CStr(u"kept"));
}

TEST_F(UnitInfoDialogTest, AnUncalibratedUnitIsReportedAndLoggedUnlessItIsADemonstrationUnit) {
  auto log = CreateInstrumentLog(unit);
  int events = 0;
  // Counts only new entries of category 1 that arrive with copy set, so other log traffic does not
  // disturb the numbers.
  struct SCounter : NInstLog::CObserver {
    explicit SCounter(int& n) : count(n) {}
    void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool copy) override {
      count += entry.GetCategory() == 1 && copy ? 1 : 0;
    }
    int& count;
  } counter(events);
  log->AddObserver(&counter);
  // The warning is held back in two ways, by true as the second argument here and by the
  // demonstration unit below. Only the plain call between them raises the count, from 0 to 1.
  unit->WarnIfUncalibrated(log.get(), true);
  EXPECT_EQ(events, 0);
  unit->WarnIfUncalibrated(log.get(), false);
  EXPECT_EQ(events, 1);
  CInstConfigBase demo(1, CStr(u"DEMO"), CFileSpec(CStr::FromUtf8(folder.Path().string())));
  demo.WarnIfUncalibrated(log.get(), false);
  EXPECT_EQ(events, 1);
  // The counter is declared after the log and so is destroyed before it; it has to be taken off
  // the log first.
  log->RemoveObserver(&counter);
}

TEST_F(UnitInfoDialogTest, TheCalibrationFillsItsFields) {
  CreateFileManager(u"Aldrane K618");
  std::filesystem::create_directories(folder.Path() / "Hardware");
  std::vector<uint8_t> block(NAnalyzer::kStatusSize, 0);
  uint8_t* record = block.data() + NAnalyzer::NStatus::kCalibration;
  NAnalyzer::FillDefaultCalibration(record);
  // The calibration record is a row of 4-byte values, so value 21 + 3 = 24 starts at byte 96.
  // Everything not written here keeps its default.
  NAnalyzer::Put32(record + 4 * (21 + 3), 1700000000);  // volumes calibrated
  NAnalyzer::PutF32(record + 4 * 7, 5.0e-6f);           // scale factor of transducer 2
  NAnalyzer::PutF32(record + 4 * 59, 1.25f);            // port 2
  {
    // Both sources live in this block so that they are gone before DestroyFileManager runs.
    CManualSrc manual(nullptr, block.data());
    CCalInfo info(unit, &manual, nullptr, unit->GetCalibrationFile());
    steps.Then([&](win::Hwnd dialog) {
      auto text = [&](int id) { return CStr(s.GetWindowText(s.GetDlgItem(dialog, id))); };
      EXPECT_EQ(text(131), FormatCalDate(1700000000));
      // Only the volumes were given a date. Control 120 has none to show and stays empty.
      EXPECT_EQ(text(120), CStr());
      EXPECT_EQ(text(130), FormatId(CCalInfo::kTextVolume, DSysVolume(19.0).FormatValue()));
      EXPECT_EQ(text(192), DPortVolume(1.25).FormatWithUnit());
      // The changed scale factor moves transducer 2 to 98 percent, while control 140 beside it
      // still shows 100 from the defaults.
      EXPECT_EQ(text(141), FormatId(CCalInfo::kTextPercent, 98));
      EXPECT_EQ(text(140), FormatId(CCalInfo::kTextPercent, 100));
      // Fields of a transducer that is not fitted hold a single space, which is not the same as
      // the empty text of a missing date.
      for (int id : {160, 145, 167, 170, 147}) EXPECT_EQ(text(id), CStr(u" ")) << id;  // no 10 mmHg transducer
      EXPECT_EQ(text(180), CStr::CStrFromId(10349));
      s.Click(s.GetDlgItem(dialog, win::IDOK));
    });
    unit->ShowUnitInformation();
  }
  DestroyFileManager();
}

}  // namespace
