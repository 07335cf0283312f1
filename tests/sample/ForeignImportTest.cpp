/*
 * Drives ImportForeignFile with small generated files and a target that records which steps were
 * called, in which order and with what values. The file name decides the kind; a binary record
 * must then have its full size before its parts, its collected data and the finishing step are
 * handed to the target in that order. Text tables take a shorter path through a single call. An
 * unknown kind or a short record returns 0, leaves a text in the errors and reaches no step of the
 * target.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TempFolder.h"
#include "platform/resources/Resources.h"
#include "sample/imports/ForeignImport.h"
#include "sample/PythonFixture.h"

namespace {

// Records what the sample's parts were handed.
class CRecordingTarget : public CForeignImportTarget {
 public:
  // Reading the text at 148 back shows that the block handed over holds the file's bytes. The
  // record is zero-filled, so a five-letter text comes back without padding although ten
  // characters are asked for.
  void ImportKvxParts(CStr&, const CRecordBlock& record) override {
    calls += "kvx-parts " + record.Text(148, 10) + ";";
  }
  void ImportHighPressureParts(CStr&, const NZerith::SData&) override { calls += "hp-parts;"; }
  // Keeps a copy, so that the tests can look at the completed record after the import has
  // returned.
  void ImportOlderParts(CStr&, const SOlderImport& record) override {
    older = record;
    calls += "older-parts;";
  }
  // Two different volumes, so that a test can tell which of them was put into which field.
  std::array<double, 2> GetConditionsFreeSpaceVolumes() const override { return {11.5, 22.5}; }
  void SetStatus(uint16_t value) override { status = value; }
  void ImportCollectedKvx(const CRecordBlock&) override { calls += "kvx-data;"; }
  void ImportCollectedOlder(const SOlderImport&) override { calls += "older-data;"; }
  void FinishImport() override { calls += "finish;"; }
  int ImportTextTable(CStr&, const CFileSpec& file) override {
    calls += "table " + file.GetFileName().ToUtf8() + ";";
    return tableLines;
  }

  std::string calls;
  int tableLines = 0;
  SOlderImport older;
  uint16_t status = 0;
};

class ForeignImport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The import takes its error texts from these resources. Setting them here keeps the checks
    // independent of the real wording.
    platform::resources::SetString(1794, u"unreadable");
    platform::resources::SetString(6603, u"unknown %1%");
    platform::resources::SetString(6638, u"cannot read %1%");
    // Records go one level below the temporary folder, which leaves the folder above them free for
    // gasdat.dat.
    std::filesystem::create_directory(m_dir.Path() / "data");
  }
  // Writes a record of the given size with the fields "(offset, struct format, values)".
  CFileSpec Write(const std::string& name, size_t size, const std::string& fields) {
    // The '<' packs little-endian and without padding, so (2952, '3f', ...) fills exactly the 12
    // bytes from 2952 to 2963. A field that runs past the size makes pack_into raise an error.
    const std::string bytes = sampletest::PythonBytes("out += bytes(" + std::to_string(size) + ")\nfor at, f, *v in [" +
                                                      fields + "]:\n    struct.pack_into('<' + f, out, at, *v)");
    // This is an EXPECT because ASSERT returns without a value, which a function with a result
    // does not allow.
    EXPECT_EQ(bytes.size(), size) << "python3 did not run";
    const auto path = m_dir.Path() / "data" / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return CFileSpec(CStr::FromUtf8(path.string()));
  }
  int Import(const CFileSpec& file) { return ImportForeignFile(target, errors, file, 0); }

  testsupport::TempFolder m_dir{"import"};
  CRecordingTarget target;
  CStr errors;
};

TEST_F(ForeignImport, KindsAreRecognisedIgnoringCase) {
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/sm123.dat")), EForeignKind::Sm);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/Si7.DAT")), EForeignKind::Si);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/sk")), EForeignKind::Sk);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/a.kvx")), EForeignKind::Kvx);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/a.HISH")), EForeignKind::HighPressure);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/XY01.DAT")), EForeignKind::None);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/mcm41.csv")), EForeignKind::Text);
  EXPECT_EQ(RecogniseForeignFile(CFileSpec(u"/d/mcm41.Txt")), EForeignKind::Text);
  // This file is not created: the name alone is enough to refuse it. XY01.DAT has the extension of
  // the older records but none of their leading letters.
  EXPECT_EQ(Import(CFileSpec(CStr::FromUtf8((m_dir.Path() / "XY01.DAT").string()))), 0);
  // rfind with position 0 tests for a prefix, since the rest of the text depends on the temporary
  // path.
  EXPECT_EQ(errors.ToUtf8().rfind("unknown ", 0), 0u);
  EXPECT_TRUE(target.calls.empty());
}

// A table selects no points: the reports' pressure ranges are not made from selections (no finish step, whose
// conversion would close every range), and a table without points imports nothing.
TEST_F(ForeignImport, TextTablesComeInAsEnteredDataWithoutSelectionsConverted) {
  // The recording target opens no file, so these names need not exist. Its line count decides the
  // outcome: 3 gives result 1 and status 4, the status of entered data, and 0 leaves the status
  // alone.
  target.tableLines = 3;
  EXPECT_EQ(Import(CFileSpec(u"/d/mcm41.csv")), 1);
  EXPECT_EQ(target.calls, "table mcm41.csv;");
  EXPECT_EQ(target.status, 4);
  target.calls.clear();
  target.status = 0;
  target.tableLines = 0;
  EXPECT_EQ(Import(CFileSpec(u"/d/empty.TXT")), 0);
  EXPECT_EQ(target.calls, "table empty.TXT;");
  EXPECT_EQ(target.status, 0);
}

TEST_F(ForeignImport, KvxRecordInOrderAndShortFilesRefused) {
  EXPECT_EQ(Import(Write("a.KVX", kKvxRecordSize, "(148, '5s', b'K-990')")), 1);
  EXPECT_EQ(target.calls, "kvx-parts K-990;kvx-data;finish;");
  EXPECT_EQ(target.status, 1);
  target.calls.clear();
  // One byte less than the full record is already refused, before a step of the target runs.
  EXPECT_EQ(Import(Write("b.KVX", kKvxRecordSize - 1, "(0, 'B', 1)")), 0);
  EXPECT_EQ(errors, CStr(u"unreadable"));
  EXPECT_TRUE(target.calls.empty());
  // Without this the check after the SI file would pass on the text left by b.KVX.
  errors.Empty();
  EXPECT_EQ(Import(Write("SI-short.DAT", kOlderRecordSize - 1, "(0, 'B', 3)")), 0);
  EXPECT_EQ(errors, CStr(u"unreadable"));
}

TEST_F(ForeignImport, OlderRecordsAverageCopyAndFillFreeSpace) {
  // SI, measured: averaging over three values; the gas data file lies beside the data folder.
  std::ofstream(m_dir.Path() / "gasdat.dat", std::ios::binary) << std::string(532, 'g');
  // The word at 2950 is the number of values and the floats follow at 2952: (77.1 + 77.3 + 77.5) /
  // 3 = 77.3. They are stored in single precision, hence the tolerance of 1e-5.
  EXPECT_EQ(Import(Write("SI01.DAT", kOlderRecordSize,
                         "(0, 'B', 3), (695, 'B', 1), (2950, 'H', 3), (2952, '3f', 77.1, 77.3, 77.5), (710, 'B', 2)")),
            1);
  EXPECT_EQ(target.calls, "older-parts;older-data;finish;");
  EXPECT_EQ(target.status, 1);
  EXPECT_NEAR(target.older.m_averagedValue, 77.3, 1e-5);
  EXPECT_EQ(target.older.m_gasCode, 2);
  EXPECT_EQ(target.older.m_gasRecord.name, CStr(std::u16string(16, u'\u6767')));  // two bytes 'g' a character
  EXPECT_EQ(target.older.m_gasDataFile.GetFileName(), CStr(u"gasdat.dat"));

  // SK, entered: only the status changes; the word at 1746 is copied to 743. A count that would read
  // into the next field is cut at 20 values.
  target.calls.clear();
  // With the cut the average is 20.0 / 20 = 1.0, as the other 19 values are zero. Uncut, 2950
  // floats would need 11800 bytes, far more than the record has.
  EXPECT_EQ(Import(Write("SK01.DAT", kOlderRecordSize,
                         "(0, 'B', 4), (694, 'B', 1), (2950, 'H', 2950), (2952, 'f', 20.0), (1746, 'H', 513)")),
            1);
  EXPECT_EQ(target.calls, "older-parts;finish;");
  EXPECT_EQ(target.status, 4);
  // 513 is made of the differing bytes 1 and 2, so a copy that moved one byte or swapped them
  // would show.
  EXPECT_EQ(target.older.Block().U16(743), 513);
  EXPECT_FLOAT_EQ(static_cast<float>(target.older.m_averagedValue), 1.0f);
  EXPECT_TRUE(target.older.m_gasDataFile.GetFileName().IsEmpty());

  // SM, entered: free-space values of 0 take the analysis conditions' volumes; no gas data file.
  target.calls.clear();
  std::filesystem::remove(m_dir.Path() / "gasdat.dat");
  // The float at 686 stays 0 and takes the first volume, 11.5, while the 5.5 at 690 is kept. For
  // this kind the word at 1739 is the one copied, to 727.
  EXPECT_EQ(Import(Write("sm02.dat", kOlderRecordSize, "(0, 'B', 4), (690, 'f', 5.5), (1739, 'H', 7)")), 1);
  EXPECT_EQ(target.calls, "older-parts;older-data;finish;");
  EXPECT_FLOAT_EQ(target.older.Block().F32(686), 11.5f);
  EXPECT_FLOAT_EQ(target.older.Block().F32(690), 5.5f);
  EXPECT_EQ(target.older.Block().U16(727), 7);
  EXPECT_TRUE(target.older.m_gasDataFile.IsEmpty());
}

TEST_F(ForeignImport, RefusedHighPressureFileImportsNothing) {
  // Ten bytes cannot be read as high-pressure data. The wording of the error is left open; what
  // counts is that there is one and that the target stays untouched.
  EXPECT_EQ(Import(Write("run.HIsh", 10, "(0, 'B', 0)")), 0);
  EXPECT_FALSE(errors.IsEmpty());
  EXPECT_TRUE(target.calls.empty());
}

}  // namespace
