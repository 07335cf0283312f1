// Opening a document or an address with the desktop's default action, as ShellExecute with no verb does:
// "xdg-open" of the system folders is started with an argument array (never through a shell) and the
// system PATH, so the target reaches it as one argument whatever characters it holds. The call returns once the opener
// runs; the opener is reaped in the background.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform::os {

// ShellExecute's answers: above 32 is success.
enum ShellResult : int {
  kShellOutOfResources = 0,
  kShellFileNotFound = 2,
  kShellPathNotFound = 3,
  kShellAccessDenied = 5,
  kShellNoAssociation = 31,
  kShellStarted = 42,
};

// Opens a file path (UTF-8) or an address ("https://...", "mailto:..."). A path that does not exist answers
// kShellFileNotFound (kShellPathNotFound when its folder is missing) without starting anything; an opener
// that cannot be started answers kShellNoAssociation.
int ShellOpen(const std::string& target);

// The program and leading arguments run in place of "xdg-open" (tests name a recording script by its
// absolute path; a bare name is looked up in the system folders); empty
// restores "xdg-open".
void SetShellOpener(std::vector<std::string> command);
// Waits until every opener started so far has ended; answers how many were waited for.
std::size_t WaitForShellOpeners();

}  // namespace platform::os
