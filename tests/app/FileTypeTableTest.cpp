/*
 * Checks that a CFileTypeTable is the file subsystem while it exists, answers type lookups and
 * numbers untitled documents.
 */
#include <memory>

#include <gtest/gtest.h>

#include "app/FileTypeTable.h"
#include "persistence/subsets/CoordSubset.h"

namespace {

struct CStandard : CCoordSubset {
  uint16_t GetSubsetType() const override { return 300; }
  void SetDefaults() override {}
};

TEST(FileTypeTable, IsTheFileSubsystemWhileItExists) {
  EXPECT_EQ(GetFileSubsystem(), nullptr);
  auto table = std::make_unique<CFileTypeTable>();
  EXPECT_EQ(GetFileSubsystem(), table.get());
  {
    CFileTypeTable second;
    EXPECT_EQ(GetFileSubsystem(), &second);
    // Puts the first table back while second is alive, so the check after the block shows that
    // destroying a table that is not installed leaves the installed one in place.
    CFileSubsystem::Install(table.get());
  }
  EXPECT_EQ(GetFileSubsystem(), table.get());
  table.reset();
  EXPECT_EQ(GetFileSubsystem(), nullptr);
}

TEST(FileTypeTable, TypeZeroAndUnknownTypesGiveTheDefaultRecord) {
  CFileTypeTable table;
  CStandard standard;
  CCoordSubset* subset = &standard;
  table.SetFileTypeInfo({300, subset});
  table.SetFileTypeInfo({0, subset});
  EXPECT_EQ(table.GetFileTypeInfo(300).type, 300);
  EXPECT_EQ(table.GetFileTypeInfo(300).defaultSubset, subset);
  // Type 0 was given a subset above and 301 was not set at all, yet both answer type 0 with no
  // subset.
  for (uint16_t type : {0, 301}) {
    EXPECT_EQ(table.GetFileTypeInfo(type).type, 0) << type;
    EXPECT_EQ(table.GetFileTypeInfo(type).defaultSubset, nullptr) << type;
  }
  // A later record for a type replaces the earlier one.
  table.SetFileTypeInfo({300, nullptr});
  EXPECT_EQ(table.GetFileTypeInfo(300).defaultSubset, nullptr);
}

TEST(FileTypeTable, UntitledDocumentsAreNumberedFromOne) {
  CFileTypeTable table;
  EXPECT_EQ(table.GetUntitledCounter(), 0);
  EXPECT_EQ(table.NextUntitledNumber(), 1);
  EXPECT_EQ(table.NextUntitledNumber(), 2);
  EXPECT_EQ(table.GetUntitledCounter(), 2);
}

}  // namespace
