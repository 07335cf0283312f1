// A stored script: the step library's name and version, then its steps, each as its type number and its
// record. Compiling gives each step a step mark with its index and appends the step's records.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>

#include "scripts/library/ScrAnlStep.h"
#include "scripts/library/ScrDataList.h"

class CScrScriptBase;
class CScrVariableTable;

class CScrAnlScript {
 public:
  explicit CScrAnlScript(const CScrVariableTable& library) : m_library(&library) {}

  // Refuses another library's script, a newer library version, an unknown step type; a step that cannot
  // be read ends the reading and drops what was read.
  bool Read(std::istream& in);
  bool Write(std::ostream& out) const;
  // The steps' checks over the whole list.
  bool CheckScript() const;
  // False when the buffer became full.
  bool Compile(CScrScriptBase& buffer) const;

  // Appends the step and registers its recorded data.
  void AddStep(std::unique_ptr<CScrAnlStep> step);
  void Clear();
  const ScrStepList& GetSteps() const { return m_steps; }
  CScrDataList& GetDataList() { return m_data; }
  const CScrDataList& GetDataList() const { return m_data; }

 private:
  const CScrVariableTable* m_library;
  ScrStepList m_steps;
  CScrDataList m_data;
};
