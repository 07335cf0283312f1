// Command buttons: a button that issues a main-window command as if its menu item had been chosen,
// and the pixel rules by which frames size their command buttons and fit their captions.
#pragma once

#include <functional>
#include <memory>

#include "foundation/files/FileSpec.h"
#include "foundation/text/Str.h"
#include "ui/fields/ButtonField.h"

class CHVMenuButtonField : public CHVButtonField {
 public:
  CHVMenuButtonField(int controlId, uint32_t commandId) : CHVButtonField(controlId), m_commandId(commandId) {}

  // A push button in the editor's window with the caption, rectangle and style.
  static std::unique_ptr<CHVMenuButtonField> Create(CHVEditorBase* editor, int controlId, const CStr& caption,
                                                    const platform::win::Rect& rect, uint32_t style,
                                                    uint32_t commandId);

  // Posts WM_COMMAND with the command id to the main window.
  void OnClicked() override;
  uint32_t GetCommandId() const { return m_commandId; }

 private:
  uint32_t m_commandId;
};

// The size of a command button of a frame's bar: as wide as a row of capital H as long as its caption
// (at least 8 of them) in the dialog font, plus 8; the text height plus 8 high.
platform::win::Size GetCommandButtonSize(const CStr& caption);

// The room a frame's caption bar keeps beside its text: 38 pixels plus twice the sum of the border
// width and the distance from the window's top edge to its client area, that distance made even.
int GetCaptionReserve(platform::win::Hwnd window);

// A document caption that fits a window: the path followed by the tail (" " and the tail when it is
// not empty). When it does not fit (its width plus the reserve reaches the width), the path alone is
// shortened for display to ever fewer characters, from its length plus 2, until the caption fits;
// when the shortened path would be at most 6 characters longer than the bare file name, the caption
// is the file name alone.
CStr FitPathCaption(const CFileSpec& path, const CStr& tail, int windowWidth, int reserve,
                    const std::function<int(const CStr&)>& measure);
