// The user's own list of trusted user report scripts. A script from a report runs only when the SHA3-256
// digest of its stored text is on the list; importing, editing and dropping in a script trust it. The list
// lives in the user's configuration folder, whichever settings file the program runs with.
#pragma once

#include <string>

#include "foundation/text/Str.h"

// $XDG_CONFIG_HOME/Harvelle/trusted-scripts ($HOME/.config when the variable is unset); empty without either.
std::string TrustedScriptsFile();

// The digest of the script's text as stored (UTF-8, line ends as they are).
std::string ScriptDigest(const CStr& text);

// An unreadable list, or one that another user may write, trusts nothing.
bool IsScriptTrusted(const CStr& text);
// Adds the script's digest (the file rewritten whole, atomically); false when the list cannot be written.
bool TrustScript(const CStr& text);
