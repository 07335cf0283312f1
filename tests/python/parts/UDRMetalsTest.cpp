// The metal dictionaries of chemisorption data: keys in order, unused stoichiometry slots left out, a later
// metal of a name replacing the earlier one.
#include <gtest/gtest.h>

#include "python/parts/UDRMetals.h"

namespace {

SUDRActiveMetal Metal(const char* name, double weight) {
  SUDRActiveMetal metal;
  metal.name = name;
  metal.atomicWeight = weight;
  metal.metalAtoms = 2;
  metal.oxygenAtoms = 3;
  return metal;
}

TEST(UDRMetals, DictionariesByNameWithTheUsedStoichiometrySlots) {
  SUDRActiveMetal platinum = Metal("Pt", 195.08);
  platinum.stoichiometry[4] = {"H2", 2.0};
  SUDRMetalSample sample;
  sample.activeMetals = {Metal("Pd", 106.42), platinum, Metal("Pd", 106.5)};
  CPyValue metals = CPyValue::Dict();
  EXPECT_TRUE(AddMetalsOfSample(metals, sample));
  ASSERT_EQ(metals.Entries().size(), 2u);
  const CPyValue* pd = metals.Find("Pd");
  ASSERT_NE(pd, nullptr);
  EXPECT_EQ(pd->Entries().size(), 7u);
  EXPECT_EQ(*pd->Find("atomic weight"), CPyValue::Float(106.5));
  EXPECT_EQ(*pd->Find("oxygen atoms"), CPyValue::Int(3));
  const CPyValue* pt = metals.Find("Pt");
  ASSERT_NE(pt, nullptr);
  ASSERT_EQ(pt->Entries().size(), 8u);
  EXPECT_EQ(pt->Entries()[0].first, CPyValue::Str("atomic weight"));
  EXPECT_EQ(pt->Entries()[6].first, CPyValue::Str("density"));
  EXPECT_EQ(*pt->Find("stoichiometry H2"), CPyValue::Float(2.0));
}

}  // namespace
