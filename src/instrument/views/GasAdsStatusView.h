// The live status panels of a unit's three ports: CGasAdsStatusView keeps a record of ready-to-draw texts per
// port (with the raw values, so that a change of the user's units formats them again) and draws the full
// panel, an eight-line block per port; CGasAdsLastPointStatusView draws one table line per port under one
// header, CGasAdsLiveGraphStatusView one message line per port beside the live graph.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "platform/win/dialogs/LayoutCheck.h"
#include "ui/views/DrawView.h"

// The setters are the way in for live data and the Draw methods the way out, with the port records
// between them. A derived view changes the look by overriding DrawPortBlock and its parts. Drawing
// must use the texts already in the record and not format values itself, or a change of units
// would miss them.
class CGasAdsStatusView : public CHVDrawView, public CUnitSelectionChangeNotify, public platform::win::DrawnTexts {
 public:
  // What is known of one port: texts ready to draw, and the raw values from which the
  // unit-dependent ones are made. A text and its raw value must change together, which the setters
  // see to.
  struct SPortData {
    CStr sample;
    CStr state;
    CStr step;
    CStr pressure;
    CStr relativePressure;
    CStr volume;
    CStr po;
    CStr elapsed;
    CStr message;
    bool failed = false;
    // Drives the stage bars: 1, 2, 3 and 5 are the codes with a bar in progress. 0 means not
    // started.
    int32_t stateCode = 0;
    // Progress of the running stage; it has no effect on the bars in a state without a partly
    // filled one.
    int32_t percent = 0;
    // False leaves the text empty, and keeps it empty when the units change.
    bool pressureValid = false;
    double pressureValue = 0;
    bool relativeValid = false;
    double relativeValue = 0;
    bool volumeValid = false;
    double volumeValue = 0;
    bool poValid = false;
    double poValue = 0;
    // Wraps the message when set; empty means that the message is shown as it is.
    CStr messageFormat;
    // Shown in place of an empty message, but only while messageFormat is set and the port has a
    // sample and has not failed.
    CStr emptyMessage;
    // Index of the record in m_ports, from 0; the screen shows it plus one.
    uint8_t port = 0;
  };
  // The columns of a row of seven.
  struct SColumns {
    // Left edge of the first stage bar.
    int x0 = 0;
    // Right edge of the last stage bar and of the message line.
    int x4 = 0;
  };

  CGasAdsStatusView(CHVViewFrame* frame, int ports, platform::win::ColorRef text, platform::win::ColorRef background);
  ~CGasAdsStatusView() override;

  // The setters ignore a port number beyond the view's ports. Each takes effect on screen at the
  // next painting.
  virtual void SetPortSample(uint8_t port, const CStr& text);
  virtual void SetPortState(uint8_t port, int32_t state, bool failed, int32_t percent);
  virtual void SetPortStep(uint8_t port, bool shown, uint16_t a, uint16_t b);
  virtual void SetPortPressure(uint8_t port, bool valid, double value);
  virtual void SetPortRelativePressure(uint8_t port, bool valid, double value);
  virtual void SetPortVolume(uint8_t port, bool valid, double value);
  virtual void SetPortPo(uint8_t port, bool valid, double value);
  virtual void SetPortElapsedTime(uint8_t port, bool valid, uint16_t seconds);
  virtual void SetPortMessage(uint8_t port, const CStr& text);
  void SetPortMessageFormat(uint8_t port, const CStr& format, const CStr& emptyText);

  void LoadLabels();
  void OnUnitSelectionChanged() override;
  void DrawContent(platform::win::DeviceContext& dc) override;
  // Reports the background as done, because DrawContent fills it; erasing it as well would only
  // add flicker.
  bool EraseBackground(platform::win::DeviceContext&) override { return true; }
  // Runs the real drawing, so the texts given here are the ones the window shows.
  void DrawTexts(platform::win::DeviceContext& dc) override { DrawContent(dc); }
  int GetMinimumWidth() const override;
  int GetPreferredHeight() const override;

  bool IsAnyPortStarted() const;
  // Expects a reference to the stored record, as drawing passes it, not to a copy.
  bool IsFirstPort(const SPortData& port) const;
  // Null for an unknown port. The records are made in the constructor and then updated in place,
  // so the pointer stays good for the life of the view.
  const SPortData* GetPort(uint8_t port) const;
  // The text a port's message line shows.
  CStr DisplayMessage(const SPortData& port) const;
  static int LineHeight();
  static int CharWidth();

