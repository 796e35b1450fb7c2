/*
 * Links, walks, sorts and copies trees whose nodes hold their own pointers. The linking methods
 * set the neighbours' pointers first and then call set_depth_and_tree, which brings depth, tree
 * and node_count up to date for the whole subtree. unlink reverses this, and the destructor relies
 * on it to detach each node. Between begin_update and end_update removals leave node_count alone,
 * and the outermost end_update recounts.
 */
#include "qd/smp_node.h"

#include <algorithm>

Smp_Node::~Smp_Node()
{
    // Each child unlinks itself, so the first child is always the next to go.
    while (first_child)
        delete first_child;
    // With the children gone, unlink can lower node_count by one instead of walking the forest.
    unlink();
}

int Smp_Node::get_state() { return flags & SMP_STATE_MASK; }

void Smp_Node::set_state(int state)
{
    // The state is not masked, so it must lie in 0 to 3; a 4 would set SMP_HIDDEN.
    flags = static_cast<std::uint8_t>((flags & ~SMP_STATE_MASK) | state);
}

int Smp_Node::dump() { return 0; }

bool Smp_Node::is_expanded() { return (flags & SMP_EXPANDED) != 0; }

static void set_flag(std::uint8_t& flags, std::uint8_t bit, bool value)
{
    flags = static_cast<std::uint8_t>(value ? (flags | bit) : (flags & ~bit));
}

void Smp_Node::set_expanded(bool expanded) { set_flag(flags, SMP_EXPANDED, expanded); }
void Smp_Node::set_not_expandable(bool value) { set_flag(flags, SMP_NOT_EXPANDABLE, value); }
void Smp_Node::set_checked(bool value) { set_flag(flags, SMP_CHECKED, value); }

void Smp_Node::set_depth_and_tree(std::uint16_t new_depth, Smp_Tree* new_tree)
{
    // Iterative preorder over the subtree: deep trees must not exhaust the stack.
    int counted = 0;
    depth = new_depth;
    tree = new_tree;
    ++counted;
    Smp_Node* node = first_child;
    while (node) {
        // Preorder reaches a parent before its children, so the parent's depth is already the new
        // one.
        node->depth = static_cast<std::uint16_t>(node->parent->depth + 1);
        node->tree = new_tree;
        ++counted;
        if (node->first_child) {
            node = node->first_child;
            continue;
        }
        // Climbs until a node has a following sibling. Reaching the start node ends the walk, so
        // its own siblings are never touched.
        while (node != this && !node->next_sibling)
            node = node->parent;
        node = node == this ? nullptr : node->next_sibling;
    }
    // Only adds; a node still counted elsewhere would be counted twice, which is why nodes must be
    // unlinked before they are linked again.
    if (new_tree)
        new_tree->node_count += counted;
}

Smp_Node* Smp_Node::append_child(Smp_Node* child)
{
    child->prev_sibling = last_child;
    if (last_child)
        last_child->next_sibling = child;
    else
        first_child = child;
    Smp_Node* member = child;
    // The chain is already joined through next_sibling, so each member just needs its parent,
    // depth and tree. The last one reached becomes last_child.
    for (;;) {
        member->parent = this;
        member->set_depth_and_tree(static_cast<std::uint16_t>(depth + 1), tree);
        if (!member->next_sibling)
            break;
        member = member->next_sibling;
    }
    last_child = member;
    return child;
}

Smp_Node* Smp_Node::insert_first_child(Smp_Node* child)
{
    child->parent = this;
    child->prev_sibling = nullptr;
    child->next_sibling = first_child;
    if (first_child)
        first_child->prev_sibling = child;
    else
        last_child = child;
    first_child = child;
    child->set_depth_and_tree(static_cast<std::uint16_t>(depth + 1), tree);
    return child;
}

Smp_Node* Smp_Node::insert_before(Smp_Node* node)
{
    node->parent = parent;
    node->prev_sibling = prev_sibling;
    node->next_sibling = this;
    // With no previous sibling, the new node becomes the head of its chain: the parent's
    // first_child, or the forest's first_root for a root.
    if (prev_sibling)
        prev_sibling->next_sibling = node;
    else if (parent)
        parent->first_child = node;
    else if (tree && tree->first_root == this)
        tree->first_root = node;
    prev_sibling = node;
    node->set_depth_and_tree(depth, tree);
    return node;
}

Smp_Node* Smp_Node::insert_after(Smp_Node* node)
{
    node->parent = parent;
    node->prev_sibling = this;
    node->next_sibling = next_sibling;
    if (next_sibling)
        next_sibling->prev_sibling = node;
    else if (parent)
        parent->last_child = node;
    next_sibling = node;
    node->set_depth_and_tree(depth, tree);
    return node;
}

Smp_Node* Smp_Node::append_sibling(Smp_Node* node) { return last_sibling()->insert_after(node); }

Smp_Node* Smp_Node::last_sibling()
{
    // Roots have no parent to remember the last one, so their chain is walked to its end and the
    // cost grows with the number of roots.
    if (parent)
        return parent->last_child;
    Smp_Node* node = this;
    while (node->next_sibling)
        node = node->next_sibling;
    return node;
}

void Smp_Node::unlink()
{
    if (prev_sibling)
        prev_sibling->next_sibling = next_sibling;
    else if (parent)
        parent->first_child = next_sibling;
    else if (tree && tree->first_root == this)
        tree->first_root = next_sibling;
    if (next_sibling)
        next_sibling->prev_sibling = prev_sibling;
    else if (parent)
        parent->last_child = prev_sibling;
    parent = nullptr;
    prev_sibling = nullptr;
    next_sibling = nullptr;
    // The node is out of the chains by now, so recount no longer meets it. A subtree of unknown
    // size needs that recount, while a leaf is simply one less. The tree pointer is cleared last
    // because it is needed here.
    if (tree && tree->update_counter == 0) {
        if (first_child)
            tree->recount();
        else
            --tree->node_count;
    }
    set_depth_and_tree(0, nullptr);
}

