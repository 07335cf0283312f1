/*
 * Checks the adsorptive record beneath the level of files. Stored bodies of versions 1 to 16 are
 * read from fixture bytes, and version 16 is written back and compared byte for byte. Caps()
 * builds the capability lookup that the reader consults, and ReadRecord() adds the check that a
 * successful read used up its input. The other tests cover copying and merging records, the two
 * stored forms of a gas description, and stoichiometry items.
 */
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "gas/adsorptive/AdsorptiveData.h"
#include "gas/adsorptive/GasDescription.h"
#include "gas/adsorptive/StoichiometryItem.h"
#include "GasFixtures.h"

namespace {

// The set is captured by value, because the returned function outlives the parameter.
std::function<bool(uint32_t)> Caps(std::set<uint32_t> ids) {
  return [ids](uint32_t id) { return ids.count(id) != 0; };
}

bool ReadRecord(const std::string& bytes, uint8_t version, SAdsorptiveData& record,
                const std::function<bool(uint32_t)>& caps = Caps({0x2009, 0x2017})) {
  std::istringstream in(bytes);
  bool ok = record.ReadBody(in, version, caps);
  // Leftover bytes count only after a successful read, since a failed one may stop anywhere.
  // EXPECT records the failure and lets the function go on to return its result.
  EXPECT_TRUE(!ok || in.peek() == EOF) << "unread bytes after version " << int{version};
  return ok;
}

}  // namespace

TEST(AdsorptiveDataTest, ReadsEveryStoredVersion) {
  for (int v = 1; v <= 16; ++v) {
    SCOPED_TRACE(v);
    SAdsorptiveData r;
    r.SetDefaults();
    // These two values are set before the read to show what happens to fields that a version
    // lacks. The molecular weight keeps 28.01 up to version 10, but the MFC constant doesn't keep
    // 0.9: before version 13 the read sets it to 1.0.
    r.molecularWeight.SetValue(28.01);
    r.mfcGasConstant.SetValue(0.9);
    ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v" + std::to_string(v)), static_cast<uint8_t>(v), r));
    EXPECT_EQ(r.gasName.ToUtf8(), "Nitrogen");
    EXPECT_EQ(r.mnemonic.ToUtf8(), "N2");
    EXPECT_EQ(r.maxManifoldPressure.GetValue(), 900.0);
    EXPECT_EQ(r.nonCondensable, v >= 4 ? 1 : 0);
    EXPECT_EQ(r.crossSectionalArea.GetValue(), 0.17);
    EXPECT_EQ(r.molecularWeight.GetValue(), v >= 11 ? 39.95 : 28.01);
    EXPECT_EQ(r.mfcGasConstant.GetValue(), v >= 13 ? 1.4 : 1.0);
    EXPECT_EQ(r.psatTable.Count(), 10u);
    EXPECT_EQ(r.compressibilityText.ToUtf8(), v >= 5 ? "table text" : "");
    EXPECT_EQ(r.vaporPressureRelation, v >= 15 ? 1 : 0);
    EXPECT_EQ(r.massSpecList.GetCount(), v >= 7 ? 1u : 0u);
    EXPECT_EQ(r.referenceFactors.GetCount(), 5u);
    EXPECT_EQ(r.referenceFactors.GetAt(1), v >= 7 ? 2.0 : 0.0);
    EXPECT_EQ(r.compressibility.GetTable().IsTableEmpty(), v < 9);
    // Not a plain lower bound: version 10 yields both flags, version 11 yields neither, and they
    // are back from version 12.
    EXPECT_EQ(r.purify, (v == 10 || v >= 12) ? 1 : 0);
    EXPECT_EQ(r.controlVaporTemperature, (v == 10 || v >= 12) ? 1 : 0);
    EXPECT_EQ(r.thermalConductivity.GetValue(), v >= 14 ? 2.5 : 1.0);
    EXPECT_EQ(r.blend, v >= 14 ? 1 : 0);
    if (v == 16) {
      ASSERT_EQ(r.spectrumMasses.size(), 2u);
      EXPECT_EQ(r.spectrumIntensities[1].GetValue(), 500);
      EXPECT_EQ(r.componentNames[0].ToUtf8(), "Ar");
    } else {
      ASSERT_EQ(r.spectrumMasses.size(), 1u);
      // Before version 16 the result is a single peak of 9999 whose mass agrees with the rounded
      // molecular weight: 28 for 28.01, and 40 for 39.95.
      EXPECT_EQ(r.spectrumMasses[0].GetValue(), v >= 11 ? 40 : 28);
      EXPECT_EQ(r.spectrumIntensities[0].GetValue(), 9999);
    }
    EXPECT_EQ(r.componentInUse.size(), 4u);
    // Dosing word 2: vapour before version 10; kept with capability 0x2009 from version 10 on.
    EXPECT_EQ(r.dosingMode, v <= 2 ? 1 : (v <= 9 ? 3 : 2));
  }
}

