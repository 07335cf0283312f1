// CProblemDiagnosticData: the data of a unit's problem-diagnostic package, bound to its file. No layout of
// the file or of the package is known here: it is not read or written, and the package dialog reports that
// no package was made.
#pragma once

#include "foundation/files/FileSpec.h"

class CInstrumentSystemBase;
class CInstLog;

class CProblemDiagnosticData {
 public:
  explicit CProblemDiagnosticData(const CFileSpec& file) : m_file(file) {}

  const CFileSpec& GetFile() const { return m_file; }
  bool Read() { return false; }
  bool Write() const { return false; }
  // The package dialog; true when a package was made.
  bool RunPackageDialog(CInstrumentSystemBase& /*system*/, CInstLog* /*log*/) { return false; }

 private:
  CFileSpec m_file;
};
