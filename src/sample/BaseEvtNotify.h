// Listeners that hear of every written sample: a process-wide list, made on first use; a listener
// joins it when constructed and leaves it when destroyed.
#pragma once

#include <algorithm>
#include <vector>

#include "foundation/files/FileSpec.h"

template <typename T>
class CBaseEvtNotify {
 public:
  CBaseEvtNotify(const CBaseEvtNotify&) = delete;
  CBaseEvtNotify& operator=(const CBaseEvtNotify&) = delete;
  virtual ~CBaseEvtNotify() {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }

  // The sample of the file was written to the target file.
  virtual void OnSampleWritten(const CFileSpec& file, const CFileSpec& target) = 0;

  // Tells every listener in list order; a listener may leave the list while it is told.
  static void NotifyAll(const CFileSpec& file, const CFileSpec& target) {
    const std::vector<CBaseEvtNotify*> listeners = List();
    for (CBaseEvtNotify* listener : listeners)
      if (std::find(List().begin(), List().end(), listener) != List().end()) listener->OnSampleWritten(file, target);
  }

 protected:
  CBaseEvtNotify() { List().push_back(this); }

 private:
  static std::vector<CBaseEvtNotify*>& List() {
    static std::vector<CBaseEvtNotify*> list;
    return list;
  }
};
