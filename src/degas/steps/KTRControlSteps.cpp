/*
 * Implements the degas steps that act on the unit or steer the script: comment, repeat, servo,
 * valves, temperature and wait. Each step passes its fields through one ReadFields for both
 * loading and storing, builds its display text from numbered text resources, and compiles itself
 * in Emit. Emit converts the typed numbers to the script buffer's units and returns false when the
 * buffer is not a degas script. A mode or type field picks which values are compiled, but the
 * other values are stored as well.
 */
#include <cmath>
#include <vector>

#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "foundation/text/Format.h"

namespace {

// A typed number stored as a 64-bit double.
template <typename N>
void TransferNumber(CDataArchive& archive, N& number) {
  // The number travels through a local double, and only loading writes it back, so storing leaves
  // the step's number untouched.
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoading()) number.SetValue(value);
}

// Gives null for a script buffer of another kind; the callers turn that into a failed compile.
CScrScriptKTR* Degas(CScrScriptBase& buffer) { return dynamic_cast<CScrScriptKTR*>(&buffer); }

// Stored flags are 16-bit words in which every non-zero value counts as set, so 1, 2 and -1 all
// compile to 1.
uint32_t Flag(int16_t word) { return word != 0 ? 1 : 0; }

}  // namespace

void CScrKTRCommentStep::ReadFields(CDataArchive& archive, uint8_t /*version*/) { archive.Transfer(m_text); }

CStr CScrKTRCommentStep::GetSummary() const { return FormatId(8557, m_text); }

// Assigning fresh objects takes each number's default from its own type, so those defaults are
// changed in the number types and not here.
void CScrKTRRepeatStart::SetDefaults() {
  m_mode = 0;
  m_count = DRepeatInt();
  m_maximum = DRepeatInt();
  m_criterion = 0;
  m_slope = DScrKTRPressSlope();
  m_interval = DScrKTRInterval();
  m_stablePoints = DScrKTRStablePoints();
}

// The order of these calls is the stored layout. Both the fixed count and the stability fields are
// stored whatever the mode, so a step keeps the settings it is not using.
void CScrKTRRepeatStart::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_mode);
  TransferNumber(archive, m_count);
  TransferNumber(archive, m_maximum);
  archive.Transfer(m_criterion);
  TransferNumber(archive, m_slope);
  TransferNumber(archive, m_interval);
  TransferNumber(archive, m_stablePoints);
}

CStr CScrKTRRepeatStart::GetSummary() const {
  if (m_mode == 0) return FormatId(8568, m_count.FormatValue());
  // The criterion only chooses the sentence; both texts receive the same five values in the same
  // order.
  return FormatId(m_criterion == 0 ? 8569 : 8570, m_maximum.FormatValue(), m_slope.FormatValue(),
                  m_slope.GetUnitLabel(), m_interval.FormatValue(), m_stablePoints.FormatValue());
}

std::unique_ptr<CScrAnlStep> CScrKTRRepeatStart::CreateEndStep() const {
  return std::make_unique<CScrAnlRepeatStop>(NKTRSteps::kRepeatStop);
}

bool CScrKTRRepeatStart::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  // A fixed count uses the general repeat record, so this mode needs no degas buffer and is
  // handled before the cast.
  if (m_mode == 0) return buffer.EmitRepeatStart(NKTRSteps::TruncatedShort(m_count.GetValue()));
  // Any mode other than 0 and 1 adds no record and still counts as success.
  if (m_mode != 1) return true;
  CScrScriptKTR* script = Degas(buffer);
  if (!script) return false;
  // The interval and the number of stable points lose their fractions: 2.9 is compiled as 2. The
  // slope keeps its fraction as a float.
  const CScrScriptKTR::SRepeatCondition condition{static_cast<float>(m_slope.GetValue()),
                                                  NKTRSteps::TruncatedWord(m_interval.GetValue()),
                                                  NKTRSteps::TruncatedWord(m_stablePoints.GetValue()), 0};
  const auto maximum = NKTRSteps::TruncatedShort(m_maximum.GetValue());
  // Both criteria share the same condition and maximum; only the kind of record differs.
  return m_criterion == 0 ? script->AddRepeatUntilStable(maximum, condition)
                          : script->AddRepeatUntilStableVariant(maximum, condition);
}

