/*
 * Turns linked trees of Smp_Node into a flat list of grid rows and lets the user fold, mark and
 * sort them. countGridRows() walks the root entries and fills rowObjects(), where a slot holds the
 * row's node or null; drawing, marks and selection then work from that list. A change to the
 * entries or to the expanded state of nodes therefore has to be followed by ForceRedraw(), which
 * recounts the rows, before row numbers are looked up again. The folding commands go through
 * expandWithEvent(), so OnExpandCollapse can override what was asked.
 */
#include "qd/grids/tree_grid.h"

#include "qd/drawing.h"
#include "qd/library_texts.h"

namespace {

// The tree's comparison of two children: the owner compares the nodes.
int compare_nodes(const void* a, const void* b)
{
    // The sort passes pointers to the array's elements, which are themselves node pointers, hence
    // the cast to a pointer to pointer and the dereference.
    return QD_common_grid::sort_col_proc(*static_cast<Smp_Node* const*>(a), *static_cast<Smp_Node* const*>(b));
}

} // namespace

QD_tree_grid::QD_tree_grid(TComponent* owner) : QD_common_grid(owner)
{
    // Both menu items share this handler; expandCollapseOnClick() tells them apart by the sender.
    auto click = [this](TObject* item) { expandCollapseOnClick(item); };
    FSeparator = qd_append_menu_item(gridMenu(), L"-", -1, nullptr);
    FExpandAll = qd_append_menu_item(gridMenu(), qd_localized_text(Qd_Text::grid_expand_all), 4, click);
    FCollapseAll = qd_append_menu_item(gridMenu(), qd_localized_text(Qd_Text::grid_collapse_all), 5, click);
}

QD_tree_grid::~QD_tree_grid() = default;

// Set-up and roots ----------------------------------------------------------------------------------

void QD_tree_grid::init_grid(const INIT_GRID* init, const GRID_COLUMN* columns, Smp_Node* root, bool toggle)
{
    // The columns must be in place first, because updateRealTreeColId() asks whether the tree
    // column is hidden.
    QD_column_grid::init_grid(init, columns);
    FTreeColId = init->treeColId;
    updateRealTreeColId();
    setRoot(root);
    for (TMenuItem* item : {FSeparator, FExpandAll, FCollapseAll})
        qd_set_menu_item_visible(item, root != nullptr);
    setToggleMode(toggle);
}

void QD_tree_grid::init_grid(const INIT_GRID* init, Smp_Node* root)
{
    QD_column_grid::init_grid(init, false);
    FTreeColId = init->treeColId;
    updateRealTreeColId();
    setRoot(root);
    for (TMenuItem* item : {FSeparator, FExpandAll, FCollapseAll})
        qd_set_menu_item_visible(item, root != nullptr);
}

void QD_tree_grid::setRoot(Smp_Node* node, bool updateView)
{
    // A null node is stored as an entry too: it yields no rows, and getRoot() then returns null
    // just as it does for an empty list.
    FRoots.clear();
    FRoots.push_back(node);
    ForceRedraw(updateView);
}

int QD_tree_grid::AddRoot(Smp_Node* node)
{
    FRoots.push_back(node);
    ForceRedraw(true);
    // The result is the index of the new entry in FRoots, not a grid row.
    return static_cast<int>(FRoots.size()) - 1;
}

void QD_tree_grid::ClearRoots(bool updateView)
{
    FRoots.clear();
    ForceRedraw(updateView);
}

void QD_tree_grid::RemoveRoot(Smp_Node* node)
{
    // Drops every entry equal to node, and does nothing to the list if there is none. The node
    // itself is not deleted, since the grid owns no nodes.
    std::erase(FRoots, node);
    ForceRedraw(true);
}

void QD_tree_grid::setRootCount(int n)
{
    if (n == FRootCount)
        return;
    FRootCount = n;
    ForceRedraw(true);
}

void QD_tree_grid::setTreeLines(TreeLinesType value)
{
    FTreeLines = value;
    InvalidateGrid();
}

void QD_tree_grid::setAdditionalRowsOnTop(bool value)
{
    FAdditionalRowsOnTop = value;
    InvalidateGrid();
}

void QD_tree_grid::setTreeColumnId(int id)
{
    if (id == FTreeColId)
        return;
    FTreeColId = id;
    updateRealTreeColId();
    InvalidateGrid();
}

