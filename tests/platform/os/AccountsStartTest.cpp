#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "platform/os/accounts/Accounts.h"

namespace accounts = platform::accounts;

namespace {

accounts::UserEntry Self() {
  accounts::UserEntry self;
  self.uid = ::getuid();
  self.gid = ::getgid();
  self.name = "self";
  return self;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The started program gets exactly the environment and finds the handoff on its descriptor; it reports
// both through a FIFO, so the test waits on the program, never on the clock.
TEST(AccountsStart, TheProgramGetsTheEnvironmentAndTheHandoff) {
  testsupport::TempFolder folder("start");
  const std::filesystem::path fifo = folder.Path() / "report";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path program = folder.Path() / "program";
  std::ofstream(program) << "#!/bin/sh\n{ /usr/bin/env; echo ---; /bin/cat <&3; } > '" << fifo.string() << "'\n";
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const std::string handoff = std::string("sealed\0bytes", 12);
  ASSERT_EQ(accounts::StartAsUser(program.string(), Self(), {"PATH=/usr/bin:/bin", "ONLY=this"}, handoff), 0);
  const std::string report = ReadAll(fifo);
  const size_t cut = report.find("---\n");
  ASSERT_NE(cut, std::string::npos);
  std::string env = report.substr(0, cut);
  EXPECT_NE(env.find("ONLY=this\n"), std::string::npos) << env;
  EXPECT_EQ(env.find("HOME="), std::string::npos) << env;
  EXPECT_EQ(report.substr(cut + 4), handoff);
  ::waitpid(-1, nullptr, WNOHANG);
}

// A process that already is the user stays as it is; one that is not may not take another user's ids.
TEST(AccountsStart, OnlyAProcessThatMayTakeTheIdentityTakesIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "a privileged process may take any identity";
  accounts::UserEntry other = Self();
  other.uid += 1;
  other.name = "other";
  for (const auto& [user, expected] : {std::pair{Self(), 0}, std::pair{other, EPERM}}) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
      ::_exit(accounts::TakeIdentity(user) == expected && accounts::RunsWhollyAs(user) == (expected == 0) ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << user.name;
  }
  EXPECT_EQ(accounts::StartAsUser("/bin/true", other, {}, ""), EPERM);
}

}  // namespace
