// The operation controllers of a unit: CInstrumentControllerBase ties one command of the unit menu to one
// frame window (opened or brought forward by the command, its title, icon and remembered placement);
// CInstrumentSimpleController is the plain form used for the unit's standard windows, a frame stacking up
// to three views made by window factories. SUnitViewDesc describes one standard window of a unit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "foundation/text/Str.h"
#include "platform/win/WindowSystem.h"
#include "ui/dialogs/AutoReposition.h"

class CInstConfigBase;
class CInstrumentSystemBase;
class CInstrumentSystemFrame;
class CWizzardHandler;
class CHVFrameInterface;
struct zEvent;

struct SUnitViewDesc {
  uint16_t commandOffset = 0;
  uint16_t shownByDefault = 0;
  const char16_t* placementKey = u"";
  uint32_t title = 0;
  uint32_t icon = 0;
  uint32_t minimizedTitle = 0;  // 0: the title
};

// The standard windows of the units.
namespace NUnitViews {
extern const SUnitViewDesc kInstrumentWindow;
extern const SUnitViewDesc kStatusWindow;
extern const SUnitViewDesc kLogWindow;
extern const SUnitViewDesc kAllReadingsWindow;
extern const SUnitViewDesc kDiagViewWindow;
}  // namespace NUnitViews

// Makes a view of a frame in the rectangle (empty: the frame's own layout places it); none for no view.
using UnitViewFactory = std::function<CHVFrameInterface*(CInstrumentSystemBase& system, CInstrumentSystemFrame& frame,
                                                         const platform::win::Rect& rect)>;

class CInstrumentControllerBase {
 public:
  static constexpr uint32_t kTextUnavailable = 1994;

  // The placement of the frame, remembered in the unit's section under the descriptor's key as 11 numbers
  // (shown flag, then the window placement); without one the frame goes to (50, 5) at its default size.
  class CAutoRepos : public CAutoReposition {
   public:
    CAutoRepos(const CFileSpec& settings, const CStr& section, const CStr& key, bool shown,
               CInstrumentControllerBase* owner)
        : CAutoReposition(settings, section, key, shown), m_owner(owner) {}
    void PlaceDefault(platform::win::Hwnd window) override;

   private:
    CInstrumentControllerBase* m_owner;
  };

  CInstrumentControllerBase(std::shared_ptr<CInstConfigBase> config, const SUnitViewDesc& desc);
  virtual ~CInstrumentControllerBase();
  CInstrumentControllerBase(const CInstrumentControllerBase&) = delete;
  CInstrumentControllerBase& operator=(const CInstrumentControllerBase&) = delete;

  virtual void OnUnavailableCommand(uint32_t commandId);
  virtual CInstrumentSystemFrame* CreateOperationFrame() = 0;
  virtual void UpdateCommandState(uint32_t /*commandId*/) {}
  virtual void OnFrameOpened(bool /*atStart*/) {}
  virtual bool OnCommand(uint32_t commandId);

  // Takes the wizard, binds the command and its menu initialisation on the main menu, and opens the frame
  // when the placement says shown. Every controller calls it once at the end of its construction.
  void RegisterWithMenu(bool shown, std::unique_ptr<CWizzardHandler> wizard);
  void OpenFrame();
  // Opens the frame when there is none; then restores, shows and activates it.
  void ShowFrame();
  void SetFrameTitle();

  CInstrumentSystemFrame* GetFrame() const { return m_frame; }
  CWizzardHandler* GetWizard() const { return m_wizard.get(); }
  uint32_t GetCommandId() const { return m_commandId; }
  const std::shared_ptr<CInstConfigBase>& GetConfiguration() const { return m_config; }
  CAutoRepos& GetPlacement() { return *m_placement; }

  // The frame's notices.
  void OnFrameCreated(CInstrumentSystemFrame* frame) { m_frame = frame; }
  void OnFrameGone(bool userClosed);

 private:
  std::shared_ptr<CInstConfigBase> m_config;
  std::unique_ptr<CAutoRepos> m_placement;
  CInstrumentSystemFrame* m_frame = nullptr;
  std::unique_ptr<CWizzardHandler> m_wizard;
  uint32_t m_commandId;
  uint32_t m_title;
  uint32_t m_minimizedTitle;
  uint32_t m_icon;
  bool m_bound = false;
};

class CInstrumentSimpleController : public CInstrumentControllerBase {
 public:
  struct SViews {
    UnitViewFactory main;
    uint32_t frameHeight = 0;
    uint32_t frameWidth = 0;
    UnitViewFactory lower;
    uint32_t lowerHeight = 0;
    UnitViewFactory strip;
    uint32_t stripHeight = 0;
  };

  CInstrumentSimpleController(std::shared_ptr<CInstConfigBase> config, CInstrumentSystemBase* system,
                              const SUnitViewDesc& desc, SViews views);
  ~CInstrumentSimpleController() override;

  CInstrumentSystemFrame* CreateOperationFrame() override;
  CInstrumentSystemBase* GetSystem() const { return m_system; }

 private:
  CInstrumentSystemBase* m_system;
  SViews m_views;
};
