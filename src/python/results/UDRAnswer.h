// What a user report run takes from its script once the script has ended: the output on its error stream
// as one output entry, or else its graphs, tables, summaries and control sets.
#pragma once

#include "foundation/text/Str.h"
#include "python/controls/UDRControls.h"
#include "python/engine/PyValue.h"
#include "python/PyManager.h"
#include "python/results/UDRResults.h"

struct SUDRScriptAnswer {
  CStr standardOutput;
  CStr standardError;
  CPyValue graphs = CPyValue::List();
  CPyValue tables = CPyValue::List();
  CPyValue summaries = CPyValue::List();
  CPyValue controls = CPyValue::List();
};

// True when the script wrote nothing to its error stream and its lists were read. Output on the error
// stream appends one output entry (titled with the prefix and text 3070) and nothing else is read; a
// description that cannot be read leaves Python's wording of the error in error.
bool TakeUserReportAnswer(const SUDRScriptAnswer& answer, const CStr& titlePrefix, TUDRResultList& results,
                          CUDRControlSet& firstControls, CUDRControlSet& secondControls, CStr& error);

// The same for the worker's answer of a "report" job that ran to its end: its streams, and its output the
// tuple of the four lists (graphs, tables, summaries, controls); an output of another shape fails with
// Python's wording.
bool TakeUserReportAnswer(const SPyJobAnswer& answer, const CStr& titlePrefix, TUDRResultList& results,
                          CUDRControlSet& firstControls, CUDRControlSet& secondControls, CStr& error);
