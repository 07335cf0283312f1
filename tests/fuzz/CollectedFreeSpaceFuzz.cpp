// libFuzzer target: the input is read as a collected free-space record (every stored version, the run's
// own sample-tube record and the quasi-equilibrium table inside it). A record that reads must write
// and read back; older versions are converted on reading, so from the second write on every write of
// a read-back must give the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "conditions/parts/GasCollFreespace.h"
#include "fuzz/RecordRoundTrip.h"
#include "sample/tube/OwnSampleTube.h"

namespace {

// The free space with the tube record it keeps inside its own.
class CFreeSpaceWithTube : public CDataContainer {
 public:
  CFreeSpaceWithTube() {
    m_space.SetOwnTubeData(&m_tube);
    m_space.SetDefaults();
  }
  void SetDefaults() override { m_space.SetDefaults(); }
  bool Read(std::istream& in) override { return m_space.Read(in); }
  bool Write(std::ostream& out) override { return m_space.Write(out); }

 private:
  COwnSampleTube m_tube{nullptr};
  CGasCollFreespace m_space;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is the record's version byte: no selector is taken from it.
  if (size < 1) return 0;
  std::basic_string<uint8_t> withSelector(1, 0);
  withSelector.append(data, size);
  return NFuzz::CheckRecordRoundTrip([](uint8_t) { return std::make_unique<CFreeSpaceWithTube>(); },
                                     withSelector.data(), withSelector.size(), 2);
}
