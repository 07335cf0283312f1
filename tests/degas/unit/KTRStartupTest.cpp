// Degas units starting at the program's start: in-process demonstration units and units over TCP against the
// unit's side (tools/degas-peer.py) on the virtual clock: the first requests in order and the poll after them,
// a unit whose connection is refused getting its connect entry, the count clamped to four, a unit that goes
// silent in its first requests given up at the time-out, a unit that stops answering the poll reported lost.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "degas/steps/KTRScriptSteps.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstInitQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KTRUnitsFixture.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "scripts/ScriptVariableTable.h"

namespace ktrstartup_test {

using ktrunits::CKTRUnitsRig;

std::unique_ptr<testsupport::PeerProcess> StartPeer() {
  return std::make_unique<testsupport::PeerProcess>(std::vector<std::string>{"--address", "127.0.0.2"},
                                                    "tools/degas-peer.py");
}

// The (channel, type) of each message of the unit's channels the peer read, in order.
std::vector<std::pair<long, long>> UnitMessages(const testsupport::PeerProcess& peer) {
  std::vector<std::pair<long, long>> out;
  for (const auto& e : peer.Events("unit_message")) out.emplace_back(e.Int("chan"), e.Int("type"));
  return out;
}

TEST(KTRStartup, DemoUnitsARefusedUnitAndTheCountOfFour) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    {
      CKTRUnitsRig rig("ktrstartup");
      // Unit 2's address has no unit: its connection is refused, again and again until the time-out.
      rig.Settings({{"DEM1", ""}, {"K2", "127.0.0.3"}, {"DEM3", ""}});
      ASSERT_TRUE(rig.StartAll());
      EXPECT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
      EXPECT_EQ(nullptr, CKTRUnitsRig::Unit(1));
      EXPECT_TRUE(CKTRUnitsRig::Unit(2) && CKTRUnitsRig::Unit(2)->GetInstrument());
      EXPECT_TRUE(rig.Told("The connection to Kestrova 2 (K2) could not be made."));
      EXPECT_TRUE(rig.Told("The start-up of Kestrova 2 (K2) was abandoned."));
      CKestrovaChain& chain = *CKestrovaChain::Existing();
      EXPECT_TRUE(chain.HasConnectEntry(2));
      EXPECT_EQ((std::vector<std::string>{"Kestrova &1", "Kestrova &2", "Kestrova &3", "&Add...", "&Remove..."}),
                rig.PopupItems());
      EXPECT_FALSE(chain.IsBusy());
      // Deleting unit 2's entry twice: the second time it has none, and unit 1's stays.
      chain.DeleteUnitEntry(2);
      chain.DeleteUnitEntry(2);
      EXPECT_EQ((std::vector<std::string>{"Kestrova &1", "Kestrova &3", "&Add...", "&Remove..."}), rig.PopupItems());
      chain.InsertConnectEntry(2);
      // The connect entry starts unit 2 alone (now a demonstration unit); its menu takes the entry's place.
      rig.defaults.GetIniFileSpec().WriteProfileString(CStr(u"Kestrova 2"), CStr(u"Serial"), CStr(u"DEM2"));
      rig.menu.DispatchCommand(nullptr, CKestrovaChain::kCmdConnect + 2);
      ASSERT_TRUE(rig.driver.RunUntil([] { return !IsInstrumentOperationActive(); }, 30000));
      EXPECT_TRUE(CKTRUnitsRig::Unit(1) && CKTRUnitsRig::Unit(1)->GetInstrument());
      EXPECT_FALSE(chain.HasConnectEntry(2));
      EXPECT_EQ(5u, rig.PopupItems().size());
      ASSERT_NE(nullptr, CKTRUnitsRig::Unit(1));
      EXPECT_EQ(platform::win::GetSubMenu(chain.GetPopup(), 1), CKTRUnitsRig::Unit(1)->GetUnitMenu());
    }
    {
      CKTRUnitsRig rig("ktrstartup");
      rig.Settings({{"DEM1", ""}, {"DEM2", ""}, {"DEM3", ""}, {"DEM4", ""}, {"DEM5", ""}, {"DEM6", ""}});
      ASSERT_TRUE(rig.StartAll());
      EXPECT_EQ(4, CUnitRegistry::CountSystems(1));
    }
  }));
}

