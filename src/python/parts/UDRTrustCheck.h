// The check before a user report runs its scripts: a script whose text is not on the user's trusted list
// runs only when the user, asked once for all of them, says so; an unattended run asks nobody and runs none.
#pragma once

#include <functional>

#include "foundation/text/Str.h"
#include "python/parts/UDRState.h"

class CReport;

// Asks the question (the text names the file, the scripts and their first lines); true for Yes. The
// installed question is a warning box whose default button is No.
using TUDRTrustQuestion = std::function<bool(const CStr& text)>;
void SetUDRTrustQuestion(TUDRTrustQuestion question);

// The scripts of the parts that would run (with interactiveOnly, those an interactive window shows) are all
// trusted, or the user trusted them now (remembered); false otherwise, with the reason in the report's
// error list. attended: the run may ask (a report shown in a window).
bool ConfirmUserReportScripts(const SUDRStateBase& state, bool interactiveOnly, const CStr& fileName, bool attended,
                              CReport& report);
