// The process's environment variables, and the fixed search folders of the helpers the program starts.
#pragma once

#include <string>
#include <vector>

namespace platform::environment {

// The variable's value; empty when it is not set.
std::string Get(const std::string& name);
// Every "NAME=value" entry, in the environment's order.
std::vector<std::string> Entries();

// The PATH handed to the programs this program starts: system folders only, never the caller's.
inline constexpr char kSystemPath[] = "/usr/bin:/bin";
// The helper of that name in the system folders, as an absolute path; empty when none is there. A name
// with a slash is answered as it stands.
std::string SystemProgram(const std::string& name);
// The folders SystemProgram searches, in place of kSystemPath's (tests); empty restores them.
void SetSystemFolders(std::vector<std::string> folders);
// This environment with PATH set to kSystemPath, for a helper's start.
std::vector<std::string> HelperEntries();

}  // namespace platform::environment
