// Where a part editor of the analysis conditions lives: opened in a child container of the
// conditions editor, its parent window is that container's frame, and it becomes the container's page.
#pragma once

#include "platform/win/WindowSystem.h"

class CContainer;

// The container whose frame window is parent; none for any other window.
CContainer* ContainerOfWindow(platform::win::Hwnd parent);
