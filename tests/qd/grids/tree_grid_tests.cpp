// The tree grid over a small forest: the rows it shows (dumped one line per
// row), root limits and filters, additional rows, the sign zone, selecting a
// hidden node, marks mirrored into the nodes and sorting the tree.
#include "qd/grids/tree_grid.h"

#include "platform/vcl/forms.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// All nodes in these tests are of this type, which is what makes the static_cast from Smp_Node or
// void pointers valid.
struct Named : Smp_Node {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

const GRID_COLUMN kColumns[3] = {
    {"Mark", L"", nullptr, 20, false},
    {"Name", L"Name", nullptr, 160, false},
    {"Value", L"Value", nullptr, 60, false},
};

struct TreeGrid : ::testing::Test {
    TForm* form = nullptr;
    QD_tree_grid* grid = nullptr;
    INIT_GRID init{3, 2, -1, 1, 1, "GridTree", 1, 0};
    // Owns the nodes; the tree links and the grid use plain pointers into it, so it must outlive
    // the grid. Growing the vector moves the unique_ptrs but not the nodes, and the pointers from
    // make() stay valid.
    std::vector<std::unique_ptr<Named>> nodes;
    Named *a = nullptr, *a1 = nullptr, *a2 = nullptr, *a2x = nullptr, *b = nullptr, *b1 = nullptr, *c = nullptr;

    Named* make(const char* name)
    {
        nodes.push_back(std::make_unique<Named>(name));
        return nodes.back().get();
    }
    void SetUp() override
    {
        ui_test::ensure_application();
        // a (a1, a2 (a2x)), b (b1), c; all expanded
        a = make("a");
        a1 = make("a1");
        a2 = make("a2");
        a2x = make("a2x");
        b = make("b");
        b1 = make("b1");
        c = make("c");
        a->append_child(a1);
        a->append_child(a2);
        a2->append_child(a2x);
        // Both b and c are appended as siblings of a, which gives the roots in the order a, b, c.
        a->append_sibling(b);
        b->append_child(b1);
        a->append_sibling(c);
        for (Named* n : {a, a2, b})
            n->set_expanded(true);
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(300, 260);
        // The form owns the grid, so TearDown deletes only the form.
        grid = new QD_tree_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 300, 260);
        grid->OnCellData = [](TObject*, GridCellData& cell) {
            // Rows without a node, such as the header, have no item and must be skipped before the
            // cast. Copying char by char into the wide text is enough for these ASCII names.
            if (cell.item && cell.colId == 1)
                cell.text = std::wstring(static_cast<Named*>(cell.item)->name.begin(),
                                         static_cast<Named*>(cell.item)->name.end());
        };
        form->Show();
    }
    void TearDown() override
    {
        // The form and its grid go first, while the nodes the grid points to still exist. Parents
        // were made before their children, so the reverse loop below unlinks a2x before a2 and a2
        // before a.
        delete form;
        ui_test::process_events();
        // The nodes unlink from each other as they go; children first.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->unlink();
        nodes.clear();
    }
    // One line per row: the node indented by its depth, or "-" for none.
    std::string dump() const
    {
        std::string out;
        for (int r = 0; r < grid->RowCount(); ++r) {
            auto* n = static_cast<Named*>(grid->getNode(r));
            out += n ? std::string(2 * n->depth, ' ') + n->name : "-";
            out += "\n";
        }
        return out;
    }
};

} // namespace

TEST_F(TreeGrid, RowsOfTheForestWithRootLimitFilterAndAdditionalRows)
{
    // The grid gets the first root and reaches the others through the sibling links.
    grid->init_grid(&init, kColumns, a, false);
    EXPECT_EQ(dump(), "-\na\n  a1\n  a2\n    a2x\nb\n  b1\nc\n");
    // Counting the header as row 0: a 1, a1 2, a2 3, a2x 4, b 5, b1 6.
    EXPECT_EQ(grid->getRowFromNodesMap(b1), 6);
    // Only the name column carries the tree; the value column of the same row must not have the
    // flag.
    EXPECT_EQ(grid->GetCellState(1, 2) & gcsTreeCell, gcsTreeCell);
    EXPECT_EQ(grid->GetCellState(2, 2) & gcsTreeCell, 0u);
    // The limit counts roots, not rows: a and b keep their whole branches, and c loses its row, so
    // its lookup gives -1. A count of 0 lifts the limit again.
    grid->setRootCount(2);
    EXPECT_EQ(dump(), "-\na\n  a1\n  a2\n    a2x\nb\n  b1\n");
    EXPECT_EQ(grid->getRowFromNodesMap(c), -1);
    grid->setRootCount(0);
    // A filtered node loses only its own row.
    grid->OnNodeCount = [&](TObject*, Smp_Node* n, bool& show) { show = n != a2; };
    grid->ForceRedraw(true);
    // a2 is gone but its child a2x stays, still indented by its own depth of 2.
    EXPECT_EQ(dump(), "-\na\n  a1\n    a2x\nb\n  b1\nc\n");
    grid->OnNodeCount = nullptr;
    a->set_expanded(false);
    grid->SetAdditionalsRows(3);
    grid->setAdditionalRowsOnTop(true);
    grid->ForceRedraw(true);
    // On top means below the header, so the first "-" is the header and the next three are the
    // additional rows. Collapsing a has removed its three descendants.
    EXPECT_EQ(dump(), "-\n-\n-\n-\na\nb\n  b1\nc\n");
    grid->setAdditionalRowsOnTop(false);
    grid->ForceRedraw(true);
    EXPECT_EQ(dump(), "-\na\nb\n  b1\nc\n-\n-\n-\n");
}

