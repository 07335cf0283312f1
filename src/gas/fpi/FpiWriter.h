// Writing an adsorptive record as the JSON document of a gas property exchange file ("*.FPI").
#pragma once

#include <string>

#include <rapidjson/fwd.h>

#include "foundation/text/Str.h"

struct SAdsorptiveData;

// The root members common to pure gases and blends (makes the root object); the note names the time
// text and the file that holds the adsorptive.
void WriteFpiGas(rapidjson::Document& document, const SAdsorptiveData& record, const CStr& timeText,
                 const CStr& sourcePath);
void WriteFpiProperties(rapidjson::Document& document, const SAdsorptiveData& record);
void WriteFpiComposition(rapidjson::Document& document, const SAdsorptiveData& record);
void MakeFpiComponent(rapidjson::Value& component, rapidjson::Document& document, const CStr& name, bool active,
                      double concentration);
// The whole document: the gas, then its composition or its properties.
void BuildFpiDocument(rapidjson::Document& document, const SAdsorptiveData& record, const CStr& timeText,
                      const CStr& sourcePath);
// Pretty JSON with two-space indentation and CR LF line ends, without a final line end; empty when a value
// is not a finite number.
std::string FpiDocumentText(const rapidjson::Document& document);
// Writes the file through a new copy renamed over it; 0, or the errno value of the failure. A record
// whose compressibility table is empty writes nothing and answers 0; one with a value that is not a finite
// number writes nothing and answers EDOM.
int ExportFpiFile(const std::string& path, const SAdsorptiveData& record, const CStr& timeText, const CStr& sourcePath);
