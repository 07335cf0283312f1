#include <cstdio>

#include <gtest/gtest.h>

#include "foundation/messages/MessageTextTable.h"
#include "platform/resources/Resources.h"

namespace {

// A typed number stand-in: a pressure in mmHg shown in mmHg (2 decimals) or kPa (3 decimals).
struct SFakePressure {
  static inline bool kPa = false;
  double value = 0;
  SFakePressure() = default;
  explicit SFakePressure(double v) : value(v) {}
  CStr FormatValue() const {
    char text[64];
    std::snprintf(text, sizeof text, kPa ? "%.3f" : "%.2f", kPa ? value * 0.1333224 : value);
    return CStr::FromUtf8(text);
  }
  CStr GetUnitLabel() const { return kPa ? u"kPa" : u"mmHg"; }
};

// Context of the port-name converter below.
struct SPortNames : CFmtNum::CExpandContext {
  CStr name;
};

// Names a port from the context, and records the name as text.
class CPortNameConverter : public CFmtNum::CExpandType {
 public:
  CStr ConvertInContext(double value, const CFmtNum::CExpandContext& context, const CStr&) const override {
    auto* names = dynamic_cast<const SPortNames*>(&context);
    return names ? names->name + CStr::FromUtf8(" " + std::to_string(static_cast<int>(value))) : CStr();
  }
  bool TakesValue() const override { return true; }
  bool NeedsContext() const override { return true; }
  int32_t GetFieldKind() const override { return CFmtNum::kRecordText; }
  std::shared_ptr<CFmtNum::CExpandType> Clone() const override { return std::make_shared<CPortNameConverter>(); }
};

constexpr uint32_t kTestId = 990100;

class MessageTextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMessageTextTableForTest();
    SFakePressure::kPa = false;
  }
  void TearDown() override {
    ResetMessageTextTableForTest();
    platform::resources::RemoveString(kTestId);
    platform::resources::RemoveString(kTestId + 1);
  }

  static std::string Expand(const char16_t* text, const std::vector<double>& values,
                            std::vector<SMessageField>* fields = nullptr,
                            const CFmtNum::TExpandContextPtr& context = nullptr) {
    platform::resources::SetString(kTestId, text);
    std::vector<SMessageField> recorded;
    std::string result = ExpandMessageText(kTestId, values, context, recorded).ToUtf8();
    if (fields) *fields = recorded;
    return result;
  }
};

TEST_F(MessageTextTableTest, BuiltInTags) {
  struct SCase {
    const char16_t* text;
    std::vector<double> values;
    const char* expected;
    size_t fields;
  };
  const SCase cases[] = {
      {u"p=[2] after [SEC] s", {1.2345, 12.4}, "p=1.23 after 12 s", 2},
      {u"[SEC]", {0.2}, "1", 1},
      {u"[SEC]", {-7}, "1", 1},
      {u"[SEC]|[SEC]", {2.5, 2.49}, "3|2", 2},
      {u"[12a]", {0.5}, "0.500000000000", 1},
      {u"[0]/[1]", {2.6, 3, 99}, "3/3.0", 2},                   // extra values are left over
      {u"[3] and [SEC]", {}, "[3] and [SEC]", 0},               // values exhausted
      {u"[sec] [Unknown] ]x[", {5}, "[sec] [Unknown] ]x[", 0},  // [SEC] is case-sensitive
      {u"open [2", {1}, "open 1.00", 1},                        // a tag may run to the end
  };
  for (const SCase& c : cases) {
    std::vector<SMessageField> fields;
    EXPECT_EQ(Expand(c.text, c.values, &fields), c.expected) << c.expected;
    ASSERT_EQ(fields.size(), c.fields) << c.expected;
    for (size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].kind, SMessageField::kNumeric);
      EXPECT_EQ(fields[i].value, c.values[i]);
    }
  }
}

