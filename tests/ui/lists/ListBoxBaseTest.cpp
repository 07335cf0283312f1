/*
 * Checks that GetDroppedFiles returns the files only for a drop event that carries data, gives an
 * empty list for another event code or null data, and throws bad_any_cast when the data has
 * another type.
 */
#include <vector>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include "foundation/files/FileSpec.h"
#include "ui/lists/ListBoxBase.h"

namespace {

TEST(DroppedFilesTest, OnlyDropEventsWithDataCarryFiles) {
  boost::any files(std::vector<CFileSpec>{CFileSpec(CStr(u"/a"))});
  boost::any other(42);
  zEvent drop{nullptr, 1, 0, &files, kEventFilesDropped};
  EXPECT_EQ(GetDroppedFiles(&drop).size(), 1u);
  zEvent click{nullptr, 1, 0, &files, kEventClicked};
  EXPECT_TRUE(GetDroppedFiles(&click).empty());
  zEvent empty{nullptr, 1, 0, nullptr, kEventFilesDropped};
  EXPECT_TRUE(GetDroppedFiles(&empty).empty());
  zEvent wrong{nullptr, 1, 0, &other, kEventFilesDropped};
  EXPECT_THROW(GetDroppedFiles(&wrong), boost::bad_any_cast);
}

}  // namespace
