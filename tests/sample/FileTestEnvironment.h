// The environment of the tests that open sample files: local time pinned to UTC, a fresh message queue
// and fake log, the program family's file manager and an empty subset-type registry.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/RecordFixtures.h"

namespace sampletest {

class CFileTestEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    PinTimeZone();
    ResetUserMessagesForTest();
    m_log = InstallFakeLog(m_record);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
  }
  void TearDown() override {
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
  }

  CFakeLogUI* m_log = nullptr;
  std::shared_ptr<SFakeLogRecord> m_record;
};

}  // namespace sampletest
