/*
 * Keeps a unit's diagnostic items in one stored record and passes incoming readings on to them. A
 * reading enters through a Feed method, the item updates its numbers, the record is saved at once,
 * and the observers hear of it later through the shared change timer, so a burst of changes need
 * not redraw a view each time. Items are written one after another without names, which makes
 * their order part of the file format. The analyzer's set therefore adds its items first, resets
 * them, loads the record and then registers for status reports.
 */
#include "instrument/model/DiagData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "foundation/messages/UserMessage.h"
#include "foundation/text/Format.h"
#include "gas/models/GasCompressibilityTable.h"
#include "gas/models/GasLaw.h"
#include "instrument/model/InstConfigBase.h"
#include "persistence/files/HVIHub.h"
#include "persistence/subsetfile/SubsetFile.h"

namespace {

enum : uint32_t {
  kTextCounts = 2930,
  kTextServiceDue = 2931,
  kTextOverdue = 2932,
  kTextOutgas = 2933,
  kTextNitrogenP0 = 2935,
  kTextResetCounts = 2939,
  kTextResetService = 2940,
  kTextResetOutgas = 2941,
  kTextResetNitrogen = 2943,
  kTextOverdueValue = 2946,
};

// Days per second, 1/86400, so 864000 seconds come to 10 days.
constexpr double kSecondsToDays = 1.1574074074074073e-05;

// Copies raw bytes, so the size and byte order of T are the stored format. A short read answers
// false and may leave the value partly filled, which is why the callers read into locals.
template <typename T>
bool ReadValue(std::istream& in, T& value) {
  in.read(reinterpret_cast<char*>(&value), sizeof value);
  return in.good();
}

template <typename T>
void WriteValue(std::ostream& out, const T& value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

}  // namespace

// With ask false no question is shown and the answer counts as yes.
bool CDiagData::CDiag::Confirm(bool ask, uint32_t questionId) {
  return !ask || SMessageReply::IsYesOrOk(AskYesNoId(questionId, nullptr, 0));
}

bool CDiagData::CDiag::Confirm(bool ask, const CStr& question) {
  return !ask || SMessageReply::IsYesOrOk(AskYesNo(question, nullptr, 0));
}

CDiagData::CDiagData(const CFileSpec& file, const CStr& unitName)
    : CCoordSubset(file, kHVIEditing, false), m_unitName(unitName) {
  // Works on a copy because an observer may add or remove observers while it is being told. The
  // search in the live list skips one that an earlier observer has removed in the same round,
  // whose pointer may already be dangling.
  m_changeTimer.SetCallback([this] {
    const std::vector<CObserver*> observers = m_observers;
    for (CObserver* observer : observers)
      if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) observer->OnDiagChanged();
  });
}

// The callback uses this object, so the timer is stopped before the members go.
CDiagData::~CDiagData() { m_changeTimer.Stop(); }

void CDiagData::SetDefaults() {
  for (auto& item : m_items) item->Reset();
}

// Reads the items in the order in which AddItem took them. The first one that fails ends the
// reading, with the items before it already changed.
bool CDiagData::ReadMembers(std::istream& in) {
  for (auto& item : m_items)
    if (!item->Read(in)) return false;
  // Bytes past the last item: a record of another layout (a ring of another size).
  if (in.peek() != std::char_traits<char>::eof()) return false;
  // The peek above has set the end-of-file flag; clearing it hands the caller a good stream after
  // a complete read.
  in.clear();
  return true;
}

bool CDiagData::WriteMembers(std::ostream& out) {
  for (auto& item : m_items)
    if (!item->Write(out)) return false;
  return out.good();
}

// Needs the items in place, since they define the layout that is read. If the unit's own file has
// no such subset yet, the present state is written, so that the next start finds one.
void CDiagData::LoadOrCreate() {
  InitFromFile();
  CSubsetFile* own = GetSubsetFile();
  if (IsLoaded() && own && !own->HasSubset(kSubsetType)) Save();
}

void CDiagData::Save() {
  if (IsLoaded()) SaveAsFile(CFileSpec());
}

// The index returned is also the item's place in the stored record, so inserting an item before
// others shifts both.
int CDiagData::AddItem(std::unique_ptr<CDiag> item) {
  m_items.push_back(std::move(item));
  return static_cast<int>(m_items.size()) - 1;
}

// Tells the observer directly instead of through the timer, so a new view fills at once. Adding
// the same observer again makes no second entry but tells it again. The list does not own the
// observers; each must be removed before it is destroyed.
void CDiagData::AddObserver(CObserver* observer) {
  if (!observer) return;
  if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end()) m_observers.push_back(observer);
  observer->OnDiagChanged();
}

