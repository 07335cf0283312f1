// The Python worker's side of a job: the job's body runs in a child forked for it, which ends with the
// job; the child's answer comes back through a pipe on its descriptor 3, while the worker watches its
// socket to the program for a cancel.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform::os {

struct SForkedJobEnd {
  bool started = false;
  // The exit code (-1 when a signal ended the child), the signal (0 when it exited).
  int exitCode = -1;
  int signal = 0;
  // A frame (or the end) arrived on the channel while the child ran: the child's group was killed.
  bool cancelled = false;
  // The channel to the program ended.
  bool channelClosed = false;
  // What the child wrote on its descriptor 3; cut at the limit.
  std::string answer;
  bool answerCut = false;
};

struct SForkedJobSteps {
  // Run in the worker right before and after the fork.
  std::function<void()> beforeFork;
  std::function<void()> afterForkParent;
  // The child's work after the fork; its result is written to descriptor 3, then the child exits with 0.
  std::function<std::string()> child;
};

// Forks the child (its own process group, killed when the worker ends, descriptor 3 its answer pipe in
// place of the channel) and waits for its end, killing its group when the channel speaks or ends. This
// process becomes a child subreaper: every process the job started (also in a session of its own) ends
// with the job, before the call returns.
SForkedJobEnd RunForkedJob(int channelFd, const SForkedJobSteps& steps, std::size_t answerLimit);

// Makes this process not dumpable: no process of the same user may trace it or read its memory, and no core
// file is written; a child forked later inherits it.
void MakeUndumpable();

}  // namespace platform::os
