// The frames between the program and its Python worker, each a value tree (dict) in its wire form.
// Worker to program: first the ready frame, then per job an accepted frame and an end frame. Program to worker: a job
// request, or the cancel frame while a job runs.
#pragma once

#include <cstddef>

namespace pyworker {

// Ready: {"ready": True}, or {"refused": reason} before the worker ends.
inline constexpr char kReady[] = "ready";
inline constexpr char kReadyError[] = "refused";

// Request: {"kind": "simple" | "report", "module name", "module" (its text), "program", "input"}.
inline constexpr char kRequestKind[] = "kind";
inline constexpr char kKindSimple[] = "simple";
inline constexpr char kKindReport[] = "report";
inline constexpr char kRequestModuleName[] = "module name";
inline constexpr char kRequestModule[] = "module";
inline constexpr char kRequestProgram[] = "program";
inline constexpr char kRequestInput[] = "input";
// Accepted, the worker's first frame after a request: {"accepted": True}.
inline constexpr char kAccepted[] = "accepted";
// Cancel: {"cancel": True}.
inline constexpr char kCancel[] = "cancel";

// End: {"exit": the child's exit code (-1 when a signal ended it), "signal", "cancelled", "cut" (the
// answer was longer than the limit), "answer": the bytes the child wrote on its descriptor 3}.
inline constexpr char kEndExit[] = "exit";
inline constexpr char kEndSignal[] = "signal";
inline constexpr char kEndCancelled[] = "cancelled";
inline constexpr char kEndCut[] = "cut";
inline constexpr char kEndAnswer[] = "answer";

// Answer (written by the child): {"ran": the program ran to its end, "python error": a Python exception
// ended the run, "error": its formatted traceback (None when it could not be formatted), "stdout",
// "stderr": the module's captured streams, "output": the outputs (simple: a dict; report: a tuple of the
// four output lists)}.
inline constexpr char kAnswerRan[] = "ran";
inline constexpr char kAnswerPythonError[] = "python error";
inline constexpr char kAnswerError[] = "error";
inline constexpr char kAnswerStdout[] = "stdout";
inline constexpr char kAnswerStderr[] = "stderr";
inline constexpr char kAnswerOutput[] = "output";

// Bytes of one frame at most: a request, and a child's answer (the end frame holds one answer).
inline constexpr std::size_t kRequestLimit = std::size_t{256} << 20;
inline constexpr std::size_t kAnswerLimit = std::size_t{256} << 20;
inline constexpr std::size_t kEndFrameLimit = kAnswerLimit + 4096;

}  // namespace pyworker
