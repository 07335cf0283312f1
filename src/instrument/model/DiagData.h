// CDiagData: the running diagnostics of a unit as subset 1616 of its "<serial>.sst": a list of items, each
// a data container of its own, and observers told of changes through a 100 ms timer. CDiagDataK618 is
// the analyzer's set (analysis counts, pump service due, manifold outgas rate, N2 Po statistic); it
// takes the outgas rate from the status source.
#pragma once

#include <memory>
#include <vector>

#include "foundation/numbers/TypedNumberDefs.h"
#include "foundation/runtime/DateTime.h"
#include "foundation/runtime/TickTimer.h"
#include "instrument/model/StatusSrc.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/paint/DeviceContext.h"

class CInstConfigBase;
class CMCCtrlLED;

class CDiagData : public CCoordSubset {
 public:
  static constexpr uint16_t kSubsetType = 1616;
  static constexpr int32_t kChangeDelayMs = 100;

  class CObserver {
   public:
    virtual ~CObserver() = default;
    virtual void OnDiagChanged() = 0;
  };

  // One diagnostic item: its stored form is its own version byte and members.
  class CDiag : public CDataContainer {
   public:
    explicit CDiag(CDiagData& owner) : m_owner(owner) {}
    void SetDefaults() override { Reset(); }
    virtual void Reset() = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual void OnFlags(const std::vector<int>& /*bits*/) {}
    virtual void SetCounts(const std::vector<uint32_t>& /*counts*/) {}
    virtual void AddValue(const std::vector<float>& /*values*/) {}
    virtual bool ResetWithQuestion(bool ask, const CStr& unitName) = 0;
    // The panel's title and value texts.
    virtual CStr GetTitle() const = 0;
    virtual CStr GetValueText() const = 0;
    // The panel in its rectangle: the arced frame, then the item's title and value.
    virtual void Draw(const platform::win::Rect& panel, platform::win::DeviceContext& dc);
    // The item's menu (3567) at a screen point, its commands going to the window.
    virtual void ShowMenu(int x, int y, platform::win::Hwnd window);
    // Grays what the item does not offer in its menu.
    virtual void UpdateMenu(platform::win::Hmenu /*menu*/) {}

   protected:
    // True unless asked and the answer is not Yes.
    static bool Confirm(bool ask, uint32_t questionId);
    static bool Confirm(bool ask, const CStr& question);
    void Changed() { m_owner.StartChangeTimer(); }
    CDiagData& m_owner;
  };

  CDiagData(const CFileSpec& file, const CStr& unitName);
  ~CDiagData() override;

  uint16_t GetSubsetType() const override { return kSubsetType; }
  void SetDefaults() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;

  int AddItem(std::unique_ptr<CDiag> item);
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  CDiag& GetItem(int index) const { return *m_items[static_cast<size_t>(index)]; }
  void AddObserver(CObserver* observer);
  void RemoveObserver(CObserver* observer);
  void FeedValues(int index, const std::vector<float>& values);
  void FeedFlags(int index, const std::vector<int>& bits);
  void SetSelected(int index) { m_selected = index; }
  int GetSelected() const { return m_selected; }
  // Shows the item's menu and remembers it as the selected one; an index out of range does nothing.
  void ShowItemMenu(int index, int x, int y, platform::win::Hwnd window);
  bool ResetSelected();
  void StartChangeTimer() { m_changeTimer.Start(kChangeDelayMs); }
  const CStr& GetUnitName() const { return m_unitName; }

 protected:
  // Reads the stored data; without any, the items keep their reset state and the data is written.
  void LoadOrCreate();
  void Save();

 private:
  std::vector<std::unique_ptr<CDiag>> m_items;
  std::vector<CObserver*> m_observers;
  int m_selected = -1;
  CStr m_unitName;
  CTickTimer m_changeTimer;
};

class CAnalysisCountDiag : public CDiagData::CDiag {
 public:
  using CDiag::CDiag;
  void Reset() override { m_started = m_completed = 0; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  int GetWidth() const override { return 140; }
  int GetHeight() const override { return 90; }
  void OnFlags(const std::vector<int>& bits) override;
  void SetCounts(const std::vector<uint32_t>& counts) override;
  bool ResetWithQuestion(bool ask, const CStr& unitName) override;
  CStr GetTitle() const override;
  CStr GetValueText() const override;
  void Draw(const platform::win::Rect& panel, platform::win::DeviceContext& dc) override;
  uint32_t GetStarted() const { return m_started; }
  uint32_t GetCompleted() const { return m_completed; }

 private:
  uint32_t m_started = 0;
  uint32_t m_completed = 0;
};

class CServiceDueDiag : public CDiagData::CDiag {
 public:
  static constexpr int kMaxCycle = 365;
  static constexpr int32_t kHourMs = 3600000;

