/*
 * Checks sample and method documents as whole files: that their parts survive a save and reopen,
 * that older model names are converted on opening, that parts can be copied from a method, and
 * that values are exported under fixed dictionary keys. Make writes a file with known values; a
 * test then reopens it, or first damages a single record through the file manager. The central
 * rule is that a document with a damaged or absent part refuses to save and leaves its file as it
 * was. Documents are scoped in blocks so that they are closed before the file is looked at again.
 */
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "conditions/analysis/GasAdsAnalysisCond.h"
#include "conditions/PoAndTDC.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsetfile/SubsetFile.h"
#include "sample/degascond/DegasCond.h"
#include "sample/document/GasAdsSample.h"
#include "sample/document/SampleDictionary.h"
#include "sample/document/SamplePart.h"
#include "sample/FileTestEnvironment.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "sample/log/SampleLog.h"
#include "sample/RecordFixtures.h"
#include "sample/tube/SampleTube.h"

namespace {

using sampletest::CRawRecord;

class GasAdsSampleTest : public sampletest::CFileTestEnvironment {
 protected:
  void SetUp() override {
    CFileTestEnvironment::SetUp();
    RegisterGasAdsSubsetTypes();
  }
  void TearDown() override { CFileTestEnvironment::TearDown(); }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((m_tmp.Path() / name).string())); }
  static CStr Attribute(const CFileSpec& path, uint16_t id) { return GetFileManager()->GetAttributeText(path, id); }
  // Reads the whole file in binary, so two calls can show that no byte changed. A file that cannot
  // be opened gives an empty string.
  static std::string Bytes(const CFileSpec& path) {
    std::ifstream in(path.GetFullPath().ToUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Creates a document of type T, gives several parts recognisable values and saves it; the
  // document closes when doc goes out of scope. Other tests look for these values, such as "Tube
  // 7" and the counter 128, so change them together. An ASSERT here returns from this helper only,
  // which is why it has to return void.
  template <typename T>
  void Make(const CFileSpec& path) {
    T doc(path, kHVIEditing);
    ASSERT_TRUE(doc.HasAllParts());
    doc.GetGasAdsSmpInfo()->SetLineText(1, u"S-7");
    doc.GetGasAdsSmpInfo()->SetMethodDescription(u"Method 7");
    doc.GetSampleTube()->GetData().description = u"Tube 7";
    doc.GetDegasConditions()->description = u"Degas 7";
    doc.GetIdControl()->SetCounter(128);
    ASSERT_TRUE(doc.AddLogEntry(1700000000, u"entry 7"));
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
  }
  // Stores arbitrary bytes as the record of the given type, past the class that owns it, so a test
  // can plant content that class would not write.
  static void WriteRaw(const CFileSpec& path, uint16_t type, const std::string& bytes) {
    auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeReadWrite);
    ASSERT_TRUE(file);
    CRawRecord raw(type, bytes);
    ASSERT_TRUE(file->WriteSubset(raw));
    GetFileManager()->CloseFile(nullptr, file);
  }

  // Built with the fixture object, so each test has its own folder, and it still exists while
  // TearDown runs.
  testsupport::TempFolder m_tmp{"gasads-", "/tmp"};
};

TEST_F(GasAdsSampleTest, SampleSavesAndReopensWithEveryPart) {
  const CFileSpec path = Path("a.SMP");
  Make<CGasAdsSample>(path);
  auto opened = OpenSubsetFile(path, kHVIReading, false);
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  ASSERT_TRUE(sample);
  // The cast above would also accept a class derived from CGasAdsSample, so this shows that a
  // sample file does not open as a method.
  EXPECT_EQ(dynamic_cast<CGasAdsMethod*>(sample), nullptr);
  ASSERT_TRUE(sample->HasAllParts());
  EXPECT_FALSE(sample->IsUnusable());
  EXPECT_EQ(sample->GetDescription(), CStr(u"S-7"));
  EXPECT_EQ(sample->GetSampleTube()->GetData().description, CStr(u"Tube 7"));
  EXPECT_EQ(sample->GetDegasConditions()->description, CStr(u"Degas 7"));
  ASSERT_EQ(sample->GetLogEntries().size(), 1u);
  EXPECT_EQ(sample->GetLogEntries()[0].text, CStr(u"entry 7"));
  EXPECT_EQ(sample->GetStatus(), kSampleNoData);
  EXPECT_EQ(Attribute(path, kAttrRecordVersion), CStr(u"8"));
  EXPECT_EQ(Attribute(path, kAttrKind), CStr(u"Sample"));
  EXPECT_EQ(Attribute(path, kAttrDescription), CStr(u"S-7"));
  EXPECT_EQ(Attribute(path, kAttrListingText), CStr(u"Method 7"));
  // A sample does not keep its identification control.
  EXPECT_FALSE(sample->GetSubsetFile()->HasSubset(NewSampleIDControl::kSubsetType));
  for (uint16_t type : {301, 1021, 725, 302, 304, 303, 705}) EXPECT_TRUE(sample->GetSubsetFile()->HasSubset(type));
}

