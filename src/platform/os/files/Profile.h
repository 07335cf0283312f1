// Profile (INI) files with the results of the Windows private-profile functions: sections "[name]" and
// lines "key=value", section and key names matched without regard to case (first match wins), values
// trimmed and freed of one pair of enclosing quotes, defaults for whatever is missing. Files are read
// whole at every call (nothing is cached); every write locks the file, writes a complete new copy beside
// it and renames the copy over the file, so a failed write leaves the old file as it was; a write that
// would leave the file as it is does not touch it.
// Files are read as UTF-16LE (with byte-order mark), UTF-8 or Windows-1252 text and written back as
// UTF-16LE when they were that, else as UTF-8; a file's line ends (CR LF or LF) are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::profile {

// The key's value, or the default (without its trailing blanks) when the file, section or key is missing;
// at most bufferSize - 1 characters (nothing for a size of 0).
std::u16string GetString(const std::string& file, std::u16string_view section, std::u16string_view key,
                         std::u16string_view defaultValue, size_t bufferSize);

// The key's value read as a decimal integer (leading blanks, an optional sign, digits up to the first
// other character; no digits give 0); the default when the key is missing or its value is empty.
int32_t GetInt(const std::string& file, std::u16string_view section, std::u16string_view key, int32_t defaultValue);

// Sets the key, creating the file and the section when they are missing. False when the file cannot be
// written, or when a name or the value holds a line break (it would write other keys than this one).
bool WriteString(const std::string& file, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value);

// The section's lines ("key=value" entries and others), trimmed, blank lines left out; empty when the
// section is missing.
std::vector<std::u16string> GetSection(const std::string& file, std::u16string_view section);

// The names of the file's sections in file order; empty when the file is missing.
std::vector<std::u16string> GetSectionNames(const std::string& file);

// Replaces the section's lines by the entries (blank ones skipped), creating the section when missing;
// no entries leave the section with its header only.
bool WriteSection(const std::string& file, std::u16string_view section, const std::vector<std::u16string>& entries);

// Gives each of the two sections the other's lines, in one write.
bool SwapSections(const std::string& file, std::u16string_view sectionA, std::u16string_view sectionB);

}  // namespace platform::profile
