/*
 * Turns what a finished script left behind into result entries and two control sets. The worker's
 * answer is first unpacked into the typed form and then passed to the other overload, which does
 * the reading. Text on the error stream takes precedence: it becomes one output entry and the
 * lists stay unread.
 */
#include "python/results/UDRAnswer.h"

#include <memory>

#include "python/controls/UDRControlRead.h"
#include "python/results/PyRead.h"
#include "python/results/UDRResultReader.h"

namespace {

constexpr uint32_t kMessagesTitle = 3070;

}  // namespace

bool TakeUserReportAnswer(const SUDRScriptAnswer& answer, const CStr& titlePrefix, TUDRResultList& results,
                          CUDRControlSet& firstControls, CUDRControlSet& secondControls, CStr& error) {
  if (!answer.standardError.IsEmpty()) {
    auto output = std::make_shared<SUDROutput>();
    output->title = titlePrefix.Concat(CStr::CStrFromId(kMessagesTitle));
    output->standardOutput = answer.standardOutput;
    output->standardError = answer.standardError;
    // This is the text the report page shows, with the standard output ahead of the error.
    output->combined = answer.standardOutput.Concat(answer.standardError);
    SUDRResultEntry entry;
    entry.output = std::move(output);
    results.push_back(std::move(entry));
    return false;
  }
  // The controls are read only once the results have succeeded, so error keeps the first failure.
  return ReadUserReportResults(answer.graphs, answer.tables, answer.summaries, titlePrefix, results, error) &&
         ReadUserReportControls(answer.controls, firstControls, secondControls, error);
}

bool TakeUserReportAnswer(const SPyJobAnswer& answer, const CStr& titlePrefix, TUDRResultList& results,
                          CUDRControlSet& firstControls, CUDRControlSet& secondControls, CStr& error) {
  SUDRScriptAnswer lists;
  lists.standardOutput = CStr::FromUtf8(answer.standardOutput);
  lists.standardError = CStr::FromUtf8(answer.standardError);
  if (lists.standardError.IsEmpty()) {
    try {
      // Index raises if the output is no list or tuple or has fewer than four items; items past
      // the fourth are ignored.
      lists.graphs = NPyRead::Index(answer.output, 0);
      lists.tables = NPyRead::Index(answer.output, 1);
      lists.summaries = NPyRead::Index(answer.output, 2);
      lists.controls = NPyRead::Index(answer.output, 3);
    } catch (const CPyReadError& failure) {
      error = CStr::FromUtf8(failure.what());
      return false;
    }
  }
  return TakeUserReportAnswer(lists, titlePrefix, results, firstControls, secondControls, error);
}
