/*
 * Checks the state a TPlan computes, mostly by calling its methods directly instead of sending
 * input. PlanModel supplies a shown plan with two columns and a Forest of named nodes; a test sets
 * the owner's callbacks, then calls SetTree, which rebuilds rows, works and links from them. A
 * rebuild replaces the works, so tests fetch rows and works from the plan again afterwards.
 * PlanHits adds one row of differently shaped works for hit testing, and PlanColumnStore redirects
 * the configuration folder to check the saved column records.
 */
#include "qd/grids/plan.h"

#include "platform/vcl/grid_model.h"
#include "platform/vcl/registry.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>
#include <memory>
#include <sstream>

namespace {

using namespace QD;

// A small forest of plan nodes: each root chain entry is a name; works are
// given per node name.
struct Forest {
    Smp_Tree tree;
    // Maps names to nodes for lookup by test code. Adding a name twice leaves only the later node
    // findable, though both are in the tree.
    std::map<std::string, Smp_Node_Ex*> nodes;

    // Siblings come in the order they are added, which is the row order the tests expect. The node
    // is returned so that a test can set its data or expand it.
    Smp_Node_Ex* add(const std::string& name, Smp_Node_Ex* parent = nullptr)
    {
        auto* node = new Smp_Node_Ex;
        nodes[name] = node;
        if (parent)
            parent->append_child(node);
        else
            tree.add_root(node);
        return node;
    }
    Smp_Node_Ex* first() { return static_cast<Smp_Node_Ex*>(tree.first_root); }
    // Searches by pointer, so a node of another forest gives "?". One test uses this to try a
    // second forest.
    std::string name_of(const Smp_Node* node) const
    {
        for (const auto& [name, n] : nodes)
            if (n == node)
                return name;
        return "?";
    }
};

class PlanModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui_test::ensure_application();
        form.reset(NewObject<TForm>(nullptr));
        form->SetClientSize(600, 400);
        plan = new TPlan(form.get());
        plan->SetParent(form.get());
        plan->HandleNeeded();
        plan->SetBounds(0, 0, 500, 300);
        form->Show();
        ui_test::process_events();
        // The widths 100 and 60 add up to 160, the left end of the day area in the geometry tests.
        TColumn* name = plan->Columns()->AddColumn();
        name->SetWidth(100);
        TColumn* value = plan->Columns()->AddColumn();
        value->SetWidth(60);
    }

    // Row names in order, the current row marked with '*'.
    std::string dump()
    {
        // A space follows each name, so expected strings end in one, and a plan without rows gives
        // an empty string.
        std::ostringstream out;
        for (TRow* row : plan->Rows.Items) {
            out << forest.name_of(row->Node);
            if (row == plan->CurrentRow())
                out << '*';
            out << ' ';
        }
        return out.str();
    }

    std::unique_ptr<TForm> form;
    TPlan* plan = nullptr;
    Forest forest;
};

// Hiding "a" hides its child as well, although the callback accepts "a1". "b" is expanded, so "b1"
// follows it as row 1. With nothing to follow from before, the first row becomes current, and a
// null tree clears both the rows and the current row.
TEST_F(PlanModel, RebuildSkipsHiddenNodesAndCollapsedChildren)
{
    Smp_Node_Ex* a = forest.add("a");
    forest.add("a1", a);
    Smp_Node_Ex* b = forest.add("b");
    forest.add("b1", b);
    b->set_expanded(true);
    forest.add("c");
    plan->OnGetNodeVisible = [&](TObject*, Smp_Node_Ex* node, bool& visible) {
        visible = forest.name_of(node) != "a" && forest.name_of(node) != "c";
    };
    plan->SetTree(forest.first());
    EXPECT_EQ(dump(), "b* b1 ");
    EXPECT_EQ(plan->Rows.Map.at(forest.nodes["b1"]), 1);
    EXPECT_EQ(plan->CurrentColumn(), plan->Columns()->Item(1));  // first from FixedCount

    plan->SetTree(nullptr);
    EXPECT_EQ(dump(), "");
    EXPECT_EQ(plan->CurrentRow(), nullptr);
}

