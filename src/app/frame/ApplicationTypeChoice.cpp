/*
 * Lets the user pick one of several candidate applications, and maps family kinds to labels and
 * icons. An application id leads to a family name, the file manager's listing filter turns that
 * name into a kind, and the kind selects the look. The dialog ties button and candidate together
 * by position: button kFirstButtonId + i stands for candidate i, both when the buttons are built
 * and when one is pressed.
 */
#include "app/frame/ApplicationTypeChoice.h"

#include <algorithm>

#include "persistence/files/FileManager.h"
#include "platform/win/WindowSystem.h"
#include "ui/fields/ButtonField.h"

namespace win = platform::win;

namespace {

constexpr uint16_t kOtherFamilyIcon = 200;
constexpr uint32_t kLeftAlignedButton = 0x100;  // BS_LEFT

}  // namespace

SFamilyKindLook GetFamilyKindLook(int32_t familyKind) {
  switch (familyKind) {
    case 1: return {3105, 202};
    case 2: return {3104, 201};
    case 4: return {3106, 210};
    case 5: return {3107, 219};
    case 6: return {3109, 220};
    case 7: return {3108, 221};
    default: return {};
  }
}

uint16_t GetFamilyIcon(int32_t familyKind) {
  // Kind 8 has an icon but no row in GetFamilyKindLook, so it is answered first; the lookup would
  // give 0 and end in the fallback icon.
  if (familyKind == 8) return 222;
  const uint16_t icon = GetFamilyKindLook(familyKind).iconId;
  return icon != 0 ? icon : kOtherFamilyIcon;
}

// Without a file manager or a matching entry the answer is 0, which GetFamilyKindLook turns into
// an empty look. The first matching entry wins.
int32_t GetFamilyKindOfApplication(uint16_t applicationId) {
  CFileManager* manager = CFileManager::GetFileManager();
  if (!manager) return 0;
  const CStr family = manager->GetFamilyName(applicationId);
  for (const SFAttrEntry& entry : manager->GetListingFilter())
    if (entry.text == family) return entry.value;
  return 0;
}

// The candidates are kept by reference, so the caller's vector must outlive the dialog; the title
// is copied.
CApplicationTypeChoice::CApplicationTypeChoice(const std::vector<uint16_t>& candidates, const CStr& title)
    : CHVFormDialog(win::System().GetMainWindow(), kTemplateId), m_candidates(candidates), m_title(title) {}

bool CApplicationTypeChoice::OnInitDialog(const win::MessageCall& call) {
  win::WindowSystem& s = win::System();
  const win::Hwnd window = call.Window();
  if (!m_title.IsEmpty()) s.SetWindowText(window, m_title.c_str());
  const int shown = std::min<int>(kButtonCount, static_cast<int>(m_candidates.size()));
  for (int i = 0; i < shown; ++i) {
    const int id = kFirstButtonId + i;
    const SFamilyKindLook look = GetFamilyKindLook(GetFamilyKindOfApplication(m_candidates[static_cast<size_t>(i)]));
    auto button = std::make_unique<CHVButtonField>(id, this, &CApplicationTypeChoice::OnCandidate);
    AddField(std::move(button));
    if (const win::Hwnd item = s.GetDlgItem(window, id); item != win::kNoWindow) {
      s.SetWindowText(item, CStr::CStrFromId(look.labelId).c_str());
      s.ModifyStyle(item, 0, kLeftAlignedButton);
    }
  }
  const bool answer = CHVFormDialog::OnInitDialog(call);
  for (int i = shown; i < kButtonCount; ++i) {
    if (const win::Hwnd item = s.GetDlgItem(window, kFirstButtonId + i); item != win::kNoWindow)
      s.ShowWindow(item, win::SW_HIDE);
  }
  if (shown != kButtonCount) {
    // The template's client area holds six rows; the window keeps the rows it shows.
    const win::Rect frame = s.GetWindowRect(window);
    const win::Rect client = s.GetClientRect(window);
    // Frame height minus client height is the caption and borders, which must be added back. With
    // a client height of 304 a row is (304 - 4) / 6 = 50, so two candidates need 4 + 100 plus that
    // border.
    const int height = (frame.Height() - client.Height()) + 4 + shown * ((client.Height() - 4) / kButtonCount);
    s.MoveWindow(window, win::Rect{frame.left, frame.top, frame.right, frame.top + height}, true);
  }
  return answer;
}

bool CApplicationTypeChoice::OnCandidate(zEvent* event) {
  // An id below kFirstButtonId wraps to a huge index, so the single upper bound check rejects it
  // too.
  const auto index = static_cast<size_t>(event->id - kFirstButtonId);
  if (index >= m_candidates.size()) return false;
  m_chosen = m_candidates[index];
  OnOK();
  return true;
}