// One record is reused for every read here, so each read must also replace what the one before it
// left behind.
TEST(AdsorptiveDataTest, VersionQuirks) {
  SAdsorptiveData r;
  // Version 6 holds a 4- or a 6-byte mnemonic; the narrow text after a 6-byte one tells them apart.
  ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v6-wide"), 6, r));
  EXPECT_EQ(r.mnemonic.ToUtf8(), "N2");
  EXPECT_EQ(r.compressibilityText.ToUtf8(), "table text");
  ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v6-narrow"), 6, r));
  EXPECT_EQ(r.compressibilityText.ToUtf8(), "table text");
  // Version 7: the correction bytes followed by a zero byte are read again as the next field.
  ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v7-putback"), 7, r));
  EXPECT_EQ(r.compressibilityCorrection, 1);
  EXPECT_EQ(r.massSpecList.GetCount(), 0u);
  EXPECT_EQ(r.referenceFactors.GetAt(2), 3.0);
  ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v2-dosing5"), 2, r));
  EXPECT_EQ(r.dosingMode, 1);
  // Without capability 0x2009 dosing from the sample port becomes normal dosing.
  ASSERT_TRUE(ReadRecord(gastest::Fixture("record-v10"), 10, r, Caps({})));
  // Caps({}) denies 0x2009 and 0x2017 alike. The same bytes gave dosing mode 2 and a set vapor
  // temperature flag in the test above, where both were granted.
  EXPECT_EQ(r.dosingMode, 0);
  EXPECT_EQ(r.controlVaporTemperature, 0);
}

TEST(AdsorptiveDataTest, CurrentVersionIsByteExactAndDamagedCountsFail) {
  std::string fixture = gastest::Fixture("record-v16");
  SAdsorptiveData r;
  ASSERT_TRUE(ReadRecord(fixture, 16, r));
  std::ostringstream out;
  ASSERT_TRUE(r.WriteBody(out));
  EXPECT_EQ(out.str(), fixture);

  SAdsorptiveData damaged;
  std::istringstream in(gastest::Fixture("record-v16-huge-list"));
  EXPECT_FALSE(damaged.ReadBody(in, 16, Caps({})));
  // One cut falls well inside the record and the other drops only its last byte, so the read of
  // the final field must be checked too.
  for (size_t cut : {fixture.size() / 3, fixture.size() - 1}) {
    std::istringstream shortIn(fixture.substr(0, cut));
    EXPECT_FALSE(damaged.ReadBody(shortIn, 16, Caps({})));
  }
}

