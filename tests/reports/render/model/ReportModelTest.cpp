/*
 * Checks the data side of reports: item rectangles and anchors, pages and their order, the model's
 * page list, and the notices that data objects send to attached views. A recording view is
 * attached to an item or page, an operation runs, and the received codes are compared with the
 * expected ones, so an unwanted notice fails as surely as a missing one. The observer tests cover
 * lifetime: either side may be destroyed first, and views may come and go while a notice is being
 * delivered. The last test checks colour blending, which needs no model.
 */
#include <vector>

#include <gtest/gtest.h>

#include "reports/render/graph/ReportGraphData.h"
#include "reports/render/model/ColorBlend.h"
#include "reports/render/model/ReportModel.h"
#include "reports/render/tables/ReportTableData.h"
#include "reports/render/text/ReportHeaderData.h"
#include "reports/render/text/ReportTextData.h"

namespace {

// Records the codes a view receives; may run an action from its notification.
template <typename T>
class CRecordingView : public TUpdateViewBase<T> {
 public:
  // The code is stored before the action runs, so a notice is on record even when the action
  // detaches this view.
  void OnDataChanged(int code) override {
    codes.push_back(code);
    if (onChange) onChange(code);
  }
  std::vector<int> codes;
  std::function<void(int)> onChange;
};
using CItemView = CRecordingView<CReportDataItemBase>;
using CPageView = CRecordingView<CReportPageData>;

TEST(ReportItemTest, RectangleOperationsNotifyOnlyOnChange) {
  struct SCase {
    const char* name;
    std::function<void(CReportDataItemBase&)> op;
    SItemRect expected;
    std::vector<int> codes;
  };
  // Edges are inclusive, so this rectangle is 500 wide and 650 high: 599 - 100 + 1 and 649 - 0 +
  // 1. SetSize(10, 20) therefore ends at 109 and 19.
  const SItemRect start{100, 0, 599, 649};
  // An empty code list means that no notice may arrive, either because nothing changed or because
  // the last argument asked for silence. The silent cases still expect the new rectangle.
  const std::vector<SCase> cases = {
      {"same rect", [&](auto& i) { i.SetRect(start, true); }, start, {}},
      {"new rect",
       [](auto& i) {
         i.SetRect({1, 2, 3, 4}, true);
       },
       {1, 2, 3, 4},
       {kChangeRectSet}},
      {"silent rect",
       [](auto& i) {
         i.SetRect({1, 2, 3, 4}, false);
       },
       {1, 2, 3, 4},
       {}},
      {"same size (inclusive)", [](auto& i) { i.SetSize(500, 650, true); }, start, {}},
      {"resize", [](auto& i) { i.SetSize(10, 20, true); }, {100, 0, 109, 19}, {kChangeResized}},
      {"same place", [](auto& i) { i.MoveTo(100, 0, true); }, start, {}},
      {"move keeps size", [](auto& i) { i.MoveTo(0, 10, true); }, {0, 10, 499, 659}, {kChangeMoved}},
      {"silent move", [](auto& i) { i.MoveTo(0, 10, false); }, {0, 10, 499, 659}, {}},
  };
  for (const SCase& c : cases) {
    // A fresh item for each case, placed silently before the view is attached, so that setting up
    // leaves no code behind.
    CReportTextData item;
    item.SetRect(start, false);
    CItemView view;
    view.Attach(&item);
    c.op(item);
    EXPECT_EQ(item.GetRect(), c.expected) << c.name;
    EXPECT_EQ(view.codes, c.codes) << c.name;
  }
  SItemRect r;
  // The offset is added to both edges of its axis: 1 and 3 move by 10, 2 and 4 by 20, and the size
  // stays.
  MakeItemRect(r, 1, 2, 3, 4);
  OffsetItemRect(r, 10, 20);
  EXPECT_EQ(r, (SItemRect{11, 22, 13, 24}));
  EXPECT_FALSE(ItemRectDiffers(r, SItemRect{11, 22, 13, 24}));
}

// An anchor links both ways: the dependent knows its anchor, and the anchor remembers its first
// dependent. Refused calls must leave the mode, the anchor and the views untouched.
TEST(ReportItemTest, AnchoringRefusesSelfNullAndTwoItemCycles) {
  CReportTextData a, b, c;
  CItemView viewA;
  viewA.Attach(&a);
  b.AnchorTo(&a, 12);
  EXPECT_EQ(b.GetAnchor(), &a);
  EXPECT_EQ(b.GetVertMode(), CReportDataItemBase::kPlaceBelowAnchor);
  EXPECT_EQ(b.GetVertGap(), 12);
  EXPECT_EQ(a.GetFirstDependent(), &b);

  a.AnchorTo(&b, 6);  // b is anchored to a
  a.AnchorTo(&a, 6);
  a.AnchorTo(nullptr, 6);
  EXPECT_EQ(a.GetAnchor(), nullptr);
  EXPECT_EQ(a.GetVertMode(), CReportDataItemBase::kPlaceFree);
  EXPECT_TRUE(viewA.codes.empty()) << "a refused anchor sends nothing";

  c.AnchorTo(&a, 6);
  EXPECT_EQ(a.GetFirstDependent(), &b) << "a second dependent does not replace the first";
  // The item has no anchor of its own, but a dependent alone is enough to make it linked.
  EXPECT_FALSE(a.IsUnlinked());
  a.ResetPlacement();
  EXPECT_TRUE(a.IsUnlinked());
  // One code in total: being chosen as an anchor by the two other items sent nothing to this
  // item's view; just the reset did.
  EXPECT_EQ(viewA.codes, std::vector<int>{kChangePlacement});
}

TEST(ReportItemTest, ItemFlagsByKind) {
  CReportTextData text;
  CReportTableData table;
  EXPECT_TRUE(text.GetFlagA() && text.GetFlagB() && !text.GetFlagC());
  EXPECT_TRUE(!table.GetFlagA() && table.GetFlagB() && table.GetFlagC());
  EXPECT_TRUE(text.IsUnlinked());
  EXPECT_EQ(text.GetHorzMode(), CReportDataItemBase::kPlaceFree);
}

TEST(ReportPageTest, AddingItemsNotifiesAndPlacesGraphs) {
  CReportModel model(u"Report");
  CReportPageData* page = model.AddPage(u"First");
  CPageView view;
  view.Attach(page);
  CReportTextData* text = page->AddTextItem();
  CReportGraphData* free = page->AddGraphItem(nullptr, 75, 775);
  CReportGraphData* anchored = page->AddGraphItem(text, 75, 775);
  page->AddTableItem();
  page->AddHeaderItem();
  // One notice for each of the five added items; the parentheses make this a vector of five equal
  // codes, not of two values. Placing or anchoring a graph while it is added sends the page's view
  // no further code.
  EXPECT_EQ(view.codes, std::vector<int>(5, kChangeContent));
  // A graph without an anchor starts at the page's top with the given left and right edges and a
  // bottom of 650.
  EXPECT_EQ(free->GetRect(), (SItemRect{75, 0, 775, 650}));
  EXPECT_TRUE(free->IsUnlinked());
  EXPECT_EQ(anchored->GetAnchor(), text);
  EXPECT_EQ(anchored->GetVertGap(), 6);
  EXPECT_EQ(page->GetItemCount(), 5u);
}

// The items are added out of order and the header last, so the result must come from sorting. The
// 25 in the expected list is the header's own starting top.
TEST(ReportPageTest, SortPutsHeaderFirstThenByTop) {
  CReportPageData page(u"p");
  for (int32_t top : {300, 100, 200}) page.AddTextItem()->SetRect({0, top, 10, top + 10}, false);
  CReportHeaderData* header = page.AddHeaderItem();
  page.SortItemsByPosition();
  std::vector<int32_t> tops;
  for (const auto& item : page) tops.push_back(item->GetRect().top);
  EXPECT_EQ(page.GetItems().front().get(), header);
  EXPECT_EQ(tops, (std::vector<int32_t>{25, 100, 200, 300}));
  EXPECT_EQ(page.GetHeaderItem(), header);
  page.ClearItems();
  // Clearing must also drop the page's knowledge of its header, or the page would return a pointer
  // to an item it no longer holds.
  EXPECT_EQ(page.GetHeaderItem(), nullptr);
  EXPECT_EQ(page.GetItemCount(), 0u);
}

// Page names need not be unique: a search returns the first match and tells upper from lower case.
// Locking the output also makes the model preview-only, and one flagged page is enough for
// AnyPageFlagged.
TEST(ReportModelTest, PagesTitleAndOutputLock) {
  CReportModel model(u"Title");
  EXPECT_TRUE(model.IsEmpty());
  CReportPageData* a = model.AddPage(u"Page");
  CReportPageData* b = model.AddPage(u"Page");
  model.AddPage(u"page");
  EXPECT_EQ(model.FindPage(u"Page"), a);
  EXPECT_NE(model.FindPage(u"page"), b);
  EXPECT_EQ(model.FindPage(u"none"), nullptr);
  EXPECT_EQ(model.GetTitle(), CStr(u"Title"));
  EXPECT_FALSE(model.IsPreviewOnly());
  model.SetOutputLocked();
  EXPECT_TRUE(model.IsOutputLocked() && model.IsPreviewOnly());
  EXPECT_FALSE(model.AnyPageFlagged());
  b->SetFlagged(true);
  EXPECT_TRUE(model.AnyPageFlagged());
}

TEST(ObserverTest, AttachDetachAndDataDestroyedFirst) {
  CItemView view;
  {
    CReportTextData first, second;
    view.Attach(&first);
    // A view watches one data object at a time: attaching to a second one removes it from the
    // first one's list.
    view.Attach(&second);
    EXPECT_FALSE(first.HasView(&view));
    EXPECT_TRUE(second.HasView(&view));
    EXPECT_EQ(view.GetData(), &second);
    view.Detach();
    EXPECT_EQ(view.GetData(), nullptr);
    EXPECT_FALSE(second.HasView(&view));
    // Left attached on purpose, so that the data is destroyed at the end of this block while the
    // view lives on.
    view.Attach(&first);
  }
  EXPECT_EQ(view.GetData(), nullptr) << "the data cleared the view's pointer";
  CReportTextData item;
  {
    CItemView shortLived;
    shortLived.Attach(&item);
  }
  EXPECT_TRUE(item.GetViews().empty()) << "a view's destructor detaches";
}

TEST(ObserverTest, ViewsMayAttachAndDetachDuringANotification) {
  CReportTextData item;
  auto a = std::make_unique<CItemView>();
  auto b = std::make_unique<CItemView>();
  CItemView late;
  a->Attach(&item);
  b->Attach(&item);
  // Views are notified in the order of their addresses, which differs from run to run, so the test
  // finds out which one comes first. std::less gives a reliable order even for unrelated pointers,
  // where a plain < need not.
  CItemView* first = std::less<CItemView*>()(a.get(), b.get()) ? a.get() : b.get();
  std::unique_ptr<CItemView>& second = first == a.get() ? b : a;
  // During its own notice the first view destroys the one still waiting, adds another and removes
  // itself. The walk must not touch the destroyed view, nor call the one just added.
  first->onChange = [&](int) {
    second.reset();  // destroyed (and detached) before its turn
    late.Attach(&item);
    first->Detach();
  };
  item.CenterText();
  EXPECT_EQ(first->codes, std::vector<int>{kChangeContent});
  EXPECT_TRUE(late.codes.empty()) << "a view attached during the walk waits for the next notice";
  // The second notice reaches just the late view, as the first has detached itself.
  item.CenterText();
  EXPECT_EQ(late.codes, std::vector<int>{kChangeContent});
  EXPECT_EQ(first->codes.size(), 1u);
}

// A channel becomes mean + (channel - mean) * factor, rounded and limited to 0 to 255. Red has the
// mean 85, so factor 0.5 gives 170 and 42.5, rounded to 43. In the last case the mean 61 / 3 is
// cut to 20: 31 becomes 20 + 11 * 3 = 53, and 10 would become -10 and is held at 0.
TEST(ColorBlendTest, ChannelsMoveTowardTheMean) {
  using platform::win::Rgb;
  struct SCase {
    platform::win::ColorRef in;
    double factor;
    platform::win::ColorRef out;
  };
  for (const SCase& c : std::vector<SCase>{{Rgb(255, 0, 0), 0.0, Rgb(85, 85, 85)},
                                           {Rgb(255, 0, 0), 1.0, Rgb(255, 0, 0)},
                                           {Rgb(255, 0, 0), 0.5, Rgb(170, 43, 43)},
                                           {Rgb(255, 0, 0), 2.0, Rgb(255, 0, 0)},
                                           {Rgb(10, 20, 31), 3.0, Rgb(0, 20, 53)}}) {
    EXPECT_EQ(BlendColorToGray(c.in, c.factor), c.out) << c.factor;
  }
}

}  // namespace
