#include "python/embed/WorkerLoop.h"

#include <cstdio>
#include <string>

#include "platform/os/process/ForkedJob.h"
#include "platform/os/process/ServiceProcess.h"
#include "python/embed/JobRunner.h"
#include "python/engine/PyValue.h"
#include "python/engine/PyWorkerProtocol.h"

namespace NPyEmbed {

namespace {

constexpr int kChannel = 3;

std::string EndFrame(const platform::os::SForkedJobEnd& end) {
  CPyValue frame = CPyValue::Dict();
  frame.Set(NPyWorker::kEndExit, CPyValue::Int(end.started ? end.exitCode : -1));
  frame.Set(NPyWorker::kEndSignal, CPyValue::Int(end.signal));
  frame.Set(NPyWorker::kEndCancelled, CPyValue::Bool(end.cancelled));
  frame.Set(NPyWorker::kEndCut, CPyValue::Bool(end.answerCut));
  frame.Set(NPyWorker::kEndAnswer, CPyValue::Bytes(end.answer));
  return frame.Encode();
}

}  // namespace

int RunWorker(int argc, char** argv) {
  // No process of the same user (a job's process among them) may trace the worker, read its memory or take
  // its channel to the program; the jobs forked from it inherit this.
  platform::os::MakeUndumpable();
  std::string home;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--home") home = argv[i + 1];
  }
  std::string error;
  if (!StartInterpreter(home, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    CPyValue refused = CPyValue::Dict();
    refused.Set(NPyWorker::kReadyError, CPyValue::Str(error));
    platform::os::WriteFrame(kChannel, refused.Encode());
    return 2;
  }
  CPyValue ready = CPyValue::Dict();
  ready.Set(NPyWorker::kReady, CPyValue::Bool(true));
  if (!platform::os::WriteFrame(kChannel, ready.Encode())) return 0;

  platform::os::CFrameReader reader(NPyWorker::kRequestLimit);
  std::string bytes;
  for (;;) {
    std::string frame;
    while (!reader.Next(frame)) {
      bytes.clear();
      if (!platform::os::ReadAvailable(kChannel, bytes) || !reader.Add(bytes)) return 0;
    }
    const std::optional<CPyValue> request = CPyValue::Decode(frame);
    // A cancel that came after its job's end, or anything else that is no job, asks for nothing.
    if (!request || !request->Find(NPyWorker::kRequestKind)) continue;
    CPyValue accepted = CPyValue::Dict();
    accepted.Set(NPyWorker::kAccepted, CPyValue::Bool(true));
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
    const platform::os::SForkedJobEnd end = platform::os::RunForkedJob(kChannel, steps, NPyWorker::kAnswerLimit);
    if (end.channelClosed || !platform::os::WriteFrame(kChannel, EndFrame(end))) return 0;
  }
}

}  // namespace NPyEmbed
