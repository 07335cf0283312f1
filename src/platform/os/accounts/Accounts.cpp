/*
 * Answers questions about users, groups and password age from the system account database, and
 * switches a process to another user or starts a program as one. User lookups go through the
 * reentrant getpw calls with a local buffer, and FillUser copies the result out before that buffer
 * goes. StartAsUser forks, and its child runs TakeIdentity before the exec, so the program never
 * runs under the starter's identity. A program started this way can collect the starter's bytes
 * with ReadHandoff.
 */
#include "platform/os/accounts/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <shadow.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::accounts {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A maximum age at or beyond this many days counts as no maximum (the shadow tools' convention).
constexpr long kNoMaximumDays = 99999;

// The reentrant lookups report a missing user as success with a null result, so null becomes false
// here.
bool FillUser(const passwd* entry, UserEntry& out) {
  if (entry == nullptr || entry->pw_name == nullptr) return false;
  out.uid = entry->pw_uid;
  out.gid = entry->pw_gid;
  out.name = entry->pw_name;
  out.home = entry->pw_dir != nullptr ? entry->pw_dir : "";
  return true;
}

}  // namespace

bool LookUpUser(const std::string& name, UserEntry& out) {
  if (name.empty()) return false;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (::getpwnam_r(name.c_str(), &entry, buffer.data(), buffer.size(), &result) != 0) return false;
  return FillUser(result, out);
}

std::string CurrentUserName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  UserEntry user;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || !FillUser(result, user))
    return {};
  return user.name;
}

std::string HostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

Membership GroupMembership(const std::string& user, const std::string& group) {
  UserEntry entry;
  if (group.empty() || !LookUpUser(user, entry)) return Membership::Unknown;
  std::vector<char> buffer(65536);
  ::group found{};
  ::group* result = nullptr;
  if (::getgrnam_r(group.c_str(), &found, buffer.data(), buffer.size(), &result) != 0 || result == nullptr)
    return Membership::Unknown;
  // The primary group is compared by gid, because the group's member list usually does not name
  // the users who have it as their primary group.
  if (result->gr_gid == entry.gid) return Membership::Member;
  for (char** member = result->gr_mem; member != nullptr && *member != nullptr; ++member)
    if (user == *member) return Membership::Member;
  return Membership::NotMember;
}

PasswordExpiry ReadPasswordExpiry(const std::string& user) {
  PasswordExpiry expiry;
  if (user.empty()) return expiry;
  const spwd* entry = ::getspnam(user.c_str());
  if (entry == nullptr) return expiry;
  // Day 0 marks a password that must be changed at the next login; expiresAt keeps its initial 0,
  // which lies in the past for any caller comparing times.
  if (entry->sp_lstchg == 0) {
    expiry.kind = PasswordExpiry::Kind::At;
    return expiry;
  }
  // An empty shadow field is read as -1, so a missing change day or maximum age counts as no
  // expiry.
  if (entry->sp_lstchg < 0 || entry->sp_max < 0 || entry->sp_max >= kNoMaximumDays) {
    expiry.kind = PasswordExpiry::Kind::Never;
    return expiry;
  }
  expiry.kind = PasswordExpiry::Kind::At;
  // Both fields count days. A change on day 19000 with a maximum of 90 gives 19090 * 86400 =
  // 1649376000 seconds. Widening to 64 bits first keeps the arithmetic from overflowing a narrower
  // long.
  expiry.expiresAt = (static_cast<int64_t>(entry->sp_lstchg) + entry->sp_max) * kSecondsPerDay;
  return expiry;
}

int TakeIdentity(const UserEntry& user) {
  uid_t ruid = 0, euid = 0, suid = 0;
  if (::getresuid(&ruid, &euid, &suid) != 0) return errno;
  if (ruid == user.uid && euid == user.uid && suid == user.uid) return 0;
  if (euid != 0 && euid != user.uid) return EPERM;
  // The groups and the gid are set before the uid, because a process that has given up uid 0 may
  // no longer change them freely.
  if (::initgroups(user.name.c_str(), user.gid) != 0) {
    // Without the right to set groups the process may go on only with groups the user has itself.
    if (euid == 0) return errno != 0 ? errno : EPERM;
    std::vector<gid_t> own(NGROUPS_MAX + 1);
    const int count = ::getgroups(static_cast<int>(own.size()), own.data());
    if (count < 0) return errno;
    int userCount = NGROUPS_MAX + 1;
    std::vector<gid_t> allowed(static_cast<size_t>(userCount));
    // On success userCount becomes the number of groups found; -1 means the array was too small,
    // and the switch is refused as if a group did not match.
    if (::getgrouplist(user.name.c_str(), user.gid, allowed.data(), &userCount) < 0) return EPERM;
    allowed.resize(static_cast<size_t>(userCount));
    for (int i = 0; i < count; ++i)
      if (std::find(allowed.begin(), allowed.end(), own[static_cast<size_t>(i)]) == allowed.end()) return EPERM;
  }
  if (::setresgid(user.gid, user.gid, user.gid) != 0) return errno;
  // Setting the saved uid as well leaves no earlier uid for the process to return to.
  if (::setresuid(user.uid, user.uid, user.uid) != 0) return errno;
  gid_t rgid = 0, egid = 0, sgid = 0;
  // The ids are read back, so 0 is answered only when all three uids and all three gids are the
  // user's.
  if (!RunsWhollyAs(user) || ::getresgid(&rgid, &egid, &sgid) != 0 || rgid != user.gid || egid != user.gid ||
      sgid != user.gid)
    return EPERM;
  return 0;
}

