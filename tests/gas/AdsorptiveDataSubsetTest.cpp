/*
 * Takes adsorptive documents through real files in a temporary folder: a test builds a document on
 * a path, changes its record, saves it with an empty CFileSpec and opens the path again to see
 * what came back. The fixture sets up the process-wide state this needs: the file manager, the
 * subset type registry, the product caps and a fake message log. Helper documents write layouts
 * that the gas document itself doesn't, such as a gas held as a part or a version-6 record with
 * separate compressibility subsets. Further tests work on the record in memory: imports, editor
 * templates, report rows, exchange text and blend arithmetic.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/adsorptive/AdsorptiveDataSubset.h"
#include "GasFixtures.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "persistence/subsets/CoordSubset.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "reports/render/model/ReportPageData.h"
#include "reports/render/tables/DataSetColumn.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/tables/TableColumnInfo.h"

namespace {

namespace sfs = std::filesystem;

// A document holding a saturation-pressure adsorptive as its part.
class CHolder : public CCoordSubset {
 public:
  // InitFromFile() is called in this body and not in a base constructor, because the read must
  // reach the ReadFromFile() override below and psat has to exist by then. Reopening cond.SMP
  // relies on it: the gas name is expected as soon as the holder is built.
  CHolder(const CFileSpec& path, int mode) : CCoordSubset(path, mode, false), psat(this) { InitFromFile(); }
  uint16_t GetSubsetType() const override { return 302; }
  void SetDefaults() override {}
  // Stops at the first failure: psat isn't written when the base part fails.
  bool WriteToFile(CSubsetFile* file) override { return CCoordSubset::WriteToFile(file) && psat.WriteToFile(file); }
  bool ReadFromFile(CSubsetFile* file) override {
    bool ok = CCoordSubset::ReadFromFile(file);
    // psat's read stands left of the && so that it runs even when the base part failed; the result
    // is still true only when both succeed.
    return psat.ReadFromFile(file) && ok;
  }
  CPsatAdsorptiveData psat;
};

// The registry, caps, file manager and messages are global to the process, so both SetUp() and
// TearDown() clear them; otherwise a test's outcome could depend on what ran before it.
class AdsorptiveDataSubsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    // OpenSubsetFile() needs a factory for type 320 to turn a stored file into a document; the
    // tests that reopen an .ADP file depend on this entry.
    RegisterSubsetType(
        320, [](const CFileSpec& path, EHVIState mode) { return MakeGasAdsAdsorptiveSubset(path, mode); }, 1);
    ClearProductCaps();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    ClearProductCaps();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_dir / name).string())); }

  testsupport::TempFolder m_tmp{"gas-", "/tmp"};
  // Must stay below m_tmp: members are initialised in order of declaration, and this one asks
  // m_tmp for its path.
  sfs::path m_dir = m_tmp.Path();
  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

}  // namespace

TEST_F(AdsorptiveDataSubsetTest, AdsorptiveDocumentReopensEveryMemberAndCachesItsAttributes) {
  SAdsorptiveData saved;
  {
    // The inner scope ends this document before the file is opened again, so the comparison below
    // is with a separately built object.
    CGasAdsAdsorptiveData doc(Path("argon.ADP"), kHVIEditing, 320, CStr(u"N2"));
    SAdsorptiveData& r = doc.GetProperties();
    r.gasName = CStr(u"Argon");
    r.mnemonic = CStr(u"Ar");
    r.blend = 1;
    r.dosingMode = kDosingVapor;
    r.molecularWeight.SetValue(39.948);
    r.componentNames[3] = CStr(u"Kr");
    // Masses and intensities are parallel lists, so one entry is added to each.
    r.spectrumMasses.emplace_back(static_cast<unsigned short>(40));
    r.spectrumIntensities.emplace_back(static_cast<unsigned short>(9999));
    CDoubleMatrix z(2, 2);
    ASSERT_TRUE(doc.GetCompressibilityTable().SetGrid({0, 760}, {77, 87}, z));
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
    saved = r;
    // Assigning a record leaves out mfcGasConstant, so it is copied by itself; without this line
    // saved would keep its own constant instead of the document's.
    saved.mfcGasConstant = r.mfcGasConstant;
  }
  // The document is built through the registered factory here, not by naming its class, so the
  // cast below also checks that type 320 leads to the right class.
  std::unique_ptr<CCoordSubset> reopened = OpenSubsetFile(Path("argon.ADP"), kHVIEditing, true);
  auto* doc = dynamic_cast<CGasAdsAdsorptiveData*>(reopened.get());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->GetProperties() == saved);
  CSubsetFile* file = doc->GetSubsetFile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetAttribute(1).ToUtf8(), "V01.00");
  EXPECT_EQ(file->GetAttribute(2).ToUtf8(), "AdsProp");
  EXPECT_EQ(file->GetAttribute(4).ToUtf8(), "Argon");
  EXPECT_EQ(file->GetAttribute(6).ToUtf8(), "Ar");
  EXPECT_EQ(file->GetAttribute(10).ToUtf8(), "1");
  EXPECT_EQ(file->GetAttribute(11).ToUtf8(), "3");
  // Asks by path through the file manager, where the lines above asked the open file; both must
  // give the same mnemonic.
  EXPECT_EQ(GetFileManager()->GetAttributeText(Path("argon.ADP"), 6).ToUtf8(), "Ar");

  // The folder's attribute cache, read with the sqlite3 program.
  const std::string database = (m_dir / "HVLDIR.DB3").string();
  ASSERT_TRUE(sfs::exists(database));
  // A separate program reads the database, so the rows must really be on disk. The leading % lets
  // the file name match with or without a folder in front of it.
  testsupport::ProgramResult ids =
      testsupport::RunProgram({"sqlite3", database,
                               "SELECT DISTINCT AttributeID FROM Attributes WHERE FileName LIKE '%argon.ADP' "
                               "ORDER BY AttributeID;"});
  ASSERT_EQ(ids.exitCode, 0);
  // Each id is searched for with a line end on both sides, and the output gets one in front for
  // its first line. Without the leading one, the search for 1 would be satisfied by the tail of
  // 11.
  for (const char* id : {"0\n", "1\n", "2\n", "4\n", "6\n", "10\n", "11\n"})
    EXPECT_NE(("\n" + ids.output).find(std::string("\n") + id), std::string::npos) << id << ids.output;
}

// The number under which a part is stored depends on the file it goes into: 336 in its holder's
// file, 320 in an adsorptive document's file. The part itself reports 336 throughout.
TEST_F(AdsorptiveDataSubsetTest, PsatAdsorptiveStoresAs320OnlyInAdsorptiveFiles) {
  {
    CHolder holder(Path("cond.SMP"), kHVIEditing);
    holder.psat.GetProperties().gasName = CStr(u"Krypton");
    EXPECT_EQ(holder.psat.GetSubsetType(), 336);
    ASSERT_TRUE(holder.SaveAsFile(CFileSpec()));
  }
  {
    CHolder holder(Path("cond.SMP"), kHVIEditing);
    EXPECT_EQ(holder.psat.GetFullName().ToUtf8(), "Krypton");
    CSubsetFile* file = holder.GetSubsetFile();
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->HasSubset(336));
    EXPECT_FALSE(file->HasSubset(320));
  }
  {
    CGasAdsAdsorptiveData doc(Path("a.adp"), kHVIEditing, 320, CStr(u"N2"));
    doc.GetProperties().gasName = CStr(u"Xenon");
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
  }
  CHolder holder(Path("other.SMP"), kHVIEditing);
  std::unique_ptr<CCoordSubset> adp = OpenSubsetFile(Path("a.adp"), kHVIEditing, true);
  ASSERT_NE(adp, nullptr);
  // The part is handed another document's file directly. It has to find the gas under 320 there,
  // although its own type is 336.
  ASSERT_TRUE(holder.psat.ReadFromFile(adp->GetSubsetFile()));
  EXPECT_EQ(holder.psat.GetFullName().ToUtf8(), "Xenon");
  EXPECT_EQ(holder.psat.GetSubsetType(), 336);
  holder.psat.GetProperties().gasName = CStr(u"Neon");
  // Writing must replace the 320 record and not add a 336 beside it, which would leave two gases
  // in one adsorptive file.
  ASSERT_TRUE(holder.psat.WriteToFile(adp->GetSubsetFile()));
  EXPECT_TRUE(adp->GetSubsetFile()->HasSubset(320));
  EXPECT_FALSE(adp->GetSubsetFile()->HasSubset(336));
}

TEST_F(AdsorptiveDataSubsetTest, EditorTemplatesFollowTheCapabilities) {
  CGasAdsAdsorptiveData gas(Path("t.ADP"), kHVIEditing, 320, CStr(u"N2"));
  EXPECT_EQ(gas.GetEditorTemplateId(), 5178);
  // The qualified name switches off virtual dispatch, so the base class's answer, 1380, can be
  // compared with the override's 5178 on the same object.
  EXPECT_EQ(static_cast<CAdsorptiveDataSubset&>(gas).CAdsorptiveDataSubset::GetEditorTemplateId(), 1380);
  CGasAdsAdsorptiveData other(Path("u.ADP"), kHVIEditing, 320, CStr(u"N2"));
  other.GetProperties().gasName = CStr(u"Helium");
  gas.Assign(other);
  EXPECT_EQ(gas.GetFullName().ToUtf8(), "Helium");
  EXPECT_EQ(gas.GetSubsetType(), 320);
}

TEST_F(AdsorptiveDataSubsetTest, ImportedGasesWithoutALibrary) {
  CGasAdsAdsorptiveData gas(Path("i.ADP"), kHVIEditing, 320, CStr(u"N2"));
  CStr message;
  gas.SetImportedConstants(message, 0.142f, 0.0015f, 76.0f);
  EXPECT_DOUBLE_EQ(gas.GetNonIdealityFactorValue(), 0.001);
  // Widening 0.142f to double keeps its float rounding, so the expected value takes the same
  // route; a plain 0.142 would lie outside the few units in the last place that EXPECT_DOUBLE_EQ
  // allows.
  EXPECT_DOUBLE_EQ(gas.GetCrossSectionalAreaValue(), static_cast<double>(0.142f));
  EXPECT_TRUE(message.IsEmpty());

  gas.SetImportedGasFromCodeA(message, 1);
  EXPECT_EQ(gas.GetGasName().ToUtf8(), "??");
  EXPECT_EQ(gas.GetFullName(), CStr::CStrFromId(8235));
  EXPECT_EQ(message, CStr::CStrFromId(6597));

  // Cleared before the next import, so that a message left from the last one can't satisfy the
  // check.
  message = CStr();
  gas.SetImportedGasFromCodeA(message, 7);
  EXPECT_EQ(message, FormatId(6600, CStr()));
  message = CStr();
  gas.SetImportedGasByName(message, CStr(u"Ar"));
  EXPECT_EQ(message, FormatId(6600, CStr(u"Ar")));

  message = CStr();
  gas.SetImportedGasFromCodeB(message, 0, 3.4);
  EXPECT_EQ(message, CStr::CStrFromId(6597));
  // The diameter passed in is stored even though the message is again 6597.
  EXPECT_EQ(gas.GetHardSphereDiameter(), 3.4);

  CDoubleMatrix z(2, 2);
  // Fills the table first, so that the empty table expected below shows that the import clears it.
  ASSERT_TRUE(gas.GetCompressibilityTable().SetGrid({0, 760}, {77, 87}, z));
  gas.SetImportedGasFromIsothermFile(message, CStr(u"CO2"), 44.01, false);
  EXPECT_EQ(gas.GetGasName().ToUtf8(), "CO2");
  EXPECT_EQ(gas.GetFullName().ToUtf8(), "CO2");
  EXPECT_EQ(gas.GetMolarMass(), 44.01);
  EXPECT_TRUE(gas.IsNonCondensable());
  EXPECT_TRUE(gas.GetCompressibilityTable().IsTableEmpty());
  EXPECT_FALSE(gas.IsModeFlagSet());
}

TEST_F(AdsorptiveDataSubsetTest, ReportRowsFollowTheRecord) {
  CGasAdsAdsorptiveData gas(Path("r.ADP"), kHVIEditing, 320, CStr(u"N2"));
  gas.GetProperties().gasName = CStr(u"Nitrogen");
  gas.GetProperties().mnemonic = CStr(u"N2");
  gas.GetProperties().vaporPressureRelation = CAdsorptiveDataSubset::kAntoine;
  CReportPageData page{u"page"};
  auto* item = dynamic_cast<CReportTableData*>(gas.WriteReport(&page, true, nullptr));
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetColumnCount(), 2u);
  std::vector<std::string> labels;
  for (size_t row = 0; row < item->GetColumn(0)->GetData()->GetCount(); ++row)
    labels.push_back(item->GetColumn(0)->GetCellText(row).ToUtf8());
  // Has to stop the test when it fails, since front() and back() on an empty vector are undefined.
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), CStr::CStrFromId(3203).ToUtf8());
  EXPECT_EQ(item->GetColumn(1)->GetCellText(0).ToUtf8(), "Nitrogen (N2)");
  EXPECT_EQ(labels.back(), CStr::CStrFromId(3731).ToUtf8());
  EXPECT_EQ(std::count(labels.begin(), labels.end(), CStr::CStrFromId(3207).ToUtf8()), 1);
}

namespace {

// A stored subset of any type whose payload is given bytes after its version byte.
class CRawSubset : public CCoordSubset {
 public:
  CRawSubset(CCoordSubset* owner, uint16_t type, uint8_t version, std::string body)
      : CCoordSubset(owner), m_type(type), m_version(version), m_body(std::move(body)) {}
  uint16_t GetSubsetType() const override { return m_type; }
  void SetDefaults() override {}
  // Overriding the version lets a test store a payload under a number that the current writer
  // doesn't use, such as 6 for the gas record.
  uint8_t GetVersion() const override { return m_version; }
  bool WriteMembers(std::ostream& out) override {
    out.write(m_body.data(), static_cast<std::streamsize>(m_body.size()));
    return out.good();
  }

 private:
  uint16_t m_type;
  uint8_t m_version;
  std::string m_body;
};

// An old adsorptive file: the version-6 record and, when asked, its compressibility subsets.
class COldFile : public CCoordSubset {
 public:
  // Parts are stored in the order they are added here: the record as 320, then 1090, then nine
  // segments. For k = 0 the segment is type 1091 from legacy-seg-0, and for k = 8 type 1099 from
  // legacy-seg-8.
  COldFile(const CFileSpec& path, bool withCompressibility) : CCoordSubset(path, kHVIEditing, false) {
    m_parts.push_back(std::make_unique<CRawSubset>(this, 320, 6, gastest::Fixture("record-v6-narrow")));
    if (withCompressibility) {
      m_parts.push_back(std::make_unique<CRawSubset>(this, 1090, 6, gastest::Fixture("legacy-1090")));
      for (uint16_t k = 0; k < 9; ++k)
        m_parts.push_back(std::make_unique<CRawSubset>(this, static_cast<uint16_t>(1091 + k), 1,
                                                       gastest::Fixture("legacy-seg-" + std::to_string(k))));
    }
    InitFromFile();
  }
  uint16_t GetSubsetType() const override { return 1; }
  void SetDefaults() override {}
  // Doesn't call the base class, so this override adds nothing but the parts; the first part that
  // fails ends the write.
  bool WriteToFile(CSubsetFile* file) override {
    for (auto& part : m_parts)
      if (!file->WriteSubset(*part)) return false;
    return true;
  }

 private:
  std::vector<std::unique_ptr<CRawSubset>> m_parts;
};

}  // namespace

TEST_F(AdsorptiveDataSubsetTest, OlderRecordsTakeTheirCompressibilityFromItsOwnSubsets) {
  // The temporary document is destroyed at the end of this statement, before the same path is
  // opened as a gas.
  ASSERT_TRUE(COldFile(Path("old.ADP"), true).SaveAsFile(CFileSpec()));
  {
    CGasAdsAdsorptiveData gas(Path("old.ADP"), kHVIEditing, 320, CStr(u"N2"));
    EXPECT_EQ(gas.GetFullName().ToUtf8(), "Nitrogen");
    EXPECT_TRUE(gas.ReadFromFile(gas.GetSubsetFile()));
    const CGasCompressibilityTable& table = gas.GetCompressibilityTable();
    ASSERT_EQ(table.GetZMatrix().GetRowCount(), 2u);
    EXPECT_EQ(table.GetZMatrix().GetAt(1, 2), 0.97);
    EXPECT_EQ(table.GetSaturationPressures().GetAt(1), 760.0);
    EXPECT_EQ(table.GetSublimationPressures().GetAt(0), 0.0);
    EXPECT_TRUE(gas.GetCompressibilityContainer().IsCorrectFreeSpaceSet());
  }
  // Without the compressibility subsets the record itself still loads, so the name is right; only
  // the false result of ReadFromFile() tells that the rest was not found.
  ASSERT_TRUE(COldFile(Path("bare.ADP"), false).SaveAsFile(CFileSpec()));
  CGasAdsAdsorptiveData bare(Path("bare.ADP"), kHVIEditing, 320, CStr(u"N2"));
  EXPECT_EQ(bare.GetFullName().ToUtf8(), "Nitrogen");
  EXPECT_FALSE(bare.ReadFromFile(bare.GetSubsetFile()));
}

TEST_F(AdsorptiveDataSubsetTest, ExchangeTextNamesTheFileThatHoldsTheGas) {
  CGasAdsAdsorptiveData doc(Path("krypton.ADP"), kHVIEditing, 320, CStr(u"N2"));
  doc.GetProperties().gasName = CStr(u"Krypton");
  CDoubleMatrix z(2, 2);
  ASSERT_TRUE(doc.GetCompressibilityTable().SetGrid({0, 760}, {77, 87}, z));
  const std::string text = doc.GetFpiText(CStr(u"12/17/2026 09:00"));
  std::string json;
  doc.WriteJsonText(json);
  // Only the start is compared, because WriteJsonText() is given no time and its note may
  // therefore differ.
  EXPECT_EQ(json.substr(0, 40), text.substr(0, 40));
  const std::string script =
      "import json,sys\n"
      "d=json.loads(sys.argv[1])\n"
      "print(d['name'], '|', d['note'], '|', 'composition' in d, 'molecular weight' in d)\n";
  // Python's json module raises an error on malformed text, so exit code 0 already shows that the
  // export is valid JSON.
  testsupport::ProgramResult shown = testsupport::RunProgram({testsupport::kSystemPython, "-c", script, text});
  ASSERT_EQ(shown.exitCode, 0);
  EXPECT_EQ(shown.output,
            "Krypton | Saved 12/17/2026 09:00 from " + (m_dir / "krypton.ADP").string() + " | False True\n");
}

TEST_F(AdsorptiveDataSubsetTest, BlendPropertiesMixTheTwoGases) {
  CGasAdsAdsorptiveData active(Path("a.ADP"), kHVIEditing, 320, CStr(u"N2"));
  CGasAdsAdsorptiveData balance(Path("b.ADP"), kHVIEditing, 320, CStr(u"N2"));
  CGasAdsAdsorptiveData blend(Path("m.ADP"), kHVIEditing, 320, CStr(u"N2"));
  auto set = [](CGasAdsAdsorptiveData& gas, double c, double k, double d, double m) {
    gas.GetProperties().mfcGasConstant.SetValue(c);
    gas.GetProperties().thermalConductivity.SetValue(k);
    gas.GetProperties().hardSphereDiameter = d;
    gas.GetProperties().molecularWeight.SetValue(m);
  };
  set(active, 0.5, 2.0, 3.0, 40.0);
  set(balance, 1.5, 10.0, 2.0, 4.0);
  // Expected values for 40 % active gas, where r = 0.6 / 0.4 = 1.5 is balance over active. 5.0 is
  // the sum of the diameters 3 and 2, and 44 the sum of the molar masses 40 and 4; each term
  // divides by twice its own gas's diameter and twice the other's mass. The terms come to about
  // 5.64 and 0.58, so the conductivity is about 6.22.
  const double r = 0.6 / 0.4;
  const double termB = 10.0 / (1 + (1 / r) * std::pow(5.0 / 4.0, 2) * std::sqrt(44.0 / 80.0));
  const double termA = 2.0 / (1 + r * std::pow(5.0 / 6.0, 2) * std::sqrt(44.0 / 8.0));
  struct SCase {
    // 100 and anything above it give the active gas's own values, and 0 gives those of the balance
    // gas. At 40 the MFC constant is 0.75 / 0.9, about 0.833.
    double concentration, mfc, conductivity;
  } cases[] = {
      {100, 0.5, 2.0}, {150, 0.5, 2.0}, {0, 1.5, 10.0}, {40, 0.5 * 1.5 / (0.5 * 0.6 + 1.5 * 0.4), termA + termB}};
  // The blend is set again for each case, with 1.0 and 7.0 matching no expected result, so a value
  // left uncomputed shows up.
  for (const SCase& c : cases) {
    set(blend, 1.0, 7.0, 1.0, 1.0);
    blend.GetProperties().activeGasConcentration.SetValue(c.concentration);
    blend.ComputeBlendProperties(active, balance);
    EXPECT_DOUBLE_EQ(blend.GetProperties().mfcGasConstant.GetValue(), c.mfc) << c.concentration;
    EXPECT_DOUBLE_EQ(blend.GetProperties().thermalConductivity.GetValue(), c.conductivity) << c.concentration;
  }
  // Without a hard-sphere diameter the conductivity stays; the MFC constant still mixes.
  active.GetProperties().hardSphereDiameter = 0;
  set(blend, 1.0, 7.0, 1.0, 1.0);
  blend.GetProperties().activeGasConcentration.SetValue(40);
  blend.ComputeBlendProperties(active, balance);
  EXPECT_DOUBLE_EQ(blend.GetProperties().thermalConductivity.GetValue(), 7.0);
  EXPECT_DOUBLE_EQ(blend.GetProperties().mfcGasConstant.GetValue(), 0.5 * 1.5 / (0.5 * 0.6 + 1.5 * 0.4));
}
