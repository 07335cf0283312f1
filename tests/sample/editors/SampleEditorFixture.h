// Fixture of the sample editor tests: a window layer with a main window, a file manager in a temporary
// folder, the sample documents registered and a product whose capabilities each test chooses.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/FakeLogUI.h"
#include "common/MainWindowTest.h"
#include "common/TempFolder.h"
#include "foundation/messages/UserMessage.h"
#include "persistence/files/FileManager.h"
#include "persistence/subsets/ProductCaps.h"
#include "persistence/subsets/SubsetOptions.h"
#include "persistence/subsets/SubsetRegistry.h"
#include "sample/document/GasAdsSample.h"

namespace sampleeditortest {

class SampleEditorTest : public testsupport::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ResetUserMessagesForTest();
    log = InstallFakeLog(logRecord);
    CreateFileManager(u"Aldrane K618");
    ClearSubsetTypeRegistry();
    RegisterGasAdsSubsetTypes();
    ClearProductCaps();
  }
  void TearDown() override {
    ClearProductCaps();
    ClearSubsetTypeRegistry();
    DestroyFileManager();
    ResetUserMessagesForTest();
    MainWindowTest::TearDown();
  }
  CFileSpec Path(const std::string& name) const { return CFileSpec(CStr::FromUtf8((tmp.Path() / name).string())); }
  // A product with the capabilities, made the document's own set.
  static void UseCapabilities(CCoordSubset& doc, std::initializer_list<uint32_t> ids) {
    ClearProductCaps();
    auto caps = std::make_shared<CSubsetOptions>();
    for (uint32_t id : ids) caps->SetFlag(id, 1);
    RegisterProductCaps(CStr(u"Test"), caps);
    doc.SetProductFamily(CStr(u"Test"));
  }

  testsupport::TempFolder tmp{"smpedit-", "/tmp"};
  std::shared_ptr<SFakeLogRecord> logRecord;
  CFakeLogUI* log = nullptr;
};

}  // namespace sampleeditortest
