/*
 * Keeps a window's placement and visible flag as one line of eleven numbers in a profile file.
 * ReadSettings loads the line into memory, Attach applies it to a window, and SavePlacement takes
 * the window's current placement and writes it back. Attach with show set, Detach and the
 * destructor all save through SavePlacement. The settings have to be in place, through the
 * constructor or Configure, before a window is attached.
 */
#include "ui/dialogs/AutoReposition.h"

#include <sstream>
#include <string>

namespace win = platform::win;

namespace {

void InvalidateMainWindow() {
  win::WindowSystem& s = win::System();
  if (win::Hwnd main = s.GetMainWindow(); main != win::kNoWindow) s.InvalidateRect(main, nullptr, true);
}

}  // namespace

CAutoReposition::CAutoReposition(const CFileSpec& file, const CStr& section, const CStr& key, bool visible)
    : m_visible(visible ? 1 : 0), m_file(file), m_section(section), m_key(key) {
  ReadSettings();
}

CAutoReposition::~CAutoReposition() {
  if (win::System().IsWindow(m_window)) SavePlacement();
}

// Lets go of a tracked window without saving it. The visible argument holds only until
// ReadSettings finds a stored line, whose first number replaces it.
void CAutoReposition::Configure(const CFileSpec& file, const CStr& section, const CStr& key, bool visible) {
  m_remembered = 0;
  m_visible = visible ? 1 : 0;
  m_window = win::kNoWindow;
  m_file = file;
  m_section = section;
  m_key = key;
  ReadSettings();
}

void CAutoReposition::ReadSettings() {
  CStr value;
  m_file.GetProfileString(m_section, m_key, value, 512, CStr());
  if (value.IsEmpty()) {
    m_remembered = 0;
    return;
  }
  m_remembered = 1;
  std::istringstream in(value.ToUtf8());
  // Filled with the present values first, so numbers missing from the line keep them. The line "1
  // 0 3" sets the visible flag, flags 0 and showCmd 3 and leaves the positions alone. The order
  // must match the one in SavePlacement.
  int numbers[11] = {m_visible,
                     static_cast<int>(m_placement.flags),
                     static_cast<int>(m_placement.showCmd),
                     m_placement.ptMinPosition.x,
                     m_placement.ptMinPosition.y,
                     m_placement.ptMaxPosition.x,
                     m_placement.ptMaxPosition.y,
                     m_placement.rcNormalPosition.left,
                     m_placement.rcNormalPosition.top,
                     m_placement.rcNormalPosition.right,
                     m_placement.rcNormalPosition.bottom};
  for (int& n : numbers) {
    int v = 0;
    if (!(in >> v)) break;  // a short line keeps the values it does not give
    n = v;
  }
  m_visible = numbers[0] != 0 ? 1 : 0;
  m_placement.flags = static_cast<unsigned>(numbers[1]);
  m_placement.showCmd = static_cast<unsigned>(numbers[2]);
  m_placement.ptMinPosition = {numbers[3], numbers[4]};
  m_placement.ptMaxPosition = {numbers[5], numbers[6]};
  m_placement.rcNormalPosition = {numbers[7], numbers[8], numbers[9], numbers[10]};
  m_length = kPlacementLength;
}

void CAutoReposition::Attach(win::Hwnd window, bool show) {
  win::WindowSystem& s = win::System();
  m_window = window;
  m_visible = show ? 1 : 0;
  int showCmd = win::SW_SHOWNORMAL;
  if (m_remembered) {
    win::WindowPlacement wp = m_placement;
    showCmd = static_cast<int>(m_placement.showCmd);
    // A window that is not to be shown still gets its remembered position, but with SW_HIDE in
    // place of the stored show command.
    wp.showCmd = show ? m_placement.showCmd : static_cast<unsigned>(win::SW_HIDE);
    s.SetWindowPlacement(window, wp);
  } else {
    PlaceDefault(window);
  }
  if (show) {
    s.ShowWindow(window, showCmd);
    InvalidateMainWindow();
    SavePlacement();
  }
}

void CAutoReposition::Detach(bool keepVisible) {
  // Must come before SavePlacement, which writes this flag as the first number of the line.
  if (!keepVisible) m_visible = 0;
  if (m_window != win::kNoWindow) {
    SavePlacement();
    m_window = win::kNoWindow;
  }
  InvalidateMainWindow();
}

void CAutoReposition::SavePlacement() {
  win::WindowSystem& s = win::System();
  // With no live window nothing is written, and the stored line stays as it was.
  if (!s.IsWindow(m_window)) return;
  const win::WindowPlacement wp = s.GetWindowPlacement(m_window);
  const int numbers[11] = {m_visible ? 1 : 0,         static_cast<int>(wp.flags), static_cast<int>(wp.showCmd),
                           wp.ptMinPosition.x,        wp.ptMinPosition.y,         wp.ptMaxPosition.x,
                           wp.ptMaxPosition.y,        wp.rcNormalPosition.left,   wp.rcNormalPosition.top,
                           wp.rcNormalPosition.right, wp.rcNormalPosition.bottom};
  std::string line;
  for (int n : numbers) {
    if (!line.empty()) line += ' ';
    line += std::to_string(n);
  }
  m_file.WriteProfileString(m_section, m_key, CStr::FromUtf8(line));
  // The copy in memory follows the file, so a later Attach applies this placement without reading
  // the key again.
  m_placement = wp;
  m_length = kPlacementLength;
  m_remembered = 1;
}
