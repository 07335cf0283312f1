// The boxes of the application log on the desktop: the layer's message box over the main window (over
// the desktop before there is one) with the application name as caption, the buttons and icon of the
// item's kind: 3 OK with an exclamation icon; 4 Yes/No, 5 Yes/No/Cancel and 6 OK/Cancel with a question
// icon. The first button is the default; Escape answers Cancel, else No, else OK.
#pragma once

#include <cstdint>

// The layer's box type of a message kind (0 for kinds that show no box); with exclamation set a question
// shows the exclamation icon.
unsigned MessageBoxTypeOfKind(int32_t kind, bool exclamation = false);
// The SMessageReply value of a box's answer; an answer of a box that could not run is the kind's safe
// default.
int32_t ReplyOfBoxAnswer(int32_t kind, int answer);

void InstallMessageBoxPresenter();
