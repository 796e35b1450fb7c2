// The control library's intrusive tree: nodes carry their own links, so a
// node stands in at most one place and linking never allocates.
#pragma once

#include "qd/dptr_vct.h"

#include <cstdint>

class Smp_Tree;

// Flag bits of Smp_Node::flags.
constexpr std::uint8_t SMP_STATE_MASK = 0x03;      // free for the owner's use
constexpr std::uint8_t SMP_HIDDEN = 0x04;          // skipped with its subtree by the visible walk
constexpr std::uint8_t SMP_NOT_EXPANDABLE = 0x08;  // children never shown; never expands
constexpr std::uint8_t SMP_EXPANDED = 0x10;
constexpr std::uint8_t SMP_CHECKED = 0x20;         // tree grid check mark

// Compare function of the sorts: receives two pointers to elements of the
// array being sorted (each a pointer to an Smp_Node*). For the quick sort it
// answers negative, zero or positive; for the stable sort, nonzero when the
// first node comes before the second.
using Smp_Node_Compare = int (*)(const void* a, const void* b);

class Smp_Node;

// Called by Smp_Node::clone_tree with (source node, its copy).
using Smp_Node_Clone_Callback = void (*)(Smp_Node* source, Smp_Node* copy);

// Intrusive tree node; derived classes add their payload.
class Smp_Node {
public:
    Smp_Node* parent = nullptr;
    Smp_Node* first_child = nullptr;
    Smp_Node* last_child = nullptr;
    Smp_Node* prev_sibling = nullptr;
    Smp_Node* next_sibling = nullptr;  // roots are chained through it too
    Smp_Tree* tree = nullptr;          // owning forest, null when in none
    std::uint16_t depth = 0;           // 0 for a root
    std::uint8_t flags = 0;

    Smp_Node() = default;
    Smp_Node(const Smp_Node&) = delete;
    Smp_Node& operator=(const Smp_Node&) = delete;

    // Deletes the children, then unlinks the node.
    virtual ~Smp_Node();
    // Sorts the children with an unstable quicksort (compare answers -/0/+).
    virtual void quick_sort_children(Smp_Node_Compare compare, bool recursive);
    // A copy of this node alone, without links; null when the class cannot be copied.
    virtual Smp_Node* clone(Smp_Node_Clone_Callback callback);
    // A copy of the whole subtree; null when this node cannot be copied.
    virtual Smp_Node* clone_tree(Smp_Node_Clone_Callback callback);
    // The two low flag bits.
    virtual int get_state();
    // Stores 0..3 into the two low flag bits.
    virtual void set_state(int state);
    // Debugging aid; the base prints nothing and returns 0.
    virtual int dump();
    virtual bool is_expanded();
    virtual void set_expanded(bool expanded);

    void set_not_expandable(bool value);
    void set_checked(bool value);
    bool is_not_expandable() const { return (flags & SMP_NOT_EXPANDABLE) != 0; }
    bool is_checked() const { return (flags & SMP_CHECKED) != 0; }
    bool is_hidden() const { return (flags & SMP_HIDDEN) != 0; }

    // Linking: the node to link must be free; each returns the linked node.
    // The child, and every sibling chained after it, become the last children.
    Smp_Node* append_child(Smp_Node* child);
    Smp_Node* insert_first_child(Smp_Node* child);
    Smp_Node* insert_before(Smp_Node* node);
    Smp_Node* insert_after(Smp_Node* node);
    // Inserts after the last node of this node's sibling chain (or root chain).
    Smp_Node* append_sibling(Smp_Node* node);
    // Takes the node with its subtree out of its parent, siblings and forest;
    // harmless on a free node.
    void unlink();
    void delete_children();

    // Sets depth and tree on the whole subtree (depth relative to this node)
    // and counts the subtree into the tree.
    void set_depth_and_tree(std::uint16_t new_depth, Smp_Tree* new_tree);

    // Preorder successor, across chained roots.
    Smp_Node* next() const;
    // Next sibling of this node or of its nearest ancestor that has one.
    Smp_Node* next_after_subtree() const;
    // Successor shown in a tree view (collapsed, not expandable and hidden
    // subtrees skipped).
    Smp_Node* next_visible();
    // The parent's last child; for a root, the end of the root chain.
    Smp_Node* last_sibling();

    // Stable sort of the children (compare answers "first comes before second").
    void sort_children(Smp_Node_Compare compare, bool recursive);

private:
    // Gathers the children (sorting their own children first when
    // recursive), sorts them and rebuilds the chain.
    template <class Recurse, class Sort>
    void reorder_children(bool recursive, Recurse recurse, Sort sort);
    void relink_children(Smp_Node** items, int count);
};

// An Smp_Node with a data pointer for its owner (the plan control's nodes).
class Smp_Node_Ex : public Smp_Node {
public:
    void* data = nullptr;
};

// Holder of a forest: a chain of roots and a count of all their nodes.
class Smp_Tree {
public:
    int node_count = 0;
    Smp_Node* first_root = nullptr;
    int update_counter = 0;

    Smp_Tree() = default;
    Smp_Tree(const Smp_Tree&) = delete;
    Smp_Tree& operator=(const Smp_Tree&) = delete;
    // Destroys every root with its subtree.
    virtual ~Smp_Tree();

    // The node becomes the last root.
    Smp_Node* add_root(Smp_Node* node);
    void begin_update();
    // Recounts when the counter comes back to 0.
    void end_update();
    void recount();
    // Sorts the children of every root, recursively; the roots keep their order.
    void sort(Smp_Node_Compare compare);
};

// Preorder walk of a subtree with an overridable filter. Node is the class
// walked, Result the class returned.
template <class Node = Smp_Node, class Result = Node>
class Smp_Node_Iterator {
public:
    Node* current = nullptr;
    std::uint16_t start_depth = 0;
    // When set, the walk goes on through the start node's following siblings.
    std::uint8_t siblings = 0;

    virtual ~Smp_Node_Iterator() = default;

    // The node itself (when accepted) and then its descendants.
    Result* first(Node* node)
    {
        current = node;
        if (!node)
            return nullptr;
        start_depth = node->depth;
        if (accept(node))
            return static_cast<Result*>(node);
        return next();
    }

    // The node's descendants without the node.
    Result* first_child(Node* node)
    {
        current = node ? static_cast<Node*>(node->first_child) : nullptr;
        if (!current)
            return nullptr;
        start_depth = node->depth;
        if (accept(current))
            return static_cast<Result*>(current);
        return next();
    }

    Result* next()
    {
        while (current) {
            Smp_Node* successor = current->next();
            bool beyond = !successor
                || (siblings ? successor->depth < start_depth : successor->depth <= start_depth);
            if (beyond) {
                current = nullptr;
                return nullptr;
            }
            current = static_cast<Node*>(successor);
            if (accept(current))
                return static_cast<Result*>(current);
        }
        return nullptr;
    }

    // Whether the walk returns this node; the base accepts every node.
    virtual bool accept(Node* node) { return true; }
};