void CScrKTRSetServo::SetDefaults() {
  m_mode = 0;
  m_target = DServoTarget3();
  m_rate = DEvacRate();
  m_timeLimit = DScrKTRTimeMin();
  m_controlled = 0;
}

// Fields added after version 1 must stay at the end and be read only for versions that have them,
// or older scripts would be read out of step.
void CScrKTRSetServo::ReadFields(CDataArchive& archive, uint8_t version) {
  archive.Transfer(m_mode);
  TransferNumber(archive, m_target);
  TransferNumber(archive, m_rate);
  TransferNumber(archive, m_timeLimit);
  // A version 1 step has no such field and loads as controlled (1), although a new step starts
  // with 0. Storing writes the field in every case.
  if (archive.IsStoring() || version >= 2)
    archive.Transfer(m_controlled);
  else
    m_controlled = 1;
}

CStr CScrKTRSetServo::GetSummary() const {
  return m_mode == 0 ? FormatId(8571, m_target.FormatWithUnit()) : CStr::CStrFromId(8573);
}

CStr CScrKTRSetServo::GetDescription() const {
  // Rate and time limit are shown only in the one case in which Emit compiles them; otherwise the
  // short text says everything.
  if (m_mode == 0 && m_controlled != 0)
    return FormatId(8572, m_target.FormatWithUnit(), m_rate.FormatWithUnit(), m_timeLimit.FormatWithUnit());
  return GetSummary();
}

bool CScrKTRSetServo::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  CScrScriptKTR* script = Degas(buffer);
  if (!script) return false;
  // Mode 1 ignores the stored target and sends zero with the last argument 0, where a plain target
  // is sent with 1.
  if (m_mode == 1) return script->AddServo(0.0F, 0);
  if (m_mode != 0) return true;
  // The controlled form adds the rate and a limit in milliseconds: 1.5 minutes become 90000.
  if (m_controlled != 0)
    return script->AddServoControlled(static_cast<float>(m_target.GetValue()), static_cast<float>(m_rate.GetValue()),
                                      NKTRSteps::MinutesToMs(m_timeLimit.GetValue()));
  return script->AddServo(static_cast<float>(m_target.GetValue()), 1);
}

CStr CScrKTRSetValvesConfig::GetValveLabel(int valve) const {
  // Valve 0 is labelled "1" and valve 8 "9". The label is a single character, so the scheme ends
  // at nine valves.
  return CStr(std::u16string(1, static_cast<char16_t>(u'1' + valve)));
}

bool CScrKTRSetValvesConfig::Compile(CScrScriptBase& buffer, const std::vector<int16_t>& states) const {
  CScrScriptKTR* script = Degas(buffer);
  if (!script) return false;
  std::vector<int32_t> open, close;
  // The lists hold zero-based valve numbers, one less than the labels. A valve in neither state is
  // left out of both lists: with open, another state and close for valves 0 to 2, open holds 0 and
  // close holds 2.
  for (size_t valve = 0; valve < states.size(); ++valve) {
    if (states[valve] == NScrSetValves::kOpen) open.push_back(static_cast<int32_t>(valve));
    if (states[valve] == NScrSetValves::kClose) close.push_back(static_cast<int32_t>(valve));
  }
  return script->AddValveLists(open, close, {});
}

void CScrKTRSetTemperature::SetDefaults() {
  m_option = 0;
  m_mantles = {};
}

