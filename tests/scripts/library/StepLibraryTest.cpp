// The script framework's step library: stored scripts against a struct reader's layout, the refusals of
// the reader, the recorded-data list, the compiled records of recording and closing steps, set valves.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sample/PythonFixture.h"
#include "scripts/library/ScrAnlRecordData.h"
#include "scripts/library/ScrAnlScript.h"
#include "scripts/library/ScrSetValves.h"
#include "scripts/ScriptVariableTable.h"
#include "scripts/ScrScriptK614.h"

namespace {

// A recording step of four channels (codes 10..13) with an interval in seconds.
class CRecordStep : public CScrAnlStep {
 public:
  CRecordStep() : m_record(0, {10, 11, 12, 13}, u"Continuous") {}
  void SetDefaults() override {
    m_record.SetDefaults();
    m_interval = 1.0;
  }
  // Serves both directions, because Transfer reads or writes according to the archive. The order
  // of the two calls is the stored layout: the record data first, then the interval as a double.
  void ReadFields(CDataArchive& archive, uint8_t) override {
    archive.Transfer(m_record);
    archive.Transfer(m_interval);
  }
  // The 1 only fills the version parameter, which ReadFields ignores here.
  void WriteFields(CDataArchive& archive) override { ReadFields(archive, 1); }
  uint16_t GetTypeNumber() const override { return 0; }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CRecordStep>(*this); }
  bool IsRecordStart() const override { return true; }
  // Type 1 is the number under which the library holds the record stop, so the closing step can be
  // found again when a stored script is read.
  std::unique_ptr<CScrAnlStep> CreateEndStep() const override { return std::make_unique<CScrAnlRecordStop>(1); }
  void RegisterData(CScrDataList& data) override { m_record.RegisterData(data); }
  void UnregisterData(CScrDataList& data) override { m_record.UnregisterData(data); }
  bool CanRegisterData(const CScrDataList& data) const override { return m_record.CanRegisterData(data); }
  CStr GetDataName() const override { return m_record.GetName(); }
  // The compiled record takes whole milliseconds, so 2.5 s becomes 2500 and any fraction of a
  // millisecond is cut off.
  bool Emit(CScrScriptBase& buffer, uint16_t, const CScrDataList& data) override {
    return m_record.CompileContinuous(buffer, data, static_cast<uint32_t>(m_interval * 1000));
  }

  CScrAnlRecordData m_record;
  double m_interval = 1.0;
};

// Three valves; compiles the states as one record 6 of three words.
class CValves : public NScrSetValves::CConfig {
 public:
  int GetValveCount() const override { return 3; }
  CStr GetValveLabel(int valve) const override { return CStr(std::u16string(1, u'1' + valve)); }
  // Three ids per valve, one for each state: valve 2 with state 1 gives 100 + 6 + 1 = 107. The
  // valves use 100 to 108, clear of the buttons from 200 on.
  int GetRadioId(int valve, int state) const override { return 100 + 3 * valve + state; }
  uint32_t GetDialogId() const override { return 0; }
  int GetAllStateButtonId(int state) const override { return 200 + state; }
  int GetEarlierStepButtonId() const override { return 203; }
  uint32_t GetNameTextId() const override { return 0; }
  uint16_t GetTypeNumber() const override { return 3; }
  bool Compile(CScrScriptBase& buffer, const std::vector<int16_t>& states) const override {
    std::vector<uint8_t> p;
    // Each state becomes a 32-bit little-endian word with its value in the low byte, which is
    // enough for states 0 to 2. Three valves give 12 bytes, and the record is padded to 16.
    for (int16_t s : states) p.insert(p.end(), {static_cast<uint8_t>(s), 0, 0, 0});
    return buffer.AppendRecord(6, p.data(), static_cast<uint32_t>(p.size()));
  }
};

class StepLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each step's place in this list equals its type number, 0 to 3. Keep it so when adding a
    // step: the tests take prototypes by these numbers, and the stored scripts name steps by them.
    std::vector<std::unique_ptr<CScrAnlStep>> steps;
    steps.push_back(std::make_unique<CRecordStep>());
    steps.push_back(std::make_unique<CScrAnlRecordStop>(1));
    steps.push_back(std::make_unique<CScrAnlRepeatStop>(2));
    steps.push_back(std::make_unique<NScrSetValves::CStep>(std::make_shared<CValves>()));
    library.SetSteps(u"Testlib", 1, std::move(steps));
  }
  // A script of a record block with channels 11 and 13 at 2.5 s, and set valves 0, 1, 2 = open, leave, close.
  void Fill(CScrAnlScript& script) {
    auto record = std::make_unique<CRecordStep>();
    // Select takes the position in the code list, not the code: 1 and 3 pick channels 11 and 13.
    record->m_record.Select(1, true);
    record->m_record.Select(3, true);
    record->m_interval = 2.5;
    script.AddStep(std::move(record));
    // The closing step is added by hand and is a step of its own, which is why the stored script
    // counts three steps.
    script.AddStep(library.GetStepPrototype(1)->Clone());
    auto valves = std::make_unique<NScrSetValves::CStep>(std::make_shared<CValves>());
    valves->States() = {0, 2, 1};
    script.AddStep(std::move(valves));
  }
  // The head supplies the library name, version and step count, and the body is always the same
  // three steps. A test can therefore make the head disagree with the body, for instance by
  // claiming four steps.
  static std::string Stored(const std::string& head) {
    return sampletest::PythonBytes(R"(
def cstr(t):
    b = t.encode('utf-16le')
    return bytes([0xE0]) + struct.pack('<HI', 1, len(b) + 2 if t else 0) + (b + b'\0\0' if t else b'')
)" + head + R"(
out += struct.pack('<H', 0) + bytes([1, 1]) + cstr('Continuous') + struct.pack('<4hd', 0, 1, 0, 1, 2.5)
out += struct.pack('<H', 1) + bytes([1])
out += struct.pack('<H', 3) + bytes([1]) + struct.pack('<3h', 0, 2, 1)
)");
  }

  CScrVariableTable library;
};