TEST_F(GasAdsSampleTest, MethodKeepsItsControlAndWritesEmptyData) {
  const CFileSpec path = Path("m.MTH");
  Make<CGasAdsMethod>(path);
  EXPECT_EQ(Attribute(path, kAttrKind), CStr(u"Method"));
  EXPECT_EQ(Attribute(path, kAttrRecordVersion), CStr(u"8"));
  auto opened = OpenSubsetFile(path, kHVIReading, false);
  auto* method = dynamic_cast<CGasAdsMethod*>(opened.get());
  ASSERT_TRUE(method);
  // Make sets 128 in both kinds of document. A method brings it back from the file, whereas a
  // sample writes no such subset.
  EXPECT_EQ(method->GetIdControl()->GetCounter(), 128u);
  EXPECT_EQ(method->GetDescription(), CStr(u"S-7"));
  // The method holds the (empty) log of the default data, not its own.
  EXPECT_TRUE(method->GetLogEntries().empty());
}

TEST_F(GasAdsSampleTest, OlderModelNamesFollowTheirInstrument) {
  struct SCase {
    const char16_t* stamped;
    const char16_t* instrument;
    const char16_t* opened;
  };
  // Each row gives the stamped model, the instrument named in the collected data and the model
  // expected after opening. K603 becomes Pellion only with the instrument Pellion 12; with Aldrane
  // 2020 it stays K603. K614 stays unchanged even with Pellion 12.
  const SCase cases[] = {{u"K601", u"Aldrane 2020", u"K610"},
                         {u"K603", u"Pellion 12", u"Pellion"},
                         {u"K603", u"Aldrane 2020", u"K603"},
                         {u"K614", u"Pellion 12", u"K614"}};
  int n = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(CStr(c.stamped).ToUtf8());
    const CFileSpec path = Path("model" + std::to_string(++n) + ".SMP");
    {
      CGasAdsSample sample(path, kHVIEditing);
      sample.GetCollectedData()->SetModelId(c.instrument);
      // The tube is stored as type K614 in every case, so the K610 type expected for the first row
      // has to come from the conversion on opening.
      sample.GetSampleTube()->GetData().SetTubeType(CSampleTubeData::kTypeK614);
      ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
      // The old names are put on the file after the document is saved, and SaveAttributes alone
      // commits them.
      sample.GetSubsetFile()->SetAttribute(kAttrProduct, c.stamped);
      sample.GetSubsetFile()->SetAttribute(kAttrFamily, c.stamped);
      ASSERT_TRUE(sample.GetSubsetFile()->SaveAttributes());
    }
    auto opened = OpenSubsetFile(path, kHVIReading, false);
    auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->GetSubsetFile()->GetAttribute(kAttrProduct), CStr(c.opened));
    EXPECT_EQ(sample->GetSubsetFile()->GetAttribute(kAttrFamily), CStr(c.opened));
    EXPECT_EQ(sample->GetSampleTube()->GetData().tubeType,
              CStr(c.opened) == CStr(u"K610") ? CSampleTubeData::kTypeK610 : CSampleTubeData::kTypeK614);
  }
}

