// The resource module: texts by numeric id, loaded from the folder "resources" beside the program
// (or the folder named by ALDRANE_RESOURCES). Strings live in strings/*.tsv as "id<TAB>text", UTF-8,
// with the escapes \n \t \\.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::resources {

// The folder in use; found on first use when none was set.
std::string Folder();

// Loads (again) every string table of the folder; false when the folder has no strings.
bool LoadFolder(const std::string& folder);

// Every fault met while loading the string tables of the current folder, as "file:line: message":
// an id defined on a second line (the later line's text is the one in use).
std::vector<std::string> StringProblems();

// The text of a string id, or nothing when the module has none.
std::optional<std::u16string> String(uint32_t id);

// Counts the loads of the folder, so that what is read from it beside the strings follows a reload.
uint64_t LoadGeneration();

// Replaces or adds one text in memory (a language change, or a test).
void SetString(uint32_t id, const std::u16string& text);
void RemoveString(uint32_t id);

// Parses one table line; false for blank lines, comments ('#') and malformed lines.
bool ParseStringLine(const std::string& line, uint32_t& id, std::u16string& text);

// The folder of the running program.
std::string ProgramFolder();

// A message for standard error when the folder the module would use has no string tables (the program was
// moved away from its resources, or ALDRANE_RESOURCES names another folder); empty when it has them.
std::string MissingStringsMessage();

}  // namespace platform::resources