TEST_F(MessageTextTableTest, NumbersMapToTextIdsThroughRanges) {
  EXPECT_EQ(MessageTextId(1234), 1234u);  // no ranges: the number is the id
  AddTextIdRange(2100, 2127, 8476);
  RegisterMessageRange(2000, 2200, 100);  // overlaps: the earlier range wins
  EXPECT_EQ(MessageTextId(2110), 8486u);
  EXPECT_EQ(MessageTextId(2126), 8502u);
  EXPECT_EQ(MessageTextId(2127), 2127u - 2000u + 100u);
  EXPECT_EQ(MessageTextId(2200), 0u);
  EXPECT_EQ(MessageTextId(1234), 0u);

  platform::resources::SetString(kTestId + 1, u"mapped [1]");
  AddTextIdRange(5000, 5001, static_cast<int32_t>(kTestId + 1));
  std::vector<SMessageField> fields;
  EXPECT_EQ(ExpandMessageText(5000, {2.25}, nullptr, fields).ToUtf8(), "mapped 2.2");
  fields.clear();
  EXPECT_TRUE(ExpandMessageText(2200, {1}, nullptr, fields).IsEmpty());
  EXPECT_TRUE(fields.empty());
}

TEST_F(MessageTextTableTest, TypedNumberTagsFollowTheCurrentUnit) {
  RegisterTextTag(u"[PR2]", CFmtNum::TBasicConverter<SFakePressure>());
  RegisterToken(u"[pr-u]", CFmtNum::TBasicUnitsConverter<SFakePressure>());
  platform::resources::SetString(kTestId, u"Pressure [pr2] [Pr-U] after [SEC] s");

  SExpandedMessage message = SExpandedMessage::SExpandedMessageFromValues(kTestId, {760, 30}, nullptr);
  EXPECT_EQ(message.text.ToUtf8(), "Pressure 760.00 mmHg after 30 s");
  ASSERT_EQ(message.fields.size(), 2u);  // the unit label records nothing
  EXPECT_EQ(message.fields[0].value, 760);
  EXPECT_EQ(message.fields[1].value, 30);

  SFakePressure::kPa = true;
  EXPECT_EQ(ReexpandMessageText(kTestId, message.fields, nullptr).ToUtf8(), "Pressure 101.325 kPa after 30 s");
  SExpandedMessage again = SExpandedMessage::SExpandedMessageFromFields(kTestId, message.fields, nullptr);
  EXPECT_EQ(again.text.ToUtf8(), "Pressure 101.325 kPa after 30 s");
  EXPECT_EQ(again.fields.size(), 2u);

  // Too few fields leave the rest as written; a text field at a numeric tag counts as 0.
  EXPECT_EQ(ReexpandMessageText(kTestId, {SMessageField{SMessageField::kText, 5, u"x"}}, nullptr).ToUtf8(),
            "Pressure 0.000 kPa after [SEC] s");
}

TEST_F(MessageTextTableTest, ContextConvertersRecordTheirText) {
  RegisterTextTag(u"[PORT]", CPortNameConverter());
  auto names = std::make_shared<SPortNames>();
  names->name = u"Port";
  std::vector<SMessageField> fields;
  EXPECT_EQ(Expand(u"[PORT] at [1]", {2, 7.25}, &fields, names), "Port 2 at 7.2");
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0].kind, SMessageField::kText);
  EXPECT_EQ(fields[0].text.ToUtf8(), "Port 2");

  // Re-expansion shows the recorded text, whatever the context says now.
  names->name = u"Station";
  EXPECT_EQ(ReexpandMessageText(kTestId, fields, names).ToUtf8(), "Port 2 at 7.2");
  // A numeric field where text was recorded gives no text: the tag stays.
  EXPECT_EQ(ReexpandMessageText(kTestId, {SMessageField{}, SMessageField{}}, names).ToUtf8(), "[PORT] at 0.0");

  // Without a context the converter produces nothing: the tag stays, but the value was used.
  EXPECT_EQ(Expand(u"[PORT] at [1]", {2, 7.25}, &fields), "[PORT] at 7.2");
}

}  // namespace
