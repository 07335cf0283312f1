/*
 * Implements the degas steps that produce data: continuous recording, storing of single values and
 * the outgas measurement. The two recording steps leave name, channels and compiling to their
 * CScrAnlRecordData member and add only an interval or texts. The outgas step manages its own
 * entry in the script's data list, which has to be registered before Emit can find its block.
 */
#include <numeric>
#include <vector>

#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "foundation/text/Format.h"
#include "scripts/library/ScrDataList.h"
#include "scripts/ScriptVariableTable.h"

namespace {

// Makes the consecutive variable codes from 0: a count of 4 gives 0, 1, 2, 3.
std::vector<uint16_t> Codes(size_t count) {
  std::vector<uint16_t> codes(count);
  std::iota(codes.begin(), codes.end(), uint16_t{0});
  return codes;
}

// ", "-joined names of the selected channels' variables.
CStr ChannelList(const CScrAnlRecordData& record) {
  CStr list;
  const SScriptVariableTable& library = GetScriptVariableTable(NKTRSteps::kVariant);
  // The codes index the degas variable table, so RegisterKTRScriptSteps must have filled it before
  // a description is asked for.
  for (uint16_t code : record.SelectedCodes()) {
    if (!list.IsEmpty()) list.AppendText(u", ");
    list.Append(CStr::CStrFromId(library.At(code).nameTextId));
  }
  return list;
}

// Only the display is cut to two decimals (1.0 reads "1.00"); the stored and compiled interval
// keeps its precision.
CStr IntervalText(double seconds) { return FormatStr(CStr(u"%1$.2f"), seconds); }

}  // namespace

// Offers the variables 0 to 10 under the data name "Continuous".
CScrKTRRecordStart::CScrKTRRecordStart()
    : CScrKTRRecordingStep(
          CScrAnlRecordData(NKTRSteps::kVariant, Codes(NKTRSteps::kContinuousChannels), CStr(u"Continuous"))) {}

void CScrKTRRecordStart::SetDefaults() {
  m_record.SetDefaults();
  m_interval = 1.0;
}

void CScrKTRRecordStart::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_record);
  archive.Transfer(m_interval);
}

bool CScrKTRRecordStart::CheckScript(const ScrStepList& steps) const {
  // Each start adds one and each stop takes one away over the whole script. Start, start, stop
  // ends at 1 and is refused; a script with neither passes.
  int balance = 0;
  for (const std::unique_ptr<CScrAnlStep>& step : steps) {
    if (step->GetTypeNumber() == NKTRSteps::kRecordStart) ++balance;
    if (step->GetTypeNumber() == NKTRSteps::kRecordStop) --balance;
  }
  return balance == 0;
}

CStr CScrKTRRecordStart::GetSummary() const { return FormatId(8616, m_record.GetName(), IntervalText(m_interval)); }

CStr CScrKTRRecordStart::GetDescription() const {
  return FormatId(8617, m_record.GetName(), IntervalText(m_interval)).ConcatText(u" ").Concat(ChannelList(m_record));
}

std::unique_ptr<CScrAnlStep> CScrKTRRecordStart::CreateEndStep() const {
  return std::make_unique<CScrAnlRecordStop>(NKTRSteps::kRecordStop);
}

bool CScrKTRRecordStart::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& data) {
  // The interval is kept in seconds and compiled in milliseconds, so the default of 1.0 becomes
  // 1000.
  return m_record.CompileContinuous(buffer, data, NKTRSteps::SecondsToMs(m_interval));
}

// Offers the variables 0 to 19, which include the three that carry a text of their own.
CScrKTRStoreRecording::CScrKTRStoreRecording()
    : CScrKTRRecordingStep(CScrAnlRecordData(NKTRSteps::kVariant, Codes(NKTRSteps::kStoreChannels), CStr(u"Store"))) {}

void CScrKTRStoreRecording::SetDefaults() {
  m_record.SetDefaults();
  m_text17.Empty();
  m_text19.Empty();
  m_text18.Empty();
}

