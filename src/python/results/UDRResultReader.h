// The output lists of a user report script read into typed results: graphs, then tables, then summaries,
// each appended to the result list in list order. Incomplete descriptions are dropped without a word; a
// missing key or a value of the wrong type stops the reading with Python's wording of the error.
#pragma once

#include "foundation/text/Str.h"
#include "python/engine/PyValue.h"
#include "python/results/UDRResults.h"

// The three lists of one run, the title prefix put in front of every title. False with the error text
// when a description cannot be read; the entries read before it stay in the list.
bool ReadUserReportResults(const CPyValue& graphs, const CPyValue& tables, const CPyValue& summaries,
                           const CStr& titlePrefix, TUDRResultList& results, CStr& error);

// The marker of a report curve for the module's marker code (the default, automatic, for unknown codes).
int UserReportMarker(int32_t code);
