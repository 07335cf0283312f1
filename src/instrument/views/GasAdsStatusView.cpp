/*
 * Turns the live state of each port into texts and paints them as a panel. The setters format a
 * value once, store the text with its raw value in the port's record and invalidate the window;
 * painting then only reads the records. DrawContent lays the ports out from top to bottom, moving
 * down by the height each DrawPortBlock returns. The two derived views replace that block and some
 * of its parts, but share the records, the labels and the setters. A change of units reloads the
 * labels and runs the stored raw values through the setters again.
 */
#include "instrument/views/GasAdsStatusView.h"

#include <algorithm>
#include <cstdio>

#include "foundation/files/FileSpec.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;
using win::Rect;

namespace {

constexpr uint32_t kTextFailed = 2024;
// The text of state 0; state n uses 8227 + n, so state 3 uses 8230. From 8236 on the ids belong to
// the step texts, which leaves room for states 0 to 8.
constexpr uint32_t kTextFirstState = 8227;
constexpr uint32_t kTextStepOf = 8236;
constexpr uint32_t kTextStep = 8237;
constexpr uint32_t kTextFailedMessage = 8225;
constexpr uint32_t kTextPortLabel = 8207;
// One colour for each stage bar, in the order kBar1 to kBar4.
constexpr win::ColorRef kBarColors[4] = {win::Rgb(0, 128, 0), win::Rgb(0, 0, 130), win::Rgb(230, 230, 20),
                                         win::Rgb(105, 105, 105)};
constexpr win::ColorRef kFailedColor = win::Rgb(192, 0, 0);
// DrawText centres vertically only together with DT_SINGLELINE.
constexpr unsigned kCentre = win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE;
constexpr unsigned kLeft = win::DT_VCENTER | win::DT_SINGLELINE;

CStr Id(uint32_t id) { return CStr::CStrFromId(id); }

}  // namespace

// Each record's port number equals its index in m_ports, which Find and GetPort rely on.
CGasAdsStatusView::CGasAdsStatusView(CHVViewFrame* frame, int ports, win::ColorRef text, win::ColorRef background)
    : CHVDrawView(frame, Rect{}, background), m_text(text), m_back(background) {
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow)
    win::System().ModifyStyleEx(h, win::WS_EX_CLIENTEDGE, 0);
  for (int i = 0; i < ports; ++i) {
    auto record = std::make_shared<SPortData>();
    record->port = static_cast<uint8_t>(i);
    m_ports.push_back(std::move(record));
  }
  LoadLabels();
}

CGasAdsStatusView::~CGasAdsStatusView() = default;

// The dialog font's metrics are measured once, when the font is made.
int CGasAdsStatusView::LineHeight() { return GetDialogTextMetrics().height + GetDialogTextMetrics().externalLeading; }

int CGasAdsStatusView::CharWidth() { return GetDialogTextMetrics().aveCharWidth; }

// Some headings contain the unit currently selected, so this has to run again after each change of
// units, before the next painting.
void CGasAdsStatusView::LoadLabels() {
  m_labels.assign(kLabelCount, CStr());
  auto set = [this](ELabel label, const CStr& text) { m_labels[static_cast<size_t>(label)] = text; };
  set(kSampleLabel, Id(8205));
  set(kSampleHeader, Id(8208));
  set(kIdleHeader, Id(8209));
  set(kPortHeader, Id(8206));
  set(kStateHeader, Id(8210));
  set(kStepHeader, Id(8211));
  set(kPressureHeader,
      FormatId(8212, GetUT_GasPressureSym().GetLabel(), DPressureAbs::Definition().GetUnitLabelText()));
  set(kRelativeHeader, DPressureRel::Definition().GetUnitLabelText());
  set(kVolumeHeader, FormatId(8213, DVolumeAds::Definition().GetUnitLabelText()));
  set(kPoHeader, FormatId(8215, CStr(u"Po"), DPoPress::Definition().GetUnitLabelText()));
  set(kElapsedHeader, Id(8216));
  set(kMessageLabel, Id(8218));
  // Needs kBar1 to kBar4 to be consecutive in ELabel: they receive ids 8219 to 8222.
  for (int i = 0; i < 4; ++i) set(static_cast<ELabel>(kBar1 + i), Id(8219 + static_cast<uint32_t>(i)));
}

