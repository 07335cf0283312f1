#include "platform/win/controls/Controls.h"

#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/ComboBoxControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/GridCtrl.h"
#include "platform/win/controls/HeaderControl.h"
#include "platform/win/controls/ListBoxControl.h"
#include "platform/win/controls/ListViewControl.h"
#include "platform/win/controls/SpinControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/controls/StatusBarControl.h"
#include "platform/win/controls/TabControl.h"
#include "platform/win/controls/TooltipControl.h"

namespace platform::win {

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
}

}  // namespace platform::win
