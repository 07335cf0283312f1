// The set-valves step over an instrument's valve configuration: one state per valve (0 open, 1 close,
// 2 leave as it is), stored as 16-bit words; the configuration names the valves, the editor's controls and
// compiles the states.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/text/Str.h"
#include "scripts/library/ScrAnlStep.h"
#include "ui/dialogs/MessageFormDlg.h"

struct zEvent;

namespace NScrSetValves {

enum EValveState : int16_t { kOpen = 0, kClose = 1, kLeave = 2 };

class CConfig {
 public:
  virtual ~CConfig() = default;
  virtual int GetValveCount() const = 0;
  virtual CStr GetValveLabel(int valve) const = 0;
  // The radio button of the valve's state (0, 1, 2).
  virtual int GetRadioId(int valve, int state) const = 0;
  virtual uint32_t GetDialogId() const = 0;
  // Buttons: every valve to state 0, 1, 2; the states of the nearest earlier set-valves step.
  virtual int GetAllStateButtonId(int state) const = 0;
  virtual int GetEarlierStepButtonId() const = 0;
  virtual uint32_t GetNameTextId() const = 0;
  virtual uint16_t GetTypeNumber() const = 0;
  virtual uint8_t GetVersion() const { return 1; }
  virtual bool Compile(CScrScriptBase& buffer, const std::vector<int16_t>& states) const = 0;
};

class CStep : public CScrAnlStep {
 public:
  explicit CStep(std::shared_ptr<const CConfig> config);

  void SetDefaults() override;
  uint8_t GetVersion() const override { return m_config->GetVersion(); }
  void ReadFields(CDataArchive& archive, uint8_t version) override;
  void WriteFields(CDataArchive& archive) override;
  uint16_t GetTypeNumber() const override { return m_config->GetTypeNumber(); }
  std::unique_ptr<CScrAnlStep> Clone() const override { return std::make_unique<CStep>(*this); }
  CStr GetName() const override { return CStr::CStrFromId(m_config->GetNameTextId()); }
  bool Edit(platform::win::Hwnd parent, bool editMode, CScrDataList& data, bool alreadyRegistered) override;
  bool Emit(CScrScriptBase& buffer, uint16_t prompt, const CScrDataList& data) override;

  // The nearest earlier step of the same type, whose states the editor's button takes; not owned.
  void SetEarlierStep(const CStep* earlier) { m_earlier = earlier; }
  const std::vector<int16_t>& GetStates() const { return m_states; }
  std::vector<int16_t>& States() { return m_states; }
  const CConfig& GetConfig() const { return *m_config; }

 private:
  std::shared_ptr<const CConfig> m_config;
  std::vector<int16_t> m_states;
  const CStep* m_earlier = nullptr;
};

// The nearest set-valves step of the type before position index of the list; null when none.
const CStep* FindEarlierStep(const ScrStepList& steps, size_t index, uint16_t typeNumber);

class CEditor : public CMessageFormDlg {
 public:
  CEditor(platform::win::Hwnd parent, CStep& step, const CStep* earlier);

  bool OnAllState(zEvent* event);
  bool OnEarlier(zEvent* event);

 private:
  void SetAll(const std::vector<int16_t>& states);

  CStep& m_step;
  const CStep* m_earlier;
};

}  // namespace NScrSetValves
