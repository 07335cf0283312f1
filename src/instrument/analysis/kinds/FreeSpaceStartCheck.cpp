// The start check of a free-space analysis: each port's temporary sample (backfill and free-space option)
// and the run's gas file (readable, connected, its compressibility table).
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/parts/GasAdsAnalysisBackf.h"
#include "conditions/parts/GasAdsFreespace.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "gas/editors/AdsorptiveFileChooser.h"
#include "instrument/analysis/AnalysisStartCheck.h"
#include "instrument/analysis/GasAnalysisSamplesData.h"
#include "instrument/model/InstConfigK614.h"
#include "sample/document/GasAdsSample.h"

namespace NAnalysisStartCheck {

// Returns false only when the user answers no to a question. Problems found are appended to errors
// while the result stays true, so a caller has to look at both. Ports without a gas sample or gas
// conditions are passed over.
bool CheckFreeSpaceSamples(CGasAnalysisSamplesData& samples, const CFileSpec& gasFile, const CInstConfigK614* config,
                           CStr& errors) {
  // With a null config no gas counts as connected.
  const auto available = [config](const CStr& gas) { return config && config->IsGasConnected(gas); };
  for (uint32_t port = 0; port < samples.GetPortCount(); ++port) {
    CGasAdsSample* sample = samples.GetGasSamplePtr(port);
    auto* cond = sample ? dynamic_cast<CGasAdsAnalysisCond*>(sample->GetAnalysisConditions()) : nullptr;
    if (!cond) continue;
    CStr lines;
    const CGasAdsAnalysisBackf& backfill = cond->GetBackfill();
    // A no here drops this port's lines, but those of earlier ports are already in errors.
    if (backfill.m_backfillSample == 0 &&
        !SMessageReply::IsYesOrOk(
            AskYesNo(FormatId(kTextNoBackfill, sample->GetFileName().GetFullPath()), nullptr, kSeverityNormal)))
      return false;
    // Either backfill setting is enough to require the gas: sample 0 with termination 1 is
    // checked, 0 with 0 is not.
    const bool backfillChecked = backfill.m_backfillSample != 0 || backfill.m_terminationBackfill != 0;
    if (backfillChecked && !backfill.m_backfillGasName.IsEmpty() && !available(backfill.m_backfillGasName))
      lines += FormatId(kTextFreeSpaceBackfillMissing, backfill.m_backfillGasName);
    const std::unique_ptr<CAdsorptiveDataSubset> gas = gasFile.IsEmpty() ? nullptr : OpenAdsorptiveFile(gasFile);
    if (!gas)
      lines += FormatId(kTextGasFileUnreadable, gasFile.GetFullPath());
    else if (!available(gas->GetGasName()))
      lines += FormatId(kTextFreeSpaceGasMissing, gas->GetGasName());
    if (cond->GetFreeSpace().m_type != 0) lines += CStr().LoadString(kTextFreeSpaceOption);
    if (gas && !gas->IsModeFlagSet()) {
      CStr table;
      // A false result makes the text an error line; a true result with text is a warning that the
      // user may accept.
      if (!CheckCompressibilityTable(table, *gas))
        lines += table;
      else if (!table.IsEmpty() && !SMessageReply::IsYesOrOk(AskYesNo(table, nullptr, kSeverityNormal)))
        return false;
    }
    errors += lines;
  }
  return true;
}

}  // namespace NAnalysisStartCheck
