/*
 * Ties one degas unit's parts together: its configuration, calibration, instrument, log monitor,
 * views and menu entry. The calibration system exists from construction, because the start-up walk
 * delivers the unit's record before there is an instrument. SetInstrument then builds what depends
 * on the instrument and starts the log monitor last. The parts refer to one another by plain
 * pointers in places, so the destructor's order matters as much as the order of creation.
 */
#include "degas/unit/InstrumentSystemQ41.h"

#include <sstream>

#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/CalSystemKTR.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/unit/InstInitQ41.h"
#include "degas/unit/InstrumentKTR.h"
#include "degas/unit/KestrovaChain.h"
#include "degas/unit/KTRLogItem.h"
#include "degas/unit/OperKTRSrc.h"
#include "degas/views/KTRStatusView.h"
#include "degas/views/ManualControlViewKTR.h"
#include "degas/wizards/DegasOperations.h"
#include "foundation/text/Format.h"
#include "instrument/model/InstLogConfig.h"
#include "instrument/units/InstInitStartup.h"
#include "instrument/units/InstrumentSystemFrame.h"
#include "instrument/units/service/ScrLogMonitor.h"
#include "instrument/units/UnitRegistry.h"
#include "platform/win/menus/Menus.h"
#include "scripts/ScrCommTransport.h"
#include "security/instlog/InstLogView.h"
#include "ui/dialogs/DialogFont.h"

namespace win = platform::win;

namespace {
constexpr int kDegasType = 1;
const SUnitViewDesc kStatusView{2, 1, u"KTRStatusWindow", 2571, 2014, 0};
const SUnitViewDesc kLogView{4, 0, u"LogWindow", 2230, 2010, 2266};
const SUnitViewDesc kManualView{1, 1, u"KTRInstrumentWindow", 2569, 2013, 0};
}  // namespace

CInstrumentSystemQ41::CInstrumentSystemQ41(CInstInitQ41* startup, std::shared_ptr<CInstConfigQ41> config)
    : CInstrumentSystemBase(startup), m_startup(startup), m_model(std::move(config)) {
  // Marks the unit as starting in the chain; SetInstrument clears the mark, or the destructor when
  // the start-up ends without an instrument.
  if (CKestrovaChain* chain = CKestrovaChain::Existing()) chain->SetStarting(m_model->GetUnitNumber(), true);
  SetConfiguration(m_model, kDegasType);
  m_calibration = std::make_unique<CCalSystemKTR>(m_model, GetInstLog());
}

// The views listen to the instrument, and the instrument uses the start-up's data link: both go before the
// base deletes the start-up. The menu leaves the chain's popup while this system can still find it there.
CInstrumentSystemQ41::~CInstrumentSystemQ41() {
  if (CKestrovaChain* chain = CKestrovaChain::Existing()) chain->SetStarting(m_model->GetUnitNumber(), false);
  if (HasUnitMenu()) RemoveUnitMenu(-1);
  ReleaseControllers();
  // The operations were given the calibration system as a plain pointer, and the log monitor's
  // callback holds the instrument's operation source, so both go before what they point to.
  m_degas.reset();
  m_logMonitor.reset();
  m_calibration.reset();
  m_instrument.reset();
}

// Slots count from 0, so unit 1 is in slot 0. An empty slot, or one holding another kind of
// system, gives null.
CInstrumentSystemQ41* CInstrumentSystemQ41::GetDegasSystem(int slot) {
  return dynamic_cast<CInstrumentSystemQ41*>(CUnitRegistry::GetSystem(kDegasType, slot));
}

// Null until SetInstrument has created the degas operations.
CDegasSystemQ41* CInstrumentSystemQ41::GetDegasModel() const { return m_degas ? m_degas->model.get() : nullptr; }

// The walk passes its own front end, since the instrument that later takes it over does not exist
// yet.
void CInstrumentSystemQ41::OnStartupCalibration(const SKTRCalRecord& record, CComKTROpFE* frontEnd) {
  if (m_calibration) m_calibration->HandleCalibration(record, frontEnd);
}

void CInstrumentSystemQ41::LoadCalibrationFile(const CFileSpec& file) {
  if (m_calibration) m_calibration->LoadCalibrationFrom(file);
}

void CInstrumentSystemQ41::SaveCalibrationFile(const CFileSpec& file) {
  if (m_calibration) m_calibration->SaveCalibrationAs(file);
}