void CScrKTRSetTemperature::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_option);
  // Stored field by field and not mantle by mantle: six selections, six heater flags, six
  // temperatures, then six ramp rates. Merging the loops would change the layout and misread
  // existing scripts.
  for (SMantle& mantle : m_mantles) archive.Transfer(mantle.selected);
  for (SMantle& mantle : m_mantles) archive.Transfer(mantle.heaterOn);
  for (SMantle& mantle : m_mantles) TransferNumber(archive, mantle.temperature);
  for (SMantle& mantle : m_mantles) TransferNumber(archive, mantle.rampRate);
}

CStr CScrKTRSetTemperature::GetDescription() const {
  CStr text = CStr::CStrFromId(8574);
  for (size_t k = 0; k < m_mantles.size(); ++k) {
    const SMantle& mantle = m_mantles[k];
    // Mantles that are not selected are skipped but keep their number: with only the third one
    // selected, the text names mantle 3. With none selected the description equals the summary.
    if (mantle.selected == 0) continue;
    const int number = static_cast<int>(k) + 1;
    text.AppendText(u" ");
    text.Append(mantle.heaterOn != 0
                    ? FormatId(8575, number, mantle.temperature.FormatWithUnit(), mantle.rampRate.FormatWithUnit())
                    : FormatId(8576, number));
  }
  return text;
}

bool CScrKTRSetTemperature::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& /*data*/) {
  CScrScriptKTR* script = Degas(buffer);
  if (!script) return false;
  // All six mantles are filled in, selected or not; the selected flag in the record tells them
  // apart.
  CScrKTRTypes::STemperature record{};
  for (size_t k = 0; k < m_mantles.size(); ++k) {
    record.mantles[k].temperature = static_cast<float>(m_mantles[k].temperature.GetValue());
    record.mantles[k].rampRate = static_cast<float>(m_mantles[k].rampRate.GetValue());
    record.mantles[k].selected = Flag(m_mantles[k].selected);
    record.mantles[k].heaterOn = Flag(m_mantles[k].heaterOn);
  }
  record.option = Flag(m_option);
  return script->AddTemperature(record);
}

// Assigns a newly built step, so the in-class initialisers and the constructor below are the one
// source of defaults.
void CScrKTRWait::SetDefaults() { *this = CScrKTRWait(0); }

// The int only tells this constructor from the public one; its value is not used. The prompt text
// is the one member set here, the others come from their declarations.
CScrKTRWait::CScrKTRWait(int) : m_prompt(u"Prompt") {}

// All eighteen fields are stored for every wait type, in this fixed order, so changing the type
// and back loses no values.
void CScrKTRWait::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_type);
  TransferNumber(archive, m_minutes);
  TransferNumber(archive, m_seconds);
  archive.Transfer(m_prompt);
  archive.Transfer(m_variantA);
  TransferNumber(archive, m_pressureA);
  archive.Transfer(m_variantB);
  TransferNumber(archive, m_pressureB);
  TransferNumber(archive, m_time5);
  TransferNumber(archive, m_time6);
  archive.Transfer(m_sensor);
  TransferNumber(archive, m_slope);
  TransferNumber(archive, m_temperature7);
  TransferNumber(archive, m_temperature9);
  TransferNumber(archive, m_time9);
  TransferNumber(archive, m_time10);
  TransferNumber(archive, m_mantle);
  TransferNumber(archive, m_temperatureSlope);
}