// The start-up action gives the script libraries the degas steps, with no unit to connect as with one, once.
TEST(KTRStartup, TheStartUpRegistersTheDegasStepsOnce) {
  const CScrVariableTable& library = GetScriptVariableTable(NKTRSteps::kVariant);
  const auto listed = [&library] {
    std::vector<uint16_t> types;
    for (uint16_t type = 0; type < 16; ++type)
      if (const CScrAnlStep* step = library.GetStepPrototype(type)) types.push_back(step->GetTypeNumber());
    return types;
  };
  const std::vector<uint16_t> eleven{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  {
    CKTRUnitsRig rig("ktrstartup");
    rig.Settings({});
    ASSERT_TRUE(rig.StartAll());
    EXPECT_EQ(nullptr, CKTRUnitsRig::Unit(0));
    EXPECT_EQ(11u, library.GetStepCount());
    EXPECT_EQ(eleven, listed());
    EXPECT_EQ(KTRLibraryName().ToUtf8(), library.GetLibraryName().ToUtf8());
  }
  const size_t variables = library.GetVariableCount();
  EXPECT_GT(variables, 0u);
  {
    CKTRUnitsRig rig("ktrstartup");
    rig.Settings({{"DEM1", ""}});
    ASSERT_TRUE(rig.StartAll());
    EXPECT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    EXPECT_EQ(eleven, listed());
    EXPECT_EQ(variables, library.GetVariableCount());
  }
}

TEST(KTRStartup, OverTcpTheFirstRequestsThenThePoll) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    auto peer = StartPeer();
    CKTRUnitsRig rig("ktrstartup", peer.get());
    rig.driver.GivePeerTheClock();
    rig.Settings({{"K77", "127.0.0.2"}});
    ASSERT_TRUE(rig.StartAll());
    ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    // The link start-up first.
    ASSERT_FALSE(peer->Events("message").empty());
    EXPECT_EQ(0, peer->Events("message").front().Int("chan"));
    const std::vector<std::pair<long, long>> walk = {{26, 0}, {26, 1}, {26, 3}, {28, 0}, {26, 9}, {27, 0}};
    auto got = UnitMessages(*peer);
    ASSERT_GE(got.size(), walk.size());
    EXPECT_EQ(walk, (std::vector<std::pair<long, long>>(got.begin(), got.begin() + 6)));
    EXPECT_EQ("00000000", peer->Events("unit_message")[1].Get("hex"));  // selector 0
    // Then the poll: manual status, operation status, every 500 ms.
    const size_t before = got.size();
    rig.driver.Run(2000);
    got = UnitMessages(*peer);
    std::vector<long> manualAt;
    for (size_t i = before; i < got.size(); ++i) {
      // Manual status 0 and operation status 9 in turn.
      EXPECT_EQ(((i - before) % 2 == 0 ? std::pair<long, long>{27, 0} : std::pair<long, long>{26, 9}), got[i]) << i;
      if (got[i].first == 27) manualAt.push_back(peer->Events("unit_message")[i].Int("at"));
    }
    ASSERT_GE(manualAt.size(), 3u);
    for (size_t i = 1; i < manualAt.size(); ++i) EXPECT_NEAR(500, manualAt[i] - manualAt[i - 1], 100);
    EXPECT_NE(std::string::npos, rig.InstLog("K77").find("Kestrova 1 (K77) started."));
    EXPECT_FALSE(CKestrovaChain::Existing()->IsBusy());
    // The connection reset by the unit: the link connects again, the start-up is not asked again, and the
    // poll goes on with the same instrument.
    const CInstrumentKTR* instrument = CKTRUnitsRig::Unit(0)->GetInstrument();
    const size_t startup = peer->Events("message").size() - UnitMessages(*peer).size();
    peer->Command(R"({"cmd": "rst"})");
    ASSERT_TRUE(peer->WaitFor("closed"));
    rig.driver.Rebase();
    const size_t afterReset = UnitMessages(*peer).size();
    ASSERT_TRUE(rig.driver.RunUntil([&] { return UnitMessages(*peer).size() >= afterReset + 6; }, 20000));
    ASSERT_NE(nullptr, CKTRUnitsRig::Unit(0));
    EXPECT_EQ(instrument, CKTRUnitsRig::Unit(0)->GetInstrument());
    EXPECT_EQ(startup, peer->Events("message").size() - UnitMessages(*peer).size());
  }));
}

