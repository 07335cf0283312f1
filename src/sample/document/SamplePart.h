// Parts of a sample whose classes belong to other subsystems (analysis conditions 302, report
// options 304): made by the factories those subsystems install. Until one is installed the part is
// kept as its stored record, so that reading and writing a sample never loses it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "persistence/subsets/CoordSubset.h"

using SamplePartFactory = std::function<std::unique_ptr<CCoordSubset>(CCoordSubset* sample)>;

void SetSamplePartFactory(uint16_t type, SamplePartFactory factory);
// The installed factory's part, else a kept record of the type.
std::unique_ptr<CCoordSubset> CreateSamplePart(uint16_t type, CCoordSubset* sample);

// A part held as its stored bytes (version byte included); a new one writes an empty record of version 1.
class CKeptRecordPart : public CCoordSubset {
 public:
  CKeptRecordPart(uint16_t type, CCoordSubset* sample);

  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override { m_bytes.clear(); }
  bool Read(std::istream& in) override;
  bool Write(std::ostream& out) override;
  const std::string& GetBytes() const { return m_bytes; }

 private:
  uint16_t m_type;
  std::string m_bytes;
};
