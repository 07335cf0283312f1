/*
 * Runs both the evacuate and the backfill wizard from one type, the configuration's flag choosing
 * window, template, fields and model call. The page edits the configuration's values and port
 * flags in place; a changed tick calls the type's Refresh, which unticks busy ports, redraws the
 * page and sets the Start button. Start checks the ports once more and hands the ticked ones to
 * the model in one request. Type and page point at each other, and whichever is destroyed first
 * clears the other's pointer.
 */
#include "degas/wizards/EvacBackfill.h"

#include "degas/model/DegasSystemQ41.h"
#include "degas/unit/InstConfigQ41.h"
#include "degas/wizards/WizTypeDegas.h"
#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Format.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/DialogFont.h"
#include "ui/dialogs/PostErrorDlg.h"
#include "ui/fields/CheckField.h"
#include "ui/fields/Field.h"
#include "ui/fields/FieldContainerBase.h"

namespace win = platform::win;

namespace {

// Builds the definition on the first call into the caller's static holder and returns that same
// object afterwards, because the numbers refer to it by pointer. The three figures are minimum,
// maximum and default: BackfillDef allows 0 to 925 and starts at 760.
const STypedNumberDef<double>& Def(const CUnitList& units, SNumberFormat format, double minimum, double maximum,
                                   double defaultValue, std::unique_ptr<STypedNumberDef<double>>& held) {
  if (!held) {
    SNumberFormat text = format;
    text.width = 0;
    held = std::make_unique<STypedNumberDef<double>>(units, format, text);
    held->minimum = minimum;
    held->maximum = maximum;
    held->defaultValue = defaultValue;
  }
  return *held;
}

const STypedNumberDef<double>& EvacRateDef() {
  static std::unique_ptr<STypedNumberDef<double>> def;
  return Def(GetUT_GasPressureRate(), SNumberFormat(4, 1, SNumberFormat::kFixed), 1, 50, 5, def);
}
const STypedNumberDef<double>& UnrestrictedDef() {
  static std::unique_ptr<STypedNumberDef<double>> def;
  return Def(GetUT_GasPressure(), SNumberFormat(4, 1, SNumberFormat::kFixed), 0.5, 30, 5, def);
}
const STypedNumberDef<double>& VacuumDef() {
  static std::unique_ptr<STypedNumberDef<double>> def;
  return Def(GetUT_GasPressure(), SNumberFormat(9, 2, SNumberFormat::kScientific), 1e-7, 1000, 0.01, def);
}
const STypedNumberDef<double>& BackfillDef() {
  static std::unique_ptr<STypedNumberDef<double>> def;
  return Def(GetUT_GasPressure(), SNumberFormat(3, 0, SNumberFormat::kFixed), 0, 925, 760, def);
}

// Only the plain double goes through the archive. After a good load the number is rebuilt around
// the definition it already had; on storing or a failed load it stays as it was.
void TransferNumber(CDataArchive& archive, TFormattedNumeric<double>& number) {
  double value = number.GetValue();
  archive.Transfer(value);
  if (archive.IsLoadingAndGood()) number = TFormattedNumeric<double>(number.GetDefinitionPtr(), value);
}

}  // namespace

// ---- the values ----

NEvacBackfill::CCond::CCond()
    : evacRate(&EvacRateDef()),
      unrestrictedEvac(&UnrestrictedDef()),
      vacuumLevel(&VacuumDef()),
      backfillPressure(&BackfillDef()) {}

void NEvacBackfill::CCond::SetDefaults() {
  evacRate = TFormattedNumeric<double>(&EvacRateDef());
  unrestrictedEvac = TFormattedNumeric<double>(&UnrestrictedDef());
  vacuumLevel = TFormattedNumeric<double>(&VacuumDef());
  backfillPressure = TFormattedNumeric<double>(&BackfillDef());
  gasName = CStr(u"N2");
}

void NEvacBackfill::CCond::SerializeMembers(CDataArchive& archive, uint8_t version) {
  // The order of this list is the stored layout, so existing archives depend on it.
  for (TFormattedNumeric<double>* number : {&evacRate, &unrestrictedEvac, &vacuumLevel, &backfillPressure})
    TransferNumber(archive, *number);
  // Storing writes the gas name whatever the version; loading asks for it from version 2 on, as an
  // older archive has no such entry to read.
  if (archive.IsStoring() || version >= 2) archive.Transfer(gasName);
}

