// The item window of a text item: the text word-wrapped in the item's font and alignment; the item's
// height follows the wrapped text.
#pragma once

#include "foundation/numbers/UnitSelection.h"
#include "reports/render/itemwin/ReportItemWindow.h"

class CReportTextData;

class CReportTextWin : public CReportItemWindow, public CUnitSelectionChangeNotify {
 public:
  CReportTextWin() = default;

  void OnDataChanged(int code) override;
  void OnUnitSelectionChanged() override { OnDataChanged(kChangeContent); }
  void FitHeightToContent() override;
  platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) override;
  void WriteText(std::u16string& out) override;
  void WriteEcd(std::u16string&) override {}

  // Measures the text on the device context (its resolution) and sets the item's height to it.
  void FitHeightOn(platform::win::DeviceContext& dc);
  void DrawText(platform::win::DeviceContext& dc, platform::win::Rect area) const;

 protected:
  platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) override;

 private:
  const CReportTextData* TextItem() const;
  unsigned TextFormat() const;
};