// The link callback reads Rows.Item(0)->Works[0], which works only because rows and works are
// filled before links are asked for. The rebuild sets each work's Row and each link's Plan itself.
TEST_F(PlanModel, RebuildFollowsTheCurrentNodeOrItsData)
{
    int data = 0;
    Smp_Node_Ex* a = forest.add("a");
    a->data = &data;
    forest.add("b");
    int links_seen = 0;
    plan->OnGetWorks = [](TObject*, TRow* row) { row->Works.push_back(TWork{1, 4}); };
    plan->OnGetLinks = [&](TObject*, TLinks* links) {
        ++links_seen;
        auto* link = new TLink;
        link->FirstRow = 0;
        link->SecondRow = 1;
        link->FirstWork = &plan->Rows.Item(0)->Works[0];
        link->Selected = true;
        links->Add(link);
    };
    plan->SetTree(forest.first());
    EXPECT_EQ(dump(), "a* b ");
    EXPECT_EQ(links_seen, 1);
    ASSERT_EQ(plan->Links.Count(), 1);
    // Nothing is selected, so the owner's selection mark is cleared.
    EXPECT_FALSE(plan->Links.Item(0)->Selected);
    EXPECT_EQ(plan->Links.Item(0)->Plan, plan);
    EXPECT_EQ(plan->Rows.Item(1)->Works[0].Row, plan->Rows.Item(1));

    // A new forest: the node with the same data pointer becomes current.
    Forest other;
    other.add("x");
    Smp_Node_Ex* y = other.add("y");
    // Only the address is compared, never the value behind it. "a" was current and had this
    // pointer, so the current row goes to "y", row 1.
    y->data = &data;
    other.add("z");
    plan->OnGetLinks = nullptr;
    plan->SetTree(other.first());
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(1));
    EXPECT_EQ(plan->Links.Count(), 0);
    EXPECT_EQ(plan->MarkerDay(), -1);
}

// The works are made anew on each rebuild, so a selected work is found again by its tag, not its
// address. Tag 9 leads back to the second work of row 1. Tag 0 stands for no tag, and the
// selection is lost.
TEST_F(PlanModel, RebuildKeepsTheSelectedWorkByItsTag)
{
    forest.add("a");
    forest.add("b");
    int tag_of_second = 9;
    plan->OnGetWorks = [&](TObject*, TRow* row) {
        row->Works.push_back(TWork{1, 4});  // tag 0
        TWork tagged{5, 8};
        tagged.Tag = row->Index == 1 ? tag_of_second : 0;
        row->Works.push_back(tagged);
    };
    plan->SetTree(forest.first());
    plan->SelectCell(plan->Rows.Item(1), nullptr);
    ASSERT_TRUE(plan->SelectWork(&plan->Rows.Item(1)->Works[1]));
    plan->SetTree(forest.first());
    ASSERT_NE(plan->SelectedWork(), nullptr);
    EXPECT_EQ(plan->SelectedWork(), &plan->Rows.Item(1)->Works[1]);
    EXPECT_EQ(plan->CurrentRow(), plan->Rows.Item(1));

    // A work with tag 0 is never found again.
    ASSERT_TRUE(plan->SelectWork(&plan->Rows.Item(1)->Works[0]));
    plan->SetTree(forest.first());
    EXPECT_EQ(plan->SelectedWork(), nullptr);
}

