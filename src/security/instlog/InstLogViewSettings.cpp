/*
 * Holds the viewer's settings and reads records of older versions by transferring only the fields
 * that each version carries.
 */
#include "security/instlog/InstLogViewSettings.h"

#include <istream>

#include "persistence/containers/DataArchive.h"

namespace {

// The flags a record of the version carries.
size_t FlagCount(uint8_t version) {
  if (version <= 1) return 3;
  if (version == 2) return 4;
  if (version == 3) return 5;
  return NInstLog::kViewBoxCount;
}

}  // namespace

void CInstLogViewSettings::SetDefaults() {
  destination = CReportDest();
  boxes.fill(1);
  numberText.Empty();
}

void CInstLogViewSettings::SerializeMembers(CDataArchive& archive, uint8_t version) {
  const bool loading = archive.IsLoading();
  const uint8_t v = loading ? version : kVersion;
  if (loading) {
    // Flags that an older record lacks must read 0, not the default 1, so the boxes are cleared
    // after the defaults are set.
    SetDefaults();
    boxes.fill(0);
  }
  archive.Transfer(destination);
  const size_t count = FlagCount(v);
  for (size_t i = 0; i < count; ++i) archive.Transfer(boxes[i]);
  if (v >= 4) archive.Transfer(numberText);
}

bool CInstLogViewSettings::Read(std::istream& in) {
  // The peek leaves the version byte for the base class; a 0 is consumed here, and a failed read
  // restores the defaults.
  if (in.peek() != 0) return CDataContainer::Read(in);
  in.get();
  CDataArchive archive(in);
  SetStoredVersion(0);
  SerializeMembers(archive, 0);
  if (!archive.IsGood()) SetDefaults();
  return archive.IsGood();
}

NInstLog::TViewBoxes CInstLogViewSettings::GetBoxes() const {
  NInstLog::TViewBoxes on{};
  for (size_t i = 0; i < on.size(); ++i) on[i] = boxes[i] != 0;
  return on;
}
