// libFuzzer target: the readers of imported sample data. The first byte chooses the reader: a KVX
// record, a 3072-byte older record, a high-pressure file with its companion, or an isotherm text.
#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "conditions/parts/GasCollFreespace.h"
#include "conditions/parts/GasCollPoAndT.h"
#include "FuzzSupport.h"
#include "sample/collected/GasCollPressTable.h"
#include "sample/imports/ForeignImport.h"
#include "sample/imports/HighPressureImport.h"
#include "sample/imports/IsothermTextHeader.h"
#include "sample/imports/IsothermTextImport.h"
#include "sample/info/GasAdsSmpInfo.h"

namespace {

// A gas whose answers keep the arithmetic finite.
class CFuzzGas : public NZerith::CHighPressureGasModel {
 public:
  CStr GetFluidName() const override { return CStr(u"N2"); }
  double GetCompressibilityFactor(double, double) const override { return 1.0; }
  bool GetSaturationPressure(double& p, double) const override {
    p = 760.0;
    return true;
  }
  double GetMolarMass() const override { return 28.0; }
  double GetCriticalTemperature() const override { return 126.2; }
};

// Hands every record on to the parts this layer owns.
class CFuzzTarget : public CForeignImportTarget {
 public:
  void ImportKvxParts(CStr&, const CRecordBlock& record) override { m_info.FillFromKvxRecord(record); }
  void ImportHighPressureParts(CStr&, const NZerith::SData& data) override {
    m_info.FillFromHIshData(data);
    m_table.FillFromHighPressureData(data.m_pressures, data.m_quantities, data.m_highestPressureIndex);
  }
  void ImportOlderParts(CStr&, const SOlderImport& record) override {
    m_info.FillFromSiRecord(record.Block());
    m_info.FillFromSkRecord(record.Block());
    m_info.FillFromSmRecord(record.Block());
  }
  std::array<double, 2> GetConditionsFreeSpaceVolumes() const override { return {1.0, 2.0}; }
  void SetStatus(uint16_t) override {}
  void ImportCollectedKvx(const CRecordBlock& record) override {
    m_poAndT.ClearMeasuredPo();
    m_freeSpace.FillFromKvxRecord(record);
    m_table.FillFromKvxRecord(record);
  }
  void ImportCollectedOlder(const SOlderImport& record) override {
    const CRecordBlock block = record.Block();
    m_poAndT.SetMeasuredPoFromRecord(block, false);
    m_poAndT.SetMeasuredPoFromRecordIfMeasured(block);
    m_poAndT.SetMeasuredPoFromRecord(block, true);
    m_freeSpace.FillFromK609Record(block);
    m_table.FillFromK601K605Record(block, 760.0);
    m_table.FillFromK606Record(block);
    m_table.FillFromK609Record(block, 760.0);
  }
  void FinishImport() override {}

 private:
  CGasAdsSmpInfo m_info{nullptr};
  CGasCollPoAndT m_poAndT;
  CGasCollFreespace m_freeSpace;
  CGasCollPressTable m_table;
};

CFileSpec Spec(const std::string& path) { return CFileSpec(CStr::FromUtf8(path)); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  NZerith::SetGasModelFactory([](const CStr&) { return std::make_unique<CFuzzGas>(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  CFuzzTarget target;
  CStr errors;
  switch (data[0] % 4) {
    case 0: ImportForeignFile(target, errors, Spec(NFuzz::WriteTempFile("a.KVX", bytes)), 0); break;
    case 1:
      ImportForeignFile(target, errors, Spec(NFuzz::WriteTempFile("SM01.DAT", bytes)), 0);
      ImportForeignFile(target, errors, Spec(NFuzz::WriteTempFile("SI01.DAT", bytes)), 0);
      break;
    case 2: {
      // The same bytes serve as data file and companion.
      NFuzz::WriteTempFile("run.HiHe", bytes);
      ImportForeignFile(target, errors, Spec(NFuzz::WriteTempFile("run.HIsh", bytes)), size % 3);
      break;
    }
    default: {
      // The table as the import reads it: its header, then its lines with point or comma decimals.
      std::istringstream in{std::string(bytes)};
      NIsothermText::ImportIsothermText(
          in, nullptr,
          [](bool, const std::vector<double>& p, const std::vector<double>&) { return static_cast<int>(p.size()); });
      double x = 0;
      double y = 0;
      NIsothermText::ParseTableLine(bytes, x, y);
      break;
    }
  }
  return 0;
}
