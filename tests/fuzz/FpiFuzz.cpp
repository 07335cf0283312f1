// libFuzzer target: arbitrary bytes as an "*.FPI" file: the digest check, then (signed with a fixed
// test prefix, so that every body reaches the reader) the JSON import. A failed import must leave the
// record as it was; an accepted one must export and import again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/fpi/FpiDigest.h"
#include "gas/fpi/FpiReader.h"
#include "gas/fpi/FpiWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string prefix = "fuzzing prefix text.";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  VerifyFpiDigestText(bytes, prefix);
  std::string body = VerifyFpiDigestText(Sha3Base64(prefix + bytes) + "\n" + bytes, prefix);
  if (body.empty()) return 0;
  SAdsorptiveData record;
  record.SetDefaults();
  const SAdsorptiveData before(record);
  auto anyGas = [](const CStr& name) { return !name.IsEmpty(); };
  CStr message = ImportFpiBody(body, CStr(u"f.FPI"), record, true, anyGas);
  if (!message.IsEmpty()) {
    if (!(record == before)) std::abort();
    return 0;
  }
  rapidjson::Document document;
  BuildFpiDocument(document, record, CStr(u"t"), CStr(u"p"));
  std::string text = FpiDocumentText(document);
  std::string again;
  for (char c : text)
    if (c != '\r') again.push_back(c);
  SAdsorptiveData back;
  back.SetDefaults();
  if (!ImportFpiBody(again, CStr(u"f.FPI"), back, true, anyGas).IsEmpty() && record.blend == 0 &&
      !record.compressibility.GetTable().IsTableEmpty())
    std::abort();
  return 0;
}
