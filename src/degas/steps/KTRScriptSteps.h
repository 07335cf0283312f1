// The degas unit's script steps: the step library "Kestrova" (variant 1 of the script libraries), its
// recordable variables and the eleven step types with their stored forms, texts and compiled records.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Str.h"
#include "scripts/library/ScrAnlRecordData.h"
#include "scripts/library/ScrAnlStep.h"
#include "scripts/library/ScrSetValves.h"

namespace NKTRSteps {

// The numbers GetTypeNumber returns within this library. The two stop types have no class here:
// CreateEndStep of the matching start step builds them from the general stop classes. The last
// entry is the count, not a type.
enum EStepType : uint16_t {
  kComment = 0,
  kRecordStart = 1,
  kRecordStop = 2,
  kStoreRecording = 3,
  kRepeatStart = 4,
  kRepeatStop = 5,
  kSetServo = 6,
  kSetValves = 7,
  kSetTemperature = 8,
  kMeasureOutgasLeak = 9,
  kWait = 10,
  kStepTypeCount = 11,
};

// Selects the degas tables wherever a step needs its variables, such as in the record data and the
// channel list.
inline constexpr int kVariant = 1;
inline constexpr uint16_t kLibraryVersion = 1;
// Continuous recording offers the codes 0 to 10 and storing the codes 0 to 19, so the first eleven
// variables are common to both.
inline constexpr size_t kContinuousChannels = 11;
inline constexpr size_t kStoreChannels = 20;
// Also sizes the stored array of the temperature step, so another value changes the layout of
// stored scripts.
inline constexpr int kMantles = 6;

// Times in whole milliseconds, to the nearest, at most the largest unsigned 32-bit count.
uint32_t MinutesToMs(double minutes);
// For example 0.25 s gives 250, and 5000000 s, which would be 5000000000 ms, is held at
// 4294967295.
uint32_t SecondsToMs(double seconds);
// A stored number as an unsigned count, truncated towards zero: below 1 (or not a number) 0, above the
// type's largest value that value.
uint32_t TruncatedWord(double value);
// For example 3.9 gives 3, -2 gives 0 and 70000 gives 65535.
uint16_t TruncatedShort(double value);
// Mantle number 1-6 as the unit's index 0-5.
uint32_t MantleIndex(double mantle);
// Text of the sensor flag: the first or the second pressure reading.
CStr SensorText(int16_t sensor);

}  // namespace NKTRSteps

// The library's name as stored at the head of every degas script.
CStr KTRLibraryName();
// Fills variant 1 of the script libraries once: the eleven prototypes and the twenty variables.
void RegisterKTRScriptSteps();

// A remark in the script. The class does not override Emit, so compiling it is left to
// CScrAnlStep.
class CScrKTRCommentStep : public CScrAnlStep {
 public:
  // A virtual call in a constructor reaches the version of the class under construction, here the
  // one below. The other steps that call SetDefaults this way rely on the same rule.
  CScrKTRCommentStep() { SetDefaults(); }
  void SetDefaults() override { m_text = u"REM "; }
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  // The archive knows its direction, so the reading routine also writes; this keeps both layouts
  // the same. The number passed is the current version of the stored form.
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kComment; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRCommentStep>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8556); }
  CStr GetSummary() const override;
  int GetTextCount() const override { return 1; }
  CStr GetText(int index) const override { return index == 0 ? m_text : CStr(); }

  CStr m_text;
};

// A step that records data under a name of the script's data list.
class CScrKTRRecordingStep : public CScrAnlStep {
 public:
  // The derived class decides through the record which variables can be chosen and what the data
  // is called at first.
  explicit CScrKTRRecordingStep(CScrAnlRecordData record) : m_record(std::move(record)) {}
  // The data list is handled by the record alone, so the derived steps need no registration code
  // of their own.
  void RegisterData(CScrDataList& data) override { m_record.RegisterData(data); }
  void UnregisterData(CScrDataList& data) override { m_record.UnregisterData(data); }
  bool CanRegisterData(const CScrDataList& data) const override { return m_record.CanRegisterData(data); }
  CStr GetDataName() const override { return m_record.GetName(); }

  CScrAnlRecordData m_record;
};

// Opens a continuous recording. It needs a matching stop step, which CreateEndStep supplies and
// CheckScript counts.
class CScrKTRRecordStart : public CScrKTRRecordingStep {
 public:
  CScrKTRRecordStart();
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kRecordStart; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRRecordStart>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  bool CheckScript(const ScrStepList& steps) const override;
  CStr GetName() const override { return CStr::CStrFromId(8559); }
  CStr GetSummary() const override;
  CStr GetDescription() const override;
  bool IsRecordStart() const override { return true; }
  std::unique_ptr<CScrAnlStep> CreateEndStep() const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  double m_interval = 1.0;  // seconds
};

