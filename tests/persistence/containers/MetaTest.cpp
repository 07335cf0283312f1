/*
 * Registers a few small fixture types with the NMeta registry and checks the STypeValue trees that
 * come from describing their objects. RegisterFixtures fills the registry once per process, and
 * the tests that use those types call it before anything else; the data container test registers
 * its own type. Node builds the expected leaves, and trees are compared whole, so value, display,
 * label, bases and members all have to match.
 */
#include <cstddef>
#include <memory>

#include <gtest/gtest.h>

#include "foundation/text/Format.h"
#include "persistence/containers/DataContainer.h"
#include "persistence/containers/Meta.h"

namespace {

using NMeta::STypeValue;

TextFunction Label(const char16_t* text) { return MakeTextFunctionFromText(text); }

struct SPart {
  virtual ~SPart() = default;
  int16_t level = 3;
};
struct SSpecialPart : SPart {
  double weight = 2.5;
};
// No test registers this type, so it drives the unregistered path both on its own and behind an
// SPart pointer.
struct SUnregisteredPart : SPart {};

struct SBaseRecord {
  virtual ~SBaseRecord() = default;
  CStr title = u"base";
};

// Standard layout: described by byte positions.
struct SModes {
  // With usual alignment count sits at offset 8, after two bytes of padding that follow shortMode;
  // offsetof finds this without the registration having to know it.
  int32_t mode = 2;
  int16_t shortMode = 7;
  // Does not fit in 16 bits, so a description that read only two bytes would show another number.
  int32_t count = -70000;
};

struct SRecord : SBaseRecord {
  CStr name = u"tube";
  int16_t flag = 1;
  double ratio = 1.0 / 3.0;
  SModes modes;
  std::unique_ptr<SPart> part;
  double Doubled() const { return ratio * 2; }
};

// Tests may run alone or in any order, so each one that needs the fixtures calls this; the flag
// turns later calls into no-ops.
void RegisterFixtures() {
  static bool done = false;
  if (done) return;
  done = true;
  NMeta::RegisterType<SPart>(Label(u"Part"),
                             {NMeta::MemberOf(&SPart::level, NMeta::DescribeInt16Member(0, Label(u"Level")))});
  NMeta::RegisterType<SSpecialPart>(
      Label(u"Special"), {NMeta::DescribeBasePart<SSpecialPart, SPart>(),
                          NMeta::MemberOf(&SSpecialPart::weight, NMeta::DescribeDoubleMember(0, Label(u"Weight")))});
  NMeta::RegisterType<SBaseRecord>(
      {}, {NMeta::MemberOf(&SBaseRecord::title, NMeta::DescribeTextMember(0, Label(u"Title")))});
  // Knows only the value 2. For others it returns an empty text, which the tree is expected to
  // show as NoValueText.
  auto modeText = [](int32_t v) { return v == 2 ? CStr(u"two") : CStr(); };
  NMeta::RegisterType<SModes>(
      {}, {NMeta::DescribeEnumMember(offsetof(SModes, mode), Label(u"Mode"), modeText),
           NMeta::DescribeEnumMember(offsetof(SModes, shortMode), Label(u"Short"), modeText, 2),
           NMeta::DescribeInt32Member(offsetof(SModes, count), Label(u"Count")), NMeta::DescribeHiddenMember()});
  // The order of this list is the order of tree.members, while the base part goes to tree.bases.
  // The name field is listed twice, the second time with a display function, which changes the
  // display text and leaves the value alone.
  NMeta::RegisterType<SRecord>(
      Label(u"Record"),
      {
          NMeta::DescribeBasePart<SRecord, SBaseRecord>(),
          NMeta::MemberOf(&SRecord::name, NMeta::DescribeTextMember(0, Label(u"Name"))),
          NMeta::MemberOf(&SRecord::name, NMeta::DescribeTextMember(0, Label(u"Upper"),
                                                                    [](const CStr& t) {
                                                                      CStr u = t;
                                                                      return u.MakeUpper();
                                                                    })),
          NMeta::MemberOf(&SRecord::flag,
                          NMeta::DescribeInt16Member(0, Label(u"Flag"), [](int16_t v) { return YesNoText(v != 0); })),
          NMeta::MemberOf(&SRecord::ratio, NMeta::DescribeDoubleMember(0, Label(u"Ratio"))),
          NMeta::MemberOf(&SRecord::modes, NMeta::DescribeNestedRecord<SModes>(0, Label(u"Modes"))),
          NMeta::MakeMemberAccessor<SRecord>([](const SRecord& r) { return r.Doubled(); },
                                             NMeta::DescribeDoubleMember(0, Label(u"Doubled"))),
          NMeta::MemberOf(&SRecord::part, NMeta::ThroughPointer<std::unique_ptr<SPart>>(
                                              NMeta::DescribeNestedRecord<SPart>(0, Label(u"Part")))),
      });
}

STypeValue Node(const char16_t* value, const char16_t* display, const char16_t* label) {
  return STypeValue(CStr(value), CStr(display), Label(label));
}

TEST(Meta, DescribesEveryMemberKind) {
  RegisterFixtures();
  SRecord record;
  record.part = std::make_unique<SSpecialPart>();
  STypeValue tree = NMeta::DescribeObject(&record);

  // The outermost object carries no label, although SRecord was registered as "Record".
  EXPECT_TRUE(tree.value.IsEmpty() && tree.display.IsEmpty() && tree.label.IsEmpty());
  ASSERT_EQ(tree.bases.size(), 1u);
  STypeValue base;
  base.members.push_back(Node(u"base", u"\"base\"", u"Title"));
  EXPECT_EQ(tree.bases[0], base);

  ASSERT_EQ(tree.members.size(), 7u);
  EXPECT_EQ(tree.members[0], Node(u"tube", u"\"tube\"", u"Name"));
  EXPECT_EQ(tree.members[1], Node(u"tube", u"TUBE", u"Upper"));
  EXPECT_EQ(tree.members[2], Node(u"1", YesNoText(true).c_str(), u"Flag"));
  // Doubles are written with 14 significant digits, so 1/3 ends in 3 and the doubled ratio below
  // is rounded up to end in 7.
  EXPECT_EQ(tree.members[3], Node(u"0.33333333333333", u"0.33333333333333", u"Ratio"));
  STypeValue modes = Node(u"", u"", u"Modes");
  // shortMode holds 7, which modeText does not know: the value stays "7" and only the display
  // falls back. The hidden member adds no node, so four describers give three entries.
  modes.members = {Node(u"2", u"two", u"Mode"), Node(u"7", NoValueText().c_str(), u"Short"),
                   Node(u"-70000", u"-70000", u"Count")};
  EXPECT_EQ(tree.members[4], modes);
  EXPECT_EQ(tree.members[5], Node(u"0.66666666666667", u"0.66666666666667", u"Doubled"));

  // The part is described by its dynamic type, with its base part first.
  STypeValue part = Node(u"", u"", u"Part");
  // A base part has an empty label even though SPart is registered as "Part".
  STypeValue partBase;
  partBase.members.push_back(Node(u"3", u"3", u"Level"));
  part.bases.push_back(partBase);
  part.members.push_back(Node(u"2.5", u"2.5", u"Weight"));
  EXPECT_EQ(tree.members[6], part);
}

TEST(Meta, MissingValuesAndUnregisteredTypes) {
  RegisterFixtures();
  SRecord record;
  STypeValue tree = NMeta::DescribeObject(&record);
  ASSERT_EQ(tree.members.size(), 7u);
  // A null pointer still yields its node, with the label kept and NoValueText in both texts, so
  // the positions of members do not depend on the data.
  EXPECT_EQ(tree.members[6], Node(NoValueText().c_str(), NoValueText().c_str(), u"Part"));

  record.part = std::make_unique<SUnregisteredPart>();
  EXPECT_EQ(NMeta::DescribeObject(&record).members[6], Node(u"", u"", u"Part"));

  SUnregisteredPart unregistered;
  EXPECT_EQ(NMeta::DescribeSubset(&unregistered), STypeValue());
  EXPECT_EQ(NMeta::DescribeSubset(static_cast<const SRecord*>(nullptr)), STypeValue());

  // A failed lookup gives an empty entry rather than an error. Its name can be called and returns
  // empty text, but describe must be tested before use.
  const NMeta::STypeEntry& empty = NMeta::FindTypeEntry<SUnregisteredPart>();
  EXPECT_FALSE(empty.describe);
  ASSERT_TRUE(empty.name);
  EXPECT_TRUE(empty.name().IsEmpty());
  EXPECT_EQ(empty.position, 0u);
  EXPECT_FALSE(empty.hasAuxiliary);
}

TEST(Meta, RegistryKeepsFirstEntryAndDescribesByDynamicType) {
  RegisterFixtures();
  // A second registration returns false and leaves the first label and members in place.
  EXPECT_FALSE(NMeta::RegisterType<SPart>(Label(u"Other"), {}));
  EXPECT_EQ(NMeta::FindTypeEntry<SPart>().name().Text(), u"Part");

  SSpecialPart special;
  const SPart* asBase = &special;
  STypeValue once = NMeta::DescribeSubset(asBase);
  EXPECT_EQ(once.members.size(), 1u);  // the weight: described as the dynamic type
  EXPECT_EQ(once, NMeta::DescribeSubset(asBase));
}

// A data container whose base part sits behind another base, so that its address differs from
// the address of the most-derived object.
struct SOther {
  virtual ~SOther() = default;
  int64_t padding = 0;
};
// SOther comes first and has a size of its own, so the CDataContainer part starts at a later
// address. Describing through that base must go back to the start of the whole object before it
// reads value.
class CNestedDC : public SOther, public CDataContainer {
 public:
  double value = 4;
  void SetDefaults() override { value = 0; }
};

TEST(Meta, DataContainerDescribedThroughItsBaseClassPointer) {
  // Static, so that repeating the test within one process does not register the type again.
  static NMeta::TTypeRegistration<CNestedDC> registration(
      {}, {NMeta::MemberOf(&CNestedDC::value, NMeta::DescribeDoubleMember(0, Label(u"Value")))});
  CNestedDC nested;
  const CDataContainer* container = &nested;
  // Guards the point of the test: with equal addresses the description would succeed without any
  // adjustment.
  ASSERT_NE(static_cast<const void*>(container), static_cast<const void*>(&nested));
  STypeValue tree = NMeta::DescribeSubset(container);
  ASSERT_EQ(tree.members.size(), 1u);
  EXPECT_EQ(tree.members[0], Node(u"4", u"4", u"Value"));
}

}  // namespace