 protected:
  // Returns the box it used; DrawPortBlock places the rest of the block to the right of it.
  virtual platform::win::Rect DrawPortNumber(platform::win::DeviceContext& dc, const SPortData& port,
                                             const platform::win::Rect& block);
  virtual void DrawStageBars(platform::win::DeviceContext& dc, const SPortData& port, int top, const SColumns& columns);
  virtual void DrawSampleLine(platform::win::DeviceContext& dc, const SPortData& port, const platform::win::Rect& row);
  virtual void DrawMessageLine(platform::win::DeviceContext& dc, const SPortData& port, const platform::win::Rect& row);
  virtual int GetTopMargin(int lineHeight) const { return lineHeight / 2; }
  virtual int GetMinimumHeight() const { return GetPreferredHeight(); }
  // Draws one port from the top of the area and returns the part used. Its height decides where
  // the next port starts, so it must cover everything drawn.
  virtual platform::win::Rect DrawPortBlock(platform::win::DeviceContext& dc, const SPortData& port,
                                            const platform::win::Rect& area, const SColumns& columns);
  virtual void DrawColumnHeaders(platform::win::DeviceContext& dc, const platform::win::Rect& row);
  virtual void DrawValueRow(platform::win::DeviceContext& dc, const SPortData& port, const platform::win::Rect& row);
  // Column i (0 to 6) of a row cut into seven.
  static platform::win::Rect Column(const platform::win::Rect& row, int i);
  static void Text(platform::win::DeviceContext& dc, const CStr& text, platform::win::Rect r, unsigned format);

  // Indexes m_labels, so kLabelCount has to stay last: it gives the size of the table.
  enum ELabel {
    kSampleLabel,
    kSampleHeader,
    kIdleHeader,
    kPortHeader,
    kStateHeader,
    kStepHeader,
    kPressureHeader,
    kRelativeHeader,
    kVolumeHeader,
    kPoHeader,
    kElapsedHeader,
    kMessageLabel,
    // The four bars must stay consecutive, as loading and drawing reach them by adding 0 to 3 to
    // this one.
    kBar1,
    kBar2,
    kBar3,
    kBar4,
    kLabelCount
  };
  // Not range-checked; valid once LoadLabels has sized the table, which the constructor does.
  const CStr& Label(ELabel label) const { return m_labels[static_cast<size_t>(label)]; }

 private:
  SPortData* Find(uint8_t port);
  void Changed();

  std::vector<CStr> m_labels;
  platform::win::ColorRef m_text;
  platform::win::ColorRef m_back;
  // Shared so that a drawing in progress can hold the records through its own copy of the list.
  std::vector<std::shared_ptr<SPortData>> m_ports;
};

// A table with one line for each port. The stage bars, the sample line and the framed message of
// the full panel are not drawn, since its DrawPortBlock does not call them.
class CGasAdsLastPointStatusView : public CGasAdsStatusView {
 public:
  using CGasAdsStatusView::CGasAdsStatusView;

 protected:
  platform::win::Rect DrawPortNumber(platform::win::DeviceContext& dc, const SPortData& port,
                                     const platform::win::Rect& block) override;
  int GetTopMargin(int lineHeight) const override { return lineHeight / 8; }
  platform::win::Rect DrawPortBlock(platform::win::DeviceContext& dc, const SPortData& port,
                                    const platform::win::Rect& area, const SColumns& columns) override;
  void DrawValueRow(platform::win::DeviceContext& dc, const SPortData& port, const platform::win::Rect& row) override;
  // Called by the first port's block only; row is the line above that port's values.
  virtual void DrawLastPointHeader(platform::win::DeviceContext& dc, const platform::win::Rect& row);
};

// Draws only the port label and the text of DisplayMessage; the values are still recorded by the
// inherited setters.
class CGasAdsLiveGraphStatusView : public CGasAdsStatusView {
 public:
  using CGasAdsStatusView::CGasAdsStatusView;

 protected:
  platform::win::Rect DrawPortNumber(platform::win::DeviceContext& dc, const SPortData& port,
                                     const platform::win::Rect& block) override;
  void DrawMessageLine(platform::win::DeviceContext& dc, const SPortData& port,
                       const platform::win::Rect& row) override;
  int GetTopMargin(int lineHeight) const override { return lineHeight / 8; }
  platform::win::Rect DrawPortBlock(platform::win::DeviceContext& dc, const SPortData& port,
                                    const platform::win::Rect& area, const SColumns& columns) override;
};
