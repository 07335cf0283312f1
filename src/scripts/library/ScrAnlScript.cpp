/*
 * Stores a script to a stream, rebuilds it from one and compiles it into a script buffer. The
 * stream holds a header of library name, version and step count, then a type number and a record
 * per step. Reading clones the library's prototype for each type number and lets the clone read
 * its own record. Steps read or added by a caller both enter through AddStep, which keeps the
 * recorded-data list in line with the step list.
 */
#include "scripts/library/ScrAnlScript.h"

#include <istream>
#include <ostream>
#include <utility>

#include "persistence/containers/DataArchive.h"
#include "scripts/ScriptVariableTable.h"
#include "scripts/ScrScriptK614.h"

namespace {

// Type number and version byte: the least bytes of a stored step.
constexpr uint64_t kLeastStepBytes = 3;

}  // namespace

bool CScrAnlScript::Read(std::istream& in) {
  Clear();
  CDataArchive archive(in);
  CStr name;
  uint16_t version = 0;
  uint16_t count = 0;
  archive.Transfer(name);
  archive.Transfer(version);
  archive.Transfer(count);
  // An older library version passes; only a newer one is refused. The count is tested here so that
  // a damaged one is caught before the loop starts cloning steps.
  if (!archive.IsGood() || !name.IsEqual(m_library->GetLibraryName()) || version > m_library->GetLibraryVersion() ||
      !archive.CheckCount(count, kLeastStepBytes))
    return false;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t type = 0;
    archive.Transfer(type);
    // A failed transfer leaves no usable type number, so the lookup is skipped and the null
    // prototype takes the same exit as an unknown type.
    const CScrAnlStep* prototype = archive.IsGood() ? m_library->GetStepPrototype(type) : nullptr;
    if (!prototype) {
      Clear();
      return false;
    }
    std::unique_ptr<CScrAnlStep> step = prototype->Clone();
    // The step reads from the same stream right after its type number, so it must consume exactly
    // its own record for the next type number to be found.
    if (!step->Read(in)) {
      Clear();
      return false;
    }
    // Added only after its record is read, so that registration works with the stored members
    // rather than the prototype's.
    AddStep(std::move(step));
  }
  return true;
}

bool CScrAnlScript::Write(std::ostream& out) const {
  CDataArchive archive(out);
  CStr name = m_library->GetLibraryName();
  uint16_t version = m_library->GetLibraryVersion();
  uint16_t count = static_cast<uint16_t>(m_steps.size());
  archive.Transfer(name);
  archive.Transfer(version);
  archive.Transfer(count);
  for (const std::unique_ptr<CScrAnlStep>& step : m_steps) {
    uint16_t type = step->GetTypeNumber();
    archive.Transfer(type);
    if (!archive.IsGood() || !step->Write(out)) return false;
  }
  return archive.IsGood();
}

bool CScrAnlScript::CheckScript() const {
  for (const std::unique_ptr<CScrAnlStep>& step : m_steps)
    if (!step->CheckScript(m_steps)) return false;
  return true;
}

bool CScrAnlScript::Compile(CScrScriptBase& buffer) const {
  for (size_t i = 0; i < m_steps.size(); ++i) {
    // The step's index is its prompt number: a unit's prompt names the step whose text it shows.
    const auto index = static_cast<uint16_t>(i);
    if (!buffer.EmitStepMark(index) || !m_steps[i]->Compile(buffer, index, m_data)) return false;
  }
  return !buffer.HasOverflowed();
}

void CScrAnlScript::AddStep(std::unique_ptr<CScrAnlStep> step) {
  // Registration must come before the move, which leaves the pointer null.
  step->RegisterData(m_data);
  m_steps.push_back(std::move(step));
}

// Both lists go together: the data entries' use counts stand for steps that no longer exist.
void CScrAnlScript::Clear() {
  m_steps.clear();
  m_data.Clear();
}
