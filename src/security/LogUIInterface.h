// The application log front end as the user-message functions see it. The log subsystem implements it;
// InstallApplicationLog (foundation/messages/UserMessage.h) takes ownership of one and is its accessor.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/messages/UserMessage.h"

class CLogUIInterface {
 public:
  virtual ~CLogUIInterface() = default;

  // True when the log database could be prepared.
  virtual bool Init() = 0;
  // True when the log is open and writable.
  virtual bool Open() = 0;
  // Stored entries of the file between start and end (inclusive) with one of the severities; empty on
  // failure.
  virtual std::vector<SMessageItem> Query(const CStr& file, int64_t start, int64_t end,
                                          const std::vector<int32_t>& severities) = 0;
  // True when the newest stored entry is not the closing entry of a normal end (also for an empty log);
  // false when the log cannot be read.
  virtual bool LastSessionUnclosed() = 0;
  // Stores the item and shows it: kinds 1, 2 and 7 in non-modal message windows, every item as a line
  // of the log view. True when the entry was stored.
  virtual bool Add(const SMessageItem& item) = 0;
  // Shows a kind 3 to 6 item as a modal box over the owner (or the main window) and answers 0 (Yes or
  // OK), 1 (No) or 2 (Cancel). A request made while a box is already open shows nothing and answers
  // SafeDefaultReply(item.kind).
  virtual int32_t ShowBox(const SMessageItem& item, CWnd* owner) = 0;
  // Not used by the message functions.
  virtual int32_t Reserved() = 0;

  int32_t Ask(const SMessageItem& item, CWnd* owner) { return ShowBox(item, owner); }
};
