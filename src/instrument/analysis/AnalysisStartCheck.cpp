// The start check of an analysis: every port's sample against the unit, the run-wide Po and bath
// temperature and the other samples; doubtful settings are asked at once, problems are shown together.
#include "instrument/analysis/AnalysisStartCheck.h"

#include <algorithm>

#include "conditions/analysis/AnalysisCondAdsorptiveData.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsDoseOpt.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "conditions/PoAndTDC.h"
#include "conditions/pressure/PressureTable.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "instrument/analysis/AnalysisWizard.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/model/InstConfigK614.h"
#include "sample/collected/GasAdsCollectedData.h"
#include "sample/document/GasAdsSample.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "ui/dialogs/PostErrorDlg.h"

namespace NAnalysisStartCheck {

namespace {
constexpr uint16_t kPoEnteredOption = 0;
constexpr uint16_t kPoFromGas = 2;
constexpr uint16_t kTempFromGas = 1;
// The float 0.2f widens to about 0.200000003, slightly above the double 0.2. A dose of 0.2 times a
// mass of 1.0 therefore falls below the limit and is reported.
constexpr double kDoseLimit = static_cast<double>(0.2f);
constexpr size_t kMaxPoints = 2000;
constexpr int kShownPathChars = 54;

const CStr& Separator() {
  static const CStr separator(u"\r\n\r\n");
  return separator;
}

// Null both for a missing sample and for conditions of another type, so one test at the caller
// covers both cases.
CGasAdsAnalysisCond* Conditions(CGasAdsSample* sample) {
  return sample ? dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions()) : nullptr;
}

CStr PoLabel() { return GetUT_GasPo().GetLabel(); }

bool Ask(const CStr& question) { return SMessageReply::IsYesOrOk(AskYesNo(question, nullptr, kSeverityNormal)); }

// The points the target table produces; the expansion stops at 2,000, the table's own points do not.
size_t TargetCount(const CGasAdsAnalysisCond& cond) {
  SExpandedTargets targets;
  cond.GetPressureTable().ExpandTargets(targets);
  // The larger count wins: a table with 2,500 points of its own counts as 2,500 even though its
  // expansion stops earlier, and so passes kMaxPoints. Zero means that neither source has a point.
  return std::max<size_t>(targets.relative.size(), cond.GetPressureTable().GetCount());
}
}  // namespace

void AddLimitMessage(CStr& text, uint32_t count, uint32_t limit, uint32_t stringId, bool& exceeded) {
  // A count equal to the limit is accepted. The flag is set but never cleared here, so one flag
  // can collect the result of several calls.
  if (count <= limit) return;
  text += FormatId(stringId, static_cast<int>(count), static_cast<int>(limit));
  text += Separator();
  exceeded = true;
}

bool CheckCompressibilityTable(CStr& lines, const CAdsorptiveDataSubset& adsorptive) {
  const CGasCompressibilityTable& table = adsorptive.GetCompressibilityTable();
  // Problems gather in a local text first, so that the gas name is written as a heading only when
  // there is something below it.
  CStr text;
  bool exceeded = false;
  if (table.IsTableEmpty()) {
    text += FormatId(kTextEmptyTable, adsorptive.GetGasName());
    text += Separator();
  }
  AddLimitMessage(text, table.GetPressures().GetCount(), CGasCompressibilityTable::kPackedPressures,
                  kTextTooManyPressures, exceeded);
  AddLimitMessage(text, table.GetTemperatures().GetCount(), CGasCompressibilityTable::kPackedTemperatures,
                  kTextTooManyTemperatures, exceeded);
  if (!text.IsEmpty()) {
    lines += adsorptive.GetGasName();
    lines += Separator();
    lines += text;
  }
  return !exceeded;
}