void CScrKTRStoreRecording::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_record);
  // The stored order is 17, 19, 18; sorting these lines would swap two texts in existing scripts.
  archive.Transfer(m_text17);
  archive.Transfer(m_text19);
  archive.Transfer(m_text18);
}

CStr CScrKTRStoreRecording::GetSummary() const { return FormatId(8618, m_record.GetName()); }

CStr CScrKTRStoreRecording::GetDescription() const {
  return FormatId(8619, m_record.GetName()).ConcatText(u" ").Concat(ChannelList(m_record)).ConcatText(u".");
}

CStr CScrKTRStoreRecording::GetVariableText(int variable) const {
  switch (variable) {
    case 17: return m_text17;
    case 18: return m_text18;
    case 19: return m_text19;
    // Variables without a text in this step give an empty string.
    default: return CStr();
  }
}

bool CScrKTRStoreRecording::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& data) {
  return m_record.CompileStore(buffer, data);
}

void CScrKTRMeasureOutgasLeakBase::SetDefaults() {
  m_option = 0;
  m_sensor = 0;
  m_duration = DOutgasDuration();
  m_dataName = u"Outgas Data";
}

void CScrKTRMeasureOutgasLeakBase::ReadFields(CDataArchive& archive, uint8_t /*version*/) {
  archive.Transfer(m_option);
  archive.Transfer(m_sensor);
  // The typed duration is stored as a plain double and set again only on loading.
  double duration = m_duration.GetValue();
  archive.Transfer(duration);
  if (archive.IsLoading()) m_duration.SetValue(duration);
  archive.Transfer(m_dataName);
}

CStr CScrKTRMeasureOutgasLeakBase::GetDescription() const {
  return FormatId(8579, m_dataName, NKTRSteps::SensorText(m_sensor), m_duration.FormatWithUnit(),
                  m_option != 0 ? CStr::CStrFromId(8580) : CStr());
}

bool CScrKTRMeasureOutgasLeakBase::Emit(CScrScriptBase& buffer, uint16_t /*prompt*/, const CScrDataList& data) {
  const int block = data.IndexOfEntry(m_dataName);
  // With no entry of this name there is no block to record into; the step is skipped and compiling
  // goes on.
  if (block < 0) return true;
  const SScrDataEntry& entry = data.GetEntries()[static_cast<size_t>(block)];
  auto* script = dynamic_cast<CScrScriptKTR*>(&buffer);
  // The measurement record comes after the block and its channels have been selected. The chain
  // stops at the first failure, and as the buffer type is tested first, another kind of buffer
  // receives nothing.
  return script && buffer.EmitSelectBlock(data.GetKind()) &&
         buffer.EmitBlockChannels(static_cast<uint16_t>(block), static_cast<uint16_t>(entry.channels.size())) &&
         script->AddMeasureOutgas(m_option != 0 ? 1 : 0, m_sensor != 0 ? 1 : 0,
                                  NKTRSteps::SecondsToMs(m_duration.GetValue()), static_cast<uint32_t>(block));
}

void CScrKTRMeasureOutgasLeak::RegisterData(CScrDataList& data) {
  // Steps that share a data name share one entry and count its users. The channels are not
  // compared here, so CanRegisterData has to be asked first.
  if (SScrDataEntry* entry = data.FindEntry(m_dataName)) {
    ++entry->useCount;
    return;
  }
  data.AddEntry(m_dataName, {RecordedVariable()});
}

// Releases by the current name, so the name must not change between registering and this call.
void CScrKTRMeasureOutgasLeak::UnregisterData(CScrDataList& data) { data.ReleaseEntry(m_dataName); }

bool CScrKTRMeasureOutgasLeak::CanRegisterData(const CScrDataList& data) const {
  const SScrDataEntry* entry = data.FindEntry(m_dataName);
  // A name is usable when it is new or its entry holds exactly this one variable. With the sensor
  // flag clear, an entry of {2} fits, while {3} and {2, 3} do not.
  return entry == nullptr || entry->channels == std::vector<uint16_t>{RecordedVariable()};
}
