// The option value records: importing 25 pore data sets of 10,000 pairs each, the report curves of a
// distribution of 10,000 points, and the DFT model list over a folder of 500 model headers.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/numbers/UnitSelection.h"
#include "reports/framework/options/DFTModelList.h"
#include "reports/framework/options/ImportedPoreDataSetList.h"
#include "reports/render/graph/ReportCurve.h"

namespace {

constexpr int kPairs = 10000;

// A cumulative intrusion curve falling from 100 µm to 3 nm.
std::string DataSetText(int index) {
  // The title line names the set and its units and kind, and the next title alone ends a set,
  // since the 25 texts are joined with no separator.
  std::string text = "Set " + std::to_string(index) + " (nm, cm3/g, Cumulative)\n";
  for (int i = 0; i < kPairs; ++i) {
    // Sizes are spaced by a constant ratio. Dividing by kPairs - 1 puts the ends exactly on the
    // range: i = 0 gives 100000 nm, i = 9999 gives 3 nm.
    const double size = 100000.0 * std::pow(3.0 / 100000.0, static_cast<double>(i) / (kPairs - 1));
    // to_string writes six decimals. That still separates neighbours: at 3 nm the sizes step by
    // about 0.003, and the volumes step by 0.00008.
    text += std::to_string(size) + "\t" + std::to_string(0.8 * i / (kPairs - 1)) + "\n";
  }
  return text;
}

void BM_ImportPoreDataText(benchmark::State& state) {
  std::string source;
  for (int i = 0; i < 25; ++i) source += DataSetText(i);
  for (auto _ : state) {
    CImportedPoreDataSetList list;
    CStr error;
    const uint32_t count = list.ImportText(source, u"bench", error);
    // The count is tested first, so GetAt(24) is reached only when 25 sets exist. Only the last
    // set's length is checked.
    if (count != 25 || list.GetAt(24)->GetSizes().GetCount() != static_cast<uint32_t>(kPairs)) {
      state.SkipWithError("the import did not take 25 data sets of 10000 pairs");
      break;
    }
    benchmark::DoNotOptimize(list);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_ImportPoreDataText)->Unit(benchmark::kMillisecond);

void BM_FillPoreCurve(benchmark::State& state) {
  CDoubleArray sizes;
  CDoubleArray increments;
  for (int i = 0; i < kPairs; ++i) sizes.Add(1e6 * std::pow(30.0 / 1e6, static_cast<double>(i) / (kPairs - 1)));
  // One increment for each interval between neighbouring sizes, so 9,999 for 10,000 sizes.
  for (int i = 0; i + 1 < kPairs; ++i) increments.Add(1e-4);
  CImportedPoreDistribution distribution(sizes, increments);
  // The curve and its two columns are made once and refilled by each pass, so their creation is
  // not timed.
  SReportCurve curve;
  curve.SetColumn(SReportCurve::kSlotX, CDataSetColumn::Create(), 0);
  curve.SetColumn(SReportCurve::kSlotY, CDataSetColumn::Create(), 1);
  const int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    distribution.FillCurve(curve, mode, GetUT_SmallLength(), true, false);
    // A curve with one point per interval (9,999) passes, as does one with a point per size
    // (10,000). 9,998 points fail.
    if (curve.GetXColumn()->GetCount() + 1 < static_cast<size_t>(kPairs)) {
      state.SkipWithError("the curve lacks points");
      break;
    }
  }
}
BENCHMARK(BM_FillPoreCurve)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// A model file's header: version, category, type, geometry, temperature, then four binary texts (0xE0,
// version 1, byte count, UTF-16LE with its terminator).
std::string ModelHeader(uint16_t category, uint16_t type, uint16_t geometry, double temperature,
                        const std::string& name) {
  std::string out;
  // Appends the raw bytes of a value in the host's byte order. Writing field by field keeps struct
  // padding out of the header.
  const auto put = [&out](const void* data, size_t size) { out.append(static_cast<const char*>(data), size); };
  const uint8_t version = 2;
  put(&version, 1);
  for (uint16_t v : {category, type, geometry}) put(&v, 2);
  put(&temperature, 8);
  for (const std::string& text : {std::string("N2"), name, std::string("slit"), std::string()}) {
    const uint8_t tag = 0xE0;
    const uint16_t textVersion = 1;
    const std::u16string wide(text.begin(), text.end());
    // An empty text has a byte count of 0 and no terminator. Otherwise the terminator is counted:
    // "N2" takes (2 + 1) * 2 = 6 bytes, and c_str() supplies the final zero unit.
    const uint32_t bytes = text.empty() ? 0 : static_cast<uint32_t>((wide.size() + 1) * 2);
    put(&tag, 1);
    put(&textVersion, 2);
    put(&bytes, 4);
    if (bytes) put(wide.c_str(), bytes);
  }
  return out;
}

void BM_DFTModelListScan(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("bench-dft-models-" + std::to_string(std::random_device{}()));
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "M%04d.%s", i, i % 2 ? "DF3" : "DF2");
    // The stream is a temporary, so each file is flushed and closed at the end of its statement,
    // before the scan opens it. File 7 is M0007.DF3 with category 1, type 2, geometry 1 and 78.5
    // as its temperature.
    std::ofstream(folder / file, std::ios::binary)
        << ModelHeader(static_cast<uint16_t>(i % 3), static_cast<uint16_t>(i % 5), static_cast<uint16_t>(i % 2),
                       75.0 + 0.5 * (i % 10), "Model " + std::to_string(i));
  }
  // The list is one shared instance, so it is cleared before every scan, to make the exact count
  // test hold, and once more at the end, to leave no entries for the deleted folder.
  CDFTModelList& list = CDFTModelList::GetInstance();
  const CStr path = CStr::FromUtf8(folder.string() + "/");
  for (auto _ : state) {
    list.Clear();
    if (!list.ScanFolder(path) || list.GetCount() != static_cast<size_t>(count)) {
      state.SkipWithError("the list did not take every model header");
      break;
    }
  }
  list.Clear();
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the benchmark.
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_DFTModelListScan)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