// Types 5, 6, 9 and 10 are types 3, 4, 7 and 8 with a time added. The numbering is not regular: 3
// pairs with 5 and 4 with 6, but 7 pairs with 9 and 8 with 10.
CStr CScrKTRWait::GetDescription() const {
  const auto variant = [](int16_t v) { return CStr::CStrFromId(v != 0 ? 8593 : 8592); };
  const CStr sensor = NKTRSteps::SensorText(m_sensor);
  const CStr mantle = m_mantle.FormatValue();
  switch (m_type) {
    case 0: return FormatId(8582, m_minutes.FormatWithUnit());
    case 1: return FormatId(8581, m_seconds.FormatWithUnit());
    case 2: return FormatId(8583, m_prompt);
    case 3: return FormatId(8584, variant(m_variantA), m_pressureA.FormatWithUnit(), sensor);
    case 4: return FormatId(8585, sensor, m_slope.FormatValue());
    case 5: return FormatId(8586, variant(m_variantB), m_pressureB.FormatWithUnit(), m_time5.FormatWithUnit(), sensor);
    case 6: return FormatId(8587, m_time6.FormatWithUnit(), sensor, m_slope.FormatValue());
    case 7: return FormatId(8588, m_temperature7.FormatWithUnit(), mantle);
    case 8: return FormatId(8589, mantle, m_temperatureSlope.FormatValue());
    case 9: return FormatId(8590, m_temperature9.FormatWithUnit(), mantle, m_time9.FormatWithUnit());
    case 10: return FormatId(8591, mantle, m_time10.FormatWithUnit(), m_temperatureSlope.FormatValue());
    default: return GetName();
  }
}

// Answers only for type 1 and leaves the argument unchanged otherwise, so the caller must check
// the result before using it.
bool CScrKTRWait::GetWaitSeconds(double& seconds) const {
  if (m_type != 1) return false;
  seconds = m_seconds.GetValue();
  return true;
}

// The counterpart for type 0; at most one of the two methods answers for a given step.
bool CScrKTRWait::GetWaitMinutes(double& minutes) const {
  if (m_type != 0) return false;
  minutes = m_minutes.GetValue();
  return true;
}

bool CScrKTRWait::Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& /*data*/) {
  CScrScriptKTR* script = Degas(buffer);
  if (!script) return false;
  using NKTRSteps::MantleIndex;
  using NKTRSteps::MinutesToMs;
  const auto sensor = Flag(m_sensor);
  switch (m_type) {
    case 0: return script->AddWaitTime(MinutesToMs(m_minutes.GetValue()));
    case 1: return script->AddWaitTime(NKTRSteps::SecondsToMs(m_seconds.GetValue()));
    // The record carries the prompt number handed in by the caller; the text itself is available
    // through GetText.
    case 2: return script->AddWaitPrompt(prompt);
    // The two arguments after the value are a time and a flag for its use: 0, 0 here, milliseconds
    // and 1 in type 5. A time of zero with the flag set is therefore still a different record.
    case 3: return script->AddWaitPressure(m_pressureA.GetValue(), 0, 0, Flag(m_variantA), sensor);
    case 5:
      return script->AddWaitPressure(m_pressureB.GetValue(), MinutesToMs(m_time5.GetValue()), 1, Flag(m_variantB),
                                     sensor);
    case 4: return script->AddWaitPressureSlope(static_cast<float>(m_slope.GetValue()), 0, 0, sensor);
    case 6:
      return script->AddWaitPressureSlope(static_cast<float>(m_slope.GetValue()), MinutesToMs(m_time6.GetValue()), 1,
                                          sensor);
    case 7:
      // The step keeps the mantle as 1 to 6, the record takes 0 to 5, so mantle 1 is sent as 0.
      return script->AddWaitTemperature(static_cast<float>(m_temperature7.GetValue()), 0, 0,
                                        MantleIndex(m_mantle.GetValue()));
    case 9:
      return script->AddWaitTemperature(static_cast<float>(m_temperature9.GetValue()), MinutesToMs(m_time9.GetValue()),
                                        1, MantleIndex(m_mantle.GetValue()));
    case 8:
      return script->AddWaitTemperatureSlope(static_cast<float>(m_temperatureSlope.GetValue()), 0, 0,
                                             MantleIndex(m_mantle.GetValue()));
    case 10:
      return script->AddWaitTemperatureSlope(static_cast<float>(m_temperatureSlope.GetValue()),
                                             MinutesToMs(m_time10.GetValue()), 1, MantleIndex(m_mantle.GetValue()));
    // An unknown type compiles to nothing without failing the script.
    default: return true;
  }
}
