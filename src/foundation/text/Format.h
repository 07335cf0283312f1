// Message formats (positional Boost.Format texts with argument errors off) and deferred texts.
#pragma once

#include <functional>

#include <boost/format.hpp>

#include "foundation/text/Str.h"

// Builds a formatter; a malformed format text throws boost::io::bad_format_string from here.
CFormatter MakeFormat(const std::wstring& format);
CFormatter MakeFormatFromId(uint32_t id);
CFormatter MakeFormatFromStr(const CStr& format);

// Formatter arguments that need a conversion first.
inline CFormatter& operator%(CFormatter& f, const char16_t* text) { return f % CStr(text); }
inline CFormatter&& operator%(CFormatter&& f, const char16_t* text) { return std::move(f % CStr(text)); }

// Formats a text id with the given arguments in one call.
template <typename... Args>
CStr FormatId(uint32_t id, const Args&... args) {
  CFormatter f = MakeFormatFromId(id);
  ((f % args), ...);
  return CStr(f);
}

template <typename... Args>
CStr FormatStr(const CStr& format, const Args&... args) {
  CFormatter f = MakeFormatFromStr(format);
  ((f % args), ...);
  return CStr(f);
}

// A deferred text: evaluated anew at every call.
using TextFunction = std::function<CStr()>;

TextFunction MakeTextFunctionFromId(uint32_t id);
TextFunction MakeTextFunctionFromText(const char16_t* text);
TextFunction MakeTextFunctionFromStr(const CStr& text);
TextFunction MakeTextFunctionIdInt(uint32_t id, int32_t value);
TextFunction MakeTextFunctionJoin(TextFunction a, TextFunction b);
TextFunction MakeTextFunctionJoin3(TextFunction a, TextFunction b, TextFunction c);
TextFunction MakeTextFunctionParen(TextFunction a, TextFunction b);
TextFunction CopyTextFunction(const TextFunction& f);
// Alias used by callers elsewhere.
inline TextFunction MakeTextFunctionFromIdWithArg(uint32_t id, int32_t value) {
  return MakeTextFunctionIdInt(id, value);
}

CStr NoValueText();
CStr YesNoText(bool value);
inline CStr BoolToStr(bool value) { return YesNoText(value); }