// Null for a port the view does not have; the setters then leave the records as they are.
CGasAdsStatusView::SPortData* CGasAdsStatusView::Find(uint8_t port) {
  return port < m_ports.size() ? m_ports[port].get() : nullptr;
}

const CGasAdsStatusView::SPortData* CGasAdsStatusView::GetPort(uint8_t port) const {
  return port < m_ports.size() ? m_ports[port].get() : nullptr;
}

// Invalidates the whole window without asking for an erase, as DrawContent fills the background
// itself.
void CGasAdsStatusView::Changed() {
  if (const win::Hwnd h = GetEditorWindow(); h != win::kNoWindow) win::System().InvalidateRect(h, nullptr, false);
}

void CGasAdsStatusView::SetPortSample(uint8_t port, const CStr& text) {
  if (SPortData* p = Find(port)) {
    p->sample = text;
    Changed();
  }
}

// A failed port shows the failure text instead of its state's text. The state code is stored all
// the same, because the stage bars and IsAnyPortStarted go by it.
void CGasAdsStatusView::SetPortState(uint8_t port, int32_t state, bool failed, int32_t percent) {
  SPortData* p = Find(port);
  if (!p) return;
  p->stateCode = state;
  p->failed = failed;
  p->percent = percent;
  p->state = failed ? Id(kTextFailed) : Id(kTextFirstState + static_cast<uint32_t>(state));
  Changed();
}

void CGasAdsStatusView::SetPortStep(uint8_t port, bool shown, uint16_t a, uint16_t b) {
  SPortData* p = Find(port);
  if (!p) return;
  if (!shown)
    p->step.Empty();
  else
    p->step = b != 0 ? FormatId(kTextStepOf, static_cast<int>(a), static_cast<int>(b))
                     : FormatId(kTextStep, static_cast<int>(a));
  Changed();
}

// The raw value and its flag are kept beside the text so that OnUnitSelectionChanged can format
// them again. An invalid value gives an empty text, not a zero; the three setters after this one
// work the same way.
void CGasAdsStatusView::SetPortPressure(uint8_t port, bool valid, double value) {
  SPortData* p = Find(port);
  if (!p) return;
  p->pressureValid = valid;
  p->pressureValue = value;
  p->pressure = valid ? DPressureAbs::Definition().FormatDoubleText(value) : CStr();
  Changed();
}

void CGasAdsStatusView::SetPortRelativePressure(uint8_t port, bool valid, double value) {
  SPortData* p = Find(port);
  if (!p) return;
  p->relativeValid = valid;
  p->relativeValue = value;
  p->relativePressure = valid ? DPressureRel::Definition().FormatDoubleText(value) : CStr();
  Changed();
}

void CGasAdsStatusView::SetPortVolume(uint8_t port, bool valid, double value) {
  SPortData* p = Find(port);
  if (!p) return;
  p->volumeValid = valid;
  p->volumeValue = value;
  p->volume = valid ? DVolumeAds::Definition().FormatDoubleText(value) : CStr();
  Changed();
}

void CGasAdsStatusView::SetPortPo(uint8_t port, bool valid, double value) {
  SPortData* p = Find(port);
  if (!p) return;
  p->poValid = valid;
  p->poValue = value;
  p->po = valid ? DPoPress::Definition().FormatDoubleText(value) : CStr();
  Changed();
}

void CGasAdsStatusView::SetPortElapsedTime(uint8_t port, bool valid, uint16_t seconds) {
  SPortData* p = Find(port);
  if (!p) return;
  if (valid) {
    char text[16];
    // Minutes are not carried into hours: 3725 seconds give 62:05. The largest value, 65535, gives
    // 1092:15, well within the buffer.
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    p->elapsed = CStr::FromUtf8(text);
  } else {
    p->elapsed.Empty();
  }
  Changed();
}

