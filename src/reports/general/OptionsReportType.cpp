/*
 * Prints the set-up of one sample and reads past the old form of its saved record. Printing takes
 * the sample of the list's first data set and lets it add its own parts, so the type holds no
 * layout itself.
 */
#include "reports/general/OptionsReportType.h"

#include <istream>

#include "persistence/containers/DataArchive.h"
#include "persistence/subsets/ExportOptions.h"
#include "reports/framework/run/GAD.h"
#include "reports/framework/types/DefaultReportList.h"
#include "sample/document/GasAdsSample.h"

namespace {

constexpr int kNarrowTextBytes = 80;

// The text is read only to move the stream past it and is then dropped; the result tells whether
// the stream is still good.
bool ReadOldText(std::istream& in) {
  CStr text;
  if (CStr::PeekWideMarker(in))
    text.ReadBinary(in);
  else
    text.ReadNarrowChars(in, kNarrowTextBytes);
  return static_cast<bool>(in);
}

}  // namespace

CStr COptionsReportType::GetDisplayName() const { return CStr::CStrFromId(3039); }

void COptionsReportType::GetTypeName(CStr& name) const { name = CStr::CStrFromId(6202); }

bool COptionsReportType::ReadOldBlock(CDataArchive& archive, uint8_t version) {
  if (version != 1) return true;
  uint8_t kind = 0;
  uint16_t count = 0;
  uint16_t value = 0;
  archive.Transfer(kind);
  archive.Transfer(count);
  archive.Transfer(value);
  if (!archive.IsGood()) return false;
  // The loop runs count + 1 times, for the single text and the n after it: a count of 2 reads
  // three. The 32-bit index matters, as a 16-bit one would wrap at count 65535 and never end.
  std::istream& in = archive.GetInput();
  // Each text reads at least one byte, so a count beyond the record ends at the stream's end.
  for (uint32_t i = 0; i <= count; ++i)
    if (!ReadOldText(in)) return false;
  return true;
}

CReportDataItemBase* COptionsReportType::EmitPart(int /*partIndex*/, CReportPageData& page, const GADList& list,
                                                  CReportDataItemBase* after) {
  const GAD* set = list.GetAt(0);
  CGasAdsSample* sample = set ? set->GetSample() : nullptr;
  if (!sample) return after;
  return sample->AddPartsOptionsReport(page, PartsOptionsReportOptions(), after);
}

void InstallOptionsReportType() {
  InstallReportTypeFactory(COptionsReportType::kReportTypeId, [](const CFileSpec& spec, int hubMode) {
    return std::make_unique<COptionsReportType>(spec, hubMode);
  });
}