TEST(AdsorptiveDataTest, CopiesLeaveOutTheMfcGasConstant) {
  SAdsorptiveData source;
  source.SetDefaults();
  source.mfcGasConstant.SetValue(1.4);
  source.gasName = CStr::FromUtf8("Argon");
  SAdsorptiveData target;
  target.mfcGasConstant.SetValue(0.9);
  target = source;
  // Assignment leaves the target's 0.9 in place. A copy-constructed record has no earlier value,
  // so it holds 1.0 and not the source's 1.4.
  EXPECT_EQ(target.mfcGasConstant.GetValue(), 0.9);
  EXPECT_EQ(target.gasName.ToUtf8(), "Argon");
  SAdsorptiveData copy(source);
  EXPECT_EQ(copy.mfcGasConstant.GetValue(), 1.0);

  SAdsorptiveData blend;
  blend.SetDefaults();
  blend.blend = 1;
  blend.gasName = CStr::FromUtf8("Mix");
  source.dosingMode = kDosingVapor;
  SAdsorptiveData::MergePureGasProperties(blend, source);
  EXPECT_EQ(blend.gasName.ToUtf8(), "Mix");
  source.dosingMode = kDosingNormal;
  source.crossSectionalArea.SetValue(0.142);
  // With normal dosing the cross-sectional area is taken from the pure gas, while the blend keeps
  // its own name and blend flag.
  SAdsorptiveData::MergePureGasProperties(blend, source);
  EXPECT_EQ(blend.gasName.ToUtf8(), "Mix");
  EXPECT_EQ(blend.blend, 1);
  EXPECT_EQ(blend.crossSectionalArea.GetValue(), 0.142);
}

TEST(AdsorptiveDataTest, GasDescriptionForms) {
  GasDescription gas(CStr::FromUtf8("Nitrogen"), CStr::FromUtf8("N2"));
  gas.GetRecord().molecularWeight.SetValue(28.0134);
  std::ostringstream out;
  ASSERT_TRUE(gas.Write(out));
  // The cast is needed where char is signed: there the byte 0xE0 would read as -32 and the
  // comparison would fail.
  EXPECT_EQ(static_cast<unsigned char>(out.str()[0]), 0xE0);
  GasDescription back;
  std::istringstream in(out.str());
  ASSERT_TRUE(back.Read(in));
  EXPECT_EQ(back.GetMnemonic().ToUtf8(), "N2");
  EXPECT_EQ(back.GetRecord().molecularWeight.GetValue(), 28.0134);
  std::ostringstream again;
  ASSERT_TRUE(back.Write(again));
  EXPECT_EQ(again.str(), out.str());

  // The older form has no 0xE0 byte in front. Its name field is 41 bytes, here 8 characters and 33
  // zeros, followed by a 4-byte mnemonic; the spaces around both texts must be trimmed.
  std::string old = std::string("  Argon ") + std::string(33, '\0') + "Ar  ";
  std::istringstream oldIn(old);
  ASSERT_TRUE(back.Read(oldIn));
  EXPECT_EQ(back.GetGasName().ToUtf8(), "Argon");
  EXPECT_EQ(back.GetMnemonic().ToUtf8(), "Ar");
}

TEST(AdsorptiveDataTest, StoichiometryItems) {
  CStoichiometryTable table;
  // Compares addresses: both indexes must lead to the same object, which has the neutral factor
  // 1.0.
  EXPECT_EQ(&table.GetStoichiometryItem(12), &table.GetStoichiometryItem(65535));
  EXPECT_EQ(table.GetStoichiometryItem(12).GetFactor(), 1.0);
  table.GetItem(0)->GetGas() = GasDescription(CStr::FromUtf8("Hydrogen"), CStr::FromUtf8("H2"));
  table.GetItem(0)->SetFactor(2.0);
  auto entries = table.GetScriptEntries();
  // Only the item that was given a gas produces an entry; the untouched ones are left out.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "stoichiometry H2");

  std::ostringstream out;
  ASSERT_TRUE(table.GetStoichiometryItem(0).Save(out));
  StoichiometryItem back;
  std::istringstream in(out.str());
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.GetFactor(), 2.0);
  EXPECT_EQ(back.GetGas().GetMnemonic().ToUtf8(), "H2");
  // Drops the last four bytes. The failed load must not keep the 2.0 from the load before, so the
  // factor goes back to 1.0.
  std::istringstream cut(out.str().substr(0, out.str().size() - 4));
  EXPECT_FALSE(back.Load(cut));
  EXPECT_EQ(back.GetFactor(), 1.0);
}