TEST_F(GasAdsSampleTest, DamagedPartMakesTheSampleUnusableAndTheFileStays) {
  const CFileSpec path = Path("d.SMP");
  Make<CGasAdsSample>(path);
  WriteRaw(path, CSampleTube::kSubsetType, sampletest::Record("tube_v5_cut"));
  {
    CGasAdsSample sample(path, kHVIEditing);
    EXPECT_TRUE(sample.IsUnusable());
    EXPECT_FALSE(sample.SaveAsFile(CFileSpec()));
  }
  // The stored parts were not written over with defaults.
  CGasAdsSample reread(path, kHVIReading);
  EXPECT_TRUE(reread.IsUnusable());
  // The information part is read straight from the file, since the unusable document cannot show
  // what is stored. Finding S-7 proves that the refused save left it alone.
  CGasAdsSmpInfo info(nullptr);
  ASSERT_TRUE(reread.GetSubsetFile()->ReadSubsetFromFile(info));
  EXPECT_EQ(info.GetTextField(1), CStr(u"S-7"));
  EXPECT_EQ(Attribute(path, kAttrDescription), CStr(u"S-7"));
}

// With the program's default sample as the application file (as in the program), a part that is damaged or
// missing in the user's file is not taken from the default sample: the sample is unusable, names the part in
// its load message, refuses Save and Save As, and the file keeps every byte.
TEST_F(GasAdsSampleTest, APartOfTheFileIsNeverTakenFromTheDefaultSample) {
  const CFileSpec defaults = Path("default.SMP");
  Make<CGasAdsSample>(defaults);
  // From here on the default sample can supply parts of type 300 documents. It holds the same
  // values as the files under test, so a part wrongly taken from it would look right; the test
  // therefore relies on IsUnusable and the reported part name, not on the contents.
  GetFileManager()->RememberApplicationFile(defaults, 300);
  struct Case {
    const char* name;
    uint16_t type;
    std::string bytes;  // empty: the subset is deleted
    const char* part;
  };
  // The first two rows replace a record with unreadable bytes, the last two delete one. For type
  // 300 the expected part name is empty.
  const Case cases[] = {
      {"cut tube", CSampleTube::kSubsetType, sampletest::Record("tube_v5_cut"), "Sample tube"},
      {"information version 255", 301, std::string(1, '\xff'), "Sample Information"},
      {"collected data missing", 303, std::string(), "Collected Data"},
      {"sample record cut", 300, std::string(), ""},
  };
  for (const Case& c : cases) {
    const CFileSpec path = Path(std::string(c.name) + ".SMP");
    Make<CGasAdsSample>(path);
    if (c.bytes.empty()) {
      auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeReadWrite);
      ASSERT_TRUE(file);
      file->DeleteSubset(c.type);
      ASSERT_TRUE(file->SaveAttributes());  // commits the directory without the subset
      GetFileManager()->CloseFile(nullptr, file);
    } else {
      WriteRaw(path, c.type, c.bytes);
    }
    // Taken after the damage is done and before the sample is opened, so a later difference can
    // only come from the sample.
    const std::string before = Bytes(path);
    {
      CGasAdsSample sample(path, kHVIEditing);
      EXPECT_TRUE(sample.IsUnusable()) << c.name;
      EXPECT_EQ(sample.GetUnusablePart().ToUtf8(), c.part) << c.name;
      EXPECT_FALSE(sample.SaveAsFile(CFileSpec())) << c.name;
      // Save As is refused as well, since a copy under another name would lack the damaged part
      // just the same.
      EXPECT_FALSE(sample.SaveAsFile(Path(std::string(c.name) + " copy.SMP"))) << c.name;
      // Counted after the refused saves, so that only the box shown by ReportLoadError is
      // measured.
      const std::size_t shown = m_record->boxes.size();
      sample.ReportLoadError();
      ASSERT_EQ(m_record->boxes.size(), shown + 1) << c.name;
      // Searching for an empty name succeeds at position 0, so for the row without a part name the
      // box count above is the real check.
      EXPECT_NE(m_record->boxes.back().text.ToUtf8().find(c.part), std::string::npos) << c.name;
    }
    // Compared after the sample is destroyed, so anything written while it closes would show up
    // too.
    EXPECT_EQ(Bytes(path), before) << c.name;
  }
  // A new sample still takes its parts from the default sample.
  CGasAdsSample fresh(Path("new.SMP"), kHVIEditing);
  EXPECT_FALSE(fresh.IsUnusable());
  // Nothing has been stored in new.SMP, so this text can only come from the default sample.
  EXPECT_EQ(fresh.GetSampleTube()->GetData().description, CStr(u"Tube 7"));
}