bool RunsWhollyAs(const UserEntry& user) {
  uid_t ruid = 0, euid = 0, suid = 0;
  return ::getresuid(&ruid, &euid, &suid) == 0 && ruid == user.uid && euid == user.uid && suid == user.uid;
}

std::string ReadHandoff() {
  struct stat st {};
  if (::fstat(kHandoffDescriptor, &st) != 0 || !S_ISFIFO(st.st_mode)) return {};
  // The starter wrote everything before this process existed: what is not there now never comes.
  const int flags = ::fcntl(kHandoffDescriptor, F_GETFL);
  // Non-blocking mode lets read fail with EAGAIN on a drained pipe whose write end is still open
  // somewhere, where it would otherwise wait.
  if (flags < 0 || ::fcntl(kHandoffDescriptor, F_SETFL, flags | O_NONBLOCK) != 0) return {};
  constexpr size_t kLimit = 65536;
  std::string bytes;
  char buffer[4096];
  // At exactly 65536 bytes the loop reads once more, so a longer handoff is noticed and dropped
  // whole below and is not passed on truncated.
  while (bytes.size() <= kLimit) {
    const ssize_t got = ::read(kHandoffDescriptor, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  ::close(kHandoffDescriptor);
  if (bytes.size() > kLimit) bytes.clear();
  return bytes;
}

int StartAsUser(const std::string& program, const UserEntry& user, const std::vector<std::string>& environment,
                const std::string& handoff) {
  if (program.empty()) return ENOENT;
  if (::geteuid() != 0 && ::geteuid() != user.uid) return EPERM;
  // PIPE_BUF is 4096 on Linux, so the bound is 65536 bytes, the usual pipe capacity. Nobody reads
  // yet when the bytes are written, so a write beyond the capacity would block.
  if (handoff.size() > PIPE_BUF * 16) return E2BIG;
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  // The pointers refer to the caller's strings and stay valid through the exec; the null after
  // them ends the array for execve.
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // The handoff goes into a pipe before the child exists (it fits the pipe's buffer); the child finds it
  // on kHandoffDescriptor.
  int given[2];
  if (::pipe2(given, O_CLOEXEC) != 0) return errno;
  const bool written =
      handoff.empty() || ::write(given[1], handoff.data(), handoff.size()) == static_cast<ssize_t>(handoff.size());
  ::close(given[1]);
  if (!written) {
    ::close(given[0]);
    return EIO;
  }
  // The child reports the errno of a failed step through a pipe that closes on a successful exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    int error = errno;
    ::close(given[0]);
    return error;
  }
  pid_t child = ::fork();
  if (child < 0) {
    int error = errno;
    ::close(given[0]);
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) {
    ::close(report[0]);
    int error = TakeIdentity(user);
    if (error == 0) {
      // A descriptor made by dup2 does not carry close-on-exec, but dup2 onto the same number
      // changes nothing, so in that case the flag is cleared by hand.
      const bool placed = given[0] == kHandoffDescriptor ? ::fcntl(given[0], F_SETFD, 0) == 0
                                                         : ::dup2(given[0], kHandoffDescriptor) >= 0;
      if (!placed) error = errno;
    }
    if (error == 0) {
      ::execve(program.c_str(), argv, envp.data());
      error = errno != 0 ? errno : EPERM;
    }
    // The child leaves through _exit, so it does not run the exit handlers or flush the stdio
    // buffers it copied from the parent.
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(given[0]);
  ::close(report[1]);
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // A whole int means that a step before or at the exec failed, and the exiting child is reaped.
  // After a successful exec the read gives 0 bytes, and the running program is not waited for
  // here.
  if (got == static_cast<ssize_t>(sizeof error)) {
    ::waitpid(child, nullptr, 0);
    return error;
  }
  return 0;
}

}  // namespace platform::accounts