void Smp_Node::delete_children()
{
    while (first_child)
        delete first_child;
}

Smp_Node* Smp_Node::next() const { return first_child ? first_child : next_after_subtree(); }

Smp_Node* Smp_Node::next_after_subtree() const
{
    // Starts with the node itself and climbs through its ancestors; null means the last node of
    // the forest was passed.
    for (const Smp_Node* node = this; node; node = node->parent) {
        if (node->next_sibling)
            return node->next_sibling;
    }
    return nullptr;
}

Smp_Node* Smp_Node::next_visible()
{
    // A node that is collapsed or not expandable hides its descendants, so the search goes on
    // behind its subtree.
    Smp_Node* result = (flags & SMP_NOT_EXPANDABLE) || !is_expanded() ? next_after_subtree() : next();
    // Skips a hidden node together with its subtree; the node found next may be hidden too, hence
    // the loop.
    while (result && (result->flags & SMP_HIDDEN))
        result = result->next_after_subtree();
    return result;
}

void Smp_Node::relink_children(Smp_Node** items, int count)
{
    // Rebuilds the sibling links from array order; parent, depth and tree stay valid because the
    // set of children is the same. Count must be at least 1.
    for (int i = 0; i < count; ++i) {
        items[i]->prev_sibling = i > 0 ? items[i - 1] : nullptr;
        items[i]->next_sibling = i + 1 < count ? items[i + 1] : nullptr;
    }
    first_child = items[0];
    last_child = items[count - 1];
}

template <class Recurse, class Sort>
void Smp_Node::reorder_children(bool recursive, Recurse recurse, Sort sort)
{
    if (!first_child)
        return;
    // A single child needs no sorting, but its own children may.
    if (first_child == last_child) {
        if (recursive)
            recurse(first_child);
        return;
    }
    Dptr_vct<Smp_Node*> children(1);
    // The sibling chain stays intact until relink_children, and the recursion changes only links
    // below the child, so this walk can follow next_sibling.
    for (Smp_Node* child = first_child; child; child = child->next_sibling) {
        children.push(child);
        if (recursive && child->first_child)
            recurse(child);
    }
    sort(children);
    relink_children(children.items, children.count);
}

void Smp_Node::quick_sort_children(Smp_Node_Compare compare, bool recursive)
{
    if (!compare)
        return;
    reorder_children(
        recursive, [compare](Smp_Node* child) { child->quick_sort_children(compare, true); },
        [compare](Dptr_vct<Smp_Node*>& children) { children.sort(compare); });
}

void Smp_Node::sort_children(Smp_Node_Compare compare, bool recursive)
{
    if (!compare)
        return;
    reorder_children(
        recursive, [compare](Smp_Node* child) { child->sort_children(compare, true); },
        [compare](Dptr_vct<Smp_Node*>& children) {
            std::stable_sort(children.items, children.items + children.count,
                             [compare](Smp_Node* const& a, Smp_Node* const& b) { return compare(&a, &b) != 0; });
        });
}

// The base cannot be copied; a derived class overrides this to take part in clone_tree.
Smp_Node* Smp_Node::clone(Smp_Node_Clone_Callback callback) { return nullptr; }

Smp_Node* Smp_Node::clone_tree(Smp_Node_Clone_Callback callback)
{
    Smp_Node* copy = clone(callback);
    // A node that cannot be copied has nowhere to hang copies of its children.
    if (!copy)
        return nullptr;
    // Runs before the children are copied, so the callback sees a parent's copy before those of
    // its descendants, and without children.
    if (callback)
        callback(this, copy);
    for (Smp_Node* child = first_child; child; child = child->next_sibling) {
        // A child that cannot be copied is left out with its subtree, and the other children are
        // still copied.
        if (Smp_Node* child_copy = child->clone_tree(callback))
            copy->append_child(child_copy);
    }
    return copy;
}

Smp_Tree::~Smp_Tree()
{
    update_counter = 1;  // no count upkeep while tearing down
    while (first_root) {
        // Read before the delete, which frees the node that holds the link.
        Smp_Node* following = first_root->next_sibling;
        delete first_root;
        first_root = following;
    }
}

Smp_Node* Smp_Tree::add_root(Smp_Node* node)
{
    if (!first_root) {
        first_root = node;
        node->parent = nullptr;
        node->prev_sibling = nullptr;
        node->next_sibling = nullptr;
        node->set_depth_and_tree(0, this);
        return node;
    }
    // insert_after takes depth 0 and the tree from the last root and counts the new subtree.
    return first_root->last_sibling()->insert_after(node);
}

void Smp_Tree::begin_update() { ++update_counter; }

void Smp_Tree::end_update()
{
    // The test keeps an unmatched call from driving the counter below 0. After two begin_update
    // calls the first end_update leaves 1, and the second reaches 0 and recounts.
    if (update_counter > 0 && --update_counter == 0)
        recount();
}

void Smp_Tree::recount()
{
    int count = 0;
    for (Smp_Node* node = first_root; node; node = node->next())
        ++count;
    node_count = count;
}

void Smp_Tree::sort(Smp_Node_Compare compare)
{
    for (Smp_Node* root = first_root; root; root = root->next_sibling)
        root->quick_sort_children(compare, true);
}
