// The files of one degas unit for the tests of its model and windows: a temporary settings folder with the
// unit's hardware folder, the file manager, a fake log, the unit's configuration, and the messages given.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "common/FakeLogUI.h"
#include "common/TempFolder.h"
#include "common/TestDefaults.h"
#include "degas/unit/InstConfigQ41.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/document/GasAdsSample.h"

namespace ktrtest {

struct CKTRFilesRig {
  explicit CKTRFilesRig(const char* name) : folder(name), defaults(folder.Path() / "aldrane.ini") {
    ResetUserMessagesForTest();
    InstallFakeLog(record);
    CreateFileManager(u"Aldrane K618");
    RegisterGasAdsSubsetTypes();
    RegisterKTRMessages();
    std::filesystem::create_directories(folder.Path() / "Hardware");
    config = std::make_shared<CInstConfigQ41>(1);
  }
  ~CKTRFilesRig() {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }
  CKTRFilesRig(const CKTRFilesRig&) = delete;
  CKTRFilesRig& operator=(const CKTRFilesRig&) = delete;

  CFileSpec Spec(const std::string& name) const { return CFileSpec(CStr::FromUtf8((folder.Path() / name).string())); }
  // The messages given (to the log, as boxes or still queued) that hold the text, in the list that has most.
  int Count(const std::string& text) const {
    const auto in = [&text](const auto& items) {
      int n = 0;
      for (const auto& item : items)
        if (item.text.ToUtf8().find(text) != std::string::npos) ++n;
      return n;
    };
    return std::max({in(GetQueuedMessages()), in(record->added), in(record->boxes)});
  }
  bool Told(const std::string& text) const { return Count(text) > 0; }

  testsupport::TempFolder folder;
  testsupport::CTestDefaults defaults;
  std::shared_ptr<SFakeLogRecord> record;
  std::shared_ptr<CInstConfigQ41> config;
};

}  // namespace ktrtest