void CGasAdsStatusView::SetPortMessage(uint8_t port, const CStr& text) {
  if (SPortData* p = Find(port)) {
    p->message = text;
    Changed();
  }
}

// Stores only the wrapping; DisplayMessage applies it at drawing time, so format and message may
// be set in either order.
void CGasAdsStatusView::SetPortMessageFormat(uint8_t port, const CStr& format, const CStr& emptyText) {
  if (SPortData* p = Find(port)) {
    p->messageFormat = format;
    p->emptyMessage = emptyText;
  }
  Changed();
}

void CGasAdsStatusView::OnUnitSelectionChanged() {
  LoadLabels();
  for (const auto& record : m_ports) {
    // A copy, since the setters called below write to this same record.
    const SPortData p = *record;
    SetPortPressure(p.port, p.pressureValid, p.pressureValue);
    SetPortRelativePressure(p.port, p.relativeValid, p.relativeValue);
    SetPortVolume(p.port, p.volumeValid, p.volumeValue);
    SetPortPo(p.port, p.poValid, p.poValue);
  }
  Changed();
}

// Wide enough that each of the seven columns holds its heading with a character to spare, beside the port
// number and the margins.
int CGasAdsStatusView::GetMinimumWidth() const {
  const ELabel headers[7] = {kStateHeader,  kStepHeader, kPressureHeader, kRelativeHeader,
                             kVolumeHeader, kPoHeader,   kElapsedHeader};
  const win::FontHandle font = GetDialogFont();
  int widest = 0;
  for (ELabel h : headers) widest = std::max(widest, win::TextWidth(*font, Label(h).Text()));
  // With characters 6 wide and a widest heading of 100, the columns need 54 + 7 * 106 = 796, which
  // beats the floor of 130 * 6 = 780. With a heading of 90 they need 726 and the floor applies.
  return std::max(130 * CharWidth(), 9 * CharWidth() + 7 * (widest + CharWidth()));
}

int CGasAdsStatusView::GetPreferredHeight() const {
  // Eight lines a port, and room for one port even when there is none. Three ports with a line
  // height of 16 give 384.
  return std::max<int>(1, static_cast<int>(m_ports.size())) * 8 * LineHeight();
}

bool CGasAdsStatusView::IsAnyPortStarted() const {
  // State 0 is idle; one port at 1 or above is enough to switch the last-point table from messages
  // to values for all ports.
  return std::any_of(m_ports.begin(), m_ports.end(), [](const auto& p) { return p && p->stateCode >= 1; });
}

bool CGasAdsStatusView::IsFirstPort(const SPortData& port) const {
  // Compares addresses, so the argument must be the stored record itself; a copy of it would never
  // match.
  for (const auto& p : m_ports)
    if (p) return p.get() == &port;
  return false;
}

// The order of the tests decides. A port without a sample shows its message as it stands, even if
// it failed; a failure comes before the port's own format; and the text for an empty message is
// used only when a format is set.
CStr CGasAdsStatusView::DisplayMessage(const SPortData& p) const {
  if (p.sample.IsEmpty()) return p.message;
  if (p.failed) return FormatId(kTextFailedMessage, p.message);
  if (p.messageFormat.IsEmpty()) return p.message;
  if (p.message.IsEmpty()) return p.emptyMessage;
  return FormatStr(p.messageFormat, p.message);
}

Rect CGasAdsStatusView::Column(const Rect& row, int i) {
  const double width = row.Width();
  // Both edges come from the same formula, so neighbours meet without gap or overlap. In a row 100
  // wide, column 1 runs from 14 to 28, and column 6 from 85 to the row's own right edge, which
  // takes up the rounding.
  const int left = row.left + static_cast<int>(i * width / 7);
  const int right = i == 6 ? row.right : row.left + static_cast<int>((i + 1) * width / 7);
  return Rect{left, row.top, right, row.bottom};
}

