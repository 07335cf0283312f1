/*
 * Two forms: one shows the identification records of the boards, the other edits two IPv4
 * addresses. CConfigBoardID reads its records in place, and each choice in the list leads to
 * ShowBoard, which decodes one record into the text fields. CAddressDlg copies its bytes into
 * numbers that the edit fields are bound to, and GetAddressText builds the dotted text from them.
 */
#include "instrument/units/ConfigBoardID.h"

#include <cstdio>
#include <string>

#include "foundation/text/Format.h"
#include "instrument/link/AnalyzerLayouts.h"
#include "ui/lists/ComboBoxField.h"

namespace win = platform::win;

namespace {

constexpr size_t kRecordSize = 128;
constexpr int kBoards = 16;

// Byte by byte, each byte one character, up to the first zero within the width.
CStr RecordText(const uint8_t* at, size_t width) {
  std::u16string text;
  for (size_t i = 0; i < width && at[i] != 0; ++i) text.push_back(static_cast<char16_t>(at[i]));
  return CStr(text);
}

// The format must take an unsigned long; 24 characters hold even a 64-bit decimal value with its
// end.
CStr Printf(const char* format, unsigned long value) {
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  return CStr::FromUtf8(text);
}

}  // namespace

// The three zeros are placeholders for callers that set their own limits, as CAddressDlg does.
std::unique_ptr<CHVNumericEditField<uint16_t>> NewUShortEditField(int controlId, uint16_t* value, int width) {
  return std::make_unique<CHVNumericEditField<uint16_t>>(controlId, value, width, 0, 0, 0);
}

// The boards are not copied: the caller's 16 records of 128 bytes must outlive the dialog. With
// null the fields stay empty.
CConfigBoardID::CConfigBoardID(win::Hwnd parent, const uint8_t* boards)
    : CMessageFormDlg(parent, kTemplateId), m_boards(boards) {
  m_list = Add(std::make_unique<CHVComboBoxTypedField<int32_t>>(kBoardList, &m_selection));
  m_list->SelChangedEvents().AddBinding(this, kEventSelChanged, 0, 0, [this](zEvent*) {
    ShowBoard(m_list->GetSelection());
    return 1;
  });
  // Created empty here; ShowBoard fills them once the window exists.
  for (int id : {1300, 1304, 1307, 1311, 1213, 1312, 1315, 1314, 1316}) AddStaticField(id, CStr());
}

bool CConfigBoardID::OnInitDialog(const win::MessageCall& call) {
  const bool focus = CMessageFormDlg::OnInitDialog(call);
  m_list->AddItem(CStr::CStrFromId(kTextBackplane), 0, true);
  for (int slot = 1; slot < kBoards; ++slot) m_list->AddItem(FormatId(kTextSlot, slot), slot, false);
  m_list->SetSelection(0, true);
  ShowBoard(0);
  return focus;
}

void CConfigBoardID::SetFieldText(int id, const CStr& text) {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  if (h != win::kNoWindow) win::System().SetWindowText(h, text.Text());
}

CStr CConfigBoardID::GetFieldText(int id) const {
  const win::Hwnd h = win::System().GetDlgItem(GetEditorWindow(), id);
  return h != win::kNoWindow ? CStr(win::System().GetWindowText(h)) : CStr();
}

void CConfigBoardID::ShowBoard(int selection) {
  if (!m_boards || selection < 0 || selection >= kBoards) return;
  // Records lie one after another by slot, so selection 3 starts at byte 384.
  const uint8_t* r = m_boards + kRecordSize * static_cast<size_t>(selection);
  SetFieldText(1300, Printf("%lu", r[0]));
  SetFieldText(1304, RecordText(r + 1, 6));
  SetFieldText(1307, RecordText(r + 7, 15));
  SetFieldText(1311, RecordText(r + 22, 2));
  // The first 24 bytes are read alike for all boards. From there the backplane has texts of 4, 4
  // and 96 bytes, a slot board a 32-bit number, one byte and a text of 99; both end exactly at
  // 128.
  if (selection == 0) {
    SetFieldText(1213, CStr::CStrFromId(kTextModel));
    SetFieldText(1312, RecordText(r + 24, 4));
    SetFieldText(1315, CStr::CStrFromId(kTextSerial));
    SetFieldText(1314, RecordText(r + 28, 4));
    SetFieldText(1316, RecordText(r + 32, 96));
  } else {
    SetFieldText(1213, CStr::CStrFromId(kTextBaseAddress));
    SetFieldText(1312, Printf("0x%08lX", NAnalyzer::Get32(r + 24)));
    SetFieldText(1315, CStr::CStrFromId(kTextBlockSize));
    SetFieldText(1314, Printf("0x%02lX", r[28]));
    SetFieldText(1316, RecordText(r + 29, 99));
  }
}

CAddressDlg::CAddressDlg(win::Hwnd parent, const uint8_t* addresses, uint16_t unitNumber)
    : CMessageFormDlg(parent, kTemplateId), m_unit(unitNumber) {
  for (size_t i = 0; i < m_numbers.size(); ++i) {
    // Without addresses all the numbers start at 0.
    m_numbers[i] = addresses ? addresses[i] : 0;
    // The field keeps a pointer into m_numbers, so the array must stay in place while the form
    // lives.
    auto field = NewUShortEditField(kAddressFields[i], &m_numbers[i], 3);
    field->SetLimits(0, 255);
    Add(std::move(field));
  }
  // Shown only: the unit number is not read back.
  AddStaticField(kUnitField, FormatStr(CStr(u"%1%"), static_cast<int>(m_unit)));
}

CStr CAddressDlg::GetAddressText(int which) const {
  // Zero selects numbers 0 to 3, any other value numbers 4 to 7.
  const size_t at = which == 0 ? 0 : 4;
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", m_numbers[at], m_numbers[at + 1], m_numbers[at + 2],
                m_numbers[at + 3]);
  return CStr::FromUtf8(text);
}
