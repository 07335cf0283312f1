// The Linux account database as the user-security layer sees it: users and groups through NSS (exact
// names), the host name as the accounts' domain, the password expiry of the shadow entry where it is
// readable, and the start of a program as another account where the installation allows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::accounts {

struct UserEntry {
  uint32_t uid = 0;
  uint32_t gid = 0;
  std::string name;
  std::string home;
};

// The user of that name; false when there is none.
bool LookUpUser(const std::string& name, UserEntry& out);
// The name of the process's real user; empty when its uid has no entry.
std::string CurrentUserName();
// This computer's name (at most 255 characters); empty when it cannot be read.
std::string HostName();

enum class Membership { Member, NotMember, Unknown };
// Whether the user belongs to the group, by primary group or member list; kUnknown when the group or
// the user cannot be found.
Membership GroupMembership(const std::string& user, const std::string& group);

// The password's expiry from the shadow entry: never (no maximum age), at a time (seconds since 1970,
// 0 when a change is forced), or unreadable (no entry or no right to read it).
struct PasswordExpiry {
  enum class Kind { Never, At, Unreadable } kind = Kind::Unreadable;
  int64_t expiresAt = 0;
};
PasswordExpiry ReadPasswordExpiry(const std::string& user);

// The descriptor on which a started program finds the bytes its starter handed it.
inline constexpr int kHandoffDescriptor = 3;

// Starts the program, without arguments and with exactly the given environment ("NAME=value"), as the
// user, with the handoff bytes readable on kHandoffDescriptor (a pipe). Only a process that may take the
// user's identity (a privileged one, or one whose effective uid is the user's) starts it; otherwise
// EPERM and no child. Answers 0 once the program runs, or the errno value of the step that failed.
int StartAsUser(const std::string& program, const UserEntry& user, const std::vector<std::string>& environment,
                const std::string& handoff);
// Makes the calling process wholly the user: groups, then real, effective and saved gid and uid. A
// process that already is the user in all three uids is left as it is; one whose effective uid is the
// user's takes the rest too, and fails (EPERM) where it would keep groups the user does not have.
// Answers 0 or the errno value of the step that failed.
int TakeIdentity(const UserEntry& user);
// Whether the real, effective and saved uids of the process are all the user's.
bool RunsWhollyAs(const UserEntry& user);
// The bytes a starter handed this process when kHandoffDescriptor is a pipe (at most 64 KiB); the pipe
// is then closed. Empty when there is none; any other descriptor there is left alone.
std::string ReadHandoff();

}  // namespace platform::accounts
