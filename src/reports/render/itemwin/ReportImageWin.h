// The item window of an image item: the picture stretched over the window, on paper over the item's
// part of the page; a right click or Shift+F9 chooses another file.
#pragma once

#include "foundation/text/Str.h"
#include "reports/render/itemwin/ReportItemWindow.h"

class CReportImageData;

class CReportImageWin : public CReportItemWindow {
 public:
  CReportImageWin() = default;
  ~CReportImageWin() override;

  void Attach(CReportDataItemBase* item) override;
  void OnDataChanged(int code) override;
  platform::win::Rect DrawToDC(platform::win::DeviceContext& dc, int32_t pageIndex) override;
  void WriteText(std::u16string&) override {}
  void WriteEcd(std::u16string&) override {}

  // Plays the picture into the rectangle; false when there is nothing to draw.
  bool DrawImage(platform::win::DeviceContext& dc, const platform::win::Rect& target);
  bool HoldsPicture() const { return m_holding; }

 protected:
  platform::win::LResult OnItemMessage(const platform::win::MessageCall& call) override;

 private:
  void ReleasePicture();
  void ChooseImage();

  CReportImageData* m_image = nullptr;
  CStr m_heldPath;
  bool m_holding = false;
  int32_t m_clientWidth = 0;
  int32_t m_clientHeight = 0;
};