// Works entry by entry and numbers the lines from 1. An amount of 5 with a mass of 0.03 gives
// 0.15, which is below the limit and adds a line; 5 with 0.05 gives 0.25 and adds none. A mass of
// 0 makes every product 0, so each entry that is not excluded is listed.
CStr CheckDoseIncrements(const CGasAdsDoseOpt& doses, double sampleMass) {
  CStr lines;
  for (uint16_t i = 0; i < doses.GetEntryCount(); ++i) {
    const CGasAdsDoseOptEntry* entry = doses.GetEntry(i);
    if (entry->GetDoseType() != 0) continue;  // an excluded entry
    const double product = entry->GetDoseAmount().GetValue() * sampleMass;
    if (product < kDoseLimit) {
      lines += FormatId(kTextSmallDose, static_cast<int>(i + 1), DDoseIncrement(product).FormatValue(),
                        DDoseIncrement(kDoseLimit).FormatValue());
      lines += Separator();
    }
  }
  return lines;
}

// False as soon as either sample lacks gas adsorption conditions. Otherwise a one-way rule is
// tested in both directions.
bool AreSamplesPoCompatible(CGasAdsSample* a, CGasAdsSample* b) {
  const CGasAdsAnalysisCond* ca = Conditions(a);
  const CGasAdsAnalysisCond* cb = Conditions(b);
  if (!ca || !cb) return false;
  // A sample is bound to a Po gas only when both its Po and its temperature come from that gas.
  const auto byGas = [](const CPoAndTDC& p) {
    return p.m_poOption == kPoFromGas && p.m_temperatureOption == kTempFromGas;
  };
  const auto check = [&](const CGasAdsAnalysisCond& x, const CGasAdsAnalysisCond& y) {
    const CPoAndTDC& px = x.GetPoAndT();
    const CPoAndTDC& py = y.GetPoAndT();
    // A sample that is not bound to a Po gas puts no demand on the other one.
    if (!byGas(px)) return true;
    if (byGas(py) && px.m_gasName != py.m_gasName) return false;
    // With options 5 and 6 the other sample's adsorptive has to be the gas this sample takes its
    // Po from.
    if ((py.m_poOption == 5 || py.m_poOption == 6) && y.GetAnalysisAdsorptive().GetGasName() != px.m_gasName)
      return false;
    return true;
  };
  // The rule looks only at what its first argument demands, so the swapped call is needed to catch
  // the demands of the second sample.
  return check(*ca, *cb) && check(*cb, *ca);
}

}  // namespace NAnalysisStartCheck

using namespace NAnalysisStartCheck;