// The remembered tag is looked for only in the row that becomes current,
// here a node of a new tree with the same data; the first such work wins,
// and the links of the work are selected with it.
TEST_F(PlanModel, RebuildFindsTheTaggedWorkOnlyInTheRowItFollows)
{
    int data = 0;
    Smp_Node_Ex* x = forest.add("x");
    x->data = &data;
    forest.add("y");
    // Tag 7 also occurs in rows that must not be searched. "q" has it twice, after a work with tag
    // 0, so the right answer is its index 1.
    std::map<std::string, std::vector<int>> tags = {{"x", {7}}, {"y", {7}}, {"p", {7}}, {"q", {0, 7, 7}}};
    Forest other;
    auto name_of = [&](const Smp_Node* node) {
        const std::string name = forest.name_of(node);
        return name != "?" ? name : other.name_of(node);
    };
    plan->OnGetWorks = [&](TObject*, TRow* row) {
        int day = 0;
        for (int tag : tags[name_of(row->Node)]) {
            TWork work{day, day + 2};
            work.Tag = tag;
            row->Works.push_back(work);
            day += 3;
        }
    };
    plan->SetTree(forest.first());
    ASSERT_TRUE(plan->SelectWork(&plan->Rows.Item(0)->Works[0]));

    other.add("p");
    Smp_Node_Ex* q = other.add("q");
    q->data = &data;
    // Set only now, so the first rebuild has no links. Each link names just a first work, which is
    // enough for it to be selected with that work.
    plan->OnGetLinks = [&](TObject*, TLinks* links) {
        for (TRow* row : plan->Rows.Items)
            for (TWork& work : row->Works) {
                auto* link = new TLink;
                link->FirstWork = &work;
                links->Add(link);
            }
    };
    plan->SetTree(other.first());
    ASSERT_EQ(plan->CurrentRow(), plan->Rows.Item(1));
    EXPECT_EQ(plan->SelectedWork(), &plan->Rows.Item(1)->Works[1]) << "not p's work, not q's second";
    std::string selected;
    for (int i = 0; i < plan->Links.Count(); ++i)
        selected += plan->Links.Item(i)->Selected ? '1' : '0';
    // One link for p's work comes first, then three for q's, so the third digit is q's index 1.
    EXPECT_EQ(selected, "0010");
}

// Without the owner's rule the plan counts Monday to Friday as working
// days, before day 0 too; with it the owner decides every day.
TEST_F(PlanModel, WorkingDaysComeFromTheOwnerOrTheWeekdays)
{
    // Covers two weeks around day 0, which is a Monday with the default start date: days -2 and -1
    // are a weekend, and so are 5 and 6.
    std::string days;
    for (int d = -7; d <= 7; ++d)
        days += plan->IsWorkingDay(d) ? 'w' : '-';
    EXPECT_EQ(days, "wwwww--wwwww--w");
    plan->StartDate = EncodeDate(2021, 3, 3);  // a Wednesday
    days.clear();
    for (int d = -7; d <= 7; ++d)
        days += plan->IsWorkingDay(d) ? 'w' : '-';
    // With day 0 on a Wednesday the weekends fall on -4, -3 and on 3, 4.
    EXPECT_EQ(days, "www--wwwww--www");
    std::vector<int> asked;
    plan->OnWorkingDay = [&](TObject* sender, int d) {
        EXPECT_EQ(sender, plan);
        asked.push_back(d);
        return d == -1;
    };
    EXPECT_TRUE(plan->IsWorkingDay(-1));
    // Day 2 is now a Friday and would count as working by the weekday rule, so the false comes
    // from the owner.
    EXPECT_FALSE(plan->IsWorkingDay(2));
    EXPECT_EQ(asked, (std::vector<int>{-1, 2}));
}

