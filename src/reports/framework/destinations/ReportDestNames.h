// The rules of the destination editors that do not depend on their windows: the file types offered,
// a file-type change, the name typed for the export file and its validity.
#pragma once

#include <cstdint>
#include <vector>

#include "persistence/subsets/ReportDest.h"

// The types the editor lists, PDF first; PDF is written by the platform and always offered unless the
// switch says otherwise.
std::vector<uint16_t> OfferedExportFileTypes(bool offerPdf = true);

// The file spec takes the extension of the new type; the destination stores it.
void ChangeExportFileType(CReportDest& dest, uint16_t fileType);

// The typed name without the extension of the destination's file when it ends with it (any case).
CStr NameWithoutTypeExtension(const CStr& typed, const CFileSpec& spec);

// 0 when the destination's file may be written, 4 when not: the folder must exist, a single file must
// have no wildcards in its name, and the folder text holds no "*" after its first character.
int ValidateExportName(const CFileSpec& spec, const CStr& folderText, bool severalFiles);