  CServiceDueDiag(CDiagData& owner, std::shared_ptr<CInstConfigBase> config);
  // Reloads the settings; stores nothing of its own.
  void Reset() override;
  bool Read(std::istream& /*in*/) override {
    Reset();
    return true;
  }
  bool Write(std::ostream& /*out*/) override { return true; }
  int GetWidth() const override { return 140; }
  int GetHeight() const override { return 90; }
  bool ResetWithQuestion(bool ask, const CStr& unitName) override;
  CStr GetTitle() const override;
  CStr GetValueText() const override;
  void Draw(const platform::win::Rect& panel, platform::win::DeviceContext& dc) override;
  // The reset is offered in service mode only.
  void UpdateMenu(platform::win::Hmenu menu) override;
  void Recompute();
  bool IsComputed() const { return m_computed; }
  int GetCycle() const { return m_cycle; }
  int GetRemainingDays() const { return m_remaining; }

 private:
  std::shared_ptr<CInstConfigBase> m_config;
  int m_cycle = kMaxCycle;
  int64_t m_resetTime = 0;
  int m_remaining = 0;
  bool m_computed = false;
  CTickTimer m_hourly;
};

class CManifoldOutgasRateDiag : public CDiagData::CDiag {
 public:
  static constexpr int kLedCount = 5;

  // Graded against the limit (by default the analyzer's, GetLimit).
  explicit CManifoldOutgasRateDiag(CDiagData& owner, float limit = GetLimit());
  ~CManifoldOutgasRateDiag() override;
  // The limit: the gas quantity (cm3 STP) of 0.0004166666666666667 mmHg in 13.5 cm3 at 300 K.
  static float GetLimit();
  // Bit i set: LED i + 1 lit.
  static unsigned LedStates(float rate, float limit);
  void Reset() override { m_rate = 0; }
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  int GetWidth() const override { return 140; }
  int GetHeight() const override { return 90; }
  void AddValue(const std::vector<float>& values) override;
  bool ResetWithQuestion(bool ask, const CStr& unitName) override;
  CStr GetTitle() const override;
  CStr GetValueText() const override;
  float GetRate() const { return m_rate; }
  unsigned GetLeds() const { return LedStates(m_rate, m_limit); }
  float GetGradeLimit() const { return m_limit; }
  void Draw(const platform::win::Rect& panel, platform::win::DeviceContext& dc) override;
  const std::vector<std::unique_ptr<CMCCtrlLED>>& GetLamps() const { return m_lamps; }

 private:
  float m_rate = 0;
  float m_limit;
  std::vector<std::unique_ptr<CMCCtrlLED>> m_lamps;
  platform::win::Point m_lampsAt{-1, -1};
};

class CStatisticDiag : public CDiagData::CDiag {
 public:
  static constexpr int kRingSize = 100;

  CStatisticDiag(CDiagData& owner, const STypedNumberDef<double>& value, const STypedNumberDef<double>& deviation,
                 float defaultValue);
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool ReadMembers(std::istream& in) override;
  bool WriteMembers(std::ostream& out) override;
  void AddValue(const std::vector<float>& values) override;
  bool ResetWithQuestion(bool ask, const CStr& unitName) override;
  double GetMean() const { return m_mean.GetValue(); }
  double GetMinimum() const { return m_minimum.GetValue(); }
  double GetMaximum() const { return m_maximum.GetValue(); }
  double GetTwoSigma() const { return m_twoSigma.GetValue(); }
  int GetStoredCount() const { return m_full ? kRingSize : static_cast<int>(m_position); }
  void Draw(const platform::win::Rect& panel, platform::win::DeviceContext& dc) override;

 protected:
  virtual CStr GetQuestion() const = 0;
  void Compute();

  std::vector<float> m_ring = std::vector<float>(kRingSize, 0.0f);
  uint32_t m_position = 0;
  uint32_t m_full = 0;
  float m_last = 0;
  float m_default;
  TFormattedNumeric<double> m_mean;
  TFormattedNumeric<double> m_minimum;
  TFormattedNumeric<double> m_maximum;
  TFormattedNumeric<double> m_twoSigma;
};

class CNitrogenP0Diag : public CStatisticDiag {
 public:
  explicit CNitrogenP0Diag(CDiagData& owner);
  int GetWidth() const override { return 220; }
  int GetHeight() const override { return 90; }
  CStr GetTitle() const override;
  CStr GetValueText() const override;

 protected:
  CStr GetQuestion() const override;
};

class CDiagDataK618 : public CDiagData, public CStatusSnk {
 public:
  enum : int { kCounts = 0, kServiceDue = 1, kOutgasRate = 2, kNitrogenP0 = 3 };

  CDiagDataK618(std::shared_ptr<CInstConfigBase> config, CStatusSrc* status);

  void OnAnalysisStarted();
  void OnAnalysisCompleted();
  void AddNitrogenP0(float value);
  void OnOutgasRate(float rate) override;

 private:
  bool m_initialised = false;
};
