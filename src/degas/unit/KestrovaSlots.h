// The degas units' sections of the settings file: "Kestrova <n>" for slots 1 to 6 (a slot is configured when
// its "Serial" is not empty) and their count "Kestrovas" of section "private"; how a new unit's serial number
// is checked against this program's units and those of the maker's other applications, and where it goes.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/FileSpec.h"

constexpr int kKTRSlots = 6;
constexpr int kKTRMaxUnits = 4;

CStr KTRSectionName(int unitNumber);
CStr KTRSerialOf(const CFileSpec& settings, int unitNumber);
// The slot indices 0-5 whose "Serial" is not empty, ascending.
std::vector<int> ListConfiguredSlots(const CFileSpec& settings);
// With move, the configured sections are moved to slots 1 to k (whole sections swapped); "Kestrovas"
// becomes k when it differs. Returns k.
int CompactKTRSlots(const CFileSpec& settings, bool move);
// "Kestrovas" of section "private" (0 when missing).
int ReadKTRCount(const CFileSpec& settings);

// A degas unit's serial number configured by another application: its number and two parts of that
// application's settings-file path (its name and its folder).
struct SOtherSerial {
  int32_t number = 0;
  CStr name;
  CStr folder;
};
// The positive serial numbers of units 1-4 of every file but the program's own, each number once.
std::vector<SOtherSerial> CollectOtherSerials(const std::vector<CFileSpec>& files, const CFileSpec& own);
// The leading decimal digits of the text (after blanks) as a number; 0 without digits.
int32_t LeadingDecimal(const CStr& text);

// The outcome of adding a serial number: a message (0: none) and its text, whether the dialog stays open,
// and the unit number written (0: none).
struct SKTRAddResult {
  uint32_t message = 0;
  CStr text;
  bool keepOpen = false;
  int unitNumber = 0;
};
// The checks and the write of the add dialog's OK: the serial used by another application (8414) or here
// (8423) keeps the dialog open; no address outside demonstration units (8415) and no free slot (8416) close
// it; otherwise "Serial" and "TCPAddr" go to the first free section of units 1-4 and the count is compacted.
// The address comes from "PCIP" against every address the files (this program's and the others') use.
SKTRAddResult AddKTRUnit(const CStr& serialText, const CFileSpec& settings, const std::vector<SOtherSerial>& others,
                         const std::vector<CFileSpec>& installed);
// Tells the maker's other applications where this program's settings file is (a failure is ignored).
void WriteProgramRegistryValue(const CFileSpec& settings);
