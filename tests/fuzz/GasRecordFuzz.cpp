// libFuzzer target: the first byte chooses a stored version; the rest is read as an adsorptive record body
// of that version, then as a compressibility table and a gas description. A record that reads must
// write and read back.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/GasDescription.h"
#include "gas/models/GasCompressibilityTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t version = static_cast<uint8_t>(1 + data[0] % 16);
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    std::istringstream in(bytes);
    SAdsorptiveData record;
    record.SetDefaults();
    if (record.ReadBody(in, version, [&](uint32_t id) { return (id + data[0]) % 3 == 0; })) {
      std::ostringstream out;
      if (!record.WriteBody(out)) std::abort();
      SAdsorptiveData back;
      std::istringstream again(out.str());
      if (!back.ReadBody(again, 16, [](uint32_t) { return true; })) std::abort();
    }
  }
  {
    std::istringstream in(bytes);
    CGasCompressibilityTable table;
    if (table.ReadBinary(in)) {
      table.CalcCompressibility(100, 77);
      double p = 0;
      table.CalcSaturationPressure(p, 77, true);
      table.CalcLiquidMolarVolume(77);
    }
  }
  {
    std::istringstream in(bytes);
    GasDescription gas;
    gas.Read(in);
  }
  return 0;
}
