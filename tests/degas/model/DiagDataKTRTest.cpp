// A degas unit's diagnostics: the outgas limit of its manifold, the unit value taken as the measured rate
// and graded against that limit, and the service interval read from the unit's settings.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/helpers/KTRFilesRig.h"
#include "degas/model/DiagDataKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/OperKTRSrc.h"
#include "persistence/files/FileManager.h"

namespace diagdataktr_test {

struct Rig : ktrtest::CKTRFilesRig {
  Rig() : CKTRFilesRig("diagdataktr") {}
};

TEST(DiagDataKTR, TheUnitValueIsTheOutgasRateGradedAgainstTheUnitsLimit) {
  // The gas quantity of 50 cm3 at 1/6000 mmHg and 300 K (Z = 1) in cm3 STP, in single precision, by python.
  const auto limit = testsupport::RunProgram({testsupport::kSystemPython, "-c",
                                              "import struct\nv = (1 / 6000 * 50 / 300) * 273.1499938964844 / 760\n"
                                              "print(repr(struct.unpack('<f', struct.pack('<f', v))[0]))"});
  ASSERT_EQ(0, limit.exitCode);
  EXPECT_EQ(std::stod(limit.output), static_cast<double>(CDiagDataKTR::GetOutgasLimit()));
  EXPECT_NEAR(9.98355244519189e-06, CDiagDataKTR::GetOutgasLimit(), 1e-12);
  Rig rig;
  COperKTRSrc source(SKTRStatus{}, nullptr, rig.config);
  CDiagDataKTR data(rig.config, &source);
  auto& rate = dynamic_cast<CManifoldOutgasRateDiag&>(data.GetItem(CDiagDataKTR::kOutgasRate));
  source.SetUnitValue(CDiagDataKTR::GetOutgasLimit());
  source.OnUnitStatus(SKTRStatus{});
  EXPECT_FLOAT_EQ(CDiagDataKTR::GetOutgasLimit(), rate.GetRate());
  EXPECT_EQ(0x0Fu, rate.GetLeds()) << "at the limit";
  source.SetUnitValue(0);
  source.OnUnitStatus(SKTRStatus{});
  EXPECT_FLOAT_EQ(CDiagDataKTR::GetOutgasLimit(), rate.GetRate()) << "a rate of 0 is no measurement";
}

TEST(DiagDataKTR, TheServiceIntervalIsAtMost365Days) {
  const struct {
    const char* setting;
    int cycle;
  } cases[] = {{"400", 365}, {"0", 365}, {"none", 365}, {"90", 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    Rig rig;
    rig.config->SetUnitSetting(CStr(u"RoughingPumpServiceCycle"), CStr::FromUtf8(c.setting));
    CDiagDataKTR data(rig.config, nullptr);
    const auto& due = dynamic_cast<const CServiceDueDiag&>(data.GetItem(CDiagDataKTR::kServiceDue));
    EXPECT_EQ(c.cycle, due.GetCycle());
    EXPECT_EQ(c.cycle, due.GetRemainingDays()) << "the reset time is now when none is stored";
  }
}

}  // namespace diagdataktr_test
