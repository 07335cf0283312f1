// The port operations on a demonstration unit as the program runs them: the unit menu's commands open the
// wizards' windows with their pages, one wizard open greys the others, and a degas started from the wizard
// runs on the unit to its end: the sample degassed with its log, the port free again.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "degas/model/DegasSamplesData.h"
#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "degas/wizards/DiagViewKTR.h"
#include "degas/wizards/WizTypeDegas.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/wizard/WizConfMon.h"
#include "persistence/files/HVIHub.h"
#include "sample/document/GasAdsSample.h"
#include "sample/log/SampleLog.h"
#include "sample/SampleDocument.h"

namespace degasoperations_test {

namespace win = platform::win;
using ktrunits::CKTRUnitsRig;

// Carries one demonstration unit through its port wizards and the diagnostics window in a single
// test, each step starting from the state left by the one before. This lookup finds a wizard by
// its offset, which added to 3100 gives its menu command, and returns null for a controller of
// another type. A sample file is saved, assigned to the first port and degassed; the port's state
// in the model tells when the unit is done, and the file is then read back. Afterwards wizards are
// opened and closed to show that closing one enables the others again.
CWizConfMon* Wizard(CInstrumentSystemQ41* unit, uint32_t offset) {
  return dynamic_cast<CWizConfMon*>(unit->FindController(offset));
}

TEST(DegasOperations, TheUnitMenuRunsADegasOnADemonstrationUnit) {
  CKTRUnitsRig rig("degasoperations");
  // Comes before any sample document is written or read below.
  RegisterGasAdsSubsetTypes();
  rig.Settings({{"DEM1", ""}});
  ASSERT_TRUE(rig.StartAll());
  CInstrumentSystemQ41* unit = CKTRUnitsRig::Unit(0);
  ASSERT_NE(nullptr, unit);
  ASSERT_NE(nullptr, unit->GetDegasModel());
  CWizConfMon* degas = Wizard(unit, 30);
  CWizConfMon* evacuate = Wizard(unit, 32);
  CWizConfMon* backfill = Wizard(unit, 33);
  ASSERT_TRUE(degas && evacuate && backfill);
  EXPECT_EQ(static_cast<uint32_t>(3130), degas->GetCommandId());
  EXPECT_TRUE(degas->IsCommandEnabled());
  // Only the bindings of these two commands are checked; neither is run here.
  for (unsigned calibration : {3137u, 3139u})
    EXPECT_TRUE(rig.menu.GetEventServer().HasBinding(kEventMenuCommand, calibration)) << calibration;

  degas->ShowFrame();
  ASSERT_NE(nullptr, degas->GetFrame());
  ASSERT_EQ(CWizConfMonWizard::kConfiguring, degas->GetConfMonWizard()->GetState());
  // A cast to a reference throws when the type is another one, so no null check is needed.
  auto& type = dynamic_cast<CWizTypeDegas&>(degas->GetType());
  ASSERT_NE(nullptr, type.GetPage());
  const win::Hwnd page = type.GetPage()->GetEditorWindow();
  // Row 5 counts from zero: finding its text means that the page has a row for the sixth port.
  ASSERT_NE(win::kNoWindow, win::System().GetDlgItem(page, CWizTypeSelect::kRowTextId + 5));
  EXPECT_TRUE(win::System().IsWindowVisible(page));
  EXPECT_TRUE(degas->IsCommandEnabled()) << "the running wizard's own command";
  EXPECT_FALSE(evacuate->IsCommandEnabled());

  const std::filesystem::path file = rig.folder.Path() / "s.SMP";
  const CFileSpec spec(CStr::FromUtf8(file.string()));
  {
    // The block ends the editing document before the file is handed to the wizard, so the degas
    // does not meet a sample still open for editing.
    CGasAdsSample sample(spec, kHVIEditing);
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  ASSERT_TRUE(type.AssignFiles(0, {spec}));
  EXPECT_EQ(spec.GetCompactPath(60).ToUtf8(),
            CStr(win::System().GetWindowText(win::System().GetDlgItem(page, CWizTypeSelect::kRowTextId))).ToUtf8());
  degas->GetConfMonWizard()->OnButton0();
  rig.driver.Run(200);
  EXPECT_EQ(nullptr, degas->GetFrame()) << "Start closes the wizard";
  EXPECT_NE(nullptr, unit->FindController(2)->GetFrame()) << "the status window is shown";
  const CDegasSystemQ41& model = *unit->GetDegasModel();
  // Makes the wait below mean something: had the degas never started, the port would be free at
  // once and the wait would succeed for nothing.
  EXPECT_FALSE(model.GetSamplesData()->GetPortState(0).IsFree());
  ASSERT_TRUE(rig.driver.RunUntil([&] { return model.GetSamplesData()->GetPortState(0).IsFree(); }, 600000));
  // Opened only after the port is free, so that the status and the log come from the file as the
  // finished degas left it.
  CGasAdsSample after(spec, kHVIReading);
  EXPECT_EQ(kSampleDegassed, after.GetStatus());
  // The log must have an entry before its last one is read.
  ASSERT_TRUE(after.GetSampleLog() && !after.GetSampleLog()->GetEntries().empty());
  EXPECT_EQ("Degas finished by the unit", after.GetSampleLog()->GetEntries().back().GetText().ToUtf8());
  // The port's use is kept in two places, the samples data and the unit's configuration; both have
  // to be released.
  EXPECT_FALSE(model.GetConfig()->IsPortBusy(0));

  evacuate->ShowFrame();
  ASSERT_NE(nullptr, evacuate->GetFrame());
  EXPECT_FALSE(backfill->IsCommandEnabled()) << "greyed while the evacuate wizard is open";
  // The frame's own close button ends the wizard as Close does.
  win::System().PostMessage(evacuate->GetFrame()->GetSafeHwnd(), win::WM_CLOSE);
  // The close message is only posted, so the window is still there until the driver has run.
  rig.driver.Run(200);
  EXPECT_EQ(nullptr, evacuate->GetFrame());
  EXPECT_EQ(CWizConfMonWizard::kIdle, evacuate->GetConfMonWizard()->GetState());
  EXPECT_TRUE(backfill->IsCommandEnabled());
  evacuate->ShowFrame();
  ASSERT_NE(nullptr, evacuate->GetFrame()) << "opens again";
  // Button 3 is Close; in the configuring state it ends the wizard without a question.
  evacuate->GetConfMonWizard()->OnButton3();
  rig.driver.Run(200);
  EXPECT_EQ(nullptr, evacuate->GetFrame());

  CWizConfMon* quickStart = Wizard(unit, 31);
  ASSERT_NE(nullptr, quickStart);
  quickStart->ShowFrame();
  ASSERT_NE(nullptr, quickStart->GetFrame());
  EXPECT_NE(nullptr, dynamic_cast<CWizTypeSelect&>(quickStart->GetType()).GetPage());
  quickStart->GetConfMonWizard()->OnButton3();
  rig.driver.Run(200);
  EXPECT_EQ(nullptr, quickStart->GetFrame());

  // Diagnostics: its own window, remembered under its own name.
  CInstrumentControllerBase* diagnosticsView = unit->FindController(0x24);
  ASSERT_NE(nullptr, diagnosticsView);
  EXPECT_EQ(static_cast<uint32_t>(3136), diagnosticsView->GetCommandId());
  // Sent through the menu instead of opening the frame directly, so the command's binding is
  // tested as well.
  rig.menu.DispatchCommand(nullptr, 3136);
  rig.driver.Run(200);
  ASSERT_NE(nullptr, diagnosticsView->GetFrame());
  EXPECT_NE(nullptr, dynamic_cast<CDiagViewKTR*>(
                         dynamic_cast<CInstrumentSimpleFrame&>(*diagnosticsView->GetFrame()).GetMainView()));
}

}  // namespace degasoperations_test