// Tube, degas and conditions files opened on their own: a record that is damaged, or a gas record of the
// conditions that is missing, makes the document damaged; it is shown with its load message naming the
// part, refuses Save and Save As, and the file keeps every byte. An undamaged file still saves.
TEST_F(GasAdsSampleTest, DocumentsOnTheirOwnAreNeverSavedWhenDamaged) {
  struct Case {
    const char* name;
    uint16_t type;      // the record damaged
    std::string bytes;  // empty: the record is deleted
    const char* part;   // named in the message
  };
  // The name is also the file name, and its extension decides which class opens it. The third row
  // cuts the conditions record to two bytes, while the fourth deletes a gas record and leaves the
  // conditions record whole, so only there is a part named.
  const Case cases[] = {
      {"tube.STB", CSampleTube::kSubsetType, sampletest::Record("tube_v5_cut"), ""},
      {"degas.DEG", CDegasCond::kSubsetType, std::string(1, '\xff'), ""},
      {"cut.ANC", 302, std::string("\x0b\x01", 2), ""},
      {"gas.ANC", 320, std::string(), "Analysis Adsorptive"},
  };
  // Picks the class by extension; a name with neither .STB nor .DEG opens as analysis conditions.
  // The common base type lets the loop treat all of them alike, and opening for editing means that
  // a refused save is due to the damage.
  auto open = [](const CFileSpec& path) -> std::unique_ptr<CCoordSubset> {
    const std::string name = path.GetFileName().ToUtf8();
    if (name.find(".STB") != std::string::npos) return std::make_unique<CSampleTube>(path, kHVIEditing);
    if (name.find(".DEG") != std::string::npos) return std::make_unique<CDegasCond>(path, kHVIEditing);
    return std::make_unique<CGasAdsAnalysisCond>(path, kHVIEditing);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileSpec path = Path(c.name);
    {
      auto made = open(path);
      made->SetDescription(u"Kept 7");
      ASSERT_TRUE(made->SaveAsFile(CFileSpec()));
      EXPECT_FALSE(made->IsDamaged());
    }
    {
      // The control run: the same file reopens and saves before it is damaged, so the refusals
      // further down can be put down to the changed record.
      auto undamaged = open(path);
      EXPECT_FALSE(undamaged->IsDamaged());
      EXPECT_EQ(undamaged->GetDescription(), CStr(u"Kept 7"));
      EXPECT_TRUE(undamaged->SaveAsFile(CFileSpec()));
    }
    if (c.bytes.empty()) {
      auto file = GetFileManager()->OpenFile(nullptr, path, kHVIEditing, false, CSubsetFile::kModeReadWrite);
      ASSERT_TRUE(file);
      file->DeleteSubset(c.type);
      ASSERT_TRUE(file->SaveAttributes());
      GetFileManager()->CloseFile(nullptr, file);
    } else {
      WriteRaw(path, c.type, c.bytes);
    }
    const std::string before = Bytes(path);
    {
      auto damaged = open(path);
      EXPECT_TRUE(damaged->IsDamaged());
      EXPECT_EQ(damaged->GetDamagedPart().ToUtf8(), c.part);
      // The edit gives a save something new to write, so unchanged bytes afterwards mean that
      // nothing was saved.
      damaged->SetDescription(u"Changed");
      EXPECT_FALSE(damaged->SaveAsFile(CFileSpec()));
      EXPECT_FALSE(damaged->SaveAsFile(Path(std::string("copy of ") + c.name)));
      const std::size_t shown = m_record->boxes.size();
      damaged->ReportLoadError();
      ASSERT_EQ(m_record->boxes.size(), shown + 1);
      EXPECT_NE(m_record->boxes.back().text.ToUtf8().find(c.name), std::string::npos);
      EXPECT_NE(m_record->boxes.back().text.ToUtf8().find(c.part), std::string::npos);
    }
    EXPECT_EQ(Bytes(path), before);
    // A refused Save As must not leave a file behind under the new name.
    EXPECT_FALSE(Path(std::string("copy of ") + c.name).FileExists());
  }
}

