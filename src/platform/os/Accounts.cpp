/*
 * Looks up users, group membership and password ages in the system's account databases, and starts
 * a program under a given user's identity. The passwd and group lookups use the reentrant calls
 * with local buffers, and FillUser copies the needed fields out, so no result points into a buffer
 * that has gone. GroupMembership builds on LookUpUser to learn the primary group. StartAsUser
 * forks, switches identity in the child and learns through a pipe whether the exec succeeded.
 */
#include "platform/os/Accounts.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <shadow.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::accounts {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// A maximum age at or beyond this many days counts as no maximum (the shadow tools' convention).
constexpr long kNoMaximumDays = 99999;

// A lookup without a match can succeed and still leave the entry pointer null, so the null check
// here serves both callers.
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
  // The primary group is recorded in the passwd entry and often missing from the group's own
  // member list, so it is compared by id first.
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
  // A last-change day of 0 means the password must be changed at the next login; expiresAt keeps
  // its default.
  if (entry->sp_lstchg == 0) {
    expiry.kind = PasswordExpiry::Kind::At;
    return expiry;
  }
  // Empty shadow fields are read as -1, so a negative value means that no limit is set.
  if (entry->sp_lstchg < 0 || entry->sp_max < 0 || entry->sp_max >= kNoMaximumDays) {
    expiry.kind = PasswordExpiry::Kind::Never;
    return expiry;
  }
  expiry.kind = PasswordExpiry::Kind::At;
  // Both fields count days: a change on day 19000 with a maximum of 90 gives 19090 * 86400 =
  // 1649376000 seconds.
  expiry.expiresAt = (static_cast<int64_t>(entry->sp_lstchg) + entry->sp_max) * kSecondsPerDay;
  return expiry;
}

int StartAsUser(const std::string& program, const UserEntry& user, const std::vector<std::string>& environment) {
  if (program.empty()) return ENOENT;
  // Switching to another user needs root; a process that already runs as the user needs no switch.
  if (::geteuid() != 0 && ::geteuid() != user.uid) return EPERM;
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // The child reports the errno of a failed step through a pipe that closes on a successful exec.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return errno;
  pid_t child = ::fork();
  if (child < 0) {
    // The close calls may overwrite errno, so it is saved first.
    int error = errno;
    ::close(report[0]);
    ::close(report[1]);
    return error;
  }
  if (child == 0) {
    ::close(report[0]);
    // The order matters: after setuid the process has lost the right to change its groups.
    bool switched = ::geteuid() == user.uid || (::initgroups(user.name.c_str(), user.gid) == 0 &&
                                                ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0);
    if (switched) ::execve(program.c_str(), argv, envp.data());
    int error = errno != 0 ? errno : EPERM;
    ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  // The parent's write end must be closed by now, or the read would never see the end of the pipe
  // after a successful exec.
  int error = 0;
  ssize_t got;
  do {
    got = ::read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // A whole int is the child's errno, and the child is exiting, so it is reaped here. Zero bytes
  // mean that the exec closed the pipe.
  if (got == static_cast<ssize_t>(sizeof error)) {
    ::waitpid(child, nullptr, 0);
    return error;
  }
  return 0;
}

}  // namespace platform::accounts