void CDiagData::RemoveObserver(CObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Saves straight away, while the observers wait for the timer.
void CDiagData::FeedValues(int index, const std::vector<float>& values) {
  if (index >= 0 && index < GetItemCount()) GetItem(index).AddValue(values);
  StartChangeTimer();
  Save();
}

void CDiagData::FeedFlags(int index, const std::vector<int>& bits) {
  if (index >= 0 && index < GetItemCount()) GetItem(index).OnFlags(bits);
  StartChangeTimer();
  Save();
}

// Acts on the item whose menu was last shown, or that SetSelected named. Answers false, with
// nothing saved, when no item is selected (-1) or the user declines.
bool CDiagData::ResetSelected() {
  if (m_selected < 0 || m_selected >= GetItemCount()) return false;
  if (!GetItem(m_selected).ResetWithQuestion(true, m_unitName)) return false;
  Save();
  return true;
}

// ---- analysis counts

bool CAnalysisCountDiag::ReadMembers(std::istream& in) {
  // Both numbers go into locals first, so a record that ends after the first one leaves the counts
  // as they were.
  uint32_t started = 0;
  uint32_t completed = 0;
  if (!ReadValue(in, started) || !ReadValue(in, completed)) return false;
  m_started = started;
  m_completed = completed;
  return true;
}

bool CAnalysisCountDiag::WriteMembers(std::ostream& out) {
  WriteValue(out, m_started);
  WriteValue(out, m_completed);
  return out.good();
}

// Expects exactly two flags, started and completed, and adds one for each that is set: {1, 0}
// raises the started count alone. A list of another length is ignored.
void CAnalysisCountDiag::OnFlags(const std::vector<int>& bits) {
  if (bits.size() != 2) return;
  m_started += bits[0] != 0 ? 1 : 0;
  m_completed += bits[1] != 0 ? 1 : 0;
  Changed();
}

// Replaces both counts instead of adding to them. It starts the change timer but does not save.
void CAnalysisCountDiag::SetCounts(const std::vector<uint32_t>& counts) {
  if (counts.size() != 2) return;
  m_started = counts[0];
  m_completed = counts[1];
  Changed();
}

bool CAnalysisCountDiag::ResetWithQuestion(bool ask, const CStr&) {
  if (!Confirm(ask, kTextResetCounts)) return false;
  Reset();
  Changed();
  return true;
}

CStr CAnalysisCountDiag::GetTitle() const { return CStr::CStrFromId(kTextCounts); }

// Completed comes first: five analyses started and three completed give 3/5.
CStr CAnalysisCountDiag::GetValueText() const { return FormatStr(CStr(u"%1%/%2%"), m_completed, m_started); }

// ---- pump service due

CServiceDueDiag::CServiceDueDiag(CDiagData& owner, std::shared_ptr<CInstConfigBase> config)
    : CDiag(owner), m_config(std::move(config)) {
  // Without this the days would stand still in a program left running, since no reading feeds this
  // item.
  m_hourly.SetCallback([this] { Recompute(); });
}

// Without a configuration nothing is computed, and the panel then shows just its frame.
void CServiceDueDiag::Reset() {
  if (!m_config) return;
  const CStr cycle = m_config->GetUnitSetting(CStr(u"RoughingPumpServiceCycle"), FormatStr(CStr(u"%1%"), kMaxCycle));
  m_cycle = static_cast<int>(std::strtol(cycle.ToUtf8().c_str(), nullptr, 10));
  // Text that is not a number parses as 0, so a bad entry, a negative one or one above 365 becomes
  // the full 365 days.
  if (m_cycle <= 0 || m_cycle > kMaxCycle) m_cycle = kMaxCycle;
  const int64_t now = CDateTime().ToTime64();
  // A missing reset time defaults to now and is written back below. The cycle then starts at the
  // first run, and later runs count from that same moment.
  const CStr reset = m_config->GetUnitSetting(CStr(u"PumpServiceResetTime"), FormatStr(CStr(u"%1%"), now));
  m_resetTime = std::strtoll(reset.ToUtf8().c_str(), nullptr, 10);
  m_config->SetUnitSetting(CStr(u"PumpServiceResetTime"), FormatStr(CStr(u"%1%"), m_resetTime));
  Recompute();
}

void CServiceDueDiag::Recompute() {
  // Started here so that the first computation, made by a reset, also sets the hourly round going.
  m_hourly.Start(kHourMs);
  const double elapsedDays = static_cast<double>(CDateTime().ToTime64() - m_resetTime) * kSecondsToDays;
  // The days left plus a half, truncated towards zero: 366 days into a 365-day cycle leave 0, 367 are 1 day
  // overdue, 400 are 34.
  const int remaining = static_cast<int>(std::trunc(m_cycle - elapsedDays + 0.5));
  // The m_computed test lets the first result through even when it equals the initial 0; after
  // that, observers are told when the whole number of days changes.
  if (!m_computed || remaining != m_remaining) {
    m_remaining = remaining;
    m_computed = true;
    Changed();
  }
}

// Starts a new cycle from now. The time goes into the unit settings, not into the diagnostic
// record, because this item's Write stores nothing.
bool CServiceDueDiag::ResetWithQuestion(bool ask, const CStr&) {
  if (!m_config || !Confirm(ask, kTextResetService)) return false;
  m_resetTime = CDateTime().ToTime64();
  m_config->SetUnitSetting(CStr(u"PumpServiceResetTime"), FormatStr(CStr(u"%1%"), m_resetTime));
  Recompute();
  return true;
}

// Zero days left still counts as due. Once overdue, the title carries the number of days as a
// positive figure and the value becomes a fixed text.
CStr CServiceDueDiag::GetTitle() const {
  return m_remaining >= 0 ? CStr::CStrFromId(kTextServiceDue) : FormatId(kTextOverdue, -m_remaining);
}

CStr CServiceDueDiag::GetValueText() const {
  return m_remaining >= 0 ? FormatStr(CStr(u"%1%"), m_remaining) : CStr::CStrFromId(kTextOverdueValue);
}

// ---- manifold outgas rate

float CManifoldOutgasRateDiag::GetLimit() {
  // Computed on the first call and kept, so the compressibility table is built once.
  static const float limit = [] {
    CGasCompressibilityTable table;
    return static_cast<float>(GasVolumeAtSTP(0.0004166666666666667, 13.5, 300.0, table));
  }();
  return limit;
}

unsigned CManifoldOutgasRateDiag::LedStates(float rate, float limit) {
  if (rate < 0.3f * limit) return 0;
  if (rate < 0.6f * limit) return 0x01;
  if (rate < 0.9f * limit) return 0x03;
  if (rate < 1.1f * limit) return 0x0F;
  return 0x17;
}

bool CManifoldOutgasRateDiag::ReadMembers(std::istream& in) {
  float rate = 0;
  if (!ReadValue(in, rate)) return false;
  m_rate = rate;
  return true;
}

bool CManifoldOutgasRateDiag::WriteMembers(std::ostream& out) {
  WriteValue(out, m_rate);
  return out.good();
}

// The newest rate replaces the old one; no average is kept.
void CManifoldOutgasRateDiag::AddValue(const std::vector<float>& values) {
  if (values.size() != 1) return;
  m_rate = values[0];
  Changed();
}

bool CManifoldOutgasRateDiag::ResetWithQuestion(bool ask, const CStr&) {
  if (!Confirm(ask, kTextResetOutgas)) return false;
  m_rate = 0;
  Changed();
  return true;
}

CStr CManifoldOutgasRateDiag::GetTitle() const { return CStr::CStrFromId(kTextOutgas); }

CStr CManifoldOutgasRateDiag::GetValueText() const { return FormatStr(CStr(u"%1%"), static_cast<double>(m_rate)); }

// ---- statistic of a value

CStatisticDiag::CStatisticDiag(CDiagData& owner, const STypedNumberDef<double>& value,
                               const STypedNumberDef<double>& deviation, float defaultValue)
    : CDiag(owner),
      m_default(defaultValue),
      m_mean(&value, defaultValue),
      m_minimum(&value, defaultValue),
      m_maximum(&value, defaultValue),
      m_twoSigma(&deviation, 0) {}

void CStatisticDiag::Reset() {
  std::fill(m_ring.begin(), m_ring.end(), 0.0f);
  m_position = 0;
  m_full = 0;
  m_last = m_default;
  m_mean.SetValue(m_default);
  m_minimum.SetValue(m_default);
  m_maximum.SetValue(m_default);
  m_twoSigma.SetValue(0);
}

bool CStatisticDiag::ReadMembers(std::istream& in) {
  uint8_t format = 1;
  // A version 1 record has no format byte and goes on with the preset 1. Later versions begin with
  // the byte, and a value other than 1 is refused below.
  if (GetStoredVersion() > 1 && !ReadValue(in, format)) return false;
  uint32_t full = 0;
  uint32_t position = 0;
  float last = 0;
  std::vector<float> ring(kRingSize);
  if (format != 1 || !ReadValue(in, full) || !ReadValue(in, position) || !ReadValue(in, last)) return false;
  in.read(reinterpret_cast<char*>(ring.data()), static_cast<std::streamsize>(sizeof(float) * kRingSize));
  // A ring of another size, or a position outside it, is refused.
  if (!in.good() || position >= kRingSize) return false;
  // Members change only after the whole record has passed the checks. Mean, extremes and deviation
  // are not stored, so Compute derives them from the ring.
  m_full = full;
  m_position = position;
  m_last = last;
  m_ring = std::move(ring);
  Compute();
  return true;
}

bool CStatisticDiag::WriteMembers(std::ostream& out) {
  // The format byte that ReadMembers expects for version 2; the field order below must match it
  // too.
  WriteValue(out, uint8_t{1});
  WriteValue(out, m_full);
  WriteValue(out, m_position);
  WriteValue(out, m_last);
  out.write(reinterpret_cast<const char*>(m_ring.data()), static_cast<std::streamsize>(sizeof(float) * kRingSize));
  return out.good();
}

void CStatisticDiag::AddValue(const std::vector<float>& values) {
  if (values.empty()) return;
  const float v = values[0];
  // Zeros and repeats of the previous reading are not stored. m_last is updated even for a skipped
  // reading, so after a reset to 0 the series 5, 5, 0, 5 stores 5 twice: the zero makes the last 5
  // count as new.
  if (v != m_last && v != 0) {
    m_ring[m_position] = v;
    // The 100th value sets the position back to 0 and marks the ring full; from then on each
    // stored value overwrites the oldest one.
    if (++m_position >= kRingSize) {
      m_position = 0;
      m_full = 1;
    }
  }
  m_last = v;
  Compute();
  Changed();
}

// Uses the filled slots, which run from 0 to the position until the ring is full and then cover
// all 100. The deviation divides by the count, not by count minus one: 10 and 14 give mean 12,
// variance 148 - 144 = 4 and two sigma 4.
void CStatisticDiag::Compute() {
  const int count = GetStoredCount();
  if (count == 0) {
    m_mean.SetValue(m_default);
    m_minimum.SetValue(m_default);
    m_maximum.SetValue(m_default);
    m_twoSigma.SetValue(0);
    return;
  }
  double sum = 0;
  double squares = 0;
  double low = m_ring[0];
  double high = m_ring[0];
  for (int i = 0; i < count; ++i) {
    const double v = m_ring[static_cast<size_t>(i)];
    sum += v;
    squares += v * v;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  const double mean = sum / count;
  const double variance = squares / count - mean * mean;
  m_mean.SetValue(mean);
  m_minimum.SetValue(low);
  m_maximum.SetValue(high);
  // For nearly equal values, rounding can push the variance slightly below zero, and its square
  // root would be NaN.
  m_twoSigma.SetValue(variance > 0 ? 2 * std::sqrt(variance) : 0);
}

bool CStatisticDiag::ResetWithQuestion(bool ask, const CStr&) {
  if (!Confirm(ask, GetQuestion())) return false;
  Reset();
  Changed();
  return true;
}

CNitrogenP0Diag::CNitrogenP0Diag(CDiagData& owner)
    : CStatisticDiag(owner, DPoPressure::Definition(), DPoPressure::Definition(), 0.0f) {}

// The mean is part of the title, so the title changes with the readings.
CStr CNitrogenP0Diag::GetTitle() const {
  return FormatId(kTextNitrogenP0, m_mean.GetUnitLabel(), m_mean.FormatValue());
}

CStr CNitrogenP0Diag::GetValueText() const { return m_mean.FormatValue(); }

CStr CNitrogenP0Diag::GetQuestion() const { return FormatId(kTextResetNitrogen, m_mean.GetUnitLabel()); }

// ---- the analyzer's set

CDiagDataK618::CDiagDataK618(std::shared_ptr<CInstConfigBase> config, CStatusSrc* status)
    : CDiagData(config ? config->GetSettingsFile() : CFileSpec(), config ? config->GetDisplayName() : CStr()),
      CStatusSnk(status) {
  // The order must match the enum kCounts to kNitrogenP0, whose values are used as indexes when
  // feeding.
  AddItem(std::make_unique<CAnalysisCountDiag>(*this));
  AddItem(std::make_unique<CServiceDueDiag>(*this, config));
  AddItem(std::make_unique<CManifoldOutgasRateDiag>(*this));
  AddItem(std::make_unique<CNitrogenP0Diag>(*this));
  // Gives the items valid values before loading, for the case that no stored record exists.
  SetDefaults();
  LoadOrCreate();
  // Registered after the items exist, because a reported outgas rate is fed straight into one of
  // them.
  if (status) CStatusSnk::Register();
  m_initialised = true;
}

void CDiagDataK618::OnAnalysisStarted() {
  if (m_initialised) FeedFlags(kCounts, {1, 0});
}

void CDiagDataK618::OnAnalysisCompleted() {
  if (m_initialised) FeedFlags(kCounts, {0, 1});
}

void CDiagDataK618::AddNitrogenP0(float value) {
  if (m_initialised) FeedValues(kNitrogenP0, {value});
}

// A rate of zero is not fed, so the last measured rate stays on show.
void CDiagDataK618::OnOutgasRate(float rate) {
  if (rate != 0) FeedValues(kOutgasRate, {rate});
}
