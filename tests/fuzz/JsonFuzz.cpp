// libFuzzer target: arbitrary bytes as JSON text; every string of a document that parses is decoded,
// and the document is written out, read back and written again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "foundation/text/Json.h"
#include "foundation/text/Str.h"
#include "FuzzSupport.h"

namespace {

// rapidjson's fast number reading may land a unit off the written shortest form (and its full-precision
// mode misreads zeros with exponents), so a written text is required to read again, not to repeat.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// Decodes every string of the value, names of members included, without recursion.
void DecodeStrings(const rapidjson::Value& root) {
  std::vector<const rapidjson::Value*> pending{&root};
  while (!pending.empty()) {
    const rapidjson::Value* v = pending.back();
    pending.pop_back();
    if (v->IsString()) {
      CStr text = JsonStringToStr(*v);
      rapidjson::Document doc;
      if (JsonStringToStr(JsonStringFromStr(text, doc.GetAllocator())) != text) std::abort();
    } else if (v->IsArray()) {
      for (const rapidjson::Value& item : v->GetArray()) pending.push_back(&item);
    } else if (v->IsObject()) {
      for (const auto& member : v->GetObject()) {
        pending.push_back(&member.name);
        pending.push_back(&member.value);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rapidjson::Document doc(rapidjson::kObjectType);
  auto& a = doc.GetAllocator();
  doc.AddMember("name", JsonStringFromStr(CStr(u"Probe \u00e9"), a), a);
  doc.AddMember("raw", JsonStringFromStd(std::string("\xE9t\xE9", 3), a), a);
  rapidjson::Value list(rapidjson::kArrayType);
  list.PushBack(1.5, a).PushBack(-2, a).PushBack(true, a).PushBack(rapidjson::Value(), a);
  doc.AddMember("list", list, a);
  NFuzz::AddSeed("object.json", JsonToString(doc));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rapidjson::Document doc;
  doc.Parse<kParseFlags>(reinterpret_cast<const char*>(data), size);
  if (doc.HasParseError()) return 0;
  DecodeStrings(doc);
  std::string first;
  if (!JsonToString(doc, first)) return 0;
  rapidjson::Document again;
  again.Parse<kParseFlags>(first.data(), first.size());
  std::string second;
  if (again.HasParseError() || !JsonToString(again, second)) std::abort();
  return 0;
}