// Stores the selected variables without an interval, so unlike a continuous recording it needs no
// stop step.
class CScrKTRStoreRecording : public CScrKTRRecordingStep {
 public:
  CScrKTRStoreRecording();
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kStoreRecording; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRStoreRecording>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8560); }
  CStr GetSummary() const override;
  CStr GetDescription() const override;
  // Gives the text for variables 17 to 19 and an empty string for the others.
  CStr GetVariableText(int variable) const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  CStr m_text17, m_text19, m_text18;  // in their stored order
};

// Holds the fields, stored form, texts and compiling of the outgas measurement. Cloning and the
// handling of the data list are in the class derived from it.
class CScrKTRMeasureOutgasLeakBase : public CScrAnlStep {
 public:
  CScrKTRMeasureOutgasLeakBase() { SetDefaults(); }
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kMeasureOutgasLeak; }
  CStr GetName() const override { return CStr::CStrFromId(8566); }
  CStr GetSummary() const override { return GetName(); }
  CStr GetDescription() const override;
  int GetTextCount() const override { return 1; }
  CStr GetText(int index) const override { return index == 0 ? m_dataName : CStr(); }
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  // The variable the measurement records: 3 with the sensor flag, else 2.
  uint16_t RecordedVariable() const { return m_sensor != 0 ? 3 : 2; }

  // Compiled as 0 or 1; when set, it also adds a further text to the description.
  int16_t m_option = 0;
  // Chooses the pressure reading and with it the recorded variable. A change while the step is
  // registered would leave the data entry with the old variable, so the step has to be
  // unregistered first.
  int16_t m_sensor = 0;
  DOutgasDuration m_duration;
  // Links the step to its entry in the data list; Emit finds the block by this name and adds no
  // record when it is missing.
  CStr m_dataName;
};

// Registers exactly one variable under the data name, so several measurements can share an entry
// only if they use the same sensor.
class CScrKTRMeasureOutgasLeak : public CScrKTRMeasureOutgasLeakBase {
 public:
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRMeasureOutgasLeak>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  void RegisterData(CScrDataList& data) override;
  void UnregisterData(CScrDataList& data) override;
  bool CanRegisterData(const CScrDataList& data) const override;
  CStr GetDataName() const override { return m_dataName; }
};

// Opens a loop that runs either a fixed number of times or until a stability condition is met,
// with a maximum in the second case.
class CScrKTRRepeatStart : public CScrAnlStep {
 public:
  CScrKTRRepeatStart() { SetDefaults(); }
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kRepeatStart; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRRepeatStart>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8561); }
  CStr GetSummary() const override;
  bool IsRepeatStart() const override { return true; }
  // Supplies the general repeat stop under this library's own type number.
  std::unique_ptr<CScrAnlStep> CreateEndStep() const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  // 0 repeats m_count times; 1 repeats until stable and uses the fields from m_maximum on.
  int16_t m_mode = 0;
  DRepeatInt m_count;
  DRepeatInt m_maximum;
  // In mode 1, 0 selects the first kind of stability record and any other value the variant. Both
  // take the same numbers.
  int16_t m_criterion = 0;
  DScrKTRPressSlope m_slope;
  DScrKTRInterval m_interval;
  DScrKTRStablePoints m_stablePoints;
};

// Sets the servo to a target, with or without a controlled rate, or switches to the record with a
// zero target.
class CScrKTRSetServo : public CScrAnlStep {
 public:
  CScrKTRSetServo() { SetDefaults(); }
  void SetDefaults() override;
  // Must agree with the number WriteFields passes on. A new stored field needs both raised
  // together and a default in ReadFields for older versions.
  uint8_t GetVersion() const override { return 2; }
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 2); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kSetServo; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRSetServo>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8564); }
  CStr GetSummary() const override;
  CStr GetDescription() const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  // 0 sends the target and 1 sends zero; other values compile to nothing.
  int16_t m_mode = 0;
  DServoTarget3 m_target;
  // Rate and time limit count only in mode 0 with m_controlled set, but are stored in every case.
  DEvacRate m_rate;
  DScrKTRTimeMin m_timeLimit;
  // A new step starts uncontrolled, while a step loaded from version 1 is set to 1.
  int16_t m_controlled = 0;
};

