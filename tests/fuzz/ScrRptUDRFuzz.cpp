// libFuzzer target: arbitrary bytes as a stored service-test user report item and as one part's record; a
// read that succeeds must write a record that reads back the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "python/svt/ScrRptUDR.h"

namespace {

template <typename T>
void RoundTrip(T& first, T& again, const std::string& bytes) {
  std::istringstream in(bytes);
  if (!first.Read(in)) return;
  std::ostringstream out;
  first.Write(out);
  std::istringstream back(out.str());
  if (!again.Read(back)) std::abort();
  std::ostringstream twice;
  again.Write(twice);
  if (twice.str() != out.str()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CScrRptUDR item(0), itemAgain(0);
  RoundTrip(item, itemAgain, bytes);
  NScr::SUDRConfig config, configAgain;
  RoundTrip(config, configAgain, bytes);
  return 0;
}
