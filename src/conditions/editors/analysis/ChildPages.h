// The pages an editor opens beside itself, each in a child container of the editor's container, one
// per template: asked again, the open one is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/win/WindowSystem.h"

class CFileSpec;
class CHVEditor;
class CPsatVsTDC;
class CStr;

class CChildPages {
 public:
  // Answers the page made; none when the open one was shown (shown set) or none could be made.
  CHVEditor* Open(CHVEditor& opener, uint32_t templateId,
                  const std::function<CHVEditor*(platform::win::Hwnd parent)>& make, bool* shown = nullptr);
  // The Psat table editor of the table, titled by the text or, when it is empty, the new-gas text.
  // Answers whether a page is shown.
  bool OpenPsatTableEditor(CHVEditor& opener, CPsatVsTDC& table, const CStr& title, const CFileSpec& file);

 private:
  std::map<uint32_t, platform::win::Hwnd> m_frames;
};