TEST_F(TreeGrid, SignZoneTogglesAndTheTextSelects)
{
    grid->init_grid(&init, kColumns, a, false);
    int row = grid->getRowFromNodesMap(a2);
    TRect cell = grid->CellRect(1, row);
    // The offset leads to where the node's text begins, so 5 pixels to the left hit the sign and
    // 10 to the right hit the text.
    int text = cell.Left + grid->GetNodeOffset(a2, true);
    int y = (cell.Top + cell.Bottom) / 2;
    ui_test::click(grid, text - 5, y);
    // The sign click collapses the node and also makes its row current.
    EXPECT_FALSE(a2->is_expanded());
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(dump(), "-\na\n  a1\n  a2\nb\n  b1\nc\n");
    ui_test::click(grid, text + 10, y);
    EXPECT_FALSE(a2->is_expanded());
    // A leaf's sign zone is an ordinary press.
    int leaf = grid->getRowFromNodesMap(a1);
    TRect lc = grid->CellRect(1, leaf);
    ui_test::click(grid, lc.Left + grid->GetNodeOffset(a1, true) - 5, (lc.Top + lc.Bottom) / 2);
    EXPECT_EQ(grid->Row(), leaf);
    EXPECT_EQ(dump(), "-\na\n  a1\n  a2\nb\n  b1\nc\n");
    // The owner decides the state after a sign click.
    grid->OnTreeSignClick = [](TObject*, Smp_Node*, bool) { return false; };
    // Looked up afresh because collapsing a2 removed the row of a2x: b has moved from row 5 to row
    // 4.
    int brow = grid->getRowFromNodesMap(b);
    TRect bc = grid->CellRect(1, brow);
    ui_test::click(grid, bc.Left + grid->GetNodeOffset(b, true) - 5, (bc.Top + bc.Bottom) / 2);
    EXPECT_FALSE(b->is_expanded());
}

TEST_F(TreeGrid, SelectingANodeInACollapsedBranchExpandsItsAncestors)
{
    // Both ancestors are collapsed before the grid is filled, so a2x starts without a row.
    a->set_expanded(false);
    a2->set_expanded(false);
    grid->init_grid(&init, kColumns, a, false);
    EXPECT_EQ(grid->getRowFromNodesMap(a2x), -1);
    EXPECT_TRUE(grid->select_node(a2x, false, false));
    EXPECT_TRUE(a->is_expanded());
    EXPECT_TRUE(a2->is_expanded());
    // The rows are rebuilt as part of the selection: with a and a2 open, a2x comes after a, a1 and
    // a2, in row 4.
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(grid->get_current_node(), a2x);
    EXPECT_FALSE(grid->select_node(nullptr, true, false));
    // Collapses every node, which leaves the header and the three roots.
    grid->change_all_state(false);
    EXPECT_EQ(dump(), "-\na\nb\nc\n");
}

TEST_F(TreeGrid, MarksLiveInTheNodes)
{
    grid->init_grid(&init, kColumns, a, false);
    grid->checkRow(grid->getRowFromNodesMap(b1), true);
    EXPECT_TRUE(b1->is_checked());
    // Collapsing a moves b1 from row 6 to row 3. The mark must follow the node, so it is found at
    // the new row and not at the row of its parent b.
    a->set_expanded(false);
    grid->ForceRedraw(true);
    EXPECT_TRUE(grid->get_checks(grid->getRowFromNodesMap(b1)));
    EXPECT_FALSE(grid->get_checks(grid->getRowFromNodesMap(b)));
}

TEST_F(TreeGrid, SortOrdersEveryLevelThroughTheOwnersComparison)
{
    grid->init_grid(&init, kColumns, a, false);
    // Returns -1 when the first name is the greater one, which sorts in descending order. The
    // names all differ, so no result for equality is needed.
    grid->OnSortCol = [](TObject*, int, void* x, void* y) {
        return static_cast<Named*>(x)->name > static_cast<Named*>(y)->name ? -1 : 1;
    };
    grid->sort(1);
    grid->ForceRedraw(true);
    // Under a, a2 now comes before a1 and takes its child a2x along; the roots keep the order a,
    // b, c.
    EXPECT_EQ(dump(), "-\na\n  a2\n    a2x\n  a1\nb\n  b1\nc\n");
}