TEST(KTRStartup, SilentInTheFirstRequestsThenSilentInThePoll) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    auto peer = StartPeer();
    {
      CKTRUnitsRig rig("ktrstartup", peer.get());
      rig.Settings({{"K77", "127.0.0.2"}});
      peer->Command(R"({"cmd": "set", "silent": true})");
      ASSERT_TRUE(peer->WaitFor("done"));
      CKestrovaChain::GetChain();
      StartAllKTRUnits();
      // The first request of the walk goes unanswered; meanwhile Add, Remove and the connect entries are grayed.
      ASSERT_TRUE(rig.driver.RunUntil([&] { return !UnitMessages(*peer).empty(); }, 30000));
      const uint32_t from = rig.clock.TickCount();
      rig.driver.Run(5000);
      EXPECT_TRUE(CKestrovaChain::Existing()->IsStarting(1));
      EXPECT_TRUE(CKestrovaChain::Existing()->IsBusy());
      EXPECT_FALSE(CKestrovaChain::Existing()->CanAdd());
      ASSERT_TRUE(rig.driver.RunUntil([] { return !IsInstrumentOperationActive(); }, 40000));
      // Given up at the time-out of the first requests.
      EXPECT_GE(rig.clock.TickCount() - from, 29900u);
      EXPECT_LE(rig.clock.TickCount() - from, 30500u);
      EXPECT_TRUE(rig.Told("The start-up of Kestrova 1 (K77) was abandoned."));
      EXPECT_EQ(nullptr, CKTRUnitsRig::Unit(0));
      EXPECT_TRUE(CKestrovaChain::Existing()->HasConnectEntry(1));
      EXPECT_FALSE(CKestrovaChain::Existing()->IsBusy());
    }
    peer->Command(R"({"cmd": "set", "silent": false})");
    ASSERT_TRUE(peer->WaitFor("done"));
    {
      CKTRUnitsRig rig("ktrstartup", peer.get());
      rig.Settings({{"K77", "127.0.0.2"}});
      ASSERT_TRUE(rig.StartAll());
      ASSERT_NE(nullptr, CKTRUnitsRig::Unit(0));
      ASSERT_EQ((std::vector<std::string>{"Kestrova &1", "&Add...", "&Remove..."}), rig.PopupItems());
      // The unit answers the manual status but no longer the operation status: after more than 60 missed
      // ticks it is reported lost and its menu goes.
      peer->Command(R"({"cmd": "set", "status_silent": true})");
      ASSERT_TRUE(peer->WaitFor("done"));
      uint32_t missed = 0;
      ASSERT_TRUE(rig.driver.RunUntil(
          [&] {
            if (CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument())
              missed = CKTRUnitsRig::Unit(0)->GetInstrument()->GetMissedTicks();
            return CKTRUnitsRig::Unit(0) == nullptr;
          },
          40000));
      EXPECT_EQ(61u, missed);
      rig.driver.Run(1000);
      EXPECT_TRUE(rig.Told("The connection to Kestrova 1 (K77) was lost; the unit was shut down."));
      EXPECT_EQ((std::vector<std::string>{"&Add...", "&Remove..."}), rig.PopupItems());
    }
  }));
}

