// The script library of a user-defined report: named Python scripts kept inside the report's options,
// each with an identifier by which the report's parts refer to it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/files/BaseDataContainer.h"
#include "foundation/text/Str.h"
#include "persistence/containers/DataContainer.h"

struct SUDRScript {
  uint32_t m_id = 0;
  CStr m_name;
  CStr m_text;
  uint32_t m_flag = 1;
};

// Windows that show a library refill their lists when it changes.
class CUDRScriptsChangeNotify {
 public:
  virtual ~CUDRScriptsChangeNotify() = default;
  virtual int OnScriptsChanged(void* unused) = 0;
};

class CUDRScripts : public CDataContainer, public NMeta::IsIterable {
 public:
  // Room of the libraries of both report kinds.
  static constexpr uint32_t kDefaultMaxCount = 10;

  explicit CUDRScripts(uint32_t maxCount = kDefaultMaxCount);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return 2; }
  void SerializeMembers(CDataArchive& archive, uint8_t version) override;

  void Clear() { SetDefaults(); }
  // The new script's identifier; 0 when the library is full.
  uint32_t AddScript(const CStr& name, const CStr& text);
  bool RemoveScript(uint32_t id);
  CStr GetScriptName(uint32_t id) const;
  CStr GetScriptText(uint32_t id) const;
  void SetScriptName(uint32_t id, const CStr& name);
  void SetScriptText(uint32_t id, const CStr& text);
  bool HasScript(uint32_t id) const { return Find(id) != nullptr; }
  // Whether the text holds the keyword in single or double quotes ('bet' or "bet").
  bool ScriptMentions(uint32_t id, const CStr& keyword) const;
  uint32_t GetScriptCount() const { return static_cast<uint32_t>(m_scripts.size()); }
  uint32_t GetMaxScriptCount() const { return m_maxCount; }
  uint32_t GetNextId() const { return m_nextId; }
  const SUDRScript* Find(uint32_t id) const;

  std::vector<SUDRScript>::const_iterator begin() const { return m_scripts.begin(); }
  std::vector<SUDRScript>::const_iterator end() const { return m_scripts.end(); }

 private:
  SUDRScript* FindMutable(uint32_t id);

  uint32_t m_maxCount;
  uint32_t m_nextId = 1;
  std::vector<SUDRScript> m_scripts;
};

// The CRC-16 of the text's stored binary form, as the member description shows it.
uint16_t ScriptTextCrc(const CStr& text);
// "[position] name (CRC)" of one script, position counted from 1.
CStr ScriptMemberText(uint32_t position, const SUDRScript& script);