// Nine valves: the six port valves (0-5) and the unit's three shared valves (6-8).
class CScrKTRSetValvesConfig : public NScrSetValves::CConfig {
 public:
  int GetValveCount() const override { return 9; }
  CStr GetValveLabel(int valve) const override;
  // Each valve takes three consecutive ids, one per state: valve 0 has 202 to 204 and valve 8 has
  // 226 to 228. A tenth valve would run into the buttons that start at 229.
  int GetRadioId(int valve, int state) const override { return 202 + 3 * valve + state; }
  uint32_t GetDialogId() const override { return 5097; }
  // The states 0 to 2 give 229 to 231, directly before the button for the earlier step at 232.
  int GetAllStateButtonId(int state) const override { return 229 + state; }
  int GetEarlierStepButtonId() const override { return 232; }
  uint32_t GetNameTextId() const override { return 8563; }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kSetValves; }
  // Takes one state per valve in valve order; the positions become the valve numbers of the
  // record.
  bool Compile(CScrScriptBase& buffer, const std::vector<int16_t>& states) const override;
};

// Sets all six heating mantles in one record, in which each mantle carries its own selection and
// heater flag.
class CScrKTRSetTemperature : public CScrAnlStep {
 public:
  struct SMantle {
    // Only selected mantles appear in the description, but the numbers of the others are stored
    // and compiled too.
    int16_t selected = 0;
    int16_t heaterOn = 0;
    DTempCHeaterDegas temperature;
    DHeatingMantleRampRate rampRate;
  };

  CScrKTRSetTemperature() { SetDefaults(); }
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kSetTemperature; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRSetTemperature>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8565); }
  // The same text opens the description, which then adds one part for each selected mantle.
  CStr GetSummary() const override { return CStr::CStrFromId(8574); }
  CStr GetDescription() const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  int16_t m_option = 0;
  // The position is the mantle's index from 0; the texts show it plus one.
  std::array<SMantle, NKTRSteps::kMantles> m_mantles;
};

// Holds the settings of all eleven kinds of wait side by side. m_type decides which of them the
// description shows and Emit compiles.
class CScrKTRWait : public CScrAnlStep {
 public:
  // Leaves the work to the private constructor, which SetDefaults uses as well, so a new step and
  // a reset one are the same.
  CScrKTRWait() : CScrKTRWait(0) {}
  void SetDefaults() override;
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return NKTRSteps::kWait; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CScrKTRWait>(*this); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  CStr GetName() const override { return CStr::CStrFromId(8558); }
  CStr GetSummary() const override { return GetName(); }
  CStr GetDescription() const override;
  int GetTextCount() const override { return 1; }
  // Makes the prompt the step's single text; it is given for every wait type, not only for the
  // prompt wait.
  CStr GetText(int index) const override { return index == 0 ? m_prompt : CStr(); }
  bool GetWaitSeconds(double& seconds) const override;
  bool GetWaitMinutes(double& minutes) const override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  // 0 waits minutes, 1 seconds, 2 for a prompt, 3 for a pressure, 4 for a pressure slope, 7 for a
  // temperature and 8 for a temperature slope. 5, 6, 9 and 10 are the last four with a time added.
  int16_t m_type = 0;
  DScrKTRTimeMin m_minutes;
  DScrKTRTimeSec m_seconds;
  CStr m_prompt;
  // Belongs to type 3; type 5 has its own pair in m_variantB and m_pressureB, so the two pressure
  // waits do not disturb each other.
  int16_t m_variantA = 0;
  DServoTarget3 m_pressureA;
  int16_t m_variantB = 0;
  DServoTarget3 m_pressureB;
  // The digits in the names of the time and temperature members are the wait types that use them.
  DScrKTRTimeMin m_time5;
  DScrKTRTimeMin m_time6;
  // Shared by the pressure types 3 to 6; non-zero chooses the second reading.
  int16_t m_sensor = 0;
  // Shared by types 4 and 6, so a value entered for one also applies to the other.
  DScrKTRPressSlope m_slope;
  DTempCHeaterDegas m_temperature7;
  DTempCHeaterDegas m_temperature9;
  DScrKTRTimeMin m_time9;
  DScrKTRTimeMin m_time10;
  // The mantle as a number from 1, shared by types 7 to 10; Emit turns it into the index from 0.
  DScrKTRMantleNum m_mantle;
  // Shared by types 8 and 10, in the same way as m_slope for the pressure types.
  DScrKTRTempSlope m_temperatureSlope;

 private:
  // Every member at its default.
  explicit CScrKTRWait(int);
};