void CGasAdsStatusView::Text(win::DeviceContext& dc, const CStr& text, Rect r, unsigned format) {
  dc.DrawText(text.Text(), r, format);
}

void CGasAdsStatusView::DrawContent(win::DeviceContext& dc) {
  const int saved = dc.SaveDC();
  const Rect client = win::System().GetClientRect(GetEditorWindow());
  // Never lower than the minimum height, so the blocks keep their full size in a small window.
  const int height = std::max(client.Height(), GetMinimumHeight());
  // A narrower window scrolls over the columns rather than cutting their texts.
  const int width = std::max(client.Width(), GetMinimumWidth());
  const int line = LineHeight();
  const int ch = CharWidth();
  Rect area{2 * ch, GetTopMargin(line), width - 2 * ch, height};
  dc.SetBkColor(m_back);
  dc.SetTextColor(m_text);
  dc.SetBkMode(win::TRANSPARENT);
  dc.FillRect(Rect{0, 0, client.Width(), height}, m_back);
  dc.SelectFont(GetDialogFont());
  // The stage bars start ten characters in, clear of the port number, and end at the right margin.
  const SColumns columns{10 * ch, area.right};
  // A drawing step keeps its records.
  const std::vector<std::shared_ptr<SPortData>> ports = m_ports;
  for (const auto& port : ports) {
    if (!port) continue;
    const Rect used = DrawPortBlock(dc, *port, area, columns);
    // The next block starts where this one ended, so a derived view sets its spacing through the
    // rectangle it returns.
    area.top += used.Height();
  }
  dc.RestoreDC(saved);
}

Rect CGasAdsStatusView::DrawPortNumber(win::DeviceContext& dc, const SPortData& port, const Rect& block) {
  const Rect box{block.left, block.top, block.left + 2 * CharWidth(), block.top + 2 * LineHeight()};
  // Ports count from 0 inside and from 1 on screen.
  Text(dc, FormatStr(CStr(u"%1%:"), port.port + 1), box, kCentre);
  return box;
}

void CGasAdsStatusView::DrawStageBars(win::DeviceContext& dc, const SPortData& p, int top, const SColumns& c) {
  // The integer division can leave a remainder, which the last bar takes: from 60 to 763 the step
  // is 175, and the last bar runs from 585 to 763, 178 wide.
  const int step = (c.x4 - c.x0) / 4;
  // One step a stage, the last to the right edge.
  const int edges[5] = {c.x0, c.x0 + step, c.x0 + 2 * step, c.x0 + 3 * step, c.x4};
  const int s = p.stateCode;
  // A bar is full once the state reaches its first number, shows the port's percentage while the
  // state equals the second, and is otherwise empty. State 3 at 40 percent gives 100, 100, 40 and
  // 0. The last bar skips a number: it stays empty in state 4, runs in state 5 and is full from 6.
  auto fill = [&](int full, int partial) { return s >= full ? 100 : s == partial ? p.percent : 0; };
  const int fills[4] = {fill(2, 1), fill(3, 2), fill(4, 3), fill(6, 5)};
  for (int i = 0; i < 4; ++i) {
    const Rect bar{edges[i], top, edges[i + 1], top + 2 * LineHeight()};
    // Limits the reported percentage to 0 to 100, so that a bar is never filled beyond its box.
    const double percent = fills[i] < 0 ? 0 : std::min(fills[i], 100);
    // A failure recolours all four bars, whichever stage it came in; their fill still shows how
    // far the port got.
    DrawValueBox(dc, bar, p.failed ? kFailedColor : kBarColors[i], Label(static_cast<ELabel>(kBar1 + i)), percent);
  }
}

void CGasAdsStatusView::DrawSampleLine(win::DeviceContext& dc, const SPortData& p, const Rect& row) {
  Text(dc, Label(kSampleLabel), Column(row, 0), kCentre);
  // The sample takes the other six columns as one, since its text may be long.
  Text(dc, p.sample, Rect{Column(row, 1).left, row.top, row.right, row.bottom}, kLeft);
}

