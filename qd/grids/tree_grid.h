// The last grid of the family: a forest of Smp_Node trees shown as rows,
// one per visible node in pre-order, with the tree column indenting each
// node's text and drawing its connector lines and expand/collapse sign.
// The grid owns no nodes; row marks are mirrored into the nodes.
#pragma once

#include "qd/grids/common_grid.h"
#include "qd/smp_node.h"

#include <functional>
#include <unordered_map>
#include <vector>

enum TreeLinesType { tlSilver, tlGray };

using TTreeNodeCountEvent = std::function<void(TObject* sender, Smp_Node* node, bool& show_node)>;
using TNodeExpandCollapseEvent = std::function<bool(TObject* sender, Smp_Node* node, bool expanded)>;

class QD_tree_grid : public QD_common_grid {
public:
    explicit QD_tree_grid(TComponent* owner);
    ~QD_tree_grid() override;

    int RootCount() const { return FRootCount; }
    void setRootCount(int n);
    TreeLinesType TreeLines() const { return FTreeLines; }
    void setTreeLines(TreeLinesType value);
    bool AdditionalRowsOnTop() const { return FAdditionalRowsOnTop; }
    void setAdditionalRowsOnTop(bool value);
    TTreeNodeCountEvent OnNodeCount;
    TNodeExpandCollapseEvent OnTreeSignClick;
    TNodeExpandCollapseEvent OnExpandCollapse;

    using QD_column_grid::init_grid;
    void init_grid(const INIT_GRID* init, const GRID_COLUMN* columns, Smp_Node* root, bool toggle);
    void init_grid(const INIT_GRID* init, Smp_Node* root);
    // The root entries become just node, or none; the grid recounts and
    // redraws. An owner that updates the view itself once its changes are
    // done passes updateView false, so the visible rows are measured once.
    void setRoot(Smp_Node* node, bool updateView = true);
    int AddRoot(Smp_Node* node);
    void ClearRoots(bool updateView = true);
    void RemoveRoot(Smp_Node* node);
    Smp_Node* getRoot() const { return FRoots.empty() ? nullptr : FRoots.front(); }

    int treeColumnId() const { return FTreeColId; }
    int realTreeColumnId() const { return FRealTreeColId; }
    void setTreeColumnId(int id);
    void updateRealTreeColId();

    Smp_Node* getNode(int displayRow) const;
    Smp_Node* get_current_node() const { return static_cast<Smp_Node*>(getItem(this, Row())); }
    int getRowFromNodesMap(Smp_Node* node) const;
    int GetNodeOffset(Smp_Node* node, bool withSign) const;
    static int countVisibleNodes(Smp_Node* node);
    static Smp_Node* getFirstVisibleNode(Smp_Node* node);

    void expandWithEvent(Smp_Node* node, bool expanded);
    void ChangeNodeState(Smp_Node* node, bool expanded);
    void change_all_state(bool expanded);
    void expandCollapseOnClick(TObject* item);
    bool expandParentNodes(Smp_Node* node, bool includeItself);
    bool select_node(Smp_Node* node, bool expand, bool addMark);
    void select_and_redraw(Smp_Node* node, bool expand);

    virtual bool get_checks(int row);
    bool checkRow(int row, bool value) override;
    void SetChecksFromNodes();
    void check_current_branch(bool value) { check_branch(Row(), value); }
    void check_branch(int row, bool value);

    int countGridRows() override;
    void sort(int sort_col_id) override;
    void sort() override;
    void setEditorRect(const TRect& rect) override;

    void WndProc(TMessage& message) override;

protected:
    bool initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect) override;
    void invokeCellDataEvent() override;
    void drawCellBackground() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ColWidthsChanged() override;

private:
    int countGridRowsForRoot(Smp_Node* entry, int& counter);
    bool isTreeCell() const { return FCellData.state & gcsTreeCell; }

    std::vector<Smp_Node*> FRoots;
    // The row of each shown node, made from the rows on the first look-up
    // after they change: a rebuilt tree of many rows costs no map on redraw.
    mutable std::unordered_map<Smp_Node*, int> FNodeRows;
    mutable bool FNodeRowsValid = false;
    int FTreeColId = 1;
    int FRealTreeColId = 1;
    int FRootCount = 0;
    TreeLinesType FTreeLines = tlSilver;
    bool FAdditionalRowsOnTop = false;
    TMenuItem* FSeparator = nullptr;
    TMenuItem* FExpandAll = nullptr;
    TMenuItem* FCollapseAll = nullptr;
};