TEST_F(StepLibraryTest, StoredScriptHasTheLayoutAndReadsBackEqual) {
  CScrAnlScript script(library);
  Fill(script);
  std::ostringstream out;
  ASSERT_TRUE(script.Write(out));
  const std::string stored = Stored("out += cstr('Testlib') + struct.pack('<HH', 1, 3)");
  ASSERT_FALSE(stored.empty());
  // Compared with bytes packed independently of the writer, so a mistake made alike in writing and
  // reading cannot hide behind a matching round trip.
  EXPECT_EQ(out.str(), stored);

  CScrAnlScript back(library);
  std::istringstream in(stored);
  ASSERT_TRUE(back.Read(in));
  ASSERT_EQ(back.GetSteps().size(), 3u);
  const auto& record = dynamic_cast<const CRecordStep&>(*back.GetSteps()[0]);
  EXPECT_EQ(record.m_record.SelectedCodes(), (std::vector<uint16_t>{11, 13}));
  EXPECT_DOUBLE_EQ(record.m_interval, 2.5);
  EXPECT_EQ(dynamic_cast<const NScrSetValves::CStep&>(*back.GetSteps()[2]).GetStates(),
            (std::vector<int16_t>{0, 2, 1}));
  // The data list is not stored as such: reading the recording step registers its entry again,
  // with the selected codes only.
  ASSERT_EQ(back.GetDataList().GetCount(), 1u);
  EXPECT_EQ(back.GetDataList().GetEntries()[0].channels, (std::vector<uint16_t>{11, 13}));
}

TEST_F(StepLibraryTest, ReaderRefusesOtherLibrariesNewerVersionsUnknownStepsAndShortData) {
  // In order: a foreign library name, version 2 against the library's 1, a missing fourth step, an
  // unknown type, and a count of 60000 with no step data behind it.
  const std::string cases[] = {
      Stored("out += cstr('Other') + struct.pack('<HH', 1, 3)"),
      Stored("out += cstr('Testlib') + struct.pack('<HH', 2, 3)"),
      Stored("out += cstr('Testlib') + struct.pack('<HH', 1, 4)"),  // a fourth step is missing
      sampletest::PythonBytes("out += bytes([0xE0, 1, 0, 16, 0, 0, 0]) + 'Testlib'.encode('utf-16le') + b'\\0\\0'"
                              " + struct.pack('<HHH', 1, 1, 9) + bytes([1])"),  // type 9 is not in the library
      sampletest::PythonBytes("out += bytes([0xE0, 1, 0, 16, 0, 0, 0]) + 'Testlib'.encode('utf-16le') + b'\\0\\0'"
                              " + struct.pack('<HH', 1, 60000)"),
  };
  for (const std::string& bytes : cases) {
    // An empty input would be refused too and let the case pass for the wrong reason.
    ASSERT_FALSE(bytes.empty());
    CScrAnlScript script(library);
    std::istringstream in(bytes);
    EXPECT_FALSE(script.Read(in));
    // Cases that fail late have already read good steps, so a refusal must also drop those and
    // their data entries.
    EXPECT_TRUE(script.GetSteps().empty());
    EXPECT_EQ(script.GetDataList().GetCount(), 0u);
  }
}

