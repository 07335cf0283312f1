// Units contexts: render unit-aware texts with named unit selections and unit lists, so that open
// reports follow the user's units without being rebuilt.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "foundation/numbers/UnitSelection.h"
#include "foundation/text/Str.h"
#include "reports/render/text/UnitAwareText.h"

class CUnitsContext {
 public:
  using TSelections = std::map<CStr, std::shared_ptr<CUnitSelection>>;
  using TUnits = std::map<CStr, CUnitList>;

  static std::shared_ptr<CUnitsContext> Create(const CStr& name, TSelections selections = {}, TUnits units = {});
  // The process-wide context "default" with no named selections or units.
  static const std::shared_ptr<CUnitsContext>& GetDefault();
  // Every live context, ordered by address.
  static const std::set<const CUnitsContext*>& GetLiveContexts();

  ~CUnitsContext();
  CUnitsContext(const CUnitsContext&) = delete;
  CUnitsContext& operator=(const CUnitsContext&) = delete;

  // The template with its placeholders replaced in one pass from left to right: "{%US:name%}" by the
  // named selection's current choice, "{%UT:name%}" by the named unit list's label, and for value i
  // "{%i%}" (value, blank, unit label), "{%i-u%}" (unit label) and "{%i-v%}" (value). Replacement
  // texts are not scanned again; a placeholder this context cannot fill stays as it is.
  CStr Format(const SUnitAwareText& text) const;

  const CStr& GetName() const { return m_name; }

 private:
  CUnitsContext(const CStr& name, TSelections selections, TUnits units);

  // The replacement of the placeholder body (between "{%" and "%}"); false when there is none.
  bool Replace(std::u16string_view body, const SUnitAwareText& text, std::u16string& out) const;

  CStr m_name;
  TSelections m_selections;
  TUnits m_units;
};

// Renders the text with the context, or with the default context when it is null.
CStr FormatWithContext(const std::shared_ptr<CUnitsContext>& context, const SUnitAwareText& text);
