#include "sample/imports/IsothermTextImport.h"

#include <istream>
#include <limits>

#include "foundation/text/Format.h"
#include "foundation/text/TextEncoding.h"
#include "sample/imports/IsothermTextHeader.h"

namespace NIsothermText {

namespace {

const CStr kLine(u"\n");
const CStr kGap(u"\n\n");

CStr CountsText(int parsed, int imported) {
  return FormatId(8141, parsed) + kLine + FormatId(8142, imported) + kLine + FormatId(8143, parsed - imported);
}

}  // namespace

SImportResult ImportIsothermText(std::istream& in, const CFileSpec* file, const PointImporter& importer) {
  SImportResult result;
  const CStr name = file != nullptr ? file->GetFullPath() : CStr::CStrFromId(8128);
  const SHeader header = FindIsothermHeader(in);
  if (!header.m_found) {
    result.m_message = FormatId(8129, name) + kGap + CStr::CStrFromId(8132) + kLine + CStr::CStrFromId(8133) + kGap;
    for (uint32_t id = 8134; id <= 8140; ++id) result.m_message += CStr::CStrFromId(id) + kLine;
    return result;
  }
  std::vector<double> pressures;
  std::vector<double> quantities;
  ReadNumberPairs(in, pressures, quantities, std::numeric_limits<int>::max());
  const bool relative = header.m_pressure == kRelative;
  for (double& p : pressures) p = relative ? p : PressureToMmHg(p, header.m_pressure);
  for (double& q : quantities) q = QuantityToCm3PerGram(q, header.m_quantity);
  const int parsed = static_cast<int>(pressures.size());
  const int points = importer ? importer(relative, pressures, quantities) : -1;
  // Points that could not be reduced were not imported, whatever the table held before.
  result.m_imported = points < 0 ? 0 : points;
  result.m_answer = points < 0 ? 0 : parsed;
  const CStr counts = CountsText(parsed, result.m_imported);
  if (result.m_imported == 0) {
    result.m_message =
        FormatId(8129, name) + kGap + CStr::CStrFromId(8131) + kGap + counts + kGap + CStr::CStrFromId(8146);
  } else if (parsed - result.m_imported >= 2) {
    result.m_message = FormatId(8130, name) + kGap + CStr::CStrFromId(8131) + kGap + counts + kGap +
                       CStr::CStrFromId(8144) + kLine + CStr::CStrFromId(8145);
  }
  return result;
}

}  // namespace NIsothermText
