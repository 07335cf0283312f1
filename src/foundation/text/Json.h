// Conversions between the program's texts and JSON values. JSON texts are UTF-8; strings of files
// written with the ANSI code page (not valid UTF-8) are read as Windows-1252.
#pragma once

#include <string>

#include <rapidjson/fwd.h>

class CStr;

using CJsonAllocator = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

// A string value holding a copy of the bytes (the whole length, zero bytes included).
rapidjson::Value JsonStringFromStd(const std::string& text, CJsonAllocator& allocator);
// A string value holding the text as UTF-8.
rapidjson::Value JsonStringFromStr(const CStr& text, CJsonAllocator& allocator);
// The text of a string value: UTF-8, or Windows-1252 when the bytes are not valid UTF-8. Empty for
// a value that is not a string.
CStr JsonStringToStr(const rapidjson::Value& value);
// The value as compact JSON text. False, with the text left as it was, when the value has no JSON form
// (a number that is infinite or not a number).
bool JsonToString(const rapidjson::Value& value, std::string& text);
// The value as compact JSON text; empty when it has none.
std::string JsonToString(const rapidjson::Value& value);
