/*
 * Registers the window classes of the controls, the grid, the menus and the MDI client by calling
 * each one's own register function on the given window system.
 */
#include "platform/win/controls/Controls.h"

#include "platform/win/commoncontrols/HeaderControl.h"
#include "platform/win/commoncontrols/ListViewControl.h"
#include "platform/win/commoncontrols/ProgressControl.h"
#include "platform/win/commoncontrols/SpinControl.h"
#include "platform/win/commoncontrols/StatusBarControl.h"
#include "platform/win/commoncontrols/TabControl.h"
#include "platform/win/commoncontrols/TooltipControl.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/ScrollBarControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/grid/GridCtrl.h"
#include "platform/win/mdi/MdiClient.h"
#include "platform/win/menus/MenuTracking.h"

namespace platform::win {

// A new control needs its header above and its call here before windows of its class can be
// created by name. One call may register several classes: RegisterComboBoxClass adds both the
// combo and its drop-down list.
void RegisterStandardClasses(WindowSystem& s) {
  RegisterEditClass(s);
  RegisterButtonClass(s);
  RegisterStaticClass(s);
  RegisterListBoxClass(s);
  RegisterComboBoxClass(s);
  RegisterSpinClass(s);
  RegisterListViewClass(s);
  RegisterHeaderClass(s);
  RegisterTabClass(s);
  RegisterStatusBarClass(s);
  RegisterGridClass(s);
  RegisterTooltipClass(s);
  RegisterScrollBarClass(s);
  RegisterMenuClasses(s);
  RegisterMdiClientClass(s);
  RegisterProgressClass(s);
}

}  // namespace platform::win
