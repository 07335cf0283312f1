/*
 * Adds a one-byte trailer to the base record when reading and writing, and narrows the base's
 * per-port sample with a dynamic cast, so a port holding another kind of document looks the same
 * as an empty one.
 */
#include "instrument/analysis/GasAnalysisSamplesData.h"

#include <istream>
#include <ostream>

#include "sample/document/GasAdsSample.h"

bool CGasAnalysisSamplesData::ReadMembers(std::istream& in) {
  if (!CAnalysisSamplesData::ReadMembers(in)) return false;
  char trailer = 0;
  in.read(&trailer, 1);
  // The base part has already been read when a short stream or a wrong byte makes this fail.
  return in.good() && static_cast<uint8_t>(trailer) == kTrailer;
}

bool CGasAnalysisSamplesData::WriteMembers(std::ostream& out) {
  if (!CAnalysisSamplesData::WriteMembers(out)) return false;
  out.put(static_cast<char>(kTrailer));
  return out.good();
}

std::weak_ptr<CGasAdsSample> CGasAnalysisSamplesData::GetPortGasSample(uint32_t port) const {
  const std::shared_ptr<CSampleDocument> sample = GetSample(port).lock();
  return std::dynamic_pointer_cast<CGasAdsSample>(sample);
}

CGasAdsSample* CGasAnalysisSamplesData::GetGasSamplePtr(uint32_t port) const {
  return dynamic_cast<CGasAdsSample*>(GetSamplePtr(port));
}