// Parameters copied into a K614 sample take Po source 5 where the source measured Po with source 1.
TEST_F(GasAdsSampleTest, CopiedPoSourceOneBecomesFiveForK614) {
  const CFileSpec method = Path("po.MTH");
  Make<CGasAdsMethod>(method);
  {
    // The method is reopened to store Po source 1, and the block closes it before it serves as the
    // source of the copies.
    CGasAdsMethod doc(method, kHVIEditing);
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(doc.GetAnalysisConditions());
    ASSERT_TRUE(conditions);
    conditions->GetPoAndT().m_poOption = 1;
    ASSERT_TRUE(doc.SaveAsFile(CFileSpec()));
  }
  for (const char16_t* model : {u"K614", u"K618"}) {
    SCOPED_TRACE(CStr(model).ToUtf8());
    CGasAdsSample sample(Path(CStr(model).ToUtf8() + ".SMP"), kHVIEditing);
    // The model has to be set before the copy, because it decides whether the source is changed:
    // K614 turns 1 into 5, while K618 keeps 1.
    sample.GetSubsetFile()->SetAttribute(kAttrProduct, CStr(model));
    ASSERT_TRUE(sample.CopyPartsFromFile(method, true));
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(sample.GetAnalysisConditions());
    ASSERT_TRUE(conditions);
    EXPECT_EQ(conditions->GetPoAndT().m_poOption, CStr(model) == CStr(u"K614") ? 5 : 1);
  }
}

TEST_F(GasAdsSampleTest, CopyPartsOnlyIntoASampleWithoutData) {
  const CFileSpec method = Path("copy.MTH");
  Make<CGasAdsMethod>(method);
  CGasAdsSample sample(Path("new.SMP"), kHVIEditing);
  sample.GetGasAdsSmpInfo()->SetPrepDegasFlag(1);
  sample.SetStatus(kSampleComplete);
  // A sample with status complete refuses the copy and keeps its own tube. Passing true as the
  // second argument lets the copy go ahead despite that status.
  EXPECT_FALSE(sample.CopyPartsFromFile(method, false));
  EXPECT_NE(sample.GetSampleTube()->GetData().description, CStr(u"Tube 7"));
  ASSERT_TRUE(sample.CopyPartsFromFile(method, true));
  EXPECT_EQ(sample.GetSampleTube()->GetData().description, CStr(u"Tube 7"));
  // The flag set before the copy belongs to the sample and survives, although the rest of the
  // parts come from the method.
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetPrepDegasFlag(), 1);
  // The method's counter is 128, yet the sample's stays 0, so the identification control is not
  // copied.
  EXPECT_EQ(sample.GetIdControl()->GetCounter(), 0u);
}

TEST_F(GasAdsSampleTest, KeptPartsSurviveAReadAndWrite) {
  const CFileSpec path = Path("k.SMP");
  Make<CGasAdsSample>(path);
  // The explicit length takes 15 bytes: the leading 5 and the 14 characters of the text.
  const std::string stored = std::string("\x05stored options", 15);
  WriteRaw(path, CGasAdsSample::kReportOptionsType, stored);
  {
    CGasAdsSample sample(path, kHVIEditing);
    ASSERT_FALSE(sample.IsUnusable());
    // Editing another part makes the save a real one, through which the report options must pass
    // unchanged.
    sample.GetGasAdsSmpInfo()->SetLineText(2, u"edited");
    ASSERT_TRUE(sample.SaveAsFile(CFileSpec()));
  }
  CGasAdsSample sample(path, kHVIReading);
  // The report options are held as raw bytes, so a record comes back exactly as stored, without
  // being decoded.
  auto* kept = dynamic_cast<CKeptRecordPart*>(sample.GetReportOptions());
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetBytes(), stored);
  EXPECT_EQ(sample.GetGasAdsSmpInfo()->GetTextField(2), CStr(u"edited"));
}

}  // namespace

