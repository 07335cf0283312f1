// The worker's Python side: the interpreter set up once (isolated, NumPy and matplotlib imported), then
// each job's run in the child forked for it.
#pragma once

#include <string>

namespace pyembed {

// The interpreter over the Python home (a folder holding lib/python3.11); false, with the reason in
// error, when the home lacks it or the interpreter did not start.
bool StartInterpreter(const std::string& home, std::string& error);
// The job's answer (a value tree's wire form) for the request's wire form; runs in the job's child.
std::string RunJobRequest(const std::string& request);
// The fork's bookkeeping of the interpreter.
void BeforeFork();
void AfterForkParent();
void AfterForkChild();

}  // namespace pyembed
