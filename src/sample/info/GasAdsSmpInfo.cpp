/*
 * Stores a layout mark and the user parameters behind the base record, and completes the masses of
 * records older than version 18. The base part must be read first, since it takes its own bytes
 * from the same stream.
 */
#include "sample/info/GasAdsSmpInfo.h"

#include <istream>
#include <ostream>

#include "persistence/containers/DataArchive.h"

CGasAdsSmpInfo::CGasAdsSmpInfo(CCoordSubset* owner) : CSampleInformationBase(owner) { InitFromFile(); }

void CGasAdsSmpInfo::SetDefaults() {
  CSampleInformationBase::SetDefaults();
  m_userParameters.Reset();
}

bool CGasAdsSmpInfo::ReadMembers(std::istream& in) {
  if (!CSampleInformationBase::ReadMembers(in)) return false;
  const uint8_t v = GetStoredVersion();
  CDataArchive archive(in);
  uint8_t mark = 1;
  if (v >= 13) {
    // At the end of the stream the mark stays 1, the value for records without the three masses.
    if (in.peek() != std::char_traits<char>::eof()) archive.Transfer(mark);
    archive.Transfer(m_userParameters);
  } else {
    m_userParameters.Reset();
  }
  if (!archive.IsGood()) return false;
  // From version 18 on, the base class has already read the whole mass block.
  if (v < 18) {
    CSampleMass& mass = GetMass();
    mass.massType = CSampleMass::kEntered;
    if (mark >= 2) {
      uint16_t skipped = 0;
      double values[3] = {};
      archive.Transfer(skipped);
      for (double& value : values) archive.Transfer(value);
      if (!archive.IsGood()) return false;
      // This replaces the sample mass the base class read from the start of the record.
      mass.sampleMass = DSampleMass(values[0]);
      mass.tareMass = DSampleMass(values[1]);
      mass.grossMass = DSampleMass(values[2]);
    } else {
      // Only the sample mass was stored here, so tare and gross get fixed values.
      mass.tareMass = DSampleMass(1.0);
      mass.grossMass = DSampleMass(1.0);
    }
  }
  return archive.IsGood();
}

bool CGasAdsSmpInfo::WriteMembers(std::ostream& out) {
  if (!CSampleInformationBase::WriteMembers(out)) return false;
  CDataArchive archive(out);
  uint8_t mark = kMassLayoutMark;
  archive.Transfer(mark);
  archive.Transfer(m_userParameters);
  return archive.IsGood();
}
