// Instrument addresses and the settings files of the maker's installed programs: IPv4 texts, the first
// free address on a network, and the programs listed in the registry store (HKEY_CLASSES_ROOT and
// HKEY_LOCAL_MACHINE as profile files: a section per key path, "@" the default value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"

// Four dot-separated decimal numbers of 0 to 255, each with an optional sign, nothing else.
bool ParseIPv4(const CStr& text, uint32_t& result);
// "a.b.c.d", the most significant byte first.
CStr FormatIPv4(uint32_t address);

// The first address of the base's network (last octet 2 to 253) that no settings file of the list takes
// ("PCIP" of section "private", "TCPAddr" of the analyzer and degas-unit sections); empty when the base
// does not parse or all are taken.
CStr FindFreeInstrumentAddress(const std::vector<CFileSpec>& settingsFiles, const CStr& base);

// The settings files of the installed programs that exist, from the registry store.
std::vector<CFileSpec> ListInstalledSettingsFiles();
// The profile file that stands for a registry hive ("HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE") under the
// user's configuration folder.
std::string RegistryHiveFile(const std::string& hive);
