/*
 * Holds the scripts in a vector in the order they were added and finds them by identifier with a
 * linear search. Identifiers come from a counter that is stored with the scripts, so references to
 * them still hold after loading. Identifier 0 means no script throughout: it is the answer of a
 * failed add, and lookups and removal refuse it. The same data also feeds a member description
 * that shows a checksum in place of the text.
 */
#include "python/library/UDRScripts.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "foundation/numbers/Crc16.h"
#include "foundation/text/Format.h"
#include "persistence/containers/Meta.h"

namespace {

// Identifier, an empty name and text (7 bytes each) and a flag: the least bytes of one stored script.
constexpr uint64_t kLeastScriptBytes = 4 + 7 + 7;

constexpr uint32_t kTextMember = 3642;

bool RegisterScriptsDescription() {
  NMeta::SMemberEntry entry;
  entry.name = NMeta::EmptyTextFunction();
  entry.describe = [](const NMeta::SMemberDesc& desc, NMeta::STypeValue& node) -> NMeta::STypeValue& {
    // Without an object there are no scripts to walk, so an empty member stands in.
    if (!desc.address) return NMeta::AddEmptyMember(desc, node);
    const auto& scripts = *static_cast<const CUDRScripts*>(desc.address);
    NMeta::STypeValue child(CStr(), CStr(), desc.label);
    uint32_t position = 0;
    for (const SUDRScript& script : scripts) {
      // The position is raised before use, so the first script is shown as 1.
      const CStr value = ScriptMemberText(++position, script);
      child.members.emplace_back(value, value, TextFunction());
    }
    node.members.push_back(std::move(child));
    return node;
  };
  return NMeta::RegisterType<CUDRScripts>(NMeta::EmptyTextFunction(), {std::move(entry)});
}

}  // namespace

uint16_t ScriptTextCrc(const CStr& text) {
  // The checksum covers the bytes WriteBinary produces, not the bare characters, so a change to
  // that form changes the value shown.
  std::ostringstream out;
  text.WriteBinary(out);
  const std::string bytes = out.str();
  return UpdateCrc16(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0);
}

CStr ScriptMemberText(uint32_t position, const SUDRScript& script) {
  return CStr(MakeFormatFromId(kTextMember) % position % script.m_name % ScriptTextCrc(script.m_text));
}

CUDRScripts::CUDRScripts(uint32_t maxCount) : m_maxCount(maxCount) {
  // The function-local static makes the registration run once, at the first library constructed.
  static const bool registered = RegisterScriptsDescription();
  (void)registered;
}

void CUDRScripts::SetDefaults() {
  // Numbering starts again at 1, so identifiers kept from before a clear may later name other
  // scripts.
  m_nextId = 1;
  m_scripts.clear();
}

// Storing and loading must transfer the same fields in the same order. Any new field needs a
// higher version and a version test on the loading side.
void CUDRScripts::SerializeMembers(CDataArchive& archive, uint8_t version) {
  if (archive.IsStoring()) {
    uint32_t count = GetScriptCount();
    archive.Transfer(count);
    archive.Transfer(m_nextId);
    for (SUDRScript& script : m_scripts) {
      archive.Transfer(script.m_id);
      archive.Transfer(script.m_name);
      archive.Transfer(script.m_text);
      archive.Transfer(script.m_flag);
    }
    return;
  }
  SetDefaults();
  uint32_t count = 0;
  archive.Transfer(count);
  archive.Transfer(m_nextId);
  if (!archive.IsGood()) return;
  // A count beyond the bytes left fails before anything is made.
  if (!archive.CheckCount(count, kLeastScriptBytes - (version >= 2 ? 0 : 4))) {
    archive.SetFail();
    SetDefaults();
    return;
  }
  // Scripts are collected apart and moved into place only after the last one was read, so an
  // archive that breaks off midway leaves an empty library, not half of one.
  std::vector<SUDRScript> read;
  for (uint32_t i = 0; i < count && archive.IsGood(); ++i) {
    SUDRScript script;
    archive.Transfer(script.m_id);
    archive.Transfer(script.m_name);
    archive.Transfer(script.m_text);
    // Version 1 has no flag in the archive; such scripts keep the default of 1.
    if (version >= 2) archive.Transfer(script.m_flag);
    read.push_back(std::move(script));
  }
  if (!archive.IsGood()) {
    SetDefaults();
    return;
  }
  m_scripts = std::move(read);
}

uint32_t CUDRScripts::AddScript(const CStr& name, const CStr& text) {
  if (GetScriptCount() >= m_maxCount) return 0;
  SUDRScript script;
  // The counter only goes up here, so a removed identifier is not handed out again: after adding 1
  // and 2 and removing 2, the next script is 3.
  script.m_id = m_nextId++;
  script.m_name = name;
  script.m_text = text;
  m_scripts.push_back(std::move(script));
  return m_scripts.back().m_id;
}

bool CUDRScripts::RemoveScript(uint32_t id) {
  if (id == 0) return false;
  const size_t before = m_scripts.size();
  std::erase_if(m_scripts, [id](const SUDRScript& s) { return s.m_id == id; });
  // True only if something was erased; an unknown identifier leaves the list as it was.
  return m_scripts.size() < before;
}

// The pointer leads into the vector, so adding or removing a script may invalidate it; do not keep
// it across such calls.
const SUDRScript* CUDRScripts::Find(uint32_t id) const {
  if (id == 0) return nullptr;
  const auto it = std::find_if(m_scripts.begin(), m_scripts.end(), [id](const SUDRScript& s) { return s.m_id == id; });
  return it == m_scripts.end() ? nullptr : &*it;
}

// Casting const away is valid because this method is not const itself, so the scripts it reaches
// are modifiable.
SUDRScript* CUDRScripts::FindMutable(uint32_t id) { return const_cast<SUDRScript*>(Find(id)); }

CStr CUDRScripts::GetScriptName(uint32_t id) const {
  const SUDRScript* script = Find(id);
  return script ? script->m_name : CStr();
}

CStr CUDRScripts::GetScriptText(uint32_t id) const {
  const SUDRScript* script = Find(id);
  return script ? script->m_text : CStr();
}

void CUDRScripts::SetScriptName(uint32_t id, const CStr& name) {
  // An unknown identifier is ignored without notice, here and in SetScriptText.
  if (SUDRScript* script = FindMutable(id)) script->m_name = name;
}

void CUDRScripts::SetScriptText(uint32_t id, const CStr& text) {
  if (SUDRScript* script = FindMutable(id)) script->m_text = text;
}

bool CUDRScripts::ScriptMentions(uint32_t id, const CStr& keyword) const {
  const SUDRScript* script = Find(id);
  if (!script) return false;
  // Both quotes must be of the same kind: for the keyword bet, 'bet' and "bet" match, while a bare
  // bet or 'bet2' does not. It is a plain text search, so a match inside a Python comment counts
  // too.
  for (const char16_t* quote : {u"'", u"\""}) {
    const CStr quoted = CStr(quote).Concat(keyword).ConcatText(quote);
    if (script->m_text.FindText(quoted) >= 0) return true;
  }
  return false;
}
