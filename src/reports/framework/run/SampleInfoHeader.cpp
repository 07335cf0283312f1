/*
 * Collects what a report header shows of one sample and writes it out as rows, notes and a degas
 * table. Binding turns the sample's parts into stored texts and numbers; writing then works from
 * that stored set, so a writer must be bound first or the header shows the defaults. Capability
 * answers choose between two sets of analysis rows and decide on several optional ones. The
 * secured mode, the time and the user are not part of the stored set but are asked for while a
 * header is written.
 */
#include "reports/framework/run/SampleInfoHeader.h"

#include <chrono>

#include "app/settings/OptionKeyNotify.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisEquil.h"
#include "conditions/parts/GasAdsAnalysisPrep.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/text/Format.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "reports/framework/rpo/GasAdsReportOpt.h"
#include "reports/render/text/ReportHeaderData.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/tube/SampleTube.h"
#include "security/UserSecurity.h"

namespace {

CStr YesNo(bool on) { return CStr::CStrFromId(on ? 10348 : 10349); }

template <typename D>
CStr WithUnit(double value) {
  return D(value).FormatWithUnit();
}

CStr CurrentLocalTime() {
  const auto now = std::chrono::system_clock::now();
  CDateTime time(std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
  return time.FormatLocal();
}

}  // namespace

// Sets the real clock and the current user as text sources; the setters can replace either one
// later.
CSampleInfoHeaderWriter::CSampleInfoHeaderWriter() : m_now(CurrentLocalTime), m_user(FormatCurrentUserText) {}

// An empty query is allowed: Cap then answers false for every id, which selects the rows written
// without capability 1030.
void CSampleInfoHeaderWriter::Bind(const SSampleHeaderValues& values, CapabilityQuery capabilities) {
  m_values = values;
  m_caps = std::move(capabilities);
}

// Fills a fresh local set and moves it into the writer at the end, so binding a second sample
// leaves nothing of the first. A part the sample lacks keeps the defaults of the struct, and those
// defaults steer the writing: a count mode of -1, for example, yields neither count row.
void CSampleInfoHeaderWriter::Bind(const CGasAdsSample& sample) {
  SSampleHeaderValues values;
  values.applicationName = CStr::CStrFromId(2556);
  values.status =
      CSampleDocument::ParseStatusText(sample.GetSubsetFile() ? sample.GetSubsetFile()->GetAttribute(3) : CStr());
  values.filePath = sample.GetFileName().GetCompactPath(100);
  CGasAdsCollectedData* data = sample.GetCollectedData();
  if (data) {
    values.sampleLine = data->GetReportHeaderText();
    values.serialText = data->GetSerialNumber();
    values.numberWord = data->GetUnitNumber();
    values.portNumber = data->GetPortNumber();
    values.firstDate = data->GetStartText();
    values.secondDate = data->GetEndText();
    values.modelId = data->GetModelId();
    values.modelLetterCode = data->GetModelLetterCode();
    values.flagWord = data->GetNoticeFlag();
    values.runText = data->GetAnalyst();
    if (CAdsorptiveDataSubset* adsorptive = data->GetAdsorptive()) values.gasName = adsorptive->GetGasName();
    values.analysisTemperature = WithUnit<DBathTemp>(data->GetAnalysisTemperature());
    values.poText = WithUnit<DPoPress>(data->GetPo());
    // Both volumes start at zero, and WriteFreeSpaceRows compares them with zero to choose its
    // rows, so the raw numbers are stored beside their formatted texts.
    double warm = 0.0;
    double cold = 0.0;
    data->GetFreeSpaceValues(false, warm, cold);
    values.firstFreeSpace = warm;
    values.secondFreeSpace = cold;
    values.firstFreeSpaceText = WithUnit<DFreespaceVolume>(warm);
    values.secondFreeSpaceText = WithUnit<DFreespaceVolume>(cold);
    values.secondFreeSpaceNumber = DFreespaceVolume(cold).FormatValue();
    values.secondFreeSpaceUnit = DFreespaceVolume(cold).GetUnitLabel();
    // A text id of 0 stands for no method and leaves the method text empty.
    if (const uint32_t method = data->GetFreeSpace().GetTypeTextId()) values.freeSpaceMethod = CStr::CStrFromId(method);
    values.freeSpaceValue = WithUnit<DFreespaceVolumeCorrection>(data->GetFreeSpace().GetCorrection());
  }
  // Conditions of another type are passed over: no count row appears, and the dose stays 0.0,
  // which is shown as text 6890.
  if (const auto* conditions = dynamic_cast<const CGasAdsAnalysisCond*>(sample.GetAnalysisConditions())) {
    const CGasAdsAnalysisEquil& equilibration = conditions->GetEquilibration();
    values.countMode = equilibration.GetMethod();
    // The one method value goes into both counts; the count mode alone decides under which label
    // it appears, 6941 for mode 0 and 6911 for mode 1.
    values.firstCount = values.secondCount = equilibration.GetMethodValue();
    uint16_t first = 0;
    uint16_t last = 0;
    conditions->GetEquilibrationIntervalRange(first, last);
    values.firstPoint = first;
    values.lastPoint = last;
    values.lowPressureDose = conditions->GetHeaderDoseAmount();
    values.lowPressureDoseText = WithUnit<DLowPressDose>(values.lowPressureDose);
    values.evacuationRate = WithUnit<DEvacRateMin>(conditions->GetPreparation().m_evacuationRate);
  }
  if (const CGasAdsSmpInfo* info = sample.GetGasAdsSmpInfo()) {
    for (uint16_t line = 0; line < 4; ++line) {
      values.infoLabels[line] = info->GetLineLabel(line);
      values.infoTexts[line] = info->GetTextField(line);
      values.infoHidden[line] = info->IsLineHidden(line) != 0;
    }
    // The description is only a fallback for the header text of the collected data, so this must
    // come after the block that reads that data.
    if (values.sampleLine.IsEmpty()) values.sampleLine = info->GetDescription();
    values.comment = info->GetComments();
    values.prepSwitch = info->GetPrepDegasFlag() != 0;
    values.sampleMass = info->GetSampleMass().FormatWithUnit();
    values.row6900 = info->GetMass().density.FormatWithUnit();
  }
  if (auto* options = dynamic_cast<const CReportOptionsSubset*>(sample.GetReportOptions()))
    values.transpiration = options->GetTranspirationSwitch() != 0;
  // Without a tube the kind stays 0, which is one of the two kinds that allow the degas table.
  if (const CSampleTube* tube = sample.GetSampleTube()) values.tubeKind = tube->GetData().tubeType;
  values.temperatureUnit = DSoakTemp().GetUnitLabel();
  if (const CDegasCond* degas = sample.GetDegasConditions()) {
    const uint16_t steps = degas->GetDegasTable().GetCount();
    // Each step's texts are stored in the order of table columns 1 to 3: temperature, ramp rate,
    // time. WritePrepTable relies on that order.
    for (uint16_t i = 0; i < steps; ++i)
      values.prepSteps.push_back({DSoakTemp(degas->GetRowSoakTemp(i)).FormatValue(),
                                  degas->heatRampRate.GetDefinition().FormatDoubleText(degas->GetRowRampRate(i)),
                                  UISoakTime(degas->GetRowSoakTime(i)).FormatValue()});
  }
  m_values = std::move(values);
  // The query holds a plain pointer to the sample's collected data, so the sample must outlive
  // every header written from this binding. With no collected data each capability is answered
  // with false.
  m_caps = [data](uint32_t id) { return data && data->HasCapability(id); };
}

// The order of the calls is the order in which the rows are added. Capability 1030 swaps rows:
// with it come a count row and 6930, without it 6867 and 6871.
void CSampleInfoHeaderWriter::FormatSampleInfoHeader(CReportHeaderData& header, bool longComment) const {
  const SSampleHeaderValues& v = m_values;
  CStr application = v.applicationName;
  application.RemoveFirst(CStr::CStrFromId(2557));
  header.SetApplicationName(application);
  // Status 4 passes 0 in place of the unit number, and the port number is passed on only with
  // capability 1045.
  header.SetSampleLine(v.sampleLine, v.serialText, v.status == 4 ? 0 : v.numberWord, Cap(1045) ? v.portNumber : 0,
                       v.secondText);
  header.SetNumberCell(1);
  for (size_t line = 0; line < 4; ++line)
    if (line == 0 || !v.infoHidden[line]) header.AddPairRow(v.infoLabels[line], v.infoTexts[line]);
  header.AddPairRowDefaultLabel(v.filePath, CStr::CStrFromId(2183));

  // Read anew for each header, so a change of mode after binding still shows. It governs the
  // analyst row and the user row.
  const bool secured = IsSecuredMode();
  const bool cap1030 = Cap(1030);
  header.AddInfoRowById(6864, v.firstDate);
  header.AddInfoRowById(6865, v.gasName);
  header.AddInfoRowById(6866, v.secondDate);
  if (cap1030 && v.countMode == 0)
    header.AddInfoRowById(6941, FormatStr(CStr(u"%1% %2%"), v.firstCount, CStr::CStrFromId(10278)));
  if (cap1030 && v.countMode == 1)
    header.AddInfoRowById(6911, FormatStr(CStr(u"%1% %2%"), v.secondCount, CStr::CStrFromId(10279)));
  if (!cap1030) header.AddInfoRowById(6867, v.analysisTemperature);
  if (secured) header.AddInfoRowById(3657, v.runText);
  header.AddInfoRowById(6870, m_now ? m_now() : CStr());
  if (secured) header.AddInfoRowById(3659, m_user ? m_user() : CStr());
  if (cap1030) header.AddInfoRowById(6930, v.poText);
  if (!cap1030) header.AddInfoRowById(6871, YesNo(v.transpiration));
  header.AddInfoRowById(6872, v.sampleMass);
  WriteFreeSpaceRows(header);
  InstrumentModelText(header);
  if (!longComment) header.SetLabelledLine(v.comment);
  // This note needs both status 4 and a model id other than text 8621; the flag note below is
  // independent of it, so a header can carry both.
  if (v.status == 4 && v.modelId != CStr::CStrFromId(8621))
    header.AddNoteLine(CStr::CStrFromId(1496).Concat(CStr::CStrFromId(2549)));
  if (v.flagWord != 0) header.AddNoteLine(CStr::CStrFromId(1496).Concat(CStr::CStrFromId(6875)));
  if ((v.tubeKind == 0 || v.tubeKind == 2) && v.prepSwitch) WritePrepTable(header);
}

// Capability 1030 has a short set of four rows and returns early, so the point range, the dose and
// the preparation switch are never shown with it.
void CSampleInfoHeaderWriter::WriteFreeSpaceRows(CReportHeaderData& header) const {
  const SSampleHeaderValues& v = m_values;
  if (Cap(1030)) {
    header.AddInfoRowById(6940, v.secondFreeSpaceText);
    header.AddInfoRowById(6937, v.freeSpaceMethod);
    header.AddInfoRowById(6900, v.row6900);
    header.AddInfoRowById(6921, v.evacuationRate);
    return;
  }
  const bool otherLabels = Cap(8208) || v.modelId == CStr::CStrFromId(8621);
  const uint32_t firstLabel = otherLabels ? 8149 : 6873;
  const uint32_t secondLabel = otherLabels ? 8150 : 6874;
  // The method text joins whichever volume row is written first. With a first volume of 0 and a
  // second of 30, a single row appears under the second label, holding number, unit and method.
  // When both are 0, two rows show text 6690 instead of volumes.
  if (v.firstFreeSpace != 0.0) {
    header.AddInfoRowById(firstLabel, FormatStr(CStr(u"%1% %2%"), v.firstFreeSpaceText, v.freeSpaceMethod));
    header.AddInfoRowById(secondLabel, v.secondFreeSpaceText);
    if (Cap(8210)) header.AddInfoRowById(6944, v.freeSpaceValue);
  } else if (v.secondFreeSpace != 0.0) {
    header.AddInfoRowById(secondLabel, FormatStr(CStr(u"%1% %2% %3%"), v.secondFreeSpaceNumber, v.secondFreeSpaceUnit,
                                                 v.freeSpaceMethod));
  } else {
    header.AddInfoRowByIds(6873, 6690);
    header.AddInfoRowByIds(6874, 6690);
  }
  const CStr points = CStr::CStrFromId(10278);
  // A range of one point is written as a single number: 3 and 3 give "3" and the points word,
  // while 1 and 5 give "1 to 5" and the word.
  header.AddInfoRowById(6876, v.firstPoint == v.lastPoint
                                  ? FormatStr(CStr(u"%1% %2%"), v.firstPoint, points)
                                  : FormatStr(CStr(u"%1% to %2% %3%"), v.firstPoint, v.lastPoint, points));
  header.AddInfoRowById(6877, v.lowPressureDose != 0.0 ? v.lowPressureDoseText : CStr::CStrFromId(6890));
  header.AddInfoRowById(6900, v.row6900);
  header.AddInfoRowById(6901, YesNo(v.prepSwitch));
}

// Column 0 holds the step number and the other three the stored texts of the step. Without steps
// the table has its headings only.
void CSampleInfoHeaderWriter::WritePrepTable(CReportHeaderData& header) const {
  const SSampleHeaderValues& v = m_values;
  header.SetPrepColumnCount(4);
  header.AddPrepCell(0, CStr::CStrFromId(8325));
  header.AddPrepCell(1, FormatId(8326, v.temperatureUnit));
  header.AddPrepCell(2, FormatId(8327, v.temperatureUnit));
  header.AddPrepCell(3, FormatId(8328, UISoakTime().GetUnitLabel()));
  for (size_t i = 0; i < v.prepSteps.size(); ++i) {
    // Steps are numbered from 1 on paper but stored from 0.
    header.AddPrepCell(0, FormatStr(CStr(u"%1%"), i + 1));
    for (int column = 0; column < 3; ++column) header.AddPrepCell(column + 1, v.prepSteps[i][column]);
  }
}

// Adds at most one row, and none without capability 8216.
void CSampleInfoHeaderWriter::InstrumentModelText(CReportHeaderData& header) const {
  if (!Cap(8216)) return;
  const uint8_t code = m_values.modelLetterCode;
  // Codes below 32 count from 'A', so 11 becomes 'L' and then model K646; codes from 32 to 126 are
  // taken as the character itself, so 97 is 'a'. Anything higher becomes 'Z', which the check
  // below drops. The default code 32 is a space and so gives no row either.
  const char16_t letter = code < 32 ? static_cast<char16_t>(u'A' + code) : code < 127 ? code : u'Z';
  const bool alphabetic = (letter >= u'A' && letter <= u'Z') || (letter >= u'a' && letter <= u'z');
  if (!alphabetic || letter == u'Z') return;
  if (Cap(1055))
    header.AddInfoRowById(6942, InstrumentModelOfLetter(letter));
  else
    header.AddInfoRowById(6943, CStr(std::u16string(1, letter)));
}

// Case matters: 'a', 'p' and 't' share one model name with the letter appended, as in "K607 a",
// while 'T' is a model of its own. Letters outside the list, such as 'B', get the default text.
CStr InstrumentModelOfLetter(char16_t letter) {
  switch (letter) {
    case u'L': return u"K646";
    case u'M': return u"K645";
    case u'N': return u"K642";
    case u'S': return u"K644";
    case u'T': return u"K643C";
    case u'U': return u"K643";
    case u'V': return u"K641";
    case u'a':
    case u'p':
    case u't': return CStr(u"K607 ").Concat(CStr(std::u16string(1, letter)));
    default: return u"INTERNAL: Not Pellion";
  }
}
