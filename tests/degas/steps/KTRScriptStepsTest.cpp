// The degas step library: its prototypes and variables, a script of every step type stored and read by a
// reader of the stored forms, the reader's refusals, the record balance, and the compiled records.
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/RunProgram.h"
#include "common/TempFolder.h"
#include "degas/link/ScrScriptKTR.h"
#include "degas/steps/KTRScriptSteps.h"
#include "sample/PythonFixture.h"
#include "scripts/library/ScrAnlScript.h"
#include "scripts/ScriptVariableTable.h"

namespace {

using namespace NKTRSteps;

// Registers on each call, so a test may run alone or in any order.
const SScriptVariableTable& Library() {
  RegisterKTRScriptSteps();
  return GetScriptVariableTable(kVariant);
}

// Returns a clone, so that changes made by a test do not reach the library's shared prototype. The
// type must be below 11: beyond that the lookup gives null, which is dereferenced here.
std::unique_ptr<CScrAnlStep> New(uint16_t type) { return Library().GetStepPrototype(type)->Clone(); }

// Casting to a reference makes a wrong step class throw std::bad_cast instead of handing back a
// null pointer.
template <typename T>
T& As(const std::unique_ptr<CScrAnlStep>& step) {
  return dynamic_cast<T&>(*step);
}

// Takes the length from the buffer, because compiled records contain zero bytes that would end a C
// string early.
std::string ScriptBytes(const CScrScriptBase& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Registers the step in a fresh data list before emitting it, so one call has no effect on the
// next. EXPECT is used since gtest's ASSERT macros need a function returning void.
std::string Compiled(CScrAnlStep& step, uint16_t prompt = 0) {
  CScrScriptKTR buffer(1024);
  CScrDataList data;
  step.RegisterData(data);
  EXPECT_TRUE(step.Emit(buffer, prompt, data));
  return ScriptBytes(buffer);
}

// Builds the expected bytes in Python, independently of the C++ record code. rec puts the type and
// the payload length, both 32-bit little-endian, before the payload: rec(0, ...) with two words is
// 0, 8 and then the words. The body is pasted behind "out +=", so it must be an expression.
std::string Fixture(const std::string& body) {
  return sampletest::PythonBytes("def rec(t, p):\n    return struct.pack('<II', t, len(p)) + p\nout += " + body);
}

TEST(KTRStepLibrary, PrototypesInTypeOrderAndTheVariables) {
  const SScriptVariableTable& library = Library();
  ASSERT_EQ(library.GetStepCount(), 11u);
  EXPECT_EQ(library.GetLibraryName().ToUtf8(), "Kestrova");
  EXPECT_EQ(library.GetLibraryVersion(), 1);
  for (uint16_t type = 0; type < 11; ++type) {
    SCOPED_TRACE(type);
    const CScrAnlStep& step = *library.GetStepPrototype(type);
    // A step's type number is also its index in the library; New and the stored scripts depend on
    // that match.
    EXPECT_EQ(step.GetTypeNumber(), type);
    // The two stop steps are not offered to the user; their start steps create them through
    // CreateEndStep.
    EXPECT_EQ(step.IsUserStep(), type != kRecordStop && type != kRepeatStop);
  }
  EXPECT_EQ(library.GetStepPrototype(kRecordStart)->CreateEndStep()->GetTypeNumber(), kRecordStop);
  EXPECT_EQ(library.GetStepPrototype(kRepeatStart)->CreateEndStep()->GetTypeNumber(), kRepeatStop);
  EXPECT_EQ(library.GetStepPrototype(11), nullptr);
  ASSERT_EQ(library.GetVariableCount(), 20u);
  struct SCase {
    size_t position;
    uint16_t name, unit;
    const char* format;
  };
  // Positions do not follow the text ids: position 1 has name 8597, but 4 has 8612 and 5 has 8600.
  const SCase cases[] = {{0, 8596, 10077, "%9.4f"}, {1, 8597, 10077, "%5.2e"},  {4, 8612, 10077, "%9.4f"},
                         {5, 8600, 10063, "%5.2f"}, {16, 8611, 10063, "%5.2f"}, {18, 8614, 10077, "%5.2e"},
                         {19, 8615, 10063, "%5.2f"}};
  for (const SCase& c : cases) {
    const SScriptVariableRef& v = library.At(c.position);
    EXPECT_EQ(v.nameTextId, c.name) << c.position;
    EXPECT_EQ(v.unitTextId, c.unit) << c.position;
    EXPECT_EQ(v.GetFormat().ToUtf8(), c.format) << c.position;
  }
}

TEST(KTRStepLibrary, EveryStepTypeStoredAsTheReaderReadsItAndBackEqual) {
  CScrAnlScript script(Library());
  auto comment = New(kComment);
  As<CScrKTRCommentStep>(comment).m_text = u"REM hi";
  auto record = New(kRecordStart);
  As<CScrKTRRecordStart>(record).m_record.Select(0, true);
  As<CScrKTRRecordStart>(record).m_record.Select(4, true);
  As<CScrKTRRecordStart>(record).m_interval = 2.5;
  auto store = New(kStoreRecording);
  auto& s = As<CScrKTRStoreRecording>(store);
  s.m_record.Select(17, true);
  // Three different texts make their order visible: the reader prints a c b, with text 19 ahead of
  // text 18.
  s.m_text17 = u"a";
  s.m_text18 = u"b";
  s.m_text19 = u"c";
  auto repeat = New(kRepeatStart);
  auto& r = As<CScrKTRRepeatStart>(repeat);
  r.m_mode = 1;
  r.m_maximum.SetValue(5);
  r.m_criterion = 1;
  r.m_slope.SetValue(0.5);
  r.m_interval.SetValue(10);
  r.m_stablePoints.SetValue(12);
  auto servo = New(kSetServo);
  As<CScrKTRSetServo>(servo).m_target.SetValue(500);
  As<CScrKTRSetServo>(servo).m_timeLimit.SetValue(2.5);
  As<CScrKTRSetServo>(servo).m_controlled = 1;
  auto valves = New(kSetValves);
  As<NScrSetValves::CStep>(valves).States() = {0, 2, 2, 2, 2, 2, 1, 2, 0};
  auto temperature = New(kSetTemperature);
  auto& t = As<CScrKTRSetTemperature>(temperature);
  t.m_option = 1;
  t.m_mantles[0].selected = t.m_mantles[0].heaterOn = 1;
  t.m_mantles[0].temperature.SetValue(200);
  auto outgas = New(kMeasureOutgasLeak);
  As<CScrKTRMeasureOutgasLeak>(outgas).m_sensor = 1;
  auto wait = New(kWait);
  As<CScrKTRWait>(wait).m_type = 7;
  As<CScrKTRWait>(wait).m_mantle.SetValue(6);
  As<CScrKTRWait>(wait).m_temperature7.SetValue(300);
  // Goes through pointers because a braced list of unique_ptr would have to copy them. The
  // variables are null afterwards. AddStep adds no stop steps by itself, so the test places them,
  // and the order here gives the numbering of the reader's lines.
  for (auto* step : {&comment, &record}) script.AddStep(std::move(*step));
  script.AddStep(New(kRecordStop));
  script.AddStep(std::move(store));
  script.AddStep(std::move(repeat));
  script.AddStep(New(kRepeatStop));
  for (auto* step : {&servo, &valves, &temperature, &outgas, &wait}) script.AddStep(std::move(*step));

  testsupport::TempFolder folder("ktrscript");
  const std::string path = (folder.Path() / "s.SVT-Q41").string();
  {
    // The inner scope closes the stream, so the bytes are on disk before the Python process opens
    // the file.
    std::ofstream out(path, std::ios::binary);
    ASSERT_TRUE(script.Write(out));
  }
  const auto read =
      testsupport::RunProgram({testsupport::kSystemPython, ALDRANE_TEST_DATA_DIR "/ktr_script_reader.py", path});
  ASSERT_EQ(read.exitCode, 0);
  // The first line holds library name, version and step count. A step's line starts with its type
  // and the version of its stored form, then its fields: "6 2 0 500.0 5.0 2.5 1" is a servo in
  // form 2 with mode 0, target 500, an untouched 5.0, limit 2.5 and controlled 1.
  EXPECT_EQ(read.output,
            "Kestrova 1 11\n"
            "0 1 REM hi\n"
            "1 1 1 Continuous (1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0) 2.5\n"
            "2 1\n"
            "3 1 1 Store (0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0) a c b\n"
            "4 1 1 1.0 5.0 1 0.5 10.0 12.0\n"
            "5 1\n"
            "6 2 0 500.0 5.0 2.5 1\n"
            "7 1 0 2 2 2 2 2 1 2 0\n"
            "8 1 1 1 0 0 0 0 0 1 0 0 0 0 0 200.0 20.0 20.0 20.0 20.0 20.0 10.0 10.0 10.0 10.0 10.0 10.0\n"
            "9 1 0 1 180.0 Outgas Data\n"
            "10 1 7 1.0 1.0 Prompt 0 760.0 0 760.0 1.0 1.0 0 1.0 300.0 20.0 1.0 1.0 6.0 1.0\n");

  std::ifstream in(path, std::ios::binary);
  CScrAnlScript back(Library());
  ASSERT_TRUE(back.Read(in));
  ASSERT_EQ(back.GetSteps().size(), 11u);
  std::ostringstream again;
  ASSERT_TRUE(back.Write(again));
  std::ifstream original(path, std::ios::binary);
  // Comparing bytes also covers the fields this test left at their defaults.
  EXPECT_EQ(again.str(), std::string(std::istreambuf_iterator<char>(original), {}));
  // Each recording step has its block: continuous, store, outgas data (variable 3).
  ASSERT_EQ(back.GetDataList().GetCount(), 3u);
  EXPECT_EQ(back.GetDataList().GetEntries()[2].channels, std::vector<uint16_t>{3});
}

TEST(KTRStepLibrary, ReaderRefusesANewerLibraryAndTheOldServoIsControlled) {
  // A stored string is the byte 0xE0, a 16-bit 1, a 32-bit byte length and UTF-16 text with its
  // terminator included in the length: "Kestrova" has 8 * 2 + 2 = 18 bytes. The raw literal passes
  // the zero escapes on to Python, where a normal one would embed zero bytes in the source.
  const std::string head = R"(
def cstr(t):
    b = t.encode('utf-16le')
    return bytes([0xE0]) + struct.pack('<HI', 1, len(b) + 2) + b + b'\0\0'
)";
  CScrAnlScript script(Library());
  // A step count of 0 leaves the version 2 as the reason for the refusal; the next case keeps
  // version 1 and changes the name.
  std::istringstream newer(sampletest::PythonBytes(head + "out += cstr('Kestrova') + struct.pack('<HH', 2, 0)"));
  EXPECT_FALSE(script.Read(newer));
  std::istringstream other(sampletest::PythonBytes(head + "out += cstr('Quintara') + struct.pack('<HH', 1, 0)"));
  EXPECT_FALSE(script.Read(other));

  // Form 1 of the servo step ends after the time limit. The missing flag is read as 1, and writing
  // the script again produces form 2 with that 1 appended, so an old file does not come back byte
  // for byte.
  std::istringstream old(sampletest::PythonBytes(head + "out += cstr('Kestrova') + struct.pack('<HHHBhddd', 1, 1, 6, 1,"
                                                        " 0, 400.0, 5.0, 2.5)"));
  ASSERT_TRUE(script.Read(old));
  const auto& servo = dynamic_cast<const CScrKTRSetServo&>(*script.GetSteps()[0]);
  EXPECT_EQ(servo.m_controlled, 1);
  std::ostringstream out;
  ASSERT_TRUE(script.Write(out));
  EXPECT_EQ(out.str(),
            sampletest::PythonBytes(head + "out += cstr('Kestrova') + struct.pack('<HHHBhdddh', 1, 1, 6, 2, 0,"
                                           " 400.0, 5.0, 2.5, 1)"));
}

TEST(KTRStepLibrary, RecordBalanceOverTheWholeScript) {
  struct SCase {
    std::vector<uint16_t> steps;
    bool valid;
  };
  // The check compares totals and not nesting: two starts against one stop fail, while a stop
  // ahead of its start passes as long as the numbers agree.
  const SCase cases[] = {{{kRecordStart, kRecordStart, kRecordStop}, false},
                         {{kRecordStart, kRecordStop, kRecordStop, kRecordStart}, true},
                         {{kRecordStop, kRecordStart}, true},
                         {{kComment, kWait}, true}};
  for (const SCase& c : cases) {
    CScrAnlScript script(Library());
    for (uint16_t type : c.steps) script.AddStep(New(type));
    EXPECT_EQ(script.CheckScript(), c.valid);
  }
}

TEST(KTRStepLibrary, CompiledRecords) {
  auto wait = [](int16_t type, double value) {
    CScrKTRWait step;
    step.m_type = type;
    if (type == 0) step.m_minutes.SetValue(value);
    if (type == 1) step.m_seconds.SetValue(value);
    if (type == 7) step.m_mantle.SetValue(value);
    return Compiled(step, 4);
  };
  EXPECT_EQ(wait(0, 1.5), Fixture("rec(0, struct.pack('<II', 90000, 0))"));
  EXPECT_EQ(wait(1, 0.01), Fixture("rec(0, struct.pack('<II', 10, 0))"));
  // 2.01 * 1000 is 2009.9999999999998 in double arithmetic, so truncating would send 2009; the
  // conversion has to round.
  EXPECT_EQ(wait(1, 2.01), Fixture("rec(0, struct.pack('<II', 2010, 0))"));
  // 71582.78 * 60000 is 4294966800, just 495 below the largest 32-bit value. Another hundredth of
  // a minute adds 600 and would no longer fit.
  EXPECT_EQ(wait(0, 71582.78), Fixture("rec(0, struct.pack('<II', 4294966800, 0))"));
  EXPECT_EQ(wait(2, 0), Fixture("rec(1, struct.pack('<II', 0, 4))"));
  EXPECT_EQ(wait(7, 1), Fixture("rec(4, struct.pack('<fIII', 20.0, 0, 0, 0))"));
  // Mantles count from 1 in the step and from 0 in the record, so 6 is sent as 5.
  EXPECT_EQ(wait(7, 6), Fixture("rec(4, struct.pack('<fIII', 20.0, 0, 0, 5))"));

  NScrSetValves::CStep valves(std::make_shared<CScrKTRSetValvesConfig>());
  EXPECT_EQ(Compiled(valves),
            Fixture("rec(6, struct.pack('<30i', *([255] + [0] * 9 + [255] + [0] * 9 + [255] + [0] * 9)))"));
  // The record is three groups of ten numbers, each a list of valve indices closed by 255 and
  // padded with zeros. State 0 puts valves 0 and 8 in the first group, state 1 puts valve 6 in the
  // second, and state 2 puts a valve in neither.
  valves.States() = {0, 2, 2, 2, 2, 2, 1, 2, 0};
  EXPECT_EQ(Compiled(valves),
            Fixture("rec(6, struct.pack('<30i', *([0, 8, 255] + [0] * 7 + [6, 255] + [0] * 8 + [255] + [0] * 9)))"));

  CScrKTRSetServo servo;
  servo.m_controlled = 1;
  servo.m_timeLimit.SetValue(2.5);
  EXPECT_EQ(Compiled(servo), Fixture("rec(8, struct.pack('<ffII', 760.0, 5.0, 150000, 1))"));
  // Mode 1 changes the record type, and the limit and the controlled flag are left out although
  // the step still holds them.
  servo.m_mode = 1;
  EXPECT_EQ(Compiled(servo), Fixture("rec(7, struct.pack('<fi', 0.0, 0))"));

  CScrKTRRepeatStart repeat;
  repeat.m_mode = 1;
  repeat.m_maximum.SetValue(7);
  repeat.m_slope.SetValue(0.25);
  // The maximum goes into the first 16-bit word; the 1 after the slope is the interval, left at
  // its default. Mode 0 below sends the count alone, in a shorter record of another type.
  EXPECT_EQ(Compiled(repeat), Fixture("rec(0x7FF5, struct.pack('<HHIfIII', 7, 0, 0, 0.25, 1, 11, 0))"));
  repeat.m_mode = 0;
  repeat.m_count.SetValue(3);
  EXPECT_EQ(Compiled(repeat), Fixture("rec(0x7FF2, struct.pack('<H6x', 3))"));

  CScrKTRMeasureOutgasLeak outgas;
  outgas.m_sensor = 1;
  // One step compiles to three records in this order. The default time of 180 becomes 180000 in
  // the last.
  EXPECT_EQ(Compiled(outgas), Fixture("rec(0x7FF8, struct.pack('<H6x', 0)) + rec(0x7FF9, struct.pack('<HH4x', 0, 1))"
                                      " + rec(13, struct.pack('<IIII', 0, 1, 180000, 0))"));
  CScrKTRCommentStep comment;
  // Emit still reports success for a comment, as Compiled expects; it just adds no bytes.
  EXPECT_EQ(Compiled(comment), "");
}

}  // namespace
