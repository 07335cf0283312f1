// The container's tab strip. Until the tab panel is part of the framework the container shows its
// pages without one.
#include "ui/Container.h"

void CContainer::MakeTabPanel() {}
void CContainer::DestroyTabPanel() { m_tabHeight = 0; }
void CContainer::AddTab(CHVEditorBase*) {}
void CContainer::MarkTab(CHVEditorBase*, bool) {}
void CContainer::LayoutTabPanel(int) {}
