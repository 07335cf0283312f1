// libFuzzer target: bytes as the Python worker's end frame of a job (its answer inside), read as the
// program reads them; a value that decodes encodes back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "python/engine/PyEngine.h"
#include "python/engine/PyValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (const std::optional<CPyValue> value = CPyValue::Decode(bytes)) {
    if (value->Encode() != bytes) std::abort();
  }
  SPyJobAnswer answer;
  bool outOfStep = false;
  const CStr failure = CPyEngine::ReadEndFrame(bytes, CStr(u"job"), answer, outOfStep);
  if (outOfStep && failure.IsEmpty()) std::abort();
  return 0;
}
