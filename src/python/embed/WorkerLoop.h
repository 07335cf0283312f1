// The Python worker program: the interpreter started once, then each request of the program (a frame on
// descriptor 3) run in a child of its own, its end sent back as a frame.
#pragma once

namespace pyembed {

// The worker's main: argv "--home <folder>". Answers the exit code (0 when the program closed the
// channel, 2 when the interpreter did not start).
int RunWorker(int argc, char** argv);

}  // namespace pyembed
