// The item-window factory of report pages: the window class follows the item's class.
#pragma once

#include <memory>

class CReportDataItemBase;
class CReportDataItemViewBase;

// A new, not yet created window for the item; none for an item of a class without a window.
std::shared_ptr<CReportDataItemViewBase> MakeItemWindow(const CReportDataItemBase& item);