void CGasAdsStatusView::DrawColumnHeaders(win::DeviceContext& dc, const Rect& row) {
  const ELabel headers[7] = {kStateHeader,  kStepHeader, kPressureHeader, kRelativeHeader,
                             kVolumeHeader, kPoHeader,   kElapsedHeader};
  for (int i = 0; i < 7; ++i) Text(dc, Label(headers[i]), Column(row, i), kCentre);
}

void CGasAdsStatusView::DrawValueRow(win::DeviceContext& dc, const SPortData& p, const Rect& row) {
  // Same order as the headings in DrawColumnHeaders; a change to one needs the same change in the
  // other.
  const CStr* values[7] = {&p.state, &p.step, &p.pressure, &p.relativePressure, &p.volume, &p.po, &p.elapsed};
  for (int i = 0; i < 7; ++i) Text(dc, *values[i], Column(row, i), kCentre);
}

void CGasAdsStatusView::DrawMessageLine(win::DeviceContext& dc, const SPortData& p, const Rect& row) {
  const int labelRight = row.left + 10 * CharWidth();
  Text(dc, Label(kMessageLabel), Rect{row.left, row.top, labelRight, row.bottom}, win::DT_CENTER);
  const Rect box{labelRight + 1, row.top, row.right, row.bottom};
  // The frame lies one pixel outside the text box on each side; the box starts one pixel after the
  // label to leave room for it.
  dc.Rectangle(Rect{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1});
  Text(dc, DisplayMessage(p), Rect{box.left + 2, box.top, box.right, box.bottom}, win::DT_WORDBREAK);
}

// Stacks the bars, sample, headings, values and message, with top as the running position. With a
// line height of 16 and characters 6 wide the parts start at 0, 33, 50, 66 and 91, and the block
// ends at 117, within the 128 that GetPreferredHeight allows for a port.
Rect CGasAdsStatusView::DrawPortBlock(win::DeviceContext& dc, const SPortData& p, const Rect& area,
                                      const SColumns& columns) {
  const int saved = dc.SaveDC();
  const int line = LineHeight();
  const int ch = CharWidth();
  const Rect number = DrawPortNumber(dc, p, area);
  const int left = number.right + ch;
  int top = area.top;
  DrawStageBars(dc, p, top, columns);
  top += 2 * line + ch / 4;
  DrawSampleLine(dc, p, Rect{left, top, area.right, top + line});
  top += line + ch / 4;
  DrawColumnHeaders(dc, Rect{left, top, area.right, top + line});
  top += line;
  DrawValueRow(dc, p, Rect{left, top, area.right, top + line});
  top += line + line / 2 + 1;
  DrawMessageLine(dc, p, Rect{left, top, columns.x4, top + line});
  top += line + 10;
  dc.RestoreDC(saved);
  return Rect{area.left, area.top, area.right, top};
}

Rect CGasAdsLastPointStatusView::DrawPortNumber(win::DeviceContext& dc, const SPortData& port, const Rect& block) {
  // Wide enough that the port heading, over the number and the two margins beside it, fits.
  const int width = std::max(2 * CharWidth(), dc.GetTextExtent(Label(kPortHeader).Text()).cx - 2 * CharWidth());
  const Rect box{block.left, block.top, block.left + width, block.top + 2 * LineHeight()};
  unsigned format = win::DT_SINGLELINE | win::DT_CENTER;
  // The first port's block has the header as its top line. Aligning its number to the bottom of
  // the two-line box puts it beside the values.
  if (IsFirstPort(port)) format |= win::DT_BOTTOM;
  Text(dc, FormatStr(CStr(u"%1%"), port.port + 1), box, format);
  return box;
}