void CInstrumentSystemQ41::SetInstrument(std::shared_ptr<CInstrumentKTR> instrument) {
  if (CKestrovaChain* chain = CKestrovaChain::Existing()) chain->SetStarting(m_model->GetUnitNumber(), false);
  m_instrument = std::move(instrument);
  if (!m_instrument) return;
  // A unit that stops answering is shut down from a posted task: the poll that finds it is its instrument's.
  m_instrument->SetLostHandler([this] {
    // The flag lets one system post its shutdown at most once.
    if (m_lostReported) return;
    m_lostReported = true;
    PostUnitTask([this] {
      if (CUnitRegistry::GetSystem(kDegasType, m_model->GetUnitNumber() - 1) == this) ShutDownUnit(false, true);
    });
  });
  // Owned by the instrument, so this pointer is good only as long as m_instrument is held.
  COperKTRSrc* source = m_instrument->GetOperationSource();
  // The callback adds no ownership of the configuration and hands on null once it is gone.
  std::weak_ptr<CInstConfigQ41> weakConfig = m_model;
  m_logMonitor = std::make_unique<CScrLogMonitor>(
      m_model, GetInstLog(), [source, weakConfig](const uint8_t* data, uint32_t size, CScrLogMonitor& monitor) {
        const auto config = weakConfig.lock();
        HandleKTRLogItem(data, size, monitor, config.get(), [source](float value) { source->SetUnitValue(value); });
      });
  source->SetLogMonitor(m_logMonitor.get());
  const win::TextMetrics& tm = GetDialogTextMetrics();
  // Views are sized in cells of the dialog font. With a 16-pixel line and a 6-pixel average
  // character, the status view gets 18 * 16 + 2 = 290 and 114 * 6 = 684.
  const auto line = static_cast<uint32_t>(tm.height + tm.externalLeading);
  const auto unit = static_cast<uint32_t>(tm.aveCharWidth);
  // The view factories hold the instrument weakly, so that a stored factory does not keep it alive
  // past the destructor's reset. A factory run after that returns null instead of a view.
  std::weak_ptr<CInstrumentKTR> weakInstrument = m_instrument;
  UnitViewFactory status = [weakInstrument](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                            const win::Rect&) -> CHVFrameInterface* {
    const auto held = weakInstrument.lock();
    return held ? new CKTRStatusView(held, &frame) : nullptr;
  };
  CreateViewController(kStatusView, {std::move(status), 18 * line + 2, 114 * unit, nullptr, 0, nullptr, 0});
  // Needs only the system's log, so unlike the other two it does not depend on the instrument.
  UnitViewFactory log = [](CInstrumentSystemBase& system, CInstrumentSystemFrame& frame,
                           const win::Rect& rect) -> CHVFrameInterface* {
    return CreateFactoryView(system.GetInstLog(), &frame, rect.left, rect.top, rect.Width(), rect.Height(), 0);
  };
  CreateViewController(kLogView, {std::move(log), 200, 550, nullptr, 0, nullptr, 0});
  UnitViewFactory manual = [weakInstrument](CInstrumentSystemBase&, CInstrumentSystemFrame& frame,
                                            const win::Rect& rect) -> CHVFrameInterface* {
    const auto held = weakInstrument.lock();
    return held ? new CManualControlViewKTR(&frame, held->GetManualSource(), held->GetConfig(), nullptr, rect)
                : nullptr;
  };
  CreateViewController(kManualView, {std::move(manual), 30 * line, 97 * unit, nullptr, 0, nullptr, 0});
  m_degas = CreateDegasOperations(*this, m_instrument, m_calibration.get());
  if (m_calibration) m_calibration->Attach(m_instrument);
  AddScriptCalibrations(*this, m_calibration.get());
  // Started last, when the callback, the operation source and the calibration are all connected to
  // receive what the log brings.
  m_logMonitor->Start(m_instrument->GetScriptTransport());
}

// Puts the unit's popup into the chain's menu in unit order: unit 3 goes behind the entries
// counted before index 2. Returns false when there is no chain or it has no popup yet.
bool CInstrumentSystemQ41::PlaceUnitPopup(win::Hmenu popup, uint16_t unitNumber, int) {
  CKestrovaChain* chain = CKestrovaChain::Existing();
  if (!chain || chain->GetPopup() == win::kNoMenu) return false;
  return win::InsertMenu(chain->GetPopup(), static_cast<unsigned>(chain->CountEntriesBefore(unitNumber - 1)),
                         win::MF_BYPOSITION | win::MF_POPUP, win::PopupId(popup),
                         FormatId(CKestrovaChain::kTextUnitMenu, unitNumber).Text());
}

void CInstrumentSystemQ41::TakeUnitPopup(win::Hmenu popup) {
  CKestrovaChain* chain = CKestrovaChain::Existing();
  const win::Hmenu chainPopup = chain ? chain->GetPopup() : win::kNoMenu;
  // Searched by handle, because the position shifts as other units' entries come and go. Without a
  // chain popup the loop does not run.
  for (int i = 0; chainPopup != win::kNoMenu && i < win::GetMenuItemCount(chainPopup); ++i)
    if (win::GetSubMenu(chainPopup, i) == popup) {
      // RemoveMenu detaches the popup without destroying it, so the handle stays valid for its
      // owner.
      win::RemoveMenu(chainPopup, static_cast<unsigned>(i), win::MF_BYPOSITION);
      break;
    }
}

void CInstrumentSystemQ41::RemoveUnitMenu(int position) {
  CInstrumentSystemBase::RemoveUnitMenu(position);
  const win::Hwnd main = win::System().GetMainWindow();
  // Windows does not repaint the menu bar by itself after a change to it.
  if (main != win::kNoWindow) win::DrawMenuBar(main);
}

// Appends the calibration report, then the start-up heading between two lines of 80 dashes, then
// the board report. The heading is written even when there is no start-up protocol object to
// report on.
void CInstrumentSystemQ41::WriteCalibrationPrintout(CStr& text) {
  if (m_calibration) m_calibration->WriteCalibrationReport(text);
  const CStr dashes = CStr(std::u16string(80, u'-')) + CStr(u"\r\n");
  text.Append(dashes);
  text.Append(CStr::CStrFromId(kTextStartupInfo)).Append(CStr(u"\r\n"));
  text.Append(dashes);
  if (m_startup && m_startup->GetStartup()) {
    // The board report writes to a narrow stream, so it is collected here and converted from UTF-8
    // before it joins the text.
    std::ostringstream out;
    m_startup->GetStartup()->WriteBoardReport(out, true);
    text.Append(CStr::FromUtf8(out.str()));
  }
}
