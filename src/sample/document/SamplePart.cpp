/*
 * Makes a sample's parts by subset type from a table of installed factories, and falls back to a
 * part that carries its stored bytes unparsed from Read to Write.
 */
#include "sample/document/SamplePart.h"

#include <istream>
#include <iterator>
#include <map>
#include <ostream>

namespace {

std::map<uint16_t, SamplePartFactory>& Factories() {
  static std::map<uint16_t, SamplePartFactory> factories;
  return factories;
}

}  // namespace

void SetSamplePartFactory(uint16_t type, SamplePartFactory factory) { Factories()[type] = std::move(factory); }

std::unique_ptr<CCoordSubset> CreateSamplePart(uint16_t type, CCoordSubset* sample) {
  auto it = Factories().find(type);
  // An empty function or a factory that answers null also ends in the kept record, so the caller
  // gets a part either way.
  if (it != Factories().end() && it->second)
    if (auto part = it->second(sample)) return part;
  return std::make_unique<CKeptRecordPart>(type, sample);
}

CKeptRecordPart::CKeptRecordPart(uint16_t type, CCoordSubset* sample) : CCoordSubset(sample), m_type(type) {
  InitFromFile();
}

bool CKeptRecordPart::Read(std::istream& in) {
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty stream fails and leaves the bytes held before as they were.
  if (bytes.empty()) return false;
  m_bytes = std::move(bytes);
  return true;
}

bool CKeptRecordPart::Write(std::ostream& out) {
  if (m_bytes.empty()) {
    out.put(static_cast<char>(GetVersion()));
  } else {
    out.write(m_bytes.data(), static_cast<std::streamsize>(m_bytes.size()));
  }
  return out.good();
}
