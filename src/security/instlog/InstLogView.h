// CInstLogView: the instrument log viewer of a unit. It lists the newest entries of the unit's log as
// tab-separated lines (at most 1000), with boxes for the categories and the event-number filter, a
// comment entry, the report button and the factory's extra action. Its settings (destination, box
// states, number text) are kept in a CInstLogViewSettings that is saved whenever they change. While it
// lives it observes the unit's instrument log.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "security/instlog/InstLogBase.h"
#include "security/instlog/InstLogViewFactory.h"
#include "security/instlog/InstLogViewSettings.h"
#include "ui/views/FormView.h"

class CHVCheckField;
class CHVTextEditField;
class CHVButtonField;
class CHVListBoxField;

class CInstLogView : public CHVFormView, public NInstLog::CObserver {
 public:
  static constexpr uint32_t kTemplateId = 1278;
  static constexpr int kFirstBoxId = 100;
  static constexpr int kReportId = 107;
  static constexpr int kExtraId = 108;
  static constexpr int kListId = 109;
  static constexpr int kAddId = 110;
  static constexpr int kCommentId = 111;
  static constexpr int kNumberTextId = 112;
  static constexpr int kMaxLines = 1000;
  static constexpr int kTextLength = 128;
  static constexpr uint32_t kPatternErrorId = 3366;
  // Called with the settings whenever they change.
  using SettingsSaver = std::function<void(const CInstLogViewSettings& settings)>;
  // Runs the instrument log report of the view (installed by the shell).
  using ReportRunner = std::function<void(CInstLogView& view)>;

  CInstLogView(CHVViewFrame* frame, const CInstLogViewFactory& factory, const CInstLogViewSettings& stored,
               SettingsSaver saver);
  ~CInstLogView() override;

  static void SetReportRunner(ReportRunner runner);

  void OnNewEntry(const NInstLog::SInstLogEntry& entry, bool copyToAppLog) override;

  // Fills the list anew from the log with the boxes' filter.
  void Refresh();
  // A line at the top or the end; at 1000 lines a top line pushes the last out, an end line is dropped.
  void AddLine(const CStr& line, bool atTop);
  // Writes the comment edit's text as a category-2 entry copied to the application log.
  void AddComment();

  int GetLineCount() const;
  CStr GetLine(int index) const;
  const CInstLogViewSettings& GetSettings() const { return m_settings; }
  CReportDest& GetDestination() { return m_settings.destination; }
  bool HasNumberColumn() const { return m_numberColumn; }
  std::shared_ptr<NInstLog::CInstLogBase> GetSharedLog() const { return m_log; }
  const NInstLog::SInstLogFilter& GetFilter() const { return m_filter; }
  NInstLog::CInstLogBase& GetLog() { return *m_log; }

 protected:
  void OnSizeChanged(int type, int cx, int cy) override;

 private:
  bool OnBoxClicked(zEvent* event);
  bool OnNumberTextChanged(zEvent* event);
  bool OnCommentEdited(zEvent* event);
  bool OnAddClicked(zEvent* event);
  bool OnReportClicked(zEvent* event);
  bool OnExtraClicked(zEvent* event);
  void Save();
  void Layout();

  std::shared_ptr<NInstLog::CInstLogBase> m_log;
  CInstLogViewFactory::ExtraAction m_extraAction;
  bool m_numberColumn;
  CInstLogViewSettings m_settings;
  SettingsSaver m_saver;
  NInstLog::SInstLogFilter m_filter;
  CStr m_comment;
  std::array<CHVCheckField*, NInstLog::kViewBoxCount> m_boxes{};
  std::array<bool, NInstLog::kViewBoxCount> m_offered{};
  CHVTextEditField* m_numberText = nullptr;
  CHVTextEditField* m_commentEdit = nullptr;
  CHVButtonField* m_add = nullptr;
  CHVButtonField* m_extra = nullptr;
  CHVListBoxField* m_list = nullptr;
};
