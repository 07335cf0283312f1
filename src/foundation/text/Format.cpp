/*
 * Builds boost formatters and deferred texts. The id and CStr variants of the formatter end in
 * MakeFormat, which sets the error policy. A TextFunction captures its inputs by value and
 * composes the text only when called, so it can outlive the arguments it was made from.
 */
#include "foundation/text/Format.h"

namespace {
constexpr uint32_t kNoValueTextId = 3433;
constexpr uint32_t kYesTextId = 10348;
constexpr uint32_t kNoTextId = 10349;
}  // namespace

CFormatter MakeFormat(const std::wstring& format) {
  CFormatter f(format);
  // Set after the constructor has parsed the text, so it affects only what follows: too many or
  // too few arguments no longer throw.
  f.exceptions(boost::io::no_error_bits);
  return f;
}

CFormatter MakeFormatFromId(uint32_t id) { return MakeFormatFromStr(CStr::CStrFromId(id)); }

CFormatter MakeFormatFromStr(const CStr& format) { return MakeFormat(format.ToWide()); }

TextFunction MakeTextFunctionFromId(uint32_t id) {
  return [id] { return CStr::CStrFromId(id); };
}

TextFunction MakeTextFunctionFromText(const char16_t* text) {
  // The pointer may not outlive this call, so the lambda keeps its own copy of the text.
  CStr copy(text);
  return [copy] { return copy; };
}

TextFunction MakeTextFunctionFromStr(const CStr& text) {
  return [text] { return text; };
}

TextFunction MakeTextFunctionIdInt(uint32_t id, int32_t value) {
  return [id, value] { return FormatId(id, value); };
}

TextFunction MakeTextFunctionJoin(TextFunction a, TextFunction b) {
  return [a = std::move(a), b = std::move(b)] { return a() + CStr(u", ") + b(); };
}

TextFunction MakeTextFunctionJoin3(TextFunction a, TextFunction b, TextFunction c) {
  return [a = std::move(a), b = std::move(b), c = std::move(c)] { return a() + CStr(u", ") + b() + CStr(u", ") + c(); };
}

TextFunction MakeTextFunctionParen(TextFunction a, TextFunction b) {
  return [a = std::move(a), b = std::move(b)] { return a() + CStr(u" (") + b() + CStr(u")"); };
}

TextFunction CopyTextFunction(const TextFunction& f) { return f; }

CStr NoValueText() { return CStr::CStrFromId(kNoValueTextId); }

CStr YesNoText(bool value) { return CStr::CStrFromId(value ? kYesTextId : kNoTextId); }