void CGasAdsLastPointStatusView::DrawLastPointHeader(win::DeviceContext& dc, const Rect& row) {
  Text(dc, Label(kPortHeader), Rect{CharWidth(), row.top, row.left, row.bottom}, kCentre);
  Text(dc, Label(kSampleHeader), Column(row, 0), kCentre);
  // While no port has started there are no values to head, so one idle heading spans the remaining
  // columns. DrawValueRow makes the same choice, which keeps headings and contents together.
  if (IsAnyPortStarted()) {
    const ELabel headers[6] = {kStepHeader, kPressureHeader, kRelativeHeader, kVolumeHeader, kPoHeader, kElapsedHeader};
    for (int i = 0; i < 6; ++i) Text(dc, Label(headers[i]), Column(row, i + 1), kCentre);
  } else {
    Text(dc, Label(kIdleHeader), Rect{Column(row, 1).left, row.top, row.right, row.bottom}, kLeft);
  }
}

void CGasAdsLastPointStatusView::DrawValueRow(win::DeviceContext& dc, const SPortData& p, const Rect& row) {
  const Rect first = Column(row, 0);
  CStr sample = p.sample;
  // The sample shortened as a path when it does not fit its column.
  if (dc.GetTextExtent(sample.Text()).cx >= first.Width() && sample.GetLength() > 1) {
    int n = 0;
    while (n < sample.GetLength() - 1 && dc.GetTextExtent(sample.Left(n + 1).Text()).cx < first.Width()) ++n;
    sample = CFileSpec(p.sample).GetCompactPath(std::max(n, 1));
  }
  Text(dc, sample, first, kCentre);
  // Depends on all ports, not on this one: once another port has started, an idle port shows its
  // value texts instead of its message.
  if (IsAnyPortStarted()) {
    const CStr* values[6] = {&p.step, &p.pressure, &p.relativePressure, &p.volume, &p.po, &p.elapsed};
    for (int i = 0; i < 6; ++i) Text(dc, *values[i], Column(row, i + 1), kCentre);
  } else {
    Text(dc, p.message, Rect{Column(row, 1).left, row.top, row.right, row.bottom}, kLeft);
  }
}

Rect CGasAdsLastPointStatusView::DrawPortBlock(win::DeviceContext& dc, const SPortData& p, const Rect& area,
                                               const SColumns&) {
  const int saved = dc.SaveDC();
  const int line = LineHeight();
  const Rect number = DrawPortNumber(dc, p, area);
  Rect row{number.right + CharWidth(), area.top, area.right, area.top + line};
  // Only the first port draws the header, and its values move down a line. Its block is thus two
  // lines high and the others one.
  if (IsFirstPort(p)) {
    DrawLastPointHeader(dc, row);
    row.top += line;
    row.bottom += line;
  }
  DrawValueRow(dc, p, row);
  dc.RestoreDC(saved);
  return Rect{area.left, area.top, area.right, row.bottom};
}

Rect CGasAdsLiveGraphStatusView::DrawPortNumber(win::DeviceContext& dc, const SPortData& port, const Rect& block) {
  // Nine characters wide, for a label with the word as well as the number.
  const Rect box{block.left, block.top, block.left + 9 * CharWidth(), block.top + LineHeight()};
  Text(dc, FormatId(kTextPortLabel, port.port + 1), box, win::DT_SINGLELINE | win::DT_CENTER);
  return box;
}

void CGasAdsLiveGraphStatusView::DrawMessageLine(win::DeviceContext& dc, const SPortData& p, const Rect& row) {
  // No label or frame here, as the port label stands directly to the left.
  Text(dc, DisplayMessage(p), row, win::DT_WORDBREAK);
}

Rect CGasAdsLiveGraphStatusView::DrawPortBlock(win::DeviceContext& dc, const SPortData& p, const Rect& area,
                                               const SColumns&) {
  const int saved = dc.SaveDC();
  const Rect number = DrawPortNumber(dc, p, area);
  DrawMessageLine(dc, p, Rect{number.right, area.top, area.right, area.top + LineHeight()});
  dc.RestoreDC(saved);
  // One line for each port, whatever its message, so that the lines keep their places beside each
  // other.
  return Rect{area.left, area.top, area.right, area.top + LineHeight()};
}