namespace {

// Records what an export sends: the keys in call order, with repeats, and the values in maps by
// type. Integers are stored as doubles in floats, so a test looks them up there.
struct CRecordingDictionary : CSampleDictionary {
  std::vector<std::string> keys;
  std::map<std::string, std::string> texts;
  std::map<std::string, double> floats;
  std::map<std::string, std::vector<double>> lists;
  void SetText(const char* key, const std::string& text) override {
    keys.push_back(key);
    texts[key] = text;
  }
  void SetFloat(const char* key, double value) override {
    keys.push_back(key);
    floats[key] = value;
  }
  void SetInt(const char* key, int64_t value) override {
    keys.push_back(key);
    floats[key] = static_cast<double>(value);
  }
  void SetFloatList(const char* key, const std::vector<double>& values) override {
    keys.push_back(key);
    lists[key] = values;
  }
};

TEST_F(GasAdsSampleTest, DictionaryKeysInOrder) {
  CGasAdsSample sample(Path("dict.SMP"), kHVIEditing);
  sample.GetGasAdsSmpInfo()->SetLineText(1, u"Zwölf");
  sample.GetGasAdsSmpInfo()->GetMass().sampleMass = DSampleMass(0.25);
  CRecordingDictionary empty;
  sample.ExportToPython(empty);
  // Seven scalar keys come first and the three list keys last. The list keys are sent even when
  // there are no points.
  EXPECT_EQ(empty.keys, (std::vector<std::string>{"sample description", "sample mass", "analysis gas",
                                                  "average temperature", "model id", "serial number", "port number",
                                                  "relative pressure", "absolute pressure", "quantity adsorbed"}));
  // Text goes out in a one-byte encoding, so the umlaut is the single byte F6 and not the two
  // bytes of UTF-8.
  EXPECT_EQ(empty.texts["sample description"], "Zw\xF6lf");
  EXPECT_EQ(empty.floats["sample mass"], 0.25);
  EXPECT_EQ(empty.floats["average temperature"], sample.GetCollectedData()->GetAnalysisTemperature());
  EXPECT_TRUE(empty.lists["quantity adsorbed"].empty());  // no collected points

  // The adsorption points of the collected data's isotherm.
  CGasAdsCollectedData& data = *sample.GetCollectedData();
  data.SetPoint(0, 76.0, 10.0, 1, true);
  data.SetPoint(1, 380.0, 20.0, 2, true);
  data.SetPoint(2, 200.0, 15.0, 3, true);
  // Only the first two points count as adsorption, so the third, at 200.0, must not appear in the
  // lists.
  data.GetPressureTable().SetAdsorptionCount(2);
  CRecordingDictionary points;
  sample.ExportToPython(points);
  ASSERT_EQ(points.lists["absolute pressure"], (std::vector<double>{76.0, 380.0}));
  EXPECT_DOUBLE_EQ(points.lists["relative pressure"][1], 380.0 / data.GetPo());
  EXPECT_EQ(points.lists["quantity adsorbed"].size(), 2u);

  // An installed source takes the place of the collected points: the list holds 3.5 alone,
  // although the data still has two adsorption points.
  CGasAdsSample::SetIsothermSource([](const CGasAdsSample&, SIsothermLists& lists) {
    lists.quantityAdsorbed = {3.5};
    return true;
  });
  CRecordingDictionary installed;
  sample.ExportToPython(installed);
  EXPECT_EQ(installed.lists["quantity adsorbed"], std::vector<double>{3.5});
  // A source that returns false leaves out the three list keys, so 7 of the 10 keys remain.
  CGasAdsSample::SetIsothermSource([](const CGasAdsSample&, SIsothermLists&) { return false; });
  CRecordingDictionary refused;
  sample.ExportToPython(refused);
  // The source is static and shared by all samples, so it is removed here to keep it from reaching
  // later tests.
  CGasAdsSample::SetIsothermSource(nullptr);
  EXPECT_EQ(refused.keys.size(), 7u);  // the scalar keys only
}

}  // namespace
