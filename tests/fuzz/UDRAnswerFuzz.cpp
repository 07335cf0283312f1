// libFuzzer target: arbitrary bytes as the wire form of a user report script's answer. A value that
// decodes is read as the output lists and the control list, and every result read is put on a page.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "python/controls/UDRControlRead.h"
#include "python/engine/PyValue.h"
#include "python/results/UDRResultEmit.h"
#include "python/results/UDRResultReader.h"
#include "python/results/UDRTestDoubles.h"
#include "reports/render/model/ReportModel.h"

namespace {

const CPyValue& Part(const CPyValue& answer, std::string_view key) {
  const CPyValue* part = answer.Find(key);
  return part ? *part : answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pytest::CFakePyManager manager(true);
  std::optional<CPyValue> answer = CPyValue::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!answer) return 0;
  TUDRResultList results;
  CStr error;
  const bool read = ReadUserReportResults(Part(*answer, "graphs"), Part(*answer, "tables"), Part(*answer, "summaries"),
                                          CStr(u"Fuzz: "), results, error);
  if (read != error.IsEmpty()) std::abort();
  CUDRControlSet first, second;
  CStr controlError;
  ReadUserReportControls(Part(*answer, "controls"), first, second, controlError);
  pytest::CTestReport report;
  CReportModel model;
  CReportPageData* page = model.AddPage(CStr(u"Page"));
  CReportDataItemBase* previous = nullptr;
  for (const SUDRResultEntry& entry : results) previous = EmitUserReportResult(report, *page, entry, previous);
  return 0;
}