// Keeps the requested column apart from the one that really shows the tree. While the requested
// column is hidden, a visible one found by GetFirstVisibleCol() stands in; FTreeColId is left
// alone, so the tree returns to its own column once that is shown again.
void QD_tree_grid::updateRealTreeColId()
{
    FRealTreeColId = FTreeColId;
    if (getColHidden(FTreeColId))
        FRealTreeColId = get_col_id(GetFirstVisibleCol(FTreeColId));
}

void QD_tree_grid::ColWidthsChanged()
{
    QD_common_grid::ColWidthsChanged();
    updateRealTreeColId();
}

// Rows ---------------------------------------------------------------------------------------------------

int QD_tree_grid::countGridRows()
{
    std::vector<void*>& items = rowObjects();
    items.clear();
    // The map refers to the old row numbers, so it is dropped with them; getRowFromNodesMap()
    // refills it when next asked.
    FNodeRows.clear();
    FNodeRowsValid = false;
    int top = FixedRows() + (FAdditionalRowsOnTop ? AdditionalsRows() : 0);
    items.assign(static_cast<std::size_t>(top), nullptr);
    // One counter runs through all entries, so FRootCount limits the root-level rows of the whole
    // grid and not of a single entry.
    int counter = 0;
    for (Smp_Node* entry : FRoots)
        countGridRowsForRoot(entry, counter);
    if (!FAdditionalRowsOnTop && AdditionalsRows() != 0)
        items.insert(items.end(), static_cast<std::size_t>(AdditionalsRows()), nullptr);
    return static_cast<int>(items.size());
}

int QD_tree_grid::countGridRowsForRoot(Smp_Node* entry, int& counter)
{
    // The walk starts at the first sibling from entry on that is not hidden. It also takes in the
    // later siblings of that node, and ends when next_visible() runs out or climbs above the depth
    // of entry.
    Smp_Node* node = getFirstVisibleNode(entry);
    if (!node)
        return 0;
    std::vector<void*>& items = rowObjects();
    int added = 0;
    const int d = entry->depth;
    while (node && node->depth >= d) {
        bool rootLevel = node->depth == d;
        // An FRootCount of 0 means no limit. With 2, the roots A and B and their visible subtrees
        // are listed, and the walk stops on reaching C.
        if (FRootCount != 0 && rootLevel && counter >= FRootCount)
            break;
        bool show = true;
        // A handler that clears show leaves out this one row. The walk still goes on into the
        // node's visible children, and a root left out this way does not use up the FRootCount
        // limit.
        if (OnNodeCount)
            OnNodeCount(this, node, show);
        if (show) {
            if (rootLevel)
                ++counter;
            items.push_back(node);
            ++added;
        }
        node = node->next_visible();
    }
    return added;
}

Smp_Node* QD_tree_grid::getNode(int displayRow) const
{
    return static_cast<Smp_Node*>(getItem(this, AdjustRowNumber(displayRow)));
}

int QD_tree_grid::getRowFromNodesMap(Smp_Node* node) const
{
    // The map is filled on the first look-up after a recount. Null slots are skipped, and a node
    // listed twice maps to its last row. A node without a row, for instance one under a collapsed
    // parent, gives -1.
    if (!FNodeRowsValid) {
        const std::vector<void*>& items = const_cast<QD_tree_grid*>(this)->rowObjects();
        FNodeRows.reserve(items.size());
        for (std::size_t row = 0; row < items.size(); ++row)
            if (items[row])
                FNodeRows.insert_or_assign(static_cast<Smp_Node*>(items[row]), static_cast<int>(row));
        FNodeRowsValid = true;
    }
    auto it = FNodeRows.find(node);
    return it == FNodeRows.end() ? -1 : it->second;
}

int QD_tree_grid::GetNodeOffset(Smp_Node* node, bool withSign) const
{
    Smp_Node* root = getRoot();
    if (!node || !root)
        return 0;
    // The indent is measured from the depth of the first root, so a tree grid may show a branch
    // from deep inside a larger tree without shifting it to the right.
    return tree_node_indent(node, root->depth, withSign);
}

int QD_tree_grid::countVisibleNodes(Smp_Node* node)
{
    // Counts the node and all its descendants by recursion: a leaf gives 1, a node with two leaves
    // gives 3. Neither the hidden nor the expanded state is consulted, and node must not be null.
    int count = 1;
    for (Smp_Node* child = node->first_child; child; child = child->next_sibling)
        count += countVisibleNodes(child);
    return count;
}

Smp_Node* QD_tree_grid::getFirstVisibleNode(Smp_Node* node)
{
    while (node && node->is_hidden())
        node = node->next_sibling;
    return node;
}

// Cells ---------------------------------------------------------------------------------------------------

