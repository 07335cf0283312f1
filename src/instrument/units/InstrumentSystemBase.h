// CInstrumentComBase owns one unit's link and start-up; its table names the instrument systems that use
// the link. CInstrumentSystemBase stands for one attached unit: its configuration and instrument log, its
// popup menu on the main menu bar with the commands behind it, its operation controllers, the listener of
// its busy state and its diagnostic schedule; it registers with its link owner and deletes the owner when
// it was the owner's last system.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/runtime/TickTimer.h"
#include "foundation/text/Str.h"
#include "instrument/model/InstConfigBase.h"
#include "instrument/units/InstrumentController.h"

class CInstLog;
class CInstrumentSystemBase;
class CCommPhysicalTCP;
class CCommPhysicalTCPNotify;
class CScrScheduleDiagnosticData;
class CProblemDiagnosticData;
class CSchedStartOrNotDlg;

// Today's date as "yyyy-MM-dd" (empty without a main window).
CStr TodayText();

// Follows the unit's busy state: in secured mode manual control is off while the unit is busy; every change
// re-plans the unit's diagnostic schedule.
class CConfigIdleNotifier : public CInstConfigData {
 public:
  CConfigIdleNotifier(CInstrumentSystemBase* system, CInstConfigBase& config);
  void OnBusyChanged(bool busy) override;

 private:
  CInstrumentSystemBase* m_system;
  bool m_manualControl = false;
};

// Runs the task from the loop, outside the callback that posts it (units end and start so).
void PostUnitTask(std::function<void()> task);

class CInstrumentComBase {
 public:
  static constexpr int kMaxSystems = 8;

  CInstrumentComBase() = default;
  virtual ~CInstrumentComBase() = default;
  CInstrumentComBase(const CInstrumentComBase&) = delete;
  CInstrumentComBase& operator=(const CInstrumentComBase&) = delete;

  // Every system of the table is shut down and announced.
  void ShutDownAllSystems();
  bool HasSystems() const;

  // Questions of the unit in modal loops. While one is open the unit is not deleted (its answer may touch
  // anything of it); a unit that leaves meanwhile ends them with No, and the asker sees IsLeaving.
  class CQuestion {
   public:
    explicit CQuestion(CInstrumentComBase& owner);
    ~CQuestion();
    CQuestion(const CQuestion&) = delete;
    CQuestion& operator=(const CQuestion&) = delete;

   private:
    CInstrumentComBase& m_owner;
  };
  bool IsAsking() const { return m_questions > 0; }
  void EndQuestions();
  // One of its systems has left the registry: the unit is on its way out.
  void SetLeaving() { m_leaving = true; }
  bool IsLeaving() const { return m_leaving; }

 private:
  friend class CInstrumentSystemBase;
  std::array<CInstrumentSystemBase*, kMaxSystems> m_systems{};
  int m_questions = 0;
  size_t m_questionDepth = 0;  // the modal loops open before its outermost question
  bool m_leaving = false;
};

class CInstrumentSystemBase {
 public:
  static constexpr uint32_t kTextUnitLost = 1989;
  static constexpr uint32_t kTextMenuTitle = 2016;
  static constexpr uint32_t kTextCalibrationCaption = 2564;
  static constexpr uint32_t kTextLoadQuestion = 2277;
  static constexpr uint32_t kTextInfoWriteFailed = 2596;
  static constexpr uint32_t kTextInfoHeading = 2599;  // to 2602
  static constexpr uint16_t kInstrumentPort = 1040;
  // Offsets of the unit's commands from its first command id.
  enum ECommand : uint32_t {
    kCmdManualControl = 0,
    kCmdInstrumentWindow = 1,
    kCmdServiceFile = 6,
    kCmdServiceReport = 8,
    kCmdServiceFile2 = 9,
    kCmdServiceFile3 = 10,
    kCmdServiceReports = 19,
    kCmdEditSchedule = 20,
    kCmdProblemPackage = 21,
    kCmdLoadCalibration = 90,
    kCmdSaveCalibration = 91,
  };

  // Registers in the first free slot of the owner's table (none when all 8 are taken).
  explicit CInstrumentSystemBase(CInstrumentComBase* linkOwner);
  virtual ~CInstrumentSystemBase();
  CInstrumentSystemBase(const CInstrumentSystemBase&) = delete;
  CInstrumentSystemBase& operator=(const CInstrumentSystemBase&) = delete;

  void SetConfiguration(std::shared_ptr<CInstConfigBase> config, int startupTypeIndex);
  std::shared_ptr<CInstConfigBase> GetConfiguration() const { return m_config; }
  CStr GetUnitName() const;
  std::shared_ptr<CInstLog> GetInstLog() const { return m_instLog; }
  int GetStartupTypeIndex() const { return m_startupTypeIndex; }
  CInstrumentComBase* GetLinkOwner() const { return m_linkOwner; }