// Days are 19 pixels wide and the first visible one starts 20 pixels after the columns, at 180.
// Day 9 is thus at 180 - 19 = 161. With clamping, far days stop 20 pixels outside the day area on
// either side; without it, day -500 lands at 180 - 510 * 19 = -9510.
TEST_F(PlanModel, DayAndRowGeometry)
{
    plan->SetTree(nullptr);
    const int total = plan->Columns()->Total;
    ASSERT_EQ(total, 160);
    const int width = plan->PlanClientWidth();
    ASSERT_GT(width, 0);
    plan->Days.SetMax(1000);
    plan->Days.SetPosition(10);
    ASSERT_EQ(plan->Days.First, 10);
    struct Case {
        int day;
        bool clamp;
        int x;
    };
    const Case cases[] = {
        {10, false, total + 20},
        {11, false, total + 20 + 19},
        {9, false, total + 1},
        {-500, true, total - 20},
        {5000, true, width + 20},
        {-500, false, total + 20 - 510 * 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("day " + std::to_string(c.day));
        EXPECT_EQ(plan->DayToX(c.day, c.clamp), c.x);
    }
    EXPECT_EQ(plan->XToDay(total + 20), 10);
    EXPECT_EQ(plan->XToDay(total + 19), 9);
    EXPECT_EQ(plan->XToDay(total + 20 + 18), 10);
    // The point is 58 pixels left of day 10. Since 58 / 19 is a little over 3, the result must
    // round down to day 6; cutting off the fraction would give 7.
    EXPECT_EQ(plan->XToDay(total + 20 - 19 * 3 - 1), 6);
    EXPECT_EQ(plan->Days.Last, (width - total - 20) / 19 + 10);

    EXPECT_EQ(plan->RowToY(0), 50);
    // Rows are clamped too, to 10 pixels above the row area and 10 below the client height.
    EXPECT_EQ(plan->RowToY(-5), 40);
    EXPECT_EQ(plan->RowToY(1000), plan->PlanClientHeight() + 10);
    EXPECT_EQ(plan->YToRow(49), -1);
    EXPECT_EQ(plan->YToRow(50 + 24), 1);
}

// Hiding the 60-pixel column takes it out of the total, 200 - 60 = 140, and moves the third from
// 160 to 100. The boolean argument says whether fixed columns count, so without them nothing
// visible precedes the third.
TEST_F(PlanModel, ColumnsKeepLeftEdgesAndTotal)
{
    TColumns* columns = plan->Columns();
    TColumn* third = columns->AddColumn();
    third->SetWidth(40);
    EXPECT_EQ(columns->Total, 200);
    EXPECT_EQ(third->Left, 160);
    columns->Item(1)->SetVisible(false);
    EXPECT_EQ(columns->Total, 140);
    EXPECT_EQ(third->Left, 100);
    EXPECT_EQ(plan->ColumnAt(100), columns->Item(0));  // both edges belong to the first visible
    EXPECT_EQ(plan->ColumnAt(101), third);
    EXPECT_EQ(plan->ColumnAt(141), nullptr);
    EXPECT_EQ(columns->FirstVisible(false), third);
    EXPECT_EQ(columns->FirstVisible(true), columns->Item(0));
    EXPECT_EQ(third->PrevVisible(false), nullptr);
    EXPECT_EQ(third->PrevVisible(true), columns->Item(0));
    EXPECT_EQ(columns->Item(0)->NextVisible(), third);
    // The day axis starts where the columns end.
    EXPECT_EQ(plan->DayToX(plan->Days.First, false), 140 + plan->Days.Margin);

    // A column without a set width sizes itself to its caption, and to its mask once that is
    // longer. RestoreDefaultWidth then replaces the measured width.
    TColumn* sized = columns->AddColumn();
    sized->SetCaption(L"Name");
    int caption_width = sized->Width();
    EXPECT_GT(caption_width, 4);
    sized->SetMask(L"A much longer sample text");
    EXPECT_GT(sized->Width(), caption_width);
    sized->DefaultWidth = 33;
    sized->RestoreDefaultWidth();
    EXPECT_EQ(sized->Width(), 33);
}

// A row with a plain work from day 2 to 5 (57 pixels), a 90-pixel work and
// a summary bracket; the view starts at day 0.
class PlanHits : public PlanModel {
protected:
    void SetUp() override
    {
        PlanModel::SetUp();
        forest.add("a");
        plan->OnGetWorks = [](TObject*, TRow* row) {
            row->Works.push_back(TWork{2, 5});
            TWork wide{10, 15};
            wide.Tag = 1;
            row->Works.push_back(wide);
            TWork bracket{20, 25};
            bracket.Kind = 1;
            row->Works.push_back(bracket);
            row->Works.push_back(TWork{30, 30});
        };
        plan->SetTree(forest.first());
        // Taken after SetTree, because the rows exist only once it has run.
        row = plan->Rows.Item(0);
    }
    int x(int day) const { return plan->DayToX(day, false); }
    TRow* row = nullptr;
};

// WorkAt accepts a plain bar one pixel beyond each end and a milestone 13 pixels before its day.
// In HitWork, edge 0 is the start, 1 the stop, 2 the body and 3 no hit. A third of the 57-pixel
// bar is 19, so an offset of 19 is already body. In mode 2 the nearest edge wins at any depth: 40
// pixels into the wide bar, the start is closer than the stop, 55 away.
TEST_F(PlanHits, WorkAtAndHitWork)
{
    TWork* narrow = &row->Works[0];
    TWork* wide = &row->Works[1];
    TWork* bracket = &row->Works[2];
    TWork* milestone = &row->Works[3];
    EXPECT_EQ(row->WorkAt(x(2) - 1), narrow);
    EXPECT_EQ(row->WorkAt(x(2) - 2), nullptr);
    EXPECT_EQ(row->WorkAt(x(5) + 1), narrow);
    EXPECT_EQ(row->WorkAt(x(30) - 13), milestone);
    EXPECT_EQ(row->WorkAt(x(30) - 14), nullptr);

    struct Case {
        const char* name;
        int x;
        int mode;
        TWork* work;
        int edge;
    };
    // The 57-pixel bar grabs its edges within 19 pixels, the 95-pixel bar within 20.
    const Case cases[] = {
        {"narrow start", x(2) + 5, 0, narrow, 0},
        {"narrow stop", x(5) - 18, 0, narrow, 1},
        {"narrow body", x(2) + 19, 0, narrow, 2},
        {"wide start", x(10) + 19, 0, wide, 0},
        {"wide body", x(10) + 25, 0, wide, 2},
        {"wide outside", x(10) - 25, 0, nullptr, 3},
        {"bracket edge", x(20) + 1, 0, bracket, 2},
        {"bracket outside", x(20) - 1, 0, nullptr, 3},
        {"milestone", x(30) + 5, 0, milestone, 0},
        {"link drawing grabs wide", x(10) + 40, 2, wide, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TEdgeHit hit = row->HitWork(c.x, c.mode);
        if (c.work) {
            EXPECT_EQ(hit.Work, c.work);
        }
        if (c.work || c.edge == 3) {
            EXPECT_EQ(hit.Edge, c.edge);
        }
    }
    // Ties go to the earlier work's start edge.
    TEdgeHit tie = row->NearestEdge(x(30), false);
    // The milestone starts and stops on the same day, so both edges are equally near and the start
    // is taken.
    EXPECT_EQ(tie.Work, milestone);
    EXPECT_EQ(tie.Edge, 0);
    EXPECT_TRUE(row->HasPlainWork());
    // Nothing selected: mode 1 finds nothing.
    EXPECT_EQ(row->HitWork(x(2), 1).Edge, 3);
}

// The argument shifts the rectangle by whole days, so 2 moves the start from day 2 to day 4. The
// top is 5 pixels into the row at 50, and the anchor lies at half the 14-pixel height: 55 + 7 =
// 62.
TEST_F(PlanHits, WorkRectanglesAndAnchors)
{
    TRect r = row->Works[0].GetRect(0);
    EXPECT_EQ(r.Left, x(2) - 1);
    EXPECT_EQ(r.Right, x(5));
    EXPECT_EQ(r.Top, 50 + 5);
    EXPECT_EQ(r.Height(), 14);
    EXPECT_EQ(row->Works[3].GetRect(0).Right, plan->DayToX(31, true));  // clamped at the view
    EXPECT_EQ(row->Works[0].GetRect(2).Left, x(4) - 1);
    TPoint stop = row->Works[0].AnchorPoint(ltStop);
    EXPECT_EQ(stop.x, x(5) - 1);
    EXPECT_EQ(stop.y, 50 + 12);
}

// The left and top of a button belong to it, the right and bottom do not. Point (20, 20) is
// therefore outside the first button and inside the second, which overlaps it, and (30, 30) is in
// neither.
TEST(PlanLinks, ButtonsAndSelection)
{
    TLinkButtons buttons;
    TLink a, b;
    buttons.Items.push_back({TRect(10, 10, 20, 20), &a});
    buttons.Items.push_back({TRect(15, 15, 30, 30), &b});
    EXPECT_EQ(buttons.LinkAt(10, 10), &a);
    EXPECT_EQ(buttons.LinkAt(20, 20), &b);
    EXPECT_EQ(buttons.LinkAt(30, 30), nullptr);
    EXPECT_EQ(buttons.LinkAt(9, 15), nullptr);

    // Differs compares the types first and then only the field that belongs to the type. A value
    // without a type differs even from itself.
    TEditorValue text;
    text.Type = etText;
    text.Text = L"x";
    TEditorValue same = text;
    EXPECT_FALSE(text.Differs(same));
    same.Number = 4;  // not compared for text
    EXPECT_FALSE(text.Differs(same));
    same.Text = L"y";
    EXPECT_TRUE(text.Differs(same));
    TEditorValue number;
    number.Type = etNumber;
    EXPECT_TRUE(text.Differs(number));
    TEditorValue none;
    EXPECT_TRUE(none.Differs(none));
}

// Forty rows are far more than the plan can show, so the bar is visible and each command has room
// to move. Moves past either end stop there: a line down at the bottom changes nothing, and a
// track position of -5 becomes 0.
TEST_F(PlanModel, ScrollingClampsToTheRange)
{
    for (int i = 0; i < 40; ++i)
        forest.add("n" + std::to_string(i));
    plan->SetTree(forest.first());
    TRows& rows = plan->Rows;
    int page = rows.Last - rows.First + 1;
    rows.Scroll(SB_PAGEDOWN, 0);
    EXPECT_EQ(rows.First, page);
    rows.Scroll(SB_BOTTOM, 0);
    // Last reaches the row count here, one more than the last row index, 39.
    EXPECT_EQ(rows.Last, 40);
    int bottom_first = rows.First;
    rows.Scroll(SB_LINEDOWN, 0);
    EXPECT_EQ(rows.First, bottom_first);
    rows.Scroll(SB_THUMBTRACK, -5);
    EXPECT_EQ(rows.First, 0);
    EXPECT_TRUE(rows.ScrollVisible);

    plan->Days.SetMax(100);
    plan->Days.Scroll(SB_BOTTOM, 0);
    EXPECT_EQ(plan->Days.Last, 100);
    plan->Days.SetMin(-10);
    EXPECT_EQ(plan->Days.Start, -10);
    plan->Days.Scroll(SB_TOP, 0);
    EXPECT_EQ(plan->Days.First, -10);
}

}  // namespace

namespace {

// A plan in its own configuration folder; the columns A, B, C (IDs 0, 1, 2)
// are reordered to C, A, B and B is hidden.
class PlanColumnStore : public PlanModel {
protected:
    // The folder name holds the process ID, so test processes running side by side do not share
    // one, and leftovers are removed first. XDG_CONFIG_HOME must be set before the base SetUp
    // creates the plan. Item() goes by place: after C moves to the front, Item(2) is B, which is
    // the column hidden.
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("lumora_plan_columns_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        PlanModel::SetUp();
        plan->Columns()->AddColumn()->SetWidth(30);
        plan->Columns()->Item(2)->SetIndex(0);
        plan->Columns()->Item(2)->SetVisible(false);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads a binary value as little-endian 32-bit numbers; bytes left over at the end are
    // ignored. The size is raised to at least 0 before it sizes the buffer. The top byte is
    // widened to unsigned first, so shifting it by 24 cannot overflow a signed int.
    std::vector<std::int32_t> stored(const std::wstring& name)
    {
        TRegistry registry;
        EXPECT_TRUE(registry.OpenKey(L"Software\\Quendal\\Common", false));
        int size = registry.GetDataSize(name);
        std::vector<unsigned char> bytes(std::max(size, 0));
        registry.ReadBinaryData(name, bytes.data(), size);
        std::vector<std::int32_t> values;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
            values.push_back(static_cast<std::int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                                       static_cast<std::uint32_t>(bytes[i + 3]) << 24));
        return values;
    }
    std::filesystem::path dir;
};

// Deleting the plan is what writes the record, so it must happen before the read. B has ID 1,
// stands at place 2, is 60 wide and hidden, which gives 2, 60, 0 in the middle.
TEST_F(PlanColumnStore, DestroyedPlanWritesOneRecordPerColumnInIdOrder)
{
    plan->ColumnSetName = L"Plan columns";
    delete plan;
    plan = nullptr;
    // (place, width, visible) for A, B, C.
    EXPECT_EQ(stored(L"Plan columns"), (std::vector<std::int32_t>{1, 100, 1, 2, 60, 0, 0, 30, 1}));
}

// The records go by ID from 0 up to the column count. With only B left, the one record needed is
// for ID 0, but B has ID 1, so nothing is stored. The check passes if either the key or the value
// is absent.
TEST_F(PlanColumnStore, MissingIdWritesNothing)
{
    plan->Columns()->Delete(0);  // C: IDs 0 and 1 remain for two columns, ID 2 is gone
    plan->Columns()->Delete(0);  // A: ID 0 is gone now
    plan->Columns()->SaveToRegistry(L"Broken");
    TRegistry registry;
    EXPECT_FALSE(registry.OpenKey(L"Software\\Quendal\\Common", false) && registry.ValueExists(L"Broken"));
}

}  // namespace
