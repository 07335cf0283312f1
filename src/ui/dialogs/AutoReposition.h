// Window placement memory: where a window was and whether it was open, kept in one key of a profile
// (INI) file, and applied again the next time a window is attached.
#pragma once

#include <cstdint>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"

class CAutoReposition {
 public:
  // The size of the placement record, kept as its length field.
  static constexpr uint32_t kPlacementLength = 44;

  CAutoReposition() = default;
  // Stores the settings and reads the key.
  CAutoReposition(const CFileSpec& file, const CStr& section, const CStr& key, bool visible);
  CAutoReposition(const CAutoReposition&) = delete;
  CAutoReposition& operator=(const CAutoReposition&) = delete;
  // Writes the placement of a window still tracked.
  virtual ~CAutoReposition();

  // Positions a window that has no remembered placement (nothing here).
  virtual void PlaceDefault(platform::win::Hwnd /*window*/) {}

  void Configure(const CFileSpec& file, const CStr& section, const CStr& key, bool visible);
  void ReadSettings();
  // Tracks the window: applies the remembered placement (hidden unless show), or PlaceDefault; when
  // show is set, shows the window and writes its placement at once.
  void Attach(platform::win::Hwnd window, bool show);
  // Writes the placement of the tracked window and forgets it; clears the visible flag unless kept.
  void Detach(bool keepVisible);
  void Detach(platform::win::Hwnd /*window*/, bool keepVisible) { Detach(keepVisible); }
  void SavePlacement();

  bool IsShown() const { return m_visible != 0; }
  void SetShown(bool shown) { m_visible = shown ? 1 : 0; }
  bool IsRemembered() const { return m_remembered != 0; }
  platform::win::Hwnd GetWindow() const { return m_window; }
  const platform::win::WindowPlacement& GetPlacement() const { return m_placement; }
  uint32_t GetPlacementLength() const { return m_length; }

 private:
  uint16_t m_remembered = 0;
  uint8_t m_visible = 0;
  uint32_t m_length = 0;
  platform::win::WindowPlacement m_placement;
  platform::win::Hwnd m_window = platform::win::kNoWindow;
  CFileSpec m_file;
  CStr m_section;
  CStr m_key;
};
