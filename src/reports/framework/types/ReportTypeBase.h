// The base of every report type: a persistent subset holding the type's options, with a report face.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "foundation/text/Format.h"
#include "persistence/subsets/CoordSubset.h"
#include "platform/win/WindowTypes.h"
#include "reports/framework/run/Report.h"
#include "reports/framework/types/ReportTypeFace.h"

class CExportOptions;
class CHVEditor;
class CReportDataItemBase;
class CReportPageData;

class CReportTypeBase : public CCoordSubset, public CReport, public CReportTypeFace {
 public:
  // Option keys 0 to 16 name feature flags; -1 is always on.
  static constexpr int32_t kAlwaysOn = -1;

  // A report type that is a subset of its own file.
  CReportTypeBase(const CFileSpec& path, int hubMode, int32_t optionKey);
  // A report type held inside an owner subset (the report options).
  CReportTypeBase(CCoordSubset* owner, int32_t optionKey);

  virtual int GetOptionsTemplateId() const { return 0; }
  int GetOptionsPageId() const { return GetOptionsTemplateId(); }
  // The key of the options page among the child pages of the report-options editor: by default the
  // options template id.
  virtual uint32_t GetEditorKey() const { return static_cast<uint32_t>(GetOptionsTemplateId()); }
  int GetReportTypeId() const override = 0;
  virtual void GetTypeName(CStr& name) const;
  virtual bool IsCalculationType() const { return false; }
  // A fresh instance of the same type with its default options inside the owner.
  virtual CReportTypeBase* CreateInOwner(CCoordSubset* owner) const = 0;
  // Creates the options page of the type; false without one.
  virtual bool CreateOptionsEditor(CWnd* /*parent*/) { return false; }
  // The options page made as a child of the window (owned by its window); null for types whose page
  // takes no parent window (they answer CreateOptionsEditor) or that have none.
  virtual CHVEditor* MakeOptionsEditor(platform::win::Hwnd /*parent*/) { return nullptr; }
  // Appends the type's options below after; answers the last item added.
  virtual CReportDataItemBase* ExportToReport(CReportPageData& page, const CExportOptions& options,
                                              CReportDataItemBase* after);

  int32_t GetOptionKey() const { return m_optionKey; }
  // The option key's feature flag is on; -1 is on, other keys outside 0 to 16 are off.
  bool IsOptionKeyOn() const;

  // Reads past the header of records stored by older versions: two texts (wide forms, or two 80-byte
  // narrow fields), a 32-bit value and two 16-bit values.
  static bool SkipLegacyHeader(std::istream& in);

  // The face for the lower subsystems.
  CStr GetReportDisplayName() const override { return GetDisplayName(); }
  bool IsFeatureEnabled() const override { return IsOptionKeyOn(); }
  bool AcceptsPointAssignments() const override { return false; }
  bool HasPressureRange() const override { return false; }
  SReportPressureRange GetReportPressureRange() const override { return {}; }
  void SetReportPressureRange(const SReportPressureRange& /*range*/) override {}
  void SetReportValue(int /*index*/, double /*value*/) override {}

  // Resolves the two names: the report's display name.
  CStr GetDisplayName() const override = 0;
  // The record's name in the message about a file that cannot give it: the display name, unless that is made
  // from the record's own settings.
  virtual CStr GetRecordName() const { return GetDisplayName(); }

 protected:
  // The error that ends a report that cannot be produced, naming the report.
  bool AddNotProducedError() { return AddError(FormatId(kTextNotProduced, GetDisplayName())); }
  static constexpr uint32_t kTextNotProduced = 5071;

 private:
  int32_t m_optionKey;
};

// The title string id of a report-type id's pages; 0 for an id without one.
uint32_t GetReportTitleStringId(int reportTypeId);