bool QD_tree_grid::initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    if (!QD_common_grid::initCellDrawing(column, row, drawState, rect))
        return false;
    // This flag is what isTreeCell() tests in the later drawing steps, so it has to be set before
    // they run.
    if (FCellData.colId == FRealTreeColId)
        FCellData.state |= gcsTreeCell;
    return true;
}

void QD_tree_grid::invokeCellDataEvent()
{
    QD_common_grid::invokeCellDataEvent();
    // The text moves right by the indent and the sign's width, which keeps it clear of the lines
    // and the sign drawn by drawCellBackground().
    if (isTreeCell() && FCellData.item)
        FTextRect.Left += GetNodeOffset(static_cast<Smp_Node*>(FCellData.item), true);
}

void QD_tree_grid::drawCellBackground()
{
    QD_common_grid::drawCellBackground();
    auto* node = static_cast<Smp_Node*>(FCellData.item);
    if (!isTreeCell() || !node)
        return;
    auto* next = static_cast<Smp_Node*>(getItem(this, FCellData.row + 1));
    const TRect& r = FCellRect;
    draw_tree_lines(drawCanvas()->Handle(), node, next, r.Bottom, r.Right, r.Top, r.Left, getRoot(), FRootCount == 1, 0,
                    FTreeLines == tlGray);
}

void QD_tree_grid::setEditorRect(const TRect& rect)
{
    TRect r = rect;
    Smp_Node* node = get_current_node();
    // The editor follows the indented text and starts 2 pixels before it: a cell at 40 with an
    // offset of 36 gives a left edge of 74.
    if ((editorCellFlags() & gcsTreeCell) && node)
        r.Left += GetNodeOffset(node, true) - 2;
    QD_common_grid::setEditorRect(r);
}

// Input -------------------------------------------------------------------------------------------------------

void QD_tree_grid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        int c = -1, r = -1;
        MouseToCell(X, Y, c, r);
        Smp_Node* node = c >= 0 && r >= 0 ? getNode(r) : nullptr;
        if (node && node->first_child && (GetCellState(c, r) & gcsTreeCell)) {
            // The text of the cell begins at e, and the 17 pixels to its left count as the sign.
            // With a cell at 40 and an offset of 36, e is 76 and X from 59 to 75 hits.
            int e = CellRect(c, r).Left + GetNodeOffset(node, true);
            if (e - 18 < X && X < e) {
                if (!node->is_not_expandable())
                    expandWithEvent(node, !node->is_expanded());
                // This event comes after the expansion above, so it sees the new state, and what
                // it returns is final. It is also raised for nodes that are not expandable.
                if (OnTreeSignClick)
                    node->set_expanded(OnTreeSignClick(this, node, node->is_expanded()));
                if (c != Col() || r != Row())
                    QD_common_grid::MouseDown(Button, Shift, X, Y);
                setRow(r);
                ForceRedraw(true);
                return;
            }
        }
    }
    QD_common_grid::MouseDown(Button, Shift, X, Y);
}

void QD_tree_grid::WndProc(TMessage& message)
{
    // GetKeyState() sets the high bit while the key is down, which makes the result negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (message.Msg == WM_KEYDOWN && shift) {
        WPARAM key = message.WParam;
        Smp_Node* node = get_current_node();
        if (node && (key == VK_SPACE || key == VK_LEFT || key == VK_RIGHT)) {
            // Shift+Space toggles, Shift+Right expands and Shift+Left collapses the current node.
            expandWithEvent(node, key == VK_SPACE ? !node->is_expanded() : key == VK_RIGHT);
            ForceRedraw(true);
            message.Result = 0;
            return;
        }
    }
    // Windows turns the key press into a WM_CHAR as well; the space is swallowed here so that it
    // does not reach the base grid as typed input.
    if (message.Msg == WM_CHAR && message.WParam == L' ' && shift) {
        message.Result = 0;
        return;
    }
    QD_common_grid::WndProc(message);
}

// Expanding and collapsing ------------------------------------------------------------------------------------------

void QD_tree_grid::expandWithEvent(Smp_Node* node, bool expanded)
{
    // The handler's answer replaces the request, so it can refuse or reverse a change.
    if (OnExpandCollapse)
        expanded = OnExpandCollapse(this, node, expanded);
    node->set_expanded(expanded);
}

void QD_tree_grid::ChangeNodeState(Smp_Node* node, bool expanded)
{
    if (!node)
        return;
    Smp_Node_Iterator<Smp_Node> walk;
    // Nodes without children or marked as not expandable are passed over. Nothing is redrawn here,
    // so that change_all_state() can handle many branches with a single redraw.
    for (Smp_Node* n = walk.first(node); n; n = walk.next())
        if (n->first_child && !n->is_not_expandable())
            expandWithEvent(n, expanded);
}

