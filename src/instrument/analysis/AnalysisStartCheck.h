// The parts of the analysis start check that stand alone (CAnalysisWizardNormal::CheckSamplesBeforeStart
// runs the whole check), with the texts it writes.
#pragma once

#include <cstdint>

#include "foundation/text/Str.h"

class CAdsorptiveDataSubset;
class CFileSpec;
class CGasAdsDoseOpt;
class CGasAdsSample;
class CGasAnalysisSamplesData;
class CInstConfigK614;

namespace NAnalysisStartCheck {

constexpr uint32_t kTextConvertPcp = 2925;
constexpr uint32_t kTextNoSample = 2632;
constexpr uint32_t kTextSampleHeader = 2633;
constexpr uint32_t kTextNoTargets = 2637;
constexpr uint32_t kTextNoDoses = 2638;
constexpr uint32_t kTextNoBackfill = 6606;
constexpr uint32_t kTextGasMissing = 8194;
constexpr uint32_t kTextBackfillMissing = 30187;
constexpr uint32_t kTextPoGasMissing = 8192;
constexpr uint32_t kTextNeedsKrypton = 30140;
constexpr uint32_t kTextNeedsNitrogen = 30142;
constexpr uint32_t kTextKryptonPo = 30141;
constexpr uint32_t kTextKryptonPoGas = 30148;
constexpr uint32_t kTextPoOutsidePsat = 30434;
constexpr uint32_t kTextBathOutsidePsat = 30435;
constexpr uint32_t kTextPoOutsideTable = 30436;
constexpr uint32_t kTextBathOutsideTable = 30437;
constexpr uint32_t kTextOtherGas = 30138;
constexpr uint32_t kTextPoIncompatible = 30147;
constexpr uint32_t kTextTooManyPoints = 30429;
constexpr uint32_t kTextKryptonDosing = 30427;
constexpr uint32_t kTextSmallDose = 30428;
constexpr uint32_t kTextEmptyTable = 30433;
constexpr uint32_t kTextTooManyPressures = 6617;
constexpr uint32_t kTextTooManyTemperatures = 6630;
constexpr uint32_t kTextFreeSpaceOption = 8200;
constexpr uint32_t kTextFreeSpaceBackfillMissing = 30430;
constexpr uint32_t kTextFreeSpaceGasMissing = 30431;
constexpr uint32_t kTextGasFileUnreadable = 30432;

// Appends the message (count, limit) and the separator when the count exceeds the limit.
void AddLimitMessage(CStr& text, uint32_t count, uint32_t limit, uint32_t stringId, bool& exceeded);
// Appends the table's problems; false when a size limit was exceeded (an empty table alone is not).
bool CheckCompressibilityTable(CStr& lines, const CAdsorptiveDataSubset& adsorptive);
// The lines of the dose entries whose increment times the mass is below 0.2 (single precision).
CStr CheckDoseIncrements(const CGasAdsDoseOpt& doses, double sampleMass);
bool AreSamplesPoCompatible(CGasAdsSample* first, CGasAdsSample* second);
// The free-space analysis's samples and gas file; the problems go to errors; false when a question was
// answered No.
bool CheckFreeSpaceSamples(CGasAnalysisSamplesData& samples, const CFileSpec& gasFile, const CInstConfigK614* config,
                           CStr& errors);

}  // namespace NAnalysisStartCheck
