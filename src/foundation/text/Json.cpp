/*
 * Converts between CStr, UTF-8 byte strings and rapidjson values. Strings going in pass through
 * JsonStringFromStd, and serialised output passes through the two-argument JsonToString.
 */
#include "foundation/text/Json.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "foundation/text/Str.h"
#include "platform/text/Text.h"

rapidjson::Value JsonStringFromStd(const std::string& text, CJsonAllocator& allocator) {
  return rapidjson::Value(text.data(), static_cast<rapidjson::SizeType>(text.size()), allocator);
}

rapidjson::Value JsonStringFromStr(const CStr& text, CJsonAllocator& allocator) {
  // The UTF-8 text is a temporary; the value survives it because the bytes are copied into the
  // allocator's memory.
  return JsonStringFromStd(text.ToUtf8(), allocator);
}

CStr JsonStringToStr(const rapidjson::Value& value) {
  if (!value.IsString()) return CStr();
  std::string_view bytes(value.GetString(), value.GetStringLength());
  // The choice covers the whole string: one invalid sequence makes all of it read as ANSI.
  return platform::text::Utf8IsValid(bytes) ? CStr::FromUtf8(bytes) : CStr::FromAnsi(bytes);
}

bool JsonToString(const rapidjson::Value& value, std::string& text) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  // The writer stops at the first value it cannot write, leaving a cut text in the buffer.
  if (!value.Accept(writer)) return false;
  text.assign(buffer.GetString(), buffer.GetSize());
  return true;
}

std::string JsonToString(const rapidjson::Value& value) {
  std::string text;
  // The result can be ignored, since a failure leaves the new text empty.
  JsonToString(value, text);
  return text;
}
