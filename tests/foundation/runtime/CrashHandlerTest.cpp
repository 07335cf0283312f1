/*
 * Tests a crash handler mostly from the outside: RunHelper spawns a helper program that installs
 * the handler and then fails or ends in a chosen way. The outcome is judged by the helper's wait
 * status, the wait status of the separate dump writer, and the files left in a state folder that
 * belongs to the test. The setup tests instead call the dump type, command line and folder
 * functions in this process. The DumpWriter tests take the crashing program's place and drive the
 * writer through a shared block and two events. Environment changes go through ScopedEnv, so a
 * later test sees the variables as they were.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/TempFolder.h"
#include "foundation/runtime/CrashHandler.h"
#include "platform/os/process/Crash.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace fs = std::filesystem;
namespace crash = platform::crash;

namespace {

// Fixed at compile time by a macro; the tests expect both crash_test_helper and minidump in this
// folder.
const std::string kBinaryDir = ALDRANE_BINARY_DIR;

// Changes one environment variable for the object's lifetime and puts the earlier state back in
// the destructor. A null value means that the variable is unset meanwhile, which differs from
// setting it to an empty string.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    // Copied before the change, because setenv may invalidate the pointer that getenv returned.
    // For a variable that was not set, m_old stays empty and the destructor unsets it again.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
      ::unsetenv(m_name.c_str());
  }

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

struct TempDir : testsupport::TempFolder {
  TempDir() : TempFolder("crash-test-") {}
};

// Looks at the path itself, since lstat does not follow a link. On failure the result is 0xFFFF,
// which has bits outside the 07777 mask and so never equals a real mode.
unsigned Mode(const fs::path& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0xFFFF;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches on the start of the file name. The prefix "hvl-minidump-" picks dumps, "hvl-minidump."
// picks the shared file, and "hvl-minidump" picks both. A missing folder gives an empty list,
// because the error goes into ec instead of being thrown.
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  return out;
}

struct SRun {
  int status = -1;            // the helper's wait status
  std::optional<int> writer;  // the dump writer's wait status, when one was started
  // Reported by the helper on its standard output; they stay 0 when it printed no such line.
  unsigned pid = 0, tid = 0;
  bool installed = false;
};

// Runs the helper program with its own state folder; the test process adopts the orphaned dump
// writer so that its end can be checked too.
SRun RunHelper(const fs::path& program, const std::string& mode, const fs::path& stateHome,
               const std::vector<std::string>& extraEnv = {}, const fs::path& cwd = {}) {
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  // The child gets a rebuilt list, and this process's environment stays as it is. The two
  // variables are left out of the copy so that values from the calling shell cannot decide a test;
  // 15 and 19 are the lengths of the names with their equals sign.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "XDG_STATE_HOME=", 15) != 0 && std::strncmp(*e, "HVL_MINI_DUMP_TYPE=", 19) != 0)
      env.push_back(*e);
  env.push_back("XDG_STATE_HOME=" + stateHome.string());
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // These pointers lead into the strings of env, so env must not grow or change until the spawn is
  // done. The null pointer at the end marks where the list stops.
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = program.string();
  std::string modeArg = mode;
  char* argv[] = {path.data(), modeArg.data(), nullptr};

  int out[2];
  EXPECT_EQ(::pipe(out), 0);
  // The child's standard output becomes the write end of the pipe, and both original descriptors
  // are closed in the child. This process closes its own write end after the spawn; otherwise the
  // read loop below would never see the end of the output.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_addclose(&actions, out[0]);
  ::posix_spawn_file_actions_addclose(&actions, out[1]);
  // Takes effect in the child only, so the working directory of the test process does not move.
  if (!cwd.empty()) ::posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = -1;
  SRun run;
  // posix_spawn returns its error number directly, which is why rc is checked and not errno.
  int rc = ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  EXPECT_EQ(rc, 0) << path;
  std::string text;
  char buffer[256];
  // Reads until the end of the output before waiting for the helper, so that a full pipe cannot
  // block it. An interrupted read is tried again; another error ends the loop.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) != 0;)
    if (n > 0)
      text.append(buffer, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  ::close(out[0]);
  // Without a child there is nothing to wait for; the caller gets status -1 and no writer.
  if (rc != 0) return run;
  ::waitpid(pid, &run.status, 0);
  int ws = 0;
  // The helper is already reaped, so the child expected here is the adopted dump writer, and the
  // call blocks until it ends. With no child left it fails at once and writer stays empty. Since
  // -1 accepts any child, a test must not have another one running when it calls RunHelper.
  if (::waitpid(-1, &ws, 0) > 0) run.writer = ws;
  int installed = 0;
  // sscanf leaves unmatched fields untouched, so output without this line reads as not installed.
  std::sscanf(text.c_str(), "installed %d pid %u tid %u", &installed, &run.pid, &run.tid);
  run.installed = installed == 1;
  return run;
}

// The exit code means something only after WIFEXITED holds; a process killed by a signal has none.
bool ExitedWith(int status, int code) { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
bool KilledBy(int status, int signal) { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }

// Must agree with the path that PrivateDumpFolder("aldrane") builds below XDG_STATE_HOME.
fs::path DumpFolderOf(const fs::path& stateHome) { return stateHome / "aldrane" / "dumps"; }

TEST(CrashHandlerSetup, DumpTypeFollowsTheEnvironment) {
  // A name counts only when it is the whole value in its exact case. Unset, empty, lower-case and
  // combined values fall back to 2.
  struct {
    const char* value;
    uint32_t type;
  } cases[] = {
      {nullptr, 2},
      {"MiniDumpWithHandleData", 4},
      {"MiniDumpValidTypeFlags", 2097151},
      {"MiniDumpNormal", 0},
      {"minidumpwithhandledata", 2},
      {"MiniDumpWithHandleData MiniDumpNormal", 2},
      {"MiniDumpWithHandleDataMiniDumpNormal", 2},
      {"", 2},
  };
  for (const auto& c : cases) {
    ScopedEnv env("HVL_MINI_DUMP_TYPE", c.value);
    EXPECT_EQ(GetMiniDumpType(), c.type) << (c.value ? c.value : "(unset)");
  }
}

TEST(CrashHandlerSetup, CommandLineKeepsEachItemWhole) {
  // The program folder holds a blank, a semicolon and $HOME, which must come through unsplit and
  // unexpanded. The process id 4242 ends the shared file's name, and the time 1700000000 ends the
  // dump's name.
  std::vector<std::string> argv = CCrashHandler::BuildCommandLine(
      "/opt/My Tools; rm -rf $HOME", "/home/u/.local/state/aldrane/dumps", 1700000000, 4242);
  std::vector<std::string> expected = {"/opt/My Tools; rm -rf $HOME/minidump",
                                       "/home/u/.local/state/aldrane/dumps/hvl-minidump.4242",
                                       "hvl-minidump-1700000000", "3", "4"};
  EXPECT_EQ(argv, expected);
}

TEST(CrashHandlerSetup, PrivateDumpFolderIsMadeForTheUserOnly) {
  TempDir tmp;
  {
    ScopedEnv state("XDG_STATE_HOME", (tmp.Path() / "state").c_str());
    fs::path expected = tmp.Path() / "state" / "aldrane" / "dumps";
    EXPECT_EQ(crash::PrivateDumpFolder("aldrane"), expected.string());
    EXPECT_EQ(Mode(expected), 0700u);
    // The parent folder is created with the same closed mode, not just the last one.
    EXPECT_EQ(Mode(expected.parent_path()), 0700u);
    // An existing folder open to others is closed again.
    fs::permissions(expected, fs::perms(0755));
    EXPECT_EQ(crash::PrivateDumpFolder("aldrane"), expected.string());
    EXPECT_EQ(Mode(expected), 0700u);
    // A name that would lead out of the state folder is refused, and the empty string is how a
    // refusal is reported.
    EXPECT_EQ(crash::PrivateDumpFolder("../x"), "");
  }
  {
    // A relative XDG_STATE_HOME is not used; the home folder's state folder is.
    ScopedEnv state("XDG_STATE_HOME", "relative/state");
    // HOME points into the temporary folder too, so the fallback does not touch the real home
    // folder.
    ScopedEnv home("HOME", (tmp.Path() / "home").c_str());
    fs::path expected = tmp.Path() / "home" / ".local" / "state" / "aldrane" / "dumps";
    EXPECT_EQ(crash::PrivateDumpFolder("aldrane"), expected.string());
    EXPECT_EQ(Mode(expected), 0700u);
  }
  {
    // A link in place of the dump folder is refused, and its target left alone.
    ScopedEnv state("XDG_STATE_HOME", (tmp.Path() / "linked").c_str());
    fs::create_directories(tmp.Path() / "linked" / "aldrane");
    fs::create_directories(tmp.Path() / "elsewhere");
    // Set explicitly because the umask decides the mode at creation, and the last check needs a
    // known starting value.
    fs::permissions(tmp.Path() / "elsewhere", fs::perms(0755));
    fs::create_directory_symlink(tmp.Path() / "elsewhere", tmp.Path() / "linked" / "aldrane" / "dumps");
    EXPECT_EQ(crash::PrivateDumpFolder("aldrane"), "");
    EXPECT_EQ(Mode(tmp.Path() / "elsewhere"), 0755u);
  }
}

// The dump writer driven directly: a request without its markers is answered without a dump, and
// an all-zero request ends the writer.
TEST(DumpWriter, IgnoresBadRequestsAndEndsOnAZeroRequest) {
  TempDir tmp;
  fs::path folder = tmp.Path();
  // argv[1] is the path of the shared file: the block is created there first, and the writer finds
  // it through the same argument.
  std::vector<std::string> argv = CCrashHandler::BuildCommandLine(kBinaryDir, folder.string(), 1, ::getpid());
  crash::SSharedBlock block;
  crash::SEvent request, done;
  ASSERT_TRUE(crash::CreateSharedBlock(argv[1], block));
  EXPECT_EQ(Mode(argv[1]), 0600u);
  ASSERT_TRUE(crash::CreateEvent(request));
  ASSERT_TRUE(crash::CreateEvent(done));
  int writer = crash::StartDumpWriter(argv, request.readEnd, done.writeEnd);
  ASSERT_GT(writer, 0);
  // From here the writer holds the only write end of done. Its exit therefore ends a wait on that
  // event, which the last WaitEvent below relies on.
  crash::CloseEnd(done.writeEnd);

  // The process id is that of a running process, so a dead target cannot be the reason for the
  // missing dump. The writer must still answer through done and stay alive for the next request.
  SDumpRequest bad;
  bad.words[crash::kWordEndMarker] = 0x12345678;
  bad.words[crash::kWordProcessId] = static_cast<uint32_t>(::getpid());
  std::memcpy(block.view, bad.words, sizeof bad.words);
  crash::SetEvent(request);
  EXPECT_TRUE(crash::WaitEvent(done, 10000));
  EXPECT_TRUE(FilesIn(folder, "hvl-minidump-").empty());

  std::memset(block.view, 0, crash::kBlockSize);
  crash::SetEvent(request);
  int status = 0;
  // Waiting for the exit comes before the checks below, since the shared file and the write end
  // are sure to be gone only once the writer has ended.
  ASSERT_EQ(::waitpid(writer, &status, 0), writer);
  EXPECT_TRUE(ExitedWith(status, crash::kWriterEnded)) << status;
  EXPECT_FALSE(fs::exists(argv[1]));            // the writer removes the shared file when it ends
  EXPECT_FALSE(crash::WaitEvent(done, 10000));  // no writer left: no waiting
  crash::ReleaseSharedBlock(block);
  crash::CloseEvent(request);
  crash::CloseEvent(done);
}

TEST(DumpWriter, RefusesABadCommandLine) {
  TempDir tmp;
  std::string writerPath = kBinaryDir + "/minidump";
  // In order: an item is missing, the dump name contains a path, the shared file has another name,
  // and the last item is not a number.
  std::vector<std::vector<std::string>> cases = {
      {writerPath, (tmp.Path() / "hvl-minidump.1").string(), "hvl-minidump-1", "3"},
      {writerPath, (tmp.Path() / "hvl-minidump.1").string(), "hvl-minidump-1/../x", "3", "4"},
      {writerPath, (tmp.Path() / "missing").string(), "hvl-minidump-1", "3", "4"},
      {writerPath, (tmp.Path() / "hvl-minidump.1").string(), "hvl-minidump-1", "3", "x4"},
  };
  for (const auto& argv : cases) {
    crash::SEvent request, done;
    ASSERT_TRUE(crash::CreateEvent(request));
    ASSERT_TRUE(crash::CreateEvent(done));
    int writer = crash::StartDumpWriter(argv, request.readEnd, done.writeEnd);
    // Starting still succeeds with a bad command line; the refusal shows only in the writer's exit
    // code.
    ASSERT_GT(writer, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(ExitedWith(status, crash::kWriterBadStart)) << argv[2] << " " << status;
    crash::CloseEvent(request);
    crash::CloseEvent(done);
  }
}

// One way to fail: mode is the helper's argument, dumpHas lists texts that must all appear in the
// dump, and onInstallingThread tells whether the failing thread is the one that installed the
// handler.
struct SCrashCase {
  const char* mode;
  std::vector<const char*> dumpHas;
  bool onInstallingThread;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the mode for a failed
// case instead of the raw bytes of the struct.
void PrintTo(const SCrashCase& c, std::ostream* os) { *os << c.mode; }

class CrashHandlerFatal : public ::testing::TestWithParam<SCrashCase> {};

TEST_P(CrashHandlerFatal, LeavesOneDumpAndExitCodeOne) {
  const SCrashCase& c = GetParam();
  TempDir tmp;
  SRun run =
      RunHelper(kBinaryDir + "/crash_test_helper", c.mode, tmp.Path(), {"HVL_MINI_DUMP_TYPE=MiniDumpWithHandleData"});
  ASSERT_TRUE(run.installed);
  // The handler turns the failure into a plain exit with code 1, so the helper must not appear as
  // killed by the signal.
  EXPECT_TRUE(ExitedWith(run.status, 1)) << run.status;
  ASSERT_TRUE(run.writer.has_value());
  EXPECT_TRUE(ExitedWith(*run.writer, crash::kWriterEnded)) << *run.writer;

  fs::path folder = DumpFolderOf(tmp.Path());
  EXPECT_EQ(Mode(folder), 0700u);
  std::vector<fs::path> dumps = FilesIn(folder, "hvl-minidump-");
  // An ASSERT, because the lines below index the first element.
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0].extension(), ".dump");
  EXPECT_EQ(Mode(dumps[0]), 0600u);
  EXPECT_TRUE(FilesIn(folder, "hvl-minidump.").empty()) << "shared file left behind";

  std::string dump = ReadFile(dumps[0]);
  // Type 4 is what MiniDumpWithHandleData, passed in the helper's environment above, maps to.
  EXPECT_NE(dump.find("dump type: 4\n"), std::string::npos);
  EXPECT_NE(dump.find("process: " + std::to_string(run.pid) + "\n"), std::string::npos) << dump;
  EXPECT_NE(dump.find("installing thread: " + std::to_string(run.tid) + "\n"), std::string::npos);
  // The newline belongs to the search text: without it, thread 123 would also be found in a line
  // for thread 1234.
  bool sameThread = dump.find("failing thread: " + std::to_string(run.tid) + "\n") != std::string::npos;
  EXPECT_EQ(sameThread, c.onInstallingThread);
  for (const char* text : c.dumpHas) EXPECT_NE(dump.find(text), std::string::npos) << text << "\n" << dump;
  EXPECT_NE(dump.find("--- maps\n"), std::string::npos);
  EXPECT_NE(dump.find("crash_test_helper"), std::string::npos);
  EXPECT_NE(dump.find("--- stack: "), std::string::npos) << dump.substr(dump.find("--- stack"));
}

// The mode also serves as the test's name, so a new mode must be unique and made of characters
// that GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(
    Failures, CrashHandlerFatal,
    ::testing::Values(
        SCrashCase{
            "segv", {"fault: fatal signal\n", "signal: 11 (SIGSEGV)", "fault address: 0x0000000000000000\n"}, true},
        SCrashCase{"overflow", {"signal: 11 (SIGSEGV)"}, true}, SCrashCase{"abort", {"signal: 6 (SIGABRT)"}, true},
        SCrashCase{"throw", {"fault: unhandled exception\n", "message: helper failure\n"}, true},
        // Two threads fail at once: one dump, from one of them.
        SCrashCase{"threads", {"signal: 11 (SIGSEGV)"}, false}),
    [](const auto& test) { return std::string(test.param.mode); });

TEST(CrashHandlerShutdown, TerminationRequestsAndNormalExitLeaveNoDump) {
  struct {
    const char* mode;
    int signal;      // the helper ends by this signal, or 0: it exits with code 0
    int writerExit;  // how the dump writer ended
  } cases[] = {
      {"term", SIGTERM, crash::kWriterOrphaned},
      {"int", SIGINT, crash::kWriterOrphaned},
      {"exit", 0, crash::kWriterEnded},  // told to end by the all-zero request
  };
  for (const auto& c : cases) {
    TempDir tmp;
    SRun run = RunHelper(kBinaryDir + "/crash_test_helper", c.mode, tmp.Path());
    ASSERT_TRUE(run.installed) << c.mode;
    // A termination request must still end the helper by that very signal, so its parent sees the
    // usual wait status.
    EXPECT_TRUE(c.signal ? KilledBy(run.status, c.signal) : ExitedWith(run.status, 0)) << c.mode << " " << run.status;
    ASSERT_TRUE(run.writer.has_value()) << c.mode;
    EXPECT_TRUE(ExitedWith(*run.writer, c.writerExit)) << c.mode << " " << *run.writer;
    fs::path folder = DumpFolderOf(tmp.Path());
    // This prefix covers dumps and the shared file alike, so neither may remain.
    EXPECT_TRUE(FilesIn(folder, "hvl-minidump").empty()) << c.mode;
  }
}

TEST(CrashHandlerPlacement, WithoutTheWriterNothingIsInstalled) {
  TempDir tmp;
  // Only the helper is copied here, so it has no minidump program beside it. The handler must then
  // stay out, and the fault kills the helper in the default way.
  fs::path alone = tmp.Path() / "no writer";
  fs::create_directory(alone);
  fs::copy_file(kBinaryDir + "/crash_test_helper", alone / "crash_test_helper");
  SRun run = RunHelper(alone / "crash_test_helper", "segv", tmp.Path() / "state");
  EXPECT_FALSE(run.installed);
  EXPECT_TRUE(KilledBy(run.status, SIGSEGV)) << run.status;
  // Empty when RunHelper's second waitpid found no child, which shows that no writer was started.
  EXPECT_FALSE(run.writer.has_value());
  EXPECT_TRUE(FilesIn(DumpFolderOf(tmp.Path() / "state"), "hvl-minidump").empty());
}

TEST(CrashHandlerPlacement, ProgramFolderWithBlanksAndShellCharacters) {
  TempDir tmp;
  // If this path ever went through a shell, the embedded commands would create pwned or pwned2 in
  // the working directory. The helper is started in tmp.Path() for that reason.
  fs::path folder = tmp.Path() / "My Tools;touch pwned;$(touch pwned2)'\"";
  fs::create_directory(folder);
  fs::copy_file(kBinaryDir + "/crash_test_helper", folder / "crash_test_helper");
  fs::copy_file(kBinaryDir + "/minidump", folder / "minidump");
  SRun run = RunHelper(folder / "crash_test_helper", "segv", tmp.Path() / "state", {}, tmp.Path());
  ASSERT_TRUE(run.installed);
  EXPECT_TRUE(ExitedWith(run.status, 1)) << run.status;
  EXPECT_EQ(FilesIn(DumpFolderOf(tmp.Path() / "state"), "hvl-minidump-").size(), 1u);
  // The prefix matches both file names.
  EXPECT_TRUE(FilesIn(tmp.Path(), "pwned").empty());
}

}  // namespace
