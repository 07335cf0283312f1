/*
 * Keeps the busy flags of one degas unit and its ports, runs the unit's information dialog, and
 * registers and expands the unit's message texts. A port change is stored first and then announced
 * with the port number alone, so a listener can read the new state back from the configuration.
 * The dialog takes fields from the data listeners and tells them once it is accepted. Its removal
 * request leaves through one process-wide handler, which must be set beforehand to have an effect.
 */
#include "degas/unit/InstConfigQ41.h"

#include "foundation/messages/MessageTextTable.h"
#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/MessageFormDlg.h"
#include "ui/fields/ButtonField.h"
#include "ui/fields/FieldContainerBase.h"

namespace {

// The configuration dialog: the remove button ends it as OK does, with the removal asked for.
class CUnitConfigDlg : public CMessageFormDlg {
 public:
  CUnitConfigDlg(platform::win::Hwnd parent, bool canRemove)
      : CMessageFormDlg(parent, CInstConfigQ41::kConfigTemplate), m_canRemove(canRemove) {
    Add(std::make_unique<CHVButtonField>(CInstConfigQ41::kRemoveButton, this, &CUnitConfigDlg::OnRemove));
  }
  bool AttachFields() override {
    const bool attached = CMessageFormDlg::AttachFields();
    // Enabled after the base call, so that it acts on a button already attached to its window.
    EnableFieldById(CInstConfigQ41::kRemoveButton, m_canRemove);
    return attached;
  }
  bool IsRemoveRequested() const { return m_remove; }

 private:
  bool OnRemove(zEvent*) {
    if (!m_canRemove) return true;
    // Set before OnOK ends the dialog, because ShowUnitInformation reads it after RunModal
    // returns.
    m_remove = true;
    OnOK();
    return true;
  }

  bool m_canRemove;
  bool m_remove = false;
};

// The unit's removal, answered by the chain (none: nothing happens).
std::function<void(int)>& RemoveHandler() {
  // Built on first use, so the handler can be set whatever the order of static initialisation.
  static std::function<void(int)> handler;
  return handler;
}

}  // namespace

void SetKTRRemoveHandler(std::function<void(int unitNumber)> handler) { RemoveHandler() = std::move(handler); }

CInstConfigQ41::CInstConfigQ41(uint16_t unitNumber)
    : CInstConfigBase(unitNumber, CStr(), CStr(u"Kestrova %d"), kCommandBase) {}

CStr CInstConfigQ41::GetTitle() const { return FormatId(kTextTitle, GetUnitNumber(), GetSerialNumber()); }

void CInstConfigQ41::ShowUnitInformation() {
  platform::win::WindowSystem& s = platform::win::System();
  CUnitConfigDlg dialog(s.GetMainWindow(), !IsBusy());
  const CStr title = FormatId(kTextConfigTitle, GetTitle());
  const std::vector<CInstConfigData*> listeners = GetDataListeners();
  for (CInstConfigData* listener : listeners) listener->AddToInfoDialog(dialog);
  AddStaticField(dialog, kSerialField, GetSerialNumber());
  AddStaticField(dialog, kVersion1Field, GetVersionText1());
  AddStaticField(dialog, kVersion2Field, GetVersionText2());
  AddStaticField(dialog, kProgramField, GetProgramTitle());
  // The editor window exists only once the dialog is initialised; the captured locals outlive the
  // modal run.
  dialog.SetOnInitialised([&] { s.SetWindowText(dialog.GetEditorWindow(), title.Text()); });
  if (!dialog.RunModal()) return;
  // The list is fetched anew, since listeners may have changed while the dialog was open.
  for (CInstConfigData* listener : GetDataListeners()) listener->OnInfoDialogClosed();
  // Last, because the handler may delete this configuration: no member is used after it.
  if (dialog.IsRemoveRequested() && RemoveHandler()) RemoveHandler()(GetUnitNumber());
}

bool CInstConfigQ41::HasFreePort() const {
  // A busy unit has no free port, whatever the port flags say.
  if (m_unitBusy != 0) return false;
  for (uint8_t busy : m_portBusy)
    if (busy == 0) return true;
  return false;
}

bool CInstConfigQ41::AddPortListener(PortListener listener) {
  if (m_portListeners.size() >= kMaxPortListeners) return false;
  m_portListeners.push_back(std::move(listener));
  return true;
}

void CInstConfigQ41::SetPortFlag(int port, bool busy) {
  if (port < 0 || port >= kPorts) return;
  // Stored before the listeners run; they are told even when the flag keeps its value.
  m_portBusy[static_cast<size_t>(port)] = busy ? 1 : 0;
  // A listener may add another: the list is walked by index.
  for (size_t i = 0; i < m_portListeners.size(); ++i)
    if (m_portListeners[i]) m_portListeners[i](port);
}

void RegisterKTRMessages() {
  // The ranges once; the tokens replace their earlier registration.
  if (MessageTextId(2000) != 8450) RegisterMessageRange(2000, 2022, 8450);
  if (MessageTextId(2100) != 8476) RegisterMessageRange(2100, 2128, 8476);
  RegisterToken(CStr(u"[0]"), CFmtNum::TBasicConverter<DGeneric0>());
  RegisterToken(CStr(u"[PR0]"), CFmtNum::TBasicConverter<DPressure0>());
  RegisterToken(CStr(u"[PR2]"), CFmtNum::TBasicConverter<DPressure2>());
  RegisterToken(CStr(u"[PR4]"), CFmtNum::TBasicConverter<DPressure4>());
  RegisterToken(CStr(u"[TEMPC0]"), CFmtNum::TBasicConverter<DCelsius0>());
  RegisterToken(CStr(u"[PR-U]"), CFmtNum::TBasicUnitsConverter<DPressure0>());
  RegisterToken(CStr(u"[TEMPC-U]"), CFmtNum::TBasicUnitsConverter<DCelsius0>());
}

// A null array or a count of zero or less gives an empty value list, and the text is still
// expanded.
CStr FormatUnitMessage(int32_t number, int count, const float* values, const CInstConfigQ41*) {
  std::vector<double> list;
  for (int i = 0; values != nullptr && i < count; ++i) list.push_back(values[i]);
  std::vector<SMessageField> fields;
  return ExpandMessageText(number, list, nullptr, fields);
}
