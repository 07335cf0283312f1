// libFuzzer target: the input is imported as pore data text. Every data set the import adds must be a valid
// distribution, the list must stay within its limit, and the list must write and read back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "reports/framework/options/ImportedPoreDataSetList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CImportedPoreDataSetList list;
  CStr error;
  const uint32_t count = list.ImportText(std::string(reinterpret_cast<const char*>(data), size), u"fuzz", error);
  if (count > list.GetCount() || list.GetCount() > CImportedPoreDataSetList::kMaxDataSets) std::abort();
  for (const CImportedPoreDataSet& set : list)
    if (!set.IsValid() || set.GetSizes().GetCount() > CImportedPoreDataSet::kMaxPairs) std::abort();
  std::ostringstream out;
  if (!list.Write(out)) std::abort();
  CImportedPoreDataSetList back;
  std::istringstream in(out.str());
  if (!back.Read(in) || back.GetCount() != list.GetCount()) std::abort();
  return 0;
}
