// Reading the JSON body of a gas property exchange file into an adsorptive record. Every check that
// fails throws fpi_read_exception with the user message.
#pragma once

#include <exception>
#include <functional>

#include <rapidjson/fwd.h>

#include "foundation/text/Str.h"

struct SAdsorptiveData;

// NOLINTNEXTLINE(readability-identifier-naming): the name the callers use.
class fpi_read_exception : public std::exception {
 public:
  explicit fpi_read_exception(CStr message) : m_message(std::move(message)) {}
  const char* what() const noexcept override { return ""; }
  const CStr& GetMessage() const { return m_message; }

 private:
  CStr m_message;
};

// Whether a gas of that name has an adsorptive property file.
using FpiGasFileCheck = std::function<bool(const CStr& gasName)>;

// The members common to pure gases and blends.
void ReadFpiGas(const rapidjson::Value& root, SAdsorptiveData& record);
// The physical properties, spectrum and compressibility data of a pure gas.
void ReadFpiProperties(const rapidjson::Value& root, SAdsorptiveData& record);
// The composition of a blend; every component gas must have a property file.
void ReadFpiBlend(const rapidjson::Value& root, SAdsorptiveData& record, const FpiGasFileCheck& hasGasFile);
// 0 to 3 for the dosing method text of the member.
uint16_t ParseDosingMethod(const rapidjson::Value& object, const char* key);

// The whole import of a verified body: parse, read, and on any failure the record as before. Answers
// the message to show, empty on success. Blends are read only when readBlend is set.
CStr ImportFpiBody(const std::string& body, const CStr& fileName, SAdsorptiveData& record, bool readBlend,
                   const FpiGasFileCheck& hasGasFile);
