/*
 * Drives the sample information pages through simulated clicks, focus changes and typing, and
 * compares the controls with the record behind them. A sample or a method document owns that
 * record and the page edits it in place, so a window is destroyed before its document. After
 * typing, the tests move the focus on to another control before they look at the record, so that
 * the edited control has lost it. Questions and notices land in logRecord, and answers are queued
 * in log->replies beforehand.
 */
#include <iterator>
#include <memory>

#include <gtest/gtest.h>

#include "persistence/files/HVIHub.h"
#include "platform/win/controls/ButtonControl.h"
#include "sample/editors/ParameterSubEditor.h"
#include "sample/editors/SmpInfoEditor.h"
#include "sample/idcontrol/SampleIdControl.h"
#include "sample/info/GasAdsSmpInfo.h"
#include "SampleEditorFixture.h"

namespace sampleeditortest {
namespace {

namespace win = platform::win;

class SmpInfoEditorTest : public SampleEditorTest {
 protected:
  void TearDown() override {
    // A test that closed its page itself has set window back to kNoWindow; otherwise the page must
    // go before the sample it edits.
    if (window != win::kNoWindow) s.DestroyWindow(window);
    sample.reset();
    SampleEditorTest::TearDown();
  }
  CGasAdsSmpInfoEditor* OpenSample() {
    sample = std::make_unique<CGasAdsSample>(Path("a.SMP"), kHVIEditing);
    EXPECT_TRUE(sample->HasAllParts());
    UseCapabilities(*sample, {0x40b});
    // Set before the page is created, which then shows them. Lines are numbered from 1.
    info().SetLineLabel(1, u"Sample:");
    info().SetLineLabel(3, u"Lot:");
    info().SetLineHidden(2, true);
    info().SetLineHidden(4, false);
    auto* page = new CGasAdsSmpInfoEditor(&info(), sample.get(), nullptr, main);
    window = page->GetSafeHwnd();
    return page;
  }
  CGasAdsSmpInfo& info() const { return *sample->GetGasAdsSmpInfo(); }
  win::Hwnd Control(int id) const { return s.GetDlgItem(window, id); }
  bool Visible(int id) const { return (s.GetStyle(Control(id)) & win::WS_VISIBLE) != 0; }
  bool Enabled(int id) const { return s.IsWindowEnabled(Control(id)); }

