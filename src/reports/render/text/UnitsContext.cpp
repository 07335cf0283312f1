/*
 * Renders text templates by scanning for placeholders and filling them from a context's named
 * selections and units or from the text's own values. Format drives the scan and hands each
 * placeholder body to Replace, which uses ParseValueBody for numbered values. Contexts register
 * themselves in a process-wide set for as long as they live.
 */
#include "reports/render/text/UnitsContext.h"

#include <string_view>

namespace {

// Built on first use, inside the first context's constructor. The set is therefore complete before
// the static default context is and outlives it at exit, when that context's destructor still
// erases itself here.
std::set<const CUnitsContext*>& LiveContexts() {
  static std::set<const CUnitsContext*> live;
  return live;
}

// The index of a value placeholder body "12", "12-u" or "12-v" and its suffix; false for other bodies.
bool ParseValueBody(std::u16string_view body, size_t& index, char16_t& suffix) {
  size_t digits = 0;
  while (digits < body.size() && body[digits] >= u'0' && body[digits] <= u'9') ++digits;
  // Nine digits keep the index below 1,000,000,000, so the sum cannot overflow even a 32-bit
  // size_t.
  if (digits == 0 || digits > 9) return false;
  std::u16string_view rest = body.substr(digits);
  if (rest.empty())
    suffix = 0;
  else if (rest == u"-u" || rest == u"-v")
    suffix = rest[1];
  else
    return false;
  index = 0;
  for (size_t i = 0; i < digits; ++i) index = index * 10 + static_cast<size_t>(body[i] - u'0');
  return true;
}

}  // namespace

CUnitsContext::CUnitsContext(const CStr& name, TSelections selections, TUnits units)
    : m_name(name), m_selections(std::move(selections)), m_units(std::move(units)) {
  LiveContexts().insert(this);
}

CUnitsContext::~CUnitsContext() { LiveContexts().erase(this); }

std::shared_ptr<CUnitsContext> CUnitsContext::Create(const CStr& name, TSelections selections, TUnits units) {
  // The constructor is private, which rules out std::make_shared.
  return std::shared_ptr<CUnitsContext>(new CUnitsContext(name, std::move(selections), std::move(units)));
}

const std::shared_ptr<CUnitsContext>& CUnitsContext::GetDefault() {
  static const std::shared_ptr<CUnitsContext> context = Create(u"default");
  return context;
}

const std::set<const CUnitsContext*>& CUnitsContext::GetLiveContexts() { return LiveContexts(); }

// Appends to out only once the body is known to be valid, so on false Format can go on with out
// unchanged.
bool CUnitsContext::Replace(std::u16string_view body, const SUnitAwareText& text, std::u16string& out) const {
  if (body.starts_with(u"US:")) {
    auto it = m_selections.find(CStr(body.substr(3)));
    if (it == m_selections.end()) return false;
    // A known name with a null selection still counts as filled and is replaced by nothing.
    if (it->second) out += it->second->GetSelectedText().Text();
    return true;
  }
  if (body.starts_with(u"UT:")) {
    auto it = m_units.find(CStr(body.substr(3)));
    if (it == m_units.end()) return false;
    out += it->second.GetLabel().Text();
    return true;
  }
  size_t index = 0;
  char16_t suffix = 0;
  if (!ParseValueBody(body, index, suffix) || index >= text.values.size()) return false;
  const TFormattedNumeric<double>& value = text.values[index];
  // For a value "2.5" with label "mm", no suffix gives "2.5 mm", v gives "2.5" and u gives "mm".
  if (suffix != u'u') out += value.FormatValue().Text();
  if (suffix == 0) out += u' ';
  if (suffix != u'v') out += value.GetUnitLabel().Text();
  return true;
}

CStr CUnitsContext::Format(const SUnitAwareText& text) const {
  std::u16string_view in = text.templateText.View();
  std::u16string out;
  out.reserve(in.size());
  size_t at = 0;
  while (at < in.size()) {
    size_t open = in.find(u"{%", at);
    if (open == std::u16string_view::npos) break;
    out.append(in.substr(at, open - at));
    size_t close = in.find(u"%}", open + 2);
    if (close == std::u16string_view::npos) {
      at = open;
      break;
    }
    // In "{%x{%0%}" the first body is "x{%0", which fails. Only its "{%" is copied, so the scan
    // still finds "{%0%}" inside and fills it.
    if (Replace(in.substr(open + 2, close - open - 2), text, out)) {
      at = close + 2;
    } else {
      // Not a placeholder of this context: keep "{%" and look again right after it.
      out.append(u"{%");
      at = open + 2;
    }
  }
  // Copies the tail after the last placeholder, including an opening "{%" that is never closed.
  out.append(in.substr(at));
  return CStr(std::move(out));
}

CStr FormatWithContext(const std::shared_ptr<CUnitsContext>& context, const SUnitAwareText& text) {
  return (context ? *context : *CUnitsContext::GetDefault()).Format(text);
}