  // The unit's TCP link reporting to the listener, configured from the unit's settings and connecting.
  std::unique_ptr<CCommPhysicalTCP> CreateTcpLink(const CStr& defaultModel, CCommPhysicalTCPNotify* listener);

  // Announces the loss (a popup and a system event), leaves the registry and the menu bar at once and is
  // deleted from a posted task. Nested calls return at once.
  void ShutDownUnit(bool closeMainWhenNone, bool announce);

  // The unit menu: the popup of the menu resource titled with the unit number, at the position of the main
  // menu bar, with the commands of the manual-control toggle and the calibration files bound.
  virtual void InsertUnitMenu(uint16_t unitNumber, int position, uint32_t menuResourceId);
  virtual void RemoveUnitMenu(int position);
  virtual void LoadCalibrationFile(const CFileSpec& /*file*/) {}
  virtual void SaveCalibrationFile(const CFileSpec& /*file*/) {}
  virtual void WriteCalibrationPrintout(CStr& /*text*/) {}
  virtual void OpenServiceReports() {}
  virtual void UpdateMenuStates();
  bool HasUnitMenu() const { return m_menu != platform::win::kNoMenu; }
  // Where the unit menu's popup goes: by default titled with the unit number at the position of the menu
  // bar. False leaves the unit without a menu.
  virtual bool PlaceUnitPopup(platform::win::Hmenu popup, uint16_t unitNumber, int position);
  // A popup placed elsewhere than on the menu bar is taken out of its place (not destroyed).
  virtual void TakeUnitPopup(platform::win::Hmenu /*popup*/) {}
  // The popup of the unit menu on the main menu bar.
  platform::win::Hmenu GetUnitMenu() const { return m_menu; }

  void ToggleManualControl();
  void LoadCalibrationCommand();
  void SaveCalibrationCommand();
  // The unit information file (UTF-16LE after its byte-order mark, CR LF line ends), replaced whole.
  bool WriteCalibrationText();

  // Controllers, in the order added; released in that order.
  void AddController(CInstrumentControllerBase* controller);
  void ReleaseControllers();
  const std::vector<std::shared_ptr<CInstrumentControllerBase>>& GetControllers() const { return m_controllers; }
  CInstrumentControllerBase* FindController(uint32_t commandOffset) const;
  CInstrumentSimpleController* CreateViewController(const SUnitViewDesc& desc,
                                                    CInstrumentSimpleController::SViews views);
  void CreateStandardViews(UnitViewFactory schematic, uint32_t schematicHeight, uint32_t frameWidth,
                           UnitViewFactory fullStatus, uint32_t statusHeight, uint32_t statusWidth,
                           UnitViewFactory lastPoint, uint32_t lastPointHeight, UnitViewFactory buttons,
                           uint32_t buttonHeight);

  // Service side: the schedule and the problem-diagnostic data; the service commands once a service-test
  // controller is made.
  void CreateDiagnosticsData();
  void RegisterServiceCommands();
  void UnregisterServiceCommands();
  bool AreServiceCommandsBound() const { return m_serviceCommandsBound; }
  void EditScheduleCommand();
  void ProblemPackageCommand();
  void ReplanSchedule();
  bool IsScheduleEntryDue(int entry, const std::tm& now) const;
  void OfferScheduledTests(int entry);
  CScrScheduleDiagnosticData* GetSchedule() const { return m_schedule.get(); }
  CProblemDiagnosticData* GetProblemData() const { return m_problemData.get(); }
  const CTickTimer& GetScheduleTimer() const { return m_scheduleTimer; }
  // What runs the tests of a due entry (a scheduled-test controller); none: due entries are not offered.
  using ScheduledTestStarter = std::function<void(int entry)>;
  void SetScheduledTestStarter(ScheduledTestStarter starter) { m_testStarter = std::move(starter); }
  CSchedStartOrNotDlg* GetScheduleDialog() const { return m_scheduleDialog; }
  void ForgetScheduleDialog(CSchedStartOrNotDlg* dialog) {
    if (m_scheduleDialog == dialog) m_scheduleDialog = nullptr;
  }

 private:
  void BindMenuCommand(uint32_t offset, std::function<void()> action);

  CInstrumentComBase* m_linkOwner;
  std::shared_ptr<CInstLog> m_instLog;
  std::vector<std::shared_ptr<CInstrumentControllerBase>> m_controllers;
  bool m_serviceCommandsBound = false;
  bool m_securedAtCreation = false;
  std::unique_ptr<CProblemDiagnosticData> m_problemData;
  std::unique_ptr<CScrScheduleDiagnosticData> m_schedule;
  CTickTimer m_scheduleTimer;
  ScheduledTestStarter m_testStarter;
  CSchedStartOrNotDlg* m_scheduleDialog = nullptr;
  std::unique_ptr<CConfigIdleNotifier> m_idleNotifier;
  std::shared_ptr<CInstConfigBase> m_config;
  int m_startupTypeIndex = 0;
  platform::win::Hmenu m_menu = platform::win::kNoMenu;
};