// A drop that cuts the answer to a request of the first-request walk (half its frame then FIN, or RST): the
// request is asked again on the new connection and the unit ends started within 10 s of the reconnect.
TEST(KTRStartup, AWalkCutByADropEndsStartedAfterTheReconnect) {
  struct Case {
    int chan;
    int type;
    const char* kind;
  };
  const Case cases[] = {{26, 1, "close_mid"}, {26, 9, "rst"}, {27, 0, "close_mid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.chan) + "/" + std::to_string(c.type) + " " + c.kind);
    EXPECT_TRUE(testsupport::RunInNetNamespace([&c] {
      auto peer = StartPeer();
      CKTRUnitsRig rig("ktrstartup", peer.get());
      rig.Settings({{"K77", "127.0.0.2"}});
      peer->Command(R"({"cmd": "set", "unit_fault": [)" + std::to_string(c.chan) + ", " + std::to_string(c.type) +
                    ", \"" + c.kind + "\"]}");
      ASSERT_TRUE(peer->WaitFor("done"));
      CKestrovaChain::GetChain();
      StartAllKTRUnits();
      uint32_t reconnectedAt = 0;
      bool dropped = false;
      ASSERT_TRUE(rig.driver.RunUntil(
          [&] {
            if (!dropped && !peer->Events("closed").empty()) {
              dropped = true;
              rig.driver.Rebase();
            }
            if (reconnectedAt == 0 && peer->Events("connected").size() >= 2) reconnectedAt = rig.clock.TickCount();
            return !IsInstrumentOperationActive();
          },
          90000));
      ASSERT_TRUE(dropped);
      ASSERT_NE(0u, reconnectedAt);
      ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
      EXPECT_LE(rig.clock.TickCount() - reconnectedAt, 10000u);
      EXPECT_FALSE(rig.Told("The start-up of Kestrova 1 (K77) was abandoned."));
      // The calibration request, asked only by the walk: once, and once more on the new connection.
      const auto got = UnitMessages(*peer);
      if (c.type == 1) {
        EXPECT_EQ(2, std::count(got.begin(), got.end(), std::pair<long, long>{26, 1}));
      }
    }));
  }
}

// A started unit sent a chunk announcing 4 GiB on its operation channel: the reception is refused and logged
// once, the poll's next status answer is taken and the unit stays.
TEST(KTRStartup, AFourGigabyteChunkOnTheOperationChannelLeavesTheUnitPolling) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    auto peer = StartPeer();
    CKTRUnitsRig rig("ktrstartup", peer.get());
    rig.Settings({{"K77", "127.0.0.2"}});
    ASSERT_TRUE(rig.StartAll());
    ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    peer->Command(R"({"cmd": "send", "chan": 26, "type": 107, "zeros": 2048, "announce": 4294967295, "chunks": 1})");
    ASSERT_TRUE(peer->WaitFor("done"));
    rig.driver.Run(5000);
    ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    EXPECT_LE(CKTRUnitsRig::Unit(0)->GetInstrument()->GetMissedTicks(), 2u);
    const std::string refused = "Instrument message 107 of 4294967295 bytes on channel 26 refused";
    int logged = 0;
    for (const auto& m : rig.record->added) logged += m.text.ToUtf8() == refused ? 1 : 0;
    EXPECT_EQ(1, logged);
  }));
}

// A message box opened from an answer of a started unit (its operation status): while it stays open for 10 s
// the unit's poll goes on and is answered, so the unit is kept; the callback then returns.
TEST(KTRStartup, AModalWindowOpenedFromAnAnswerLeavesTheUnitPolling) {
  EXPECT_TRUE(testsupport::RunInNetNamespace([] {
    namespace win = platform::win;
    auto peer = StartPeer();
    CKTRUnitsRig rig("ktrstartup", peer.get());
    rig.Settings({{"K77", "127.0.0.2"}});
    ASSERT_TRUE(rig.StartAll());
    ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    CInstrumentKTR* instrument = CKTRUnitsRig::Unit(0)->GetInstrument();
    struct Opener : CComKTROpFENotify {
      int box = -1;
      void OnStatus(const SKTRStatus&) override {
        box = win::MessageBox(win::kNoWindow, u"Open", u"Aldrane", win::MB_OK);
      }
    } opener;
    auto statusRequests = [&] {
      size_t n = 0;
      for (const auto& e : peer->Events("unit_message")) n += e.Int("chan") == 26 && e.Int("type") == 9 ? 1 : 0;
      return n;
    };
    win::WindowSystem& system = win::System();
    uint32_t openedAt = 0, mostMissed = 0;
    size_t requestsAtOpen = 0, requestsWhileOpen = 0;
    system.SetInputDriver([&] {
      const win::Hwnd box = system.CurrentModalWindow();
      if (box != win::kNoWindow) {
        if (openedAt == 0) {
          openedAt = rig.clock.TickCount();
          requestsAtOpen = statusRequests();
        }
        if (CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument())
          mostMissed = std::max(mostMissed, CKTRUnitsRig::Unit(0)->GetInstrument()->GetMissedTicks());
        if (rig.clock.TickCount() - openedAt >= 10000) {
          requestsWhileOpen = statusRequests() - requestsAtOpen;
          system.EndModal(box, win::IDOK);
        }
      }
      return rig.driver.Step();
    });
    instrument->GetOperationFE()->GetStatus(&opener);
    EXPECT_TRUE(rig.driver.RunUntil([&] { return opener.box != -1; }, 30000));
    system.SetInputDriver(nullptr);
    EXPECT_EQ(win::IDOK, opener.box);
    EXPECT_GE(requestsWhileOpen, 10u);
    EXPECT_LE(mostMissed, 2u);
    ASSERT_TRUE(CKTRUnitsRig::Unit(0) && CKTRUnitsRig::Unit(0)->GetInstrument());
    EXPECT_EQ(instrument, CKTRUnitsRig::Unit(0)->GetInstrument());
  }));
}

}  // namespace ktrstartup_test