// Without a unit configuration every port counts as not busy.
bool CEvacBackfillConfigQ41::IsPortBusy(int port) const { return m_config && m_config->IsPortBusy(port); }

// ---- the wizard type ----

const SUnitViewDesc CWizTypeEvacBackfillQ41::kEvacuateWindow{32, 0, u"EvacWindow", 8544, 2013, 8545};
const SUnitViewDesc CWizTypeEvacBackfillQ41::kBackfillWindow{33, 0, u"BackfillWindow", 8546, 2013, 8547};

// The base class arguments read config before the member initializer moves it away, since bases
// are initialized first. It must not be null.
CWizTypeEvacBackfillQ41::CWizTypeEvacBackfillQ41(CDegasSystemInterfaceQ41* model,
                                                 std::shared_ptr<CEvacBackfillConfigQ41> config)
    : CWizConfMonType(config->IsEvacuate() ? kEvacuateWindow : kBackfillWindow, config->IsEvacuate() ? 1394 : 1395,
                      config->IsEvacuate() ? kEvacuateTemplate : kBackfillTemplate),
      m_model(model),
      m_config(std::move(config)) {}

// A page that outlives the type must not call back into it from its destructor or its events.
CWizTypeEvacBackfillQ41::~CWizTypeEvacBackfillQ41() {
  if (m_page) m_page->ForgetType();
}

void CWizTypeEvacBackfillQ41::SetDefaults() {
  m_config->GetCond().SetDefaults();
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i) m_config->PortFlag(i) = 0;
}

void CWizTypeEvacBackfillQ41::SerializeMembers(CDataArchive& archive, uint8_t) {
  archive.Transfer(m_config->GetCond());
  // The flags follow the values in port order, one entry per port, so the port count is part of
  // the stored layout.
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i) archive.Transfer(m_config->PortFlag(i));
}

std::unique_ptr<CWizConfMonOp> CWizTypeEvacBackfillQ41::CreateOperation() {
  return std::make_unique<NWizConfMon::CWizOpConfirmOnly>();
}

bool CWizTypeEvacBackfillQ41::CanStart() const { return m_model && m_model->CanStartOperation(); }

void CWizTypeEvacBackfillQ41::OnBegin(CWizConfMonWizard& wizard) {
  // Set before the base call, so that a Refresh made during it already reaches the Start button.
  m_wizard = &wizard;
  CWizConfMonType::OnBegin(wizard);
  // Raised for as long as the wizard is open; OnEnd lowers it again.
  if (m_model) m_model->SetFlag(true);
  Refresh();
}

void CWizTypeEvacBackfillQ41::OnEnd() {
  if (m_model) m_model->SetFlag(false);
  CWizConfMonType::OnEnd();
  m_wizard = nullptr;
}

// Works from the configuration's flags and not from the boxes, and clears busy ports before the
// page is redrawn. With ports 0 and 2 ticked and 2 busy, flag 2 drops to 0 and Start stays enabled
// because of port 0.
void CWizTypeEvacBackfillQ41::Refresh() {
  bool any = false;
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i) {
    if (m_config->IsPortBusy(i)) m_config->PortFlag(i) = 0;
    any = any || m_config->PortFlag(i) != 0;
  }
  if (m_page) m_page->ShowPorts();
  if (m_wizard) m_wizard->EnableButton(0, any ? 1 : 0);
}

bool CWizTypeEvacBackfillQ41::IsStartEnabled() const { return m_wizard && m_wizard->GetButtonEnabled(0) != 0; }

