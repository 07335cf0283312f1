// The workbook form of a report model: one worksheet per page, the page's items written down the sheet
// (texts as single cells, tables as title, headings and cells, graphs as their curves' data in column
// pairs, header blocks as their children).
#pragma once

#include <vector>

#include "foundation/text/Str.h"

class CReportModel;

// Sheet names of the pages: long names shortened, repeated names numbered until no two are equal
// ignoring case.
std::vector<CStr> ReportSheetNames(const std::vector<CStr>& pageNames);
// Writes the workbook; false when it could not be saved (the writer reports it).
bool WriteReportModelExcel(CReportModel& model, const CStr& path);