// Collects problems from all ports in one text and returns true only when it stays empty.
// Questions work differently: the first one answered No ends the check at once, and the problems
// gathered so far are not shown. The record and its samples must exist before the call.
bool CAnalysisWizardNormal::CheckSamplesBeforeStart() {
  CGasAnalysisSamplesData& samples = *m_record->samples;
  // Selects the adsorptive type demanded below: type 1 when true, type 0 otherwise. It also rules
  // out dosing by increments.
  const bool kryptonLike = m_kind == kKrypton || (m_kind == kPcp && (m_record->pcpMode == 3 || m_record->pcpMode == 4));
  // PCP samples of another model are converted when the user agrees.
  if (m_kind == kPcp)
    for (uint32_t port = 0; port < samples.GetPortCount(); ++port) {
      CGasAdsSample* sample = samples.GetGasSamplePtr(port);
      // Keeps only the status bits outside the accepted mask. With a mask of binary 0111, a file
      // status of 1000 leaves 1000 and leads to the question, while 0010 leaves 0 and the port is
      // skipped.
      if (!sample ||
          (CAnalysisSamplesData::ReadFileStatus(sample->GetFileName()) & ~samples.GetAcceptedStatusMask()) == 0)
        continue;
      if (!Ask(FormatId(kTextConvertPcp, sample->GetFileName().GetFullPath()))) return false;
      sample->SetStatus(8);
      sample->SaveAsFile(CFileSpec());
    }
  CStr errors;
  if (samples.CountLoadedSamples() == 0) errors += CStr().LoadString(kTextNoSample);
  // The free-space kind has its own check, which adds to the same error text; the loop over the
  // ports below then does not run.
  if (m_kind == kFreeSpace && !CheckFreeSpaceSamples(samples, m_record->selection.gasFile, m_config.get(), errors))
    return false;
  // Without a configuration no gas counts as connected, so each gas looked up is reported as
  // missing.
  const auto available = [this](const CStr& gas) { return m_config && m_config->IsGasConnected(gas); };
  for (uint32_t i = 0; i < samples.GetPortCount() && m_kind != kFreeSpace; ++i) {
    CGasAdsSample* sample = samples.GetGasSamplePtr(i);
    CGasAdsAnalysisCond* cond = Conditions(sample);
    if (!cond) continue;
    // CheckFamily gets the error text itself. When it fails, the remaining checks of this sample
    // are skipped.
    if (!sample->CheckFamily(errors)) continue;
    const CStr header = FormatId(kTextSampleHeader, sample->GetFileName().GetCompactPath(kShownPathChars));
    CStr lines;
    CPoAndTDC& po = cond->GetPoAndT();
    // The run-wide values are written into the sample's own conditions, because po is a reference.
    // This has to come before the range checks below, which read them back, and the values stay
    // there even if the start is refused.
    po.SetPoPressure(m_record->poPressure);
    po.m_bathTemperature = DBathTemp(m_record->bathTemperature);
    const CAdsorptiveDataSubset& gas = cond->GetAnalysisAdsorptive();
    if (!gas.IsModeFlagSet()) {
      CStr text;
      // True with text means that the table is merely empty, which the user may accept; false
      // means a size limit was exceeded, which goes to the errors and blocks the start.
      if (CheckCompressibilityTable(text, gas)) {
        if (!text.IsEmpty() && !Ask(text)) return false;
      } else {
        lines += text;
      }
    }
    // Collect type 0 works from the pressure targets, the others from dose entries, so only the
    // matching list has to be filled.
    if (cond->GetCollectType() != 0) {
      if (kryptonLike) {
        lines += CStr().LoadString(kTextKryptonDosing) + Separator();
      } else {
        if (cond->GetDoseOptions().GetEntryCount() == 0) lines += FormatId(kTextNoDoses, header) + Separator();
        // Stays 0 without sample information, and the small-dose question then lists the included
        // entries.
        double mass = 0;
        if (CGasAdsSmpInfo* info = sample->GetGasAdsSmpInfo()) mass = info->GetSampleMass().GetValue();
        const CStr small = CheckDoseIncrements(cond->GetDoseOptions(), mass);
        if (!small.IsEmpty() && !Ask(small)) return false;
      }
    } else if (TargetCount(*cond) == 0) {
      lines += FormatId(kTextNoTargets, header) + Separator();
    }
    const CGasAdsAnalysisBackf& backfill = cond->GetBackfill();
    if (backfill.m_backfillSample == 0 && !Ask(FormatId(kTextNoBackfill, header))) return false;
    // The backfill gas matters if either backfill is switched on: with no sample backfill but a
    // termination backfill, its connection is still checked.
    const bool backfillChecked = backfill.m_backfillSample != 0 || backfill.m_terminationBackfill != 0;
    if (!available(gas.GetGasName())) lines += FormatId(kTextGasMissing, gas.GetGasName(), header);
    if (backfillChecked && !backfill.m_backfillGasName.IsEmpty() && !available(backfill.m_backfillGasName))
      lines += FormatId(kTextBackfillMissing, backfill.m_backfillGasName, header);
    if (po.m_poOption == kPoFromGas && po.m_temperatureOption == kTempFromGas && !po.m_gasName.IsEmpty() &&
        !available(po.m_gasName))
      lines += FormatId(kTextPoGasMissing, PoLabel(), po.m_gasName, header);
    if (kryptonLike ? gas.GetType() != 1 : gas.GetType() != 0)
      lines += CStr().LoadString(kryptonLike ? kTextNeedsKrypton : kTextNeedsNitrogen);
    if (gas.GetType() == 1 && po.m_poOption >= 4 && po.m_poOption <= 6) lines += FormatId(kTextKryptonPo, PoLabel());
    if (gas.GetType() == 1 && po.m_poOption == kPoFromGas) {
      // The gas name counts only when the temperature comes from the gas too; otherwise the
      // comparison runs against an empty name.
      const CStr poGas = po.m_temperatureOption == kTempFromGas ? po.m_gasName : CStr();
      if (gas.GetGasName().CompareNoCase(poGas) != 0) lines += FormatId(kTextKryptonPoGas, PoLabel());
    }
    const CPsatVsT& psat = gas.GetPsatTable();
    // The emptiness test comes first because the range is read from the first and last table
    // entries. Both ends are allowed: with a range of 700 to 800, a Po of 800 passes and 801 is
    // reported.
    if (!cond->IsExtraOption() && !psat.IsEmpty()) {
      const double p = po.GetPoPressure().GetValue(), t = po.m_bathTemperature.GetValue();
      // Each value is tested only where the options use it: the entered Po when the temperature
      // comes from the gas, the bath temperature under option 7 with temperature option 0.
      if (po.m_poOption == kPoEnteredOption && po.m_temperatureOption == kTempFromGas &&
          (p < psat.GetFirstPressure() || p > psat.GetLastPressure()))
        lines += FormatId(kTextPoOutsidePsat, PoLabel()) + Separator();
      if (po.m_poOption == 7 && po.m_temperatureOption == 0 &&
          (t < psat.GetFirstTemperature() || t > psat.GetLastTemperature()))
        lines += FormatId(kTextBathOutsidePsat, PoLabel()) + Separator();
    }
    const CGasCompressibilityTable& z = gas.GetCompressibilityTable();
    // The last entry is read at count minus one, so an empty table must not get this far. The
    // comparison takes the first entry as the lowest and the last as the highest.
    if (!gas.IsModeFlagSet() && !z.IsTableEmpty()) {
      const double p = po.GetPoPressure().GetValue(), t = po.m_bathTemperature.GetValue();
      if (po.m_poOption == kPoEnteredOption &&
          (p < z.GetPressures().GetAt(0) || p > z.GetPressures().GetAt(z.GetPressures().GetCount() - 1)))
        lines += FormatId(kTextPoOutsideTable, PoLabel()) + Separator();
      if (po.m_temperatureOption == 0 &&
          (t < z.GetTemperatures().GetAt(0) || t > z.GetTemperatures().GetAt(z.GetTemperatures().GetCount() - 1)))
        lines += FormatId(kTextBathOutsideTable, PoLabel()) + Separator();
    }
    // Comparing only with earlier ports visits each pair once: port index 2 is compared with 0 and
    // 1. The message appears under the later sample.
    for (uint32_t j = 0; j < i; ++j) {
      CGasAdsSample* other = samples.GetGasSamplePtr(j);
      const CGasAdsAnalysisCond* otherCond = Conditions(other);
      if (!otherCond) continue;
      const CStr otherGas = otherCond->GetAnalysisAdsorptive().GetGasName();
      if (gas.GetGasName().CompareNoCase(otherGas) != 0)
        lines += FormatId(kTextOtherGas, gas.GetGasName(), header, static_cast<int>(j + 1), otherGas);
      if (!AreSamplesPoCompatible(sample, other)) lines += CStr().LoadString(kTextPoIncompatible) + Separator();
    }
    // Exactly 2,000 points pass without a question; 2,001 ask for consent.
    if (cond->GetCollectType() == 0 && TargetCount(*cond) > kMaxPoints &&
        !Ask(FormatId(kTextTooManyPoints, static_cast<int>(kMaxPoints))))
      return false;
    // The header is added only for a sample with problems, so samples without any leave no trace
    // in the text.
    if (!lines.IsEmpty()) errors += header + lines;
  }
  if (errors.IsEmpty()) return true;
  // Stored before anything is shown, so the text is kept whichever way the user is told. The plain
  // message box is used only when the error dialog could not be posted.
  m_lastErrors = errors;
  if (!PostErrorDialog(errors)) PopupMessage(errors, kSeverityNormal);
  return false;
}
