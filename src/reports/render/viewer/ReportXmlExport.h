// The XML form of a report model: a "reportmodel" root with the title and one "reporttype" per page,
// which holds one element per item (texts, tables as typed columns, option tables as parameters, graphs
// as the display values of their curves, headers with their children, images by file name). UTF-8 with
// a byte-order mark and CR LF line ends.
#pragma once

#include <string>

#include "foundation/text/Str.h"

class CReportModel;

// The document's bytes.
std::string ReportModelXml(const CReportModel& model);
// The text as UTF-8 without the characters XML 1.0 forbids (other controls, unpaired surrogates).
std::string XmlUtf8(const CStr& text);
// The value by "%f" in the C library's current locale (the user's decimal separator).
std::string FormatFixed(double value);
