// The dialogs of a unit's start-up records: CConfigBoardID (template 1160) shows the board record of the
// backplane or of a slot chosen in its list; CAddressDlg (template 1161) edits the two addresses the
// analyzer reported.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/NumericEditField.h"

class CHVComboBoxField;

// A 16-bit unsigned numeric edit field bound to the value, for forms.
std::unique_ptr<CHVNumericEditField<uint16_t>> NewUShortEditField(int controlId, uint16_t* value, int width);

class CConfigBoardID : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1160;
  static constexpr int kBoardList = 1284;
  static constexpr uint32_t kTextModel = 2340;
  static constexpr uint32_t kTextSerial = 2341;
  static constexpr uint32_t kTextBaseAddress = 2342;
  static constexpr uint32_t kTextBlockSize = 2343;
  static constexpr uint32_t kTextSlot = 2344;
  static constexpr uint32_t kTextBackplane = 2345;

  // The 16 board records of 128 bytes (the backplane, then slots 1 to 15).
  CConfigBoardID(platform::win::Hwnd parent, const uint8_t* boards);

  // Fills the fields from the record of the selection (0 the backplane, 1 to 15 a slot).
  void ShowBoard(int selection);
  CStr GetFieldText(int id) const;

 protected:
  bool OnInitDialog(const platform::win::MessageCall& call) override;

 private:
  void SetFieldText(int id, const CStr& text);

  const uint8_t* m_boards;
  int32_t m_selection = 0;
  CHVComboBoxField* m_list = nullptr;
};

class CAddressDlg : public CMessageFormDlg {
 public:
  static constexpr uint32_t kTemplateId = 1161;
  static constexpr int kUnitField = 1257;
  static constexpr std::array<int, 8> kAddressFields{1260, 1261, 1263, 1264, 1265, 1266, 1267, 1270};

  // The two addresses (4 bytes each) and the unit number shown.
  CAddressDlg(platform::win::Hwnd parent, const uint8_t* addresses, uint16_t unitNumber);

  // "%d.%d.%d.%d" of the first (0) or second (1) address as edited.
  CStr GetAddressText(int which) const;

 private:
  std::array<uint16_t, 8> m_numbers{};
  uint16_t m_unit;
};
