/*
 * Checks that an authentication log over its size limit is emptied before a new entry is appended,
 * and that the file ends up readable and writable by its owner alone.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/TempFolder.h"
#include "platform/os/Clock.h"
#include "security/accounts/AccountCheck.h"

namespace {

TEST(AuthLog, ALogBeyondItsLimitIsEmptiedBeforeTheNextEntry) {
  testsupport::TempFolder folder("authlog");
  NAccountCheck::SetAuthLogFolder(folder.Path().string());
  const std::filesystem::path log = folder.Path() / "auth.log";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  platform::clock::FakeClock clock(0, 1781704800);  // Wed Jun 17 14:00:00 2026 UTC
  const std::string entry = "Wed Jun 17 14:00:00 2026\n  denied\n";
  // The limit is inclusive: a file of exactly kAuthLogLimit bytes keeps its contents and grows by
  // the 34-byte entry, while one byte more leaves only the entry.
  for (uint64_t size : {uint64_t{0}, NAccountCheck::kAuthLogLimit, NAccountCheck::kAuthLogLimit + 1}) {
    std::filesystem::remove(log);
    if (size > 0) std::ofstream(log, std::ios::binary) << std::string(size, 'a');
    NAccountCheck::WriteAuthLog(CStr(u"denied"));
    const uint64_t expected = size > NAccountCheck::kAuthLogLimit ? entry.size() : size + entry.size();
    EXPECT_EQ(std::filesystem::file_size(log), expected) << size;
    std::ifstream in(log, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_TRUE(text.ends_with(entry)) << size;
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    // For sizes above 0 the file already exists with the mode std::ofstream gave it, so creating
    // new files as 0600 would not be enough to pass.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  NAccountCheck::SetAuthLogFolder("");
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
