// What the start-up and shut-down of the application ask of subsystems that sit below the shell but are not
// part of this program yet: the notebook of the report editors, the start-up types of the
// analyzer and degas units, the degas-unit chain, the embedded Python and statistical process control. Each
// subsystem implements its interface and installs it at start-up; until one is installed, the call gives
// the least behaviour stated beside it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/runtime/ServiceSlot.h"
#include "foundation/text/Str.h"

class CCoordSubset;
class CFileSubsystem;

// The notebook report list and file.
class CNotebookStartup : public TServiceSlot<CNotebookStartup> {
 public:
  // Makes a notebook report for a file in a hub mode (the heat-of-adsorption report).
  using ReportFactory = std::function<std::unique_ptr<CCoordSubset>(int hubMode, const CFileSpec& file)>;

  CNotebookStartup(const CNotebookStartup&) = delete;
  CNotebookStartup& operator=(const CNotebookStartup&) = delete;
  virtual ~CNotebookStartup() = default;

  // Registers the notebook report factory for subset type 252.
  virtual void RegisterNotebookFactory() = 0;
  // Hands an empty type-252 report list to the file subsystem; false when none could be made.
  virtual bool BuildNotebookReportList(CFileSubsystem& files) = 0;
  // Opens the program's ".NBK" notebook in the settings folder through the factory into the type-252 list.
  virtual bool LoadNotebookFile(CFileSubsystem& files, const ReportFactory& factory) = 0;

 protected:
  CNotebookStartup() = default;
};

// Without a notebook subsystem: nothing registered, nothing loaded, each step succeeds.
inline void RegisterNotebookFactory() {
  if (CNotebookStartup* s = CNotebookStartup::Get()) s->RegisterNotebookFactory();
}
inline bool BuildNotebookReportList(CFileSubsystem& files) {
  CNotebookStartup* s = CNotebookStartup::Get();
  return !s || s->BuildNotebookReportList(files);
}
inline bool LoadNotebookFile(CFileSubsystem& files, const CNotebookStartup::ReportFactory& factory) {
  CNotebookStartup* s = CNotebookStartup::Get();
  return !s || s->LoadNotebookFile(files, factory);
}

// The start-up types of the analyzer (index 0) and degas units (index 1) with their instrument systems.
class CStartupTypes : public TServiceSlot<CStartupTypes> {
 public:
  static constexpr int kAnalyzer = 0;
  static constexpr int kDegas = 1;

  CStartupTypes(const CStartupTypes&) = delete;
  CStartupTypes& operator=(const CStartupTypes&) = delete;
  virtual ~CStartupTypes() = default;

  // Gives the start-up type its units' start-up callback and the value, and posts message 1334 + index to
  // the main window; answers the post's result.
  virtual bool PostStartupType(int index, int32_t value) = 0;
  // Stops and deletes the start-up type's instrument system and resets it.
  virtual void ReleaseStartupType(int index) = 0;
  // Asks the analyzer, then the degas start-up type, whether the program may end; 0 when one refuses.
  virtual uint16_t CanEndOperations(uint16_t argument) = 0;
  // A closing event in each instrument system's log, then the systems go.
  virtual void EndInstrumentSystems() = 0;
  // Calls the start-up callback of the start-up type with the index.
  virtual void StartUnitByIndex(int index) = 0;

 protected:
  CStartupTypes() = default;
};

// Without instrument subsystems there are no start-up types: nothing is posted or started, and the program
// may always end.
inline bool PostStartupType(int index, int32_t value) {
  CStartupTypes* s = CStartupTypes::Get();
  return s && s->PostStartupType(index, value);
}
inline void ReleaseStartupType(int index) {
  if (CStartupTypes* s = CStartupTypes::Get()) s->ReleaseStartupType(index);
}
inline uint16_t CanEndOperations(uint16_t argument) {
  CStartupTypes* s = CStartupTypes::Get();
  return s ? s->CanEndOperations(argument) : uint16_t{1};
}
inline void EndInstrumentSystems() {
  if (CStartupTypes* s = CStartupTypes::Get()) s->EndInstrumentSystems();
}
inline void StartUnitByIndex(int index) {
  if (CStartupTypes* s = CStartupTypes::Get()) s->StartUnitByIndex(index);
}

// The degas and sample-preparation units.
class CDegasStartup : public TServiceSlot<CDegasStartup> {
 public:
  CDegasStartup(const CDegasStartup&) = delete;
  CDegasStartup& operator=(const CDegasStartup&) = delete;
  virtual ~CDegasStartup() = default;

  // The start-up step of the degas-unit chain.
  virtual void StartDegasChain() = 0;
  // The chain's end, once the units have gone.
  virtual void EndDegasChain() {}

 protected:
  CDegasStartup() = default;
};

// Without degas units: no chain.
inline void StartDegasChain() {
  if (CDegasStartup* s = CDegasStartup::Get()) s->StartDegasChain();
}
inline void EndDegasChain() {
  if (CDegasStartup* s = CDegasStartup::Get()) s->EndDegasChain();
}

// The embedded Python of the user-defined reports.
class CPythonStartup : public TServiceSlot<CPythonStartup> {
 public:
  CPythonStartup(const CPythonStartup&) = delete;
  CPythonStartup& operator=(const CPythonStartup&) = delete;
  virtual ~CPythonStartup() = default;

  // When no Python home is set: the text when not empty, else the system's Python home.
  virtual void SetDefaultPythonHome(const CStr& home) = 0;

 protected:
  CPythonStartup() = default;
};

// Without an embedded Python: no home to set.
inline void SetDefaultPythonHome(const CStr& home) {
  if (CPythonStartup* s = CPythonStartup::Get()) s->SetDefaultPythonHome(home);
}

// Statistical process control: its variable tables and its main-menu command.
class CSPCStartup : public TServiceSlot<CSPCStartup> {
 public:
  CSPCStartup(const CSPCStartup&) = delete;
  CSPCStartup& operator=(const CSPCStartup&) = delete;
  virtual ~CSPCStartup() = default;

  // Builds the four process-wide variable tables.
  virtual void BuildSPCVariableTables() = 0;
  // Binds command 1085 of the main menu (and its update handler).
  virtual void BindSPCCommand() = 0;

 protected:
  CSPCStartup() = default;
};

// Without the SPC subsystem: no tables, and command 1085 stays greyed.
inline void BuildSPCVariableTables() {
  if (CSPCStartup* s = CSPCStartup::Get()) s->BuildSPCVariableTables();
}
inline void BindSPCCommand() {
  if (CSPCStartup* s = CSPCStartup::Get()) s->BindSPCCommand();
}