  std::unique_ptr<CGasAdsSample> sample;
  win::Hwnd window = win::kNoWindow;
};

TEST_F(SmpInfoEditorTest, SamplePageShowsItsLabelsHidesHiddenLinesAndEditsTheRest) {
  CGasAdsSmpInfoEditor* page = OpenSample();
  EXPECT_EQ(CStr(s.GetWindowText(Control(1000))), CStr(u"Sample:"));
  EXPECT_EQ(CStr(s.GetWindowText(Control(1056))), CStr(u"Lot:"));
  EXPECT_FALSE(Visible(1031));
  EXPECT_FALSE(Visible(1043));
  EXPECT_TRUE(Visible(1066));
  EXPECT_TRUE(Visible(1222));
  EXPECT_FALSE(Visible(503));
  EXPECT_FALSE(Visible(504));
  EXPECT_NE(page->GetTubeEditor(), nullptr);
  s.SetFocus(Control(1066));
  s.TypeText(u"L-77");
  s.SetFocus(Control(1117));
  s.TypeText(u"dried overnight");
  s.SetFocus(Control(1012));
  EXPECT_EQ(info().GetTextField(3), CStr(u"L-77"));
  EXPECT_EQ(info().GetComments(), CStr(u"dried overnight"));
  EXPECT_TRUE(page->IsModified());
}

TEST_F(SmpInfoEditorTest, ChangingTheDataTypeAsksAndARefusalPutsItBack) {
  const struct {
    int32_t reply;
    uint16_t kept;
  } cases[] = {{SMessageReply::kNo, kDataAutomatic}, {SMessageReply::kYesOrOk, kDataManual}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    CGasAdsSmpInfoEditor* page = OpenSample();
    ASSERT_EQ(info().GetDataTypeValue(), kDataAutomatic);
    sample->SetStatus(kSampleDataEntered);  // holds data: the user is asked
    const size_t boxes = logRecord->boxes.size();
    // Queued before the click, because the question is asked and answered inside it.
    log->replies.push_back(c.reply);
    s.Click(Control(CSmpInfoEditorBase::kDataTypeLastId));
    ASSERT_EQ(logRecord->boxes.size(), boxes + 1);
    EXPECT_EQ(logRecord->boxes.back().text, TrimmedTextFromId(CSmpInfoEditorBase::kChangeQuestionId));
    EXPECT_EQ(info().GetDataTypeValue(), c.kept);
    // The record, the page's cached value and the radio button must agree after either answer;
    // after No all three are back at automatic.
    EXPECT_EQ(page->GetCachedDataType(), c.kept);
    EXPECT_EQ(win::button::GetCheck(Control(CSmpInfoEditorBase::kDataTypeFirstId)) != 0, c.kept == kDataAutomatic);
    s.DestroyWindow(window);
    window = win::kNoWindow;
    // OpenSample uses a.SMP again and builds the new sample before it releases the old one, so the
    // old one is dropped here first.
    sample.reset();
  }
}

// Another participant of the sample that refuses every change of status.
class CRefusingReader : public CBaseHVI {
 public:
  // Keeps the status it is asked about for the test to compare, and refuses whatever the status
  // is.
  EHVIResponse AskOnSampleChange(const SHVIIdentity&, uint16_t status) override {
    asked = status;
    return kHVIRefused;
  }
  uint16_t asked = 0;
};

TEST_F(SmpInfoEditorTest, AParticipantsRefusalPutsTheDataTypeBackAndSaysSo) {
  CGasAdsSmpInfoEditor* page = OpenSample();
  const SHVIIdentity& id = page->GetHubIdentity();
  ASSERT_FALSE(id.IsEmpty());
  CRefusingReader reader;
  // Joins under the type and file of the page's own identity, so the hub asks this reader when the
  // page wants to change the same sample.
  ASSERT_FALSE(GetHub()->JoinSubset(&reader, id.type, id.file, kHVIReading).IsEmpty());
  s.Click(Control(CSmpInfoEditorBase::kDataTypeLastId));  // no data yet: the user is not asked
  EXPECT_EQ(reader.asked, kSampleDataEntered);
  EXPECT_EQ(info().GetDataTypeValue(), kDataAutomatic);
  EXPECT_TRUE(logRecord->boxes.empty());
  ASSERT_FALSE(logRecord->added.empty());
  EXPECT_EQ(logRecord->added.back().text, TrimmedTextFromId(CSmpInfoEditorBase::kChangeRefusedId));
  // The reader is a local object and ends with the test body, so the hub must let go of it here.
  GetHub()->Leave(&reader, id);
}

TEST_F(SmpInfoEditorTest, DefaultPageHidesLinesByItsCheckBoxesAndMethodPageFixesCollectedData) {
  CGasAdsMethod method(Path("m.MTH"), kHVIEditing);
  ASSERT_TRUE(method.HasAllParts());
  CGasAdsSmpInfo& i = *method.GetGasAdsSmpInfo();
  i.SetDataType(kDataManual);
  // The default page has to come first: it keeps the manual type set above, while the method page
  // changes the record to automatic, and nothing sets it back between passes.
  for (const bool methodMode : {false, true}) {
    SCOPED_TRACE(methodMode);
    i.SetLineHidden(2, false);
    i.SetLineHidden(4, false);
    const uint32_t id =
        methodMode ? CGasAdsDefSmpInfoEditor::kMethodTemplateId : CGasAdsDefSmpInfoEditor::kDefaultTemplateId;
    auto* page = new CGasAdsDefSmpInfoEditor(id, &i, method.GetIdControl(), nullptr, nullptr, methodMode, main);
    window = page->GetSafeHwnd();
    EXPECT_EQ(page->FindFieldById(methodMode ? 2401 : 1164) != nullptr, true);
    ASSERT_TRUE(Enabled(1031));
    s.Click(Control(1166));
    EXPECT_EQ(i.IsLineHidden(2), 1);
    EXPECT_FALSE(Enabled(1031));
    EXPECT_FALSE(Enabled(1043));
    // Line 4 follows the check box of line 3 when it has none of its own; here it has one.
    s.Click(Control(1168));
    EXPECT_NE(Enabled(1222), Enabled(1066));
    s.Click(Control(1168));
    if (methodMode) {
      EXPECT_EQ(i.GetDataTypeValue(), kDataAutomatic);
      EXPECT_FALSE(Enabled(CSmpInfoEditorBase::kDataTypeFirstId));
    } else {
      EXPECT_TRUE(Enabled(CSmpInfoEditorBase::kDataTypeFirstId));
      EXPECT_EQ(i.GetDataTypeValue(), kDataManual);
    }
    s.DestroyWindow(window);
    window = win::kNoWindow;
  }
}

TEST_F(SmpInfoEditorTest, SamplePageShowsOnlyTheUserParametersInUseUnderTheirNames) {
  OpenSample();
  // New parameters are all switched off: nothing of them shows.
  for (int id : {2184, 2185, 2186, 2187, 2188, 2189, CParameterSubEditor::kCaptionId}) EXPECT_FALSE(Visible(id)) << id;
  s.DestroyWindow(window);
  sample = std::make_unique<CGasAdsSample>(Path("b.SMP"), kHVIEditing);
  CUserParameter* pore = sample->GetGasAdsSmpInfo()->GetUserParameters().GetPtrAt(1);
  ASSERT_NE(pore, nullptr);
  pore->name = u"Pore";
  // Zero puts a parameter in use. Index 1 is the second one, with its name in control 2185 and its
  // value in 2188.
  pore->flag = 0;
  window = (new CGasAdsSmpInfoEditor(sample->GetGasAdsSmpInfo(), sample.get(), nullptr, main))->GetSafeHwnd();
  EXPECT_EQ(CStr(s.GetWindowText(Control(2185))), CStr(u"Pore"));
  for (int id : {2185, 2188, CParameterSubEditor::kCaptionId}) EXPECT_TRUE(Visible(id)) << id;
  for (int id : {2184, 2187, 2186, 2189}) EXPECT_FALSE(Visible(id)) << id;
  // Values beyond +-1000 are refused; others are stored.
  const struct {
    const char16_t* typed;
    double stored;
  } cases[] = {{u"2000", 0.0}, {u"-1000.5", 0.0}, {u"12.5", 12.5}, {u"-1000", -1000.0}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const auto& c = cases[i];
    s.SetFocus(Control(2188));
    s.SetWindowText(Control(2188), u"");
    s.TypeText(c.typed);
    s.SetFocus(Control(1012));
    // The limit itself is allowed: -1000 is stored, while -1000.5 leaves the 0.0 that was there.
    EXPECT_EQ(pore->value, c.stored);
    // Back to zero for the next row, as a refused entry is recognised by the value staying 0.0.
    pore->value = 0.0;
  }
}

TEST_F(SmpInfoEditorTest, DefaultAndMethodPagesEditTheUserParametersWhileSwitchedOn) {
  CGasAdsMethod method(Path("m.MTH"), kHVIEditing);
  ASSERT_TRUE(method.HasAllParts());
  CUserParameterList& list = method.GetGasAdsSmpInfo()->GetUserParameters();
  for (const uint32_t id : {CGasAdsDefSmpInfoEditor::kDefaultTemplateId, CGasAdsDefSmpInfoEditor::kMethodTemplateId}) {
    SCOPED_TRACE(id);
    // Switches the parameters off again and restores their names, undoing the edits of the first
    // pass.
    list.Reset();
    auto* page = new CGasAdsDefSmpInfoEditor(id, method.GetGasAdsSmpInfo(), method.GetIdControl(), nullptr, nullptr,
                                             id == CGasAdsDefSmpInfoEditor::kMethodTemplateId, main);
    window = page->GetSafeHwnd();
    // The box is checked while the parameter is off: checked goes with flag 1, and the click below
    // clears both.
    EXPECT_EQ(win::button::GetCheck(Control(2191)), 1);
    EXPECT_FALSE(Enabled(2185));
    EXPECT_FALSE(Enabled(2188));
    s.Click(Control(2191));
    EXPECT_EQ(list.GetAt(1).flag, 0);
    ASSERT_TRUE(Enabled(2185));
    ASSERT_TRUE(Enabled(2188));
    EXPECT_FALSE(Enabled(2184));  // the others stay off
    s.SetFocus(Control(2185));
    s.SetWindowText(Control(2185), u"");
    s.TypeText(u"Activation temperature");  // longer than a name holds
    s.SetFocus(Control(2188));
    s.SetWindowText(Control(2188), u"");
    s.TypeText(u"350");
    s.SetFocus(Control(1012));
    // The name is cut from 22 characters to 16: "Activation" is 10, the space 1 and "tempe" 5.
    EXPECT_EQ(list.GetAt(1).name, CStr(u"Activation tempe"));
    EXPECT_EQ(list.GetAt(1).value, 350.0);
    s.DestroyWindow(window);
    window = win::kNoWindow;
  }
}

}  // namespace
}  // namespace sampleeditortest