TEST_F(StepLibraryTest, CompiledRecordsOfMarksRecordingAndClosingSteps) {
  CScrAnlScript script(library);
  Fill(script);
  script.AddStep(library.GetStepPrototype(2)->Clone());
  CScrScriptBase buffer(1024);
  ASSERT_TRUE(script.Compile(buffer));
  // The expected stream marks each step with 0x7FF1 and its index. Payloads are padded to a
  // multiple of 8 and the length includes the padding: the 0x7FFA record has 12 bytes of fields
  // and a length of 16.
  const std::string expected = sampletest::PythonBytes(R"(
def rec(t, p=b''):
    p += b'\0' * (-len(p) % 8)
    return struct.pack('<II', t, len(p)) + p
def u16(t, v):
    return rec(t, struct.pack('<H', v) + b'\0' * 6)
out += u16(0x7FF1, 0) + u16(0x7FF8, 0) + rec(0x7FF9, struct.pack('<HH', 0, 2))
out += rec(0x7FFA, struct.pack('<HHIHH', 0, 2, 2500, 11, 13))
out += u16(0x7FF1, 1) + rec(0x7FFB)
out += u16(0x7FF1, 2) + rec(6, struct.pack('<3I', 0, 2, 1))
out += u16(0x7FF1, 3) + rec(0x7FF3)
)");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), expected);

  CScrScriptBase store(64);
  CScrDataList data(3);
  CScrAnlRecordData record(0, {0, 1, 2}, u"Store");
  record.Select(2, true);
  record.RegisterData(data);
  ASSERT_TRUE(record.CompileStore(store, data));
  // The 3 given to the data list comes back in the 0x7FF8 record. The last record carries entry 0,
  // one channel and its code 2.
  EXPECT_EQ(
      std::string(reinterpret_cast<const char*>(store.GetData()), store.GetSize()),
      sampletest::PythonBytes("out += struct.pack('<IIH6x', 0x7FF8, 8, 3) + struct.pack('<IIHH4x', 0x7FF9, 8, 0, 1)"
                              " + struct.pack('<IIHHH2x', 0x7FFC, 8, 0, 1, 2)"));
  // A full buffer: the record is dropped and the flag set.
  CScrScriptBase small(40);
  // The first three records need 16 bytes each, 48 in all, so the third no longer fits into 40 and
  // the compile fails.
  EXPECT_FALSE(script.Compile(small));
  EXPECT_TRUE(small.HasOverflowed());
}

TEST_F(StepLibraryTest, DataEntriesAreSharedByNameAndShape) {
  CScrDataList data;
  CScrAnlRecordData a(0, {1, 2, 3}, u"Outgas Data");
  a.Select(0, true);
  // Copies taken after the selection, so both start with channel code 1; only the second then gets
  // another channel and a different shape.
  CScrAnlRecordData same = a;
  CScrAnlRecordData other = a;
  other.Select(1, true);
  a.RegisterData(data);
  // Same name and same channels share one entry and raise its use count to 2. The same name with
  // other channels is refused while that entry exists.
  EXPECT_TRUE(same.CanRegisterData(data));
  same.RegisterData(data);
  EXPECT_FALSE(other.CanRegisterData(data));
  ASSERT_EQ(data.GetCount(), 1u);
  EXPECT_EQ(data.GetEntries()[0].useCount, 2u);
  a.UnregisterData(data);
  // One user is left, so the entry stays. It goes with the second unregistering, which frees the
  // name for the other shape.
  EXPECT_EQ(data.IndexOfEntry(u"Outgas Data"), 0);
  same.UnregisterData(data);
  EXPECT_EQ(data.IndexOfEntry(u"Outgas Data"), -1);
  EXPECT_TRUE(other.CanRegisterData(data));
}

TEST_F(StepLibraryTest, SetValvesDefaultsEarlierStepAndUnknownStates) {
  CScrAnlScript script(library);
  Fill(script);
  script.AddStep(library.GetStepPrototype(3)->Clone());
  const auto& fresh = dynamic_cast<const NScrSetValves::CStep&>(*script.GetSteps()[3]);
  // A new step leaves every valve as it is: state 2 is "leave", so it moves nothing until states
  // are chosen.
  EXPECT_EQ(fresh.GetStates(), (std::vector<int16_t>{2, 2, 2}));
  // The search looks only at steps before the given index: from 3 it finds the valve step at 2,
  // while from 2 there is none.
  EXPECT_EQ(NScrSetValves::FindEarlierStep(script.GetSteps(), 3, 3), script.GetSteps()[2].get());
  EXPECT_EQ(NScrSetValves::FindEarlierStep(script.GetSteps(), 2, 3), nullptr);

  NScrSetValves::CStep read(std::make_shared<CValves>());
  // The bytes start at the version, without the type number that precedes a step in a script.
  // States outside 0 to 2, here 7 and -1, turn into 2, so an unknown value moves no valve.
  std::istringstream in(sampletest::PythonBytes("out += bytes([1]) + struct.pack('<3h', 1, 7, -1)"));
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.GetStates(), (std::vector<int16_t>{1, 2, 2}));
}

TEST(ScriptVariableTable, FormatsAndTheDegasFilePatterns) {
  // The third and fourth numbers are width and decimals, and the fifth picks the notation: 0 gives
  // fixed, 1 gives exponent.
  EXPECT_EQ((SScriptVariableRef{1, 2, 9, 4, 0, {}}).GetFormat().ToUtf8(), "%9.4f");
  EXPECT_EQ((SScriptVariableRef{1, 2, 5, 2, 1, {}}).GetFormat().ToUtf8(), "%5.2e");
  EXPECT_EQ(GetScriptVariableTable(1).GetFilePatterns().size(), 3u);
  EXPECT_EQ(GetScriptVariableTable(1).GetFilePatternTextId(), 1620u);
  EXPECT_TRUE(GetScriptVariableTable(0).GetFilePatterns().empty());
  EXPECT_EQ(GetScriptVariableTable(1).At(99).nameTextId, 0);
}

}  // namespace