bool CWizTypeEvacBackfillQ41::OnStartButton() {
  // Start goes off first and comes back on at the first ticked port that is free, so it stays off
  // when there is none.
  if (m_wizard) m_wizard->EnableButton(0, 0);
  std::vector<int> ports;
  CStr problems;
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i) {
    if (m_config->PortFlag(i) == 0) continue;
    if (m_config->IsPortBusy(i)) {
      // The tick is dropped and the port reported with its number counted from 1, so index 0
      // appears as port 1.
      m_config->PortFlag(i) = 0;
      problems.Append(FormatId(kTextBusy, i + 1)).Append(CStr(u"\r\n"));
    } else {
      if (m_wizard) m_wizard->EnableButton(0, 1);
      ports.push_back(i);
    }
  }
  // One busy port holds back the whole request, even if others were free. Its tick is gone by now,
  // so Refresh leaves Start enabled if other ports remain ticked, and a further click can send
  // those alone.
  if (!problems.IsEmpty()) {
    Refresh();
    if (m_reporter)
      m_reporter(problems);
    else
      PostErrorDialog(problems);
    return false;
  }
  if (ports.empty() || !m_model) return false;
  const NEvacBackfill::CCond& cond = m_config->GetCond();
  // All four values are sent in both modes, although the page shows three of them for evacuate and
  // one for backfill.
  const SEvacBackfillValues values{cond.evacRate.GetValue(), cond.unrestrictedEvac.GetValue(),
                                   cond.vacuumLevel.GetValue(), cond.backfillPressure.GetValue()};
  if (m_config->IsEvacuate())
    m_model->EvacuatePorts(ports, values);
  else
    m_model->BackfillPorts(ports, values);
  return true;
}

CHVFormDialog* CWizTypeEvacBackfillQ41::CreatePage(win::Hwnd parent) {
  // Kept as a plain pointer for Refresh; the page's destructor clears it through OnPageGone.
  m_page = new NEvacBackfill::CConfirmView(parent, this);
  return m_page;
}

int CWizTypeEvacBackfillQ41::GetDefaultWidth() const { return 70 * GetDialogTextMetrics().aveCharWidth; }

int CWizTypeEvacBackfillQ41::GetDefaultHeight() const {
  const win::TextMetrics& tm = GetDialogTextMetrics();
  return (m_config->IsEvacuate() ? 23 : 20) * (tm.height + tm.externalLeading);
}

// ---- the page ----

NEvacBackfill::CConfirmView::CConfirmView(win::Hwnd parent, CWizTypeEvacBackfillQ41* type)
    : CHVFormDialog(parent, type->GetPageTemplate()), m_type(type) {
  SetModeless(true);
  CEvacBackfillConfigQ41& config = type->GetConfig();
  CCond& cond = config.GetCond();
  // The fields are bound to the configuration's own values, so the page holds no copy that would
  // have to be written back at Start.
  if (config.IsEvacuate()) {
    ::AddNumericEditField(*this, 207, cond.evacRate, 0, 206);
    ::AddNumericEditField(*this, 210, cond.unrestrictedEvac, 0, 209);
    ::AddNumericEditField(*this, 213, cond.vacuumLevel, 0, 212);
  } else {
    ::AddNumericEditField(*this, 170, cond.backfillPressure, 0, 171);
  }
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i) {
    // Box ids run on from 160 by port index, so port 3 has control 163.
    CHVField* box = AddCheckField(&config.PortFlag(i), CWizTypeEvacBackfillQ41::kFirstPortBox + i);
    m_boxes[static_cast<size_t>(i)] = box;
    if (auto* changes = dynamic_cast<CHVFieldChangedMixin*>(box))
      changes->Bind(this, kEventValueChanged, &CConfirmView::OnChanged);
  }
}

NEvacBackfill::CConfirmView::~CConfirmView() {
  if (m_type) m_type->OnPageGone(this);
}

bool NEvacBackfill::CConfirmView::AttachFields() {
  const bool attached = CHVFormDialog::AttachFields();
  if (const win::Hwnd gas = win::System().GetDlgItem(GetEditorWindow(), 230); gas != win::kNoWindow)
    win::System().EnableWindow(gas, false);
  // Comes after the base has attached the fields, because Refresh leads back to ShowPorts, which
  // refreshes them and enables or disables the boxes.
  if (m_type) m_type->Refresh();
  return attached;
}

void NEvacBackfill::CConfirmView::ShowPorts() {
  if (!m_type) return;
  RefreshFields();
  for (int i = 0; i < CEvacBackfillConfigQ41::PortCount(); ++i)
    if (CHVField* box = m_boxes[static_cast<size_t>(i)]) box->Enable(!m_type->GetConfig().IsPortBusy(i));
}

bool NEvacBackfill::CConfirmView::OnChanged(zEvent*) {
  if (m_type) m_type->Refresh();
  return false;
}
