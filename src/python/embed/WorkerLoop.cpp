#include "python/embed/WorkerLoop.h"

#include <cstdio>
#include <string>

#include "platform/os/process/ForkedJob.h"
#include "platform/os/process/ServiceProcess.h"
#include "python/embed/JobRunner.h"
#include "python/engine/PyValue.h"
#include "python/engine/PyWorkerProtocol.h"

namespace pyembed {

namespace {

constexpr int kChannel = 3;

std::string EndFrame(const platform::os::SForkedJobEnd& end) {
  CPyValue frame = CPyValue::Dict();
  frame.Set(pyworker::kEndExit, CPyValue::Int(end.started ? end.exitCode : -1));
  frame.Set(pyworker::kEndSignal, CPyValue::Int(end.signal));
  frame.Set(pyworker::kEndCancelled, CPyValue::Bool(end.cancelled));
  frame.Set(pyworker::kEndCut, CPyValue::Bool(end.answerCut));
  frame.Set(pyworker::kEndAnswer, CPyValue::Bytes(end.answer));
  return frame.Encode();
}

}  // namespace

int RunWorker(int argc, char** argv) {
  std::string home;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--home") home = argv[i + 1];
  }
  std::string error;
  if (!StartInterpreter(home, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    CPyValue refused = CPyValue::Dict();
    refused.Set(pyworker::kReadyError, CPyValue::Str(error));
    platform::os::WriteFrame(kChannel, refused.Encode());
    return 2;
  }
  CPyValue ready = CPyValue::Dict();
  ready.Set(pyworker::kReady, CPyValue::Bool(true));
  if (!platform::os::WriteFrame(kChannel, ready.Encode())) return 0;

  platform::os::CFrameReader reader(pyworker::kRequestLimit);
  std::string bytes;
  for (;;) {
    std::string frame;
    while (!reader.Next(frame)) {
      bytes.clear();
      if (!platform::os::ReadAvailable(kChannel, bytes) || !reader.Add(bytes)) return 0;
    }
    const std::optional<CPyValue> request = CPyValue::Decode(frame);
    // A cancel that came after its job's end, or anything else that is no job, asks for nothing.
    if (!request || !request->Find(pyworker::kRequestKind)) continue;
    CPyValue accepted = CPyValue::Dict();
    accepted.Set(pyworker::kAccepted, CPyValue::Bool(true));
    if (!platform::os::WriteFrame(kChannel, accepted.Encode())) return 0;
    // A cancel read with the request ends the job before it starts.
    std::string cancel;
    if (reader.Next(cancel)) {
      platform::os::SForkedJobEnd end;
      end.cancelled = true;
      if (!platform::os::WriteFrame(kChannel, EndFrame(end))) return 0;
      continue;
    }
    platform::os::SForkedJobSteps steps;
    steps.beforeFork = BeforeFork;
    steps.afterForkParent = AfterForkParent;
    steps.child = [&frame] {
      AfterForkChild();
      return RunJobRequest(frame);
    };
    const platform::os::SForkedJobEnd end = platform::os::RunForkedJob(kChannel, steps, pyworker::kAnswerLimit);
    if (end.channelClosed || !platform::os::WriteFrame(kChannel, EndFrame(end))) return 0;
  }
}

}  // namespace pyembed
