/*
 * Checks CHVEditor, the editor with a window of its own, in its ties to the hub, its units and its
 * container. An editor given a file joins the hub under that file; state notices from another
 * holder, or a status asked of one, then disable the fields whose lock mask matches. Without a
 * container it sits under the main window, and inside one it becomes a page and sends its messages
 * and title there. The small classes at the top stand in for the other holder, the editor and the
 * container, and record what reaches them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/EditorTestSupport.h"
#include "common/FormViewTestSupport.h"
#include "foundation/numbers/UnitSelection.h"
#include "persistence/files/HVIHub.h"
#include "ui/container/Container.h"
#include "ui/editors/Editor.h"
#include "ui/fields/ButtonField.h"

namespace fvtest {
namespace {

// Another holder of the document: answers status questions and sends state notices.
struct Holder : CBaseHVI {
  // Stays silent by default, so the status below counts only once a test sets another answer.
  EHVIResponse answer = kHVINotConcerned;
  uint16_t status = 0;
  EHVIResponse AskStatus(const SHVIIdentity&, uint16_t& out) override {
    out = status;
    return answer;
  }
};

class Editor : public CHVEditor {
 public:
  // With a container the parent window is left empty and the container provides it; otherwise the
  // main window is the parent.
  Editor(CContainer* container, CDataContainer* data, const CFileSpec& file)
      : CHVEditor(4200, container, data, file, {}, container ? win::kNoWindow : Parent()) {
    one = AddButtonField(100);
    two = AddButtonField(101);
    // Both fields must be in the list before this call, which binds and initialises them in one
    // pass.
    AttachFields();
  }
  static Hwnd Parent() { return win::System().GetMainWindow(); }
  void Recalculate() override { ++recalculations; }
  CHVButtonField* one;
  CHVButtonField* two;
  int recalculations = 0;
};

// A child container that keeps what goes to its status bar.
class RecordingContainer : public CContainer {
 public:
  // The cast picks the constructor that takes a parent container; there is none here.
  RecordingContainer() : CContainer(static_cast<CContainer*>(nullptr)) {}
  void SetStatusText(const CStr& text) override {
    status.push_back(text);
    CContainer::SetStatusText(text);
  }
  std::vector<CStr> status;
};

class DataEditorTest : public FormViewTest {
 protected:
  // The hub belongs to the fixture, so editors that are local to a test body are gone and have
  // left it before it is destroyed.
  CHVIHub hub;
  CFileSpec file{CStr(u"/data/a.smp")};
  edtest::SRecord record;
};

TEST_F(DataEditorTest, JoinsTheHubUnderItsFileWithSnapshotsAndSentinels) {
  auto* editor = new Editor(nullptr, &record, file);
  const SHVIIdentity id = editor->GetHubIdentity();
  EXPECT_EQ(id.type, 0);
  EXPECT_TRUE(id.file.IsSamePath(file));
  EXPECT_EQ(hub.GetParticipantState(editor, id), kHVIReading);
  EXPECT_EQ(editor->GetDataContainerCount(), 1u);
  // The constructor adds only fields 100 and 101; the two sentinels come from the base class and
  // enclose them.
  EXPECT_EQ(editor->GetField(0)->GetControlId(), kTopTabSentinelId);
  EXPECT_EQ(editor->GetField(editor->GetFieldCount() - 1)->GetControlId(), kBottomTabSentinelId);
  EXPECT_EQ(editor->GetStatusText(), CStr(u"Fix the red field."));

  // Cancel restores the record from the snapshot.
  record.name = CStr(u"changed");
  editor->ReloadContainers();
  EXPECT_EQ(record.name, CStr(u"alpha"));

  int callbacks = 0;
  editor->SetEditorCallback([&] { ++callbacks; });
  // The pointer is dead after this line, so what follows may look only at the counter and the hub.
  s.DestroyWindow(editor->GetSafeHwnd());  // deletes the editor
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(hub.GetEntryCount(), 0u);

  // Without a file nothing joins.
  Editor loose(nullptr, nullptr, CFileSpec());
  EXPECT_TRUE(loose.GetHubIdentity().IsEmpty());
  EXPECT_EQ(hub.GetEntryCount(), 0u);
  EXPECT_EQ(loose.GetDataContainerCount(), 0u);
}

TEST_F(DataEditorTest, StateNoticesOfItsFileDisableTheLockedFields) {
  Editor editor(nullptr, &record, file);
  Holder doc;
  const SHVIIdentity id = hub.JoinSubset(&doc, 0, file, kHVIReading);
  editor.AddStateLock(editor.one, 4);
  editor.AddStateLock(editor.two, 39);  // complete, running, data entered or degassing

  struct Case {
    uint16_t status;
    bool oneEnabled;
    bool twoEnabled;
  };
  // A field is locked when status & mask is not 0. With mask 39 = 32 + 4 + 2 + 1, status 2 locks
  // the second field but not the first, whose mask is 4, and status 8 locks neither. The step from
  // 6 to 0 shows that locked fields are released again.
  const Case cases[] = {{4, false, false}, {2, true, false},  {32, true, false},
                        {8, true, true},   {6, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    hub.NotifyState(&doc, id, c.status);
    EXPECT_EQ(editor.one->IsEnabled(), c.oneEnabled) << c.status;
    EXPECT_EQ(editor.two->IsEnabled(), c.twoEnabled) << c.status;
  }

  // The identity's path is compared without regard to case; other identities are ignored.
  SHVIIdentity upper{0, CFileSpec(CStr(u"/DATA/A.SMP"))};
  editor.OnHubStateNotice(upper, 4);
  EXPECT_FALSE(editor.one->IsEnabled());
  // Same file but another type: had the notice been accepted, status 0 would have enabled the
  // field.
  editor.OnHubStateNotice(SHVIIdentity{300, file}, 0);
  EXPECT_FALSE(editor.one->IsEnabled());

  // keepEnabled leaves unlocked fields as they are.
  editor.two->Enable(false);
  editor.ApplyStateLocks(4, true);
  EXPECT_FALSE(editor.two->IsEnabled());
  // Status 8 meets neither mask, and without keepEnabled even the field disabled by hand above is
  // enabled again.
  editor.ApplyStateLocks(8, false);
  EXPECT_TRUE(editor.one->IsEnabled());
  EXPECT_TRUE(editor.two->IsEnabled());
}

TEST_F(DataEditorTest, HubStateLocksApplyTheStatusAHolderAnswers) {
  Editor editor(nullptr, &record, file);
  Holder doc;
  hub.JoinSubset(&doc, 0, file, kHVIReading);
  editor.AddStateLock(editor.one, 3);

  doc.status = 2;
  editor.ApplyHubStateLocks();  // nobody answers
  EXPECT_TRUE(editor.one->IsEnabled());
  doc.answer = kHVIGranted;
  // Here the editor asks for the status instead of waiting for a notice: 2 & 3 = 2, so the field
  // is locked.
  editor.ApplyHubStateLocks();
  EXPECT_FALSE(editor.one->IsEnabled());
}

TEST_F(DataEditorTest, HeaderTextTakesTheLabelsOfItsUnits) {
  Editor editor(nullptr, nullptr, CFileSpec());
  const CStr area = GetUT_CircleArea().GetLabel();
  const CStr length = GetUT_SmallLength().GetLabel();
  // An empty label would let the cases below pass without showing that a label was put in.
  ASSERT_FALSE(area.IsEmpty());
  struct Case {
    CUnitList units;
    CStr expected;
  };
  // Labels go in by position, and a place without a unit becomes empty, giving "<area|>". The last
  // case expects an empty title and not "<|>"; as one editor serves all cases, it also shows that
  // the previous title is removed.
  const Case cases[] = {
      {GetUT_CircleArea().Compose(GetUT_SmallLength()), CStr(u"<") + area + CStr(u"|") + length + CStr(u">")},
      {GetUT_CircleArea(), CStr(u"<") + area + CStr(u"|>")},
      {GetUT_SmallLength(), CStr(u"<") + length + CStr(u"|>")},
      {GetUT_GasPressure(), CStr()},
  };
  for (const Case& c : cases) {
    editor.SetHeaderText(CStr(u"<%1%|%2%>"), c.units);
    EXPECT_EQ(editor.GetTitle(), c.expected);
    EXPECT_EQ(CStr(s.GetWindowText(editor.GetSafeHwnd())), c.expected);
  }
  // An empty format changes nothing.
  editor.SetHeaderText(CStr(u"<%1%|%2%>"), GetUT_CircleArea());
  editor.SetHeaderText(CStr(), GetUT_SmallLength());
  EXPECT_EQ(editor.GetTitle(), CStr(u"<") + area + CStr(u"|>"));
}

TEST_F(DataEditorTest, AHostedEditorIsAPageAndShowsItsMessagesInTheStatusBar) {
  auto* container = new RecordingContainer;
  // The test deletes the container itself at the end, so the container must not do so on its own.
  container->SetAutoDelete(false);
  ASSERT_TRUE(container->CreateFrame({0, 0, 500, 400}));
  auto* editor = new Editor(container, &record, file);
  EXPECT_EQ(s.GetParent(editor->GetSafeHwnd()), container->GetSafeHwnd());
  ASSERT_EQ(container->GetPages().size(), 1u);
  EXPECT_EQ(container->GetPages()[0], editor);

  // Drops whatever was sent while the editor was being set up, so that the list below holds just
  // the three calls.
  container->status.clear();
  editor->ShowFieldMessage(CStr(u"Enter a mass."));
  editor->ShowFieldMessage(CStr());
  editor->one->SetErrorCode(1);
  editor->ShowFieldMessage(CStr());  // a field shows an error: the editor's status text instead
  EXPECT_EQ(container->status, (std::vector<CStr>{CStr(u"Enter a mass."), CStr(), CStr(u"Fix the red field.")}));

  // A hosted editor puts its title on the container's window.
  editor->SetHeaderText(CStr(u"Pores (%1%)"), GetUT_SmallLength());
  EXPECT_EQ(CStr(s.GetWindowText(container->GetSafeHwnd())),
            CStr(u"Pores (") + GetUT_SmallLength().GetLabel() + CStr(u")"));

  editor->OnHostedEditorChanged();
  EXPECT_EQ(editor->recalculations, 1);

  // The editor goes first, to show that it takes itself off the page list and leaves no dangling
  // pointer for the container.
  delete editor;
  EXPECT_TRUE(container->GetPages().empty());
  delete container;
}

}  // namespace
}  // namespace fvtest