void QD_tree_grid::change_all_state(bool expanded)
{
    for (Smp_Node* root = getRoot(); root; root = root->next_sibling)
        ChangeNodeState(root, expanded);
    ForceRedraw(true);
}

void QD_tree_grid::expandCollapseOnClick(TObject* item) { change_all_state(item == static_cast<void*>(FExpandAll)); }

bool QD_tree_grid::expandParentNodes(Smp_Node* node, bool includeItself)
{
    // The result tells whether a collapsed node was met on the way up, and so whether the caller
    // has to recount the rows.
    bool any = false;
    for (Smp_Node* n = node ? (includeItself ? node : node->parent) : nullptr; n; n = n->parent)
        if (!n->is_expanded()) {
            expandWithEvent(n, true);
            any = true;
        }
    return any;
}

// Brings the node into view, then marks or selects its row. The result is true only if something
// was expanded and the node now has a row, which means the grid has already been redrawn;
// select_and_redraw() redraws by itself on false.
bool QD_tree_grid::select_node(Smp_Node* node, bool expand, bool addMark)
{
    if (!node)
        return false;
    FPaintSuspended = true;
    bool changed = false;
    int r = getRowFromNodesMap(node);
    if (r == -1) {
        changed = expandParentNodes(node, expand);
    } else if (expand && !node->is_expanded()) {
        expandWithEvent(node, true);
        changed = true;
    }
    bool result = changed;
    if (changed) {
        // Painting is let through for this one redraw, since the row numbers must be rebuilt
        // before the new row can be looked up.
        FPaintSuspended = false;
        ForceRedraw(true);
        FPaintSuspended = true;
        // A row that was already known stays valid, because expanding a node adds rows only below
        // it.
        if (r == -1)
            r = getRowFromNodesMap(node);
    }
    if (r == -1) {
        result = false;
    } else if (addMark) {
        SetCheckAdd(r);
    } else {
        SelectRow(r);
    }
    FPaintSuspended = false;
    return result;
}

void QD_tree_grid::select_and_redraw(Smp_Node* node, bool expand)
{
    if (!node || !select_node(node, expand, false))
        ForceRedraw(true);
}

// Marks ------------------------------------------------------------------------------------------------------------------

bool QD_tree_grid::checkRow(int row, bool value)
{
    bool result = QD_common_grid::checkRow(row, value);
    // The mark is mirrored into the node, so it survives a recount that moves or drops the row.
    if (auto* node = static_cast<Smp_Node*>(getItem(this, row)))
        node->set_checked(value);
    return result;
}

bool QD_tree_grid::get_checks(int row)
{
    if (!UseChecks())
        return false;
    // Where a row has a node, the node's mark counts; the grid's own mark serves only rows without
    // one.
    if (auto* node = static_cast<Smp_Node*>(getItem(this, row)))
        return node->is_checked();
    return getChecks(row);
}

void QD_tree_grid::SetChecksFromNodes()
{
    for (int row = 0; row < static_cast<int>(rowObjects().size()); ++row)
        if (auto* node = static_cast<Smp_Node*>(getItem(this, row)))
            checkRow(row, node->is_checked());
}

void QD_tree_grid::check_branch(int row, bool value)
{
    // The row and the rows of its visible subtree.
    auto* node = static_cast<Smp_Node*>(getItem(this, row));
    setChecks(row, value);
    if (!node)
        return;
    for (int r = row + 1; r < RowCount(); ++r) {
        auto* below = static_cast<Smp_Node*>(getItem(this, r));
        // Rows are in pre-order, so the subtree is the unbroken run of deeper rows below. For
        // depths 1, 2, 3, 2, 1 a start at the first row marks four rows and stops at the fifth. A
        // row without a node ends the run too.
        if (!below || below->depth <= node->depth)
            break;
        setChecks(r, value);
    }
}

// Sorting ------------------------------------------------------------------------------------------------------------------

void QD_tree_grid::sort(int sort_col_id) { QD_common_grid::sort(sort_col_id); }

void QD_tree_grid::sort()
{
    QD_common_grid::sort();
    Smp_Node* root = getRoot();
    if (!root || !OnSortCol)
        return;
    // A root that belongs to a tree has the whole tree sorted; a loose root has only its children
    // sorted through quick_sort_children().
    if (root->tree)
        root->tree->sort(compare_nodes);
    else
        root->quick_sort_children(compare_nodes, true);
}
