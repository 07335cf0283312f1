// The collected Po and temperature record with 2000 readings in each of its five tables: written and read
// back, and the measured Po at every reading's time.
#include <sstream>
#include <vector>

#include <benchmark/benchmark.h>

#include "conditions/parts/GasCollPoAndT.h"

namespace {

constexpr uint16_t kReadings = 2000;

CGasCollPoAndT FilledRecord() {
  CGasCollPoAndT record;
  for (CPoTable* table :
       {&record.GetTableA(), &record.GetTableB(), &record.GetTableC(), &record.GetTableD(), &record.GetTableE()})
    for (uint16_t i = 0; i < kReadings; ++i) table->SetPoint(i, 750.0 + 0.001 * i, i);
  return record;
}

void BM_PoAndTWriteRead(benchmark::State& state) {
  CGasCollPoAndT record = FilledRecord();
  for (auto _ : state) {
    std::stringstream bytes;
    record.Write(bytes);
    CGasCollPoAndT read;
    benchmark::DoNotOptimize(read.Read(bytes));
  }
}
BENCHMARK(BM_PoAndTWriteRead);

void BM_PoAtTimes(benchmark::State& state) {
  CGasCollPoAndT record = FilledRecord();
  record.SetPoOption(1);
  for (auto _ : state) {
    std::vector<double> values;
    std::vector<uint32_t> times;
    benchmark::DoNotOptimize(record.GetPoAtTimes(values, times));
  }
}
BENCHMARK(BM_PoAtTimes);

}  // namespace
