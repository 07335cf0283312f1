/*
 * Gathers the distinct scripts behind a report's selected parts that are not yet trusted and puts
 * them to the user in a single question. Yes records them as trusted and lets the run go on; No,
 * or a run that may not ask, adds an error naming them to the report. The question is a
 * replaceable function kept for the whole process, with a warning box as its fallback.
 */
#include "python/parts/UDRTrustCheck.h"

#include <utility>
#include <vector>

#include "foundation/text/Format.h"
#include "platform/win/dialogs/MessageBox.h"
#include "platform/win/WindowSystem.h"
#include "python/library/ScriptTrust.h"
#include "reports/framework/run/Report.h"

namespace {

constexpr uint32_t kQuestionText = 3068, kNotRunText = 3069, kQuestionCaption = 3062;
// The lines of each script shown in the question.
constexpr int kShownLines = 3;

bool AskInABox(const CStr& text) {
  namespace win = platform::win;
  const CStr caption = CStr::CStrFromId(kQuestionCaption);
  return win::MessageBox(win::System().GetMainWindow(), text.Text(), caption.Text(),
                         win::MB_YESNO | win::MB_ICONWARNING | win::MB_DEFBUTTON2) == win::IDYES;
}

// A function-local static is built on first use, so a question can be installed even during
// another file's static initialisation.
TUDRTrustQuestion& Question() {
  static TUDRTrustQuestion question = AskInABox;
  return question;
}

CStr FirstLines(const CStr& text) {
  std::u16string shown;
  int lines = 0;
  for (char16_t c : text.Text()) {
    if (c == u'\r') continue;
    // The third line feed ends the loop before it is copied: "a\nb\nc\nd" gives "a\nb\nc".
    if (c == u'\n' && ++lines == kShownLines) break;
    shown.push_back(c);
  }
  return CStr(shown);
}

}  // namespace

void SetUDRTrustQuestion(TUDRTrustQuestion question) { Question() = question ? std::move(question) : AskInABox; }

bool ConfirmUserReportScripts(const SUDRStateBase& state, bool interactiveOnly, const CStr& fileName, bool attended,
                              CReport& report) {
  std::vector<const SUDRScript*> untrusted;
  for (const std::shared_ptr<SUDRConfigBase>& config : state.GetPartConfigs()) {
    if (!config || config->selected == 0 || (interactiveOnly && config->shownInteractively == 0)) continue;
    const SUDRScript* script = state.library ? state.library->Find(config->scriptId) : nullptr;
    if (!script || IsScriptTrusted(script->m_text)) continue;
    // Several parts may share one script; comparing the library's pointers lists it once.
    bool listed = false;
    for (const SUDRScript* other : untrusted) listed = listed || other == script;
    if (!listed) untrusted.push_back(script);
  }
  if (untrusted.empty()) return true;
  CStr names, listing;
  for (const SUDRScript* script : untrusted) {
    if (!names.IsEmpty()) names.Append(CStr(u", "));
    names.Append(script->m_name);
    listing.Append(script->m_name).Append(CStr(u":\r\n")).Append(FirstLines(script->m_text)).Append(CStr(u"\r\n\r\n"));
  }
  // attended is tested first, so an unattended run never calls the question.
  if (attended && Question()(FormatId(kQuestionText, fileName, listing))) {
    for (const SUDRScript* script : untrusted) TrustScript(script->m_text);
    return true;
  }
  report.AddError(FormatId(kNotRunText, names));
  return false;
}
