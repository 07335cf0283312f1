// The serial-port settings of a laboratory balance, kept in section "private" of the settings file:
// "Balances" (0 or 1), "BalanceParam" (such as "9600,n,7,2") and "BalancePort". The dialog that edits
// them (template 1385: radio buttons 100 and 101, port combo 102, parameter edit 103) binds its fields
// to these values and asks CanOk before it closes with OK.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"

inline constexpr uint16_t kBalanceDialogTemplate = 1385;
inline constexpr uint16_t kBalanceDialogCommand = 1105;

struct SBalancePortItem {
  CStr text;
  int data = 0;  // the place among the devices, from 1; 0 for a stored port that is not present
};

class CCommBalanceSettings {
 public:
  static constexpr int kTextBufferSize = 25;  // keys are read into 25 characters (24 and the end)
  static constexpr int kParamMaxChars = 25;   // the parameter edit field's limit

  // Reads the keys (choice clamped to 0..1; texts cut to 24 characters) and lists the serial devices of
  // the folder. The stored port selects the item of the same text; a stored "COMn" selects the device
  // it stands for; otherwise the stored text is listed last and selected.
  void Load(const CFileSpec& ini, const std::string& devFolder = "/dev");

  // The veto before OK: with the base's answer (false when a field shows an error) and the port
  // combo's current selection. Writes the three keys and answers true; writes nothing and answers false
  // when the base refused or no port is selected.
  bool CanOk(const CFileSpec& ini, bool baseAnswer, int selectedPort) const;

  int32_t GetChoice() const { return m_choice; }
  void SetChoice(int32_t choice) { m_choice = choice; }
  const CStr& GetParam() const { return m_param; }
  void SetParam(const CStr& param) { m_param = param; }
  const std::vector<SBalancePortItem>& GetPorts() const { return m_ports; }
  int GetSelectedPort() const { return m_selected; }

 private:
  int32_t m_choice = 0;
  CStr m_param;
  std::vector<SBalancePortItem> m_ports;
  int m_selected = -1;
};
