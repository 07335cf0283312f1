/*
 * Both directions move the table first and the 16-bit flag after it; a table that fails ends the
 * call, so the flag is neither read nor written.
 */
#include "gas/models/CompressibilityDataContainer.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

bool CCompressibilityDataContainer::ReadMembers(std::istream& in) {
  if (!m_table.ReadBinary(in)) return false;
  CDataArchive archive(in);
  archive.Transfer(m_correctFreeSpace);
  return archive.IsGood();
}

bool CCompressibilityDataContainer::WriteMembers(std::ostream& out) {
  if (!m_table.WriteBinary(out)) return false;
  CDataArchive archive(out);
  archive.Transfer(m_correctFreeSpace);
  return archive.IsGood();
}
