/*
 * Tests a tree of linked nodes: linking and unlinking, walking, sorting, copying and iterating,
 * and at the end a growable array. Most tests build a small forest of named nodes, compare its
 * shape as text, and then verify links, depths, tree pointers and the node count. Linked nodes are
 * owned by what they hang from and go with it, whereas a node that has been unlinked must be
 * deleted by the test itself.
 */
#include "qd/smp_node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A named node that can be copied, and that records its destruction.
struct Named : Smp_Node {
    std::string name;
    int key = 0;
    // Not owned, and null means nothing is recorded. The log must outlive the node, because the
    // destructor writes to it.
    std::vector<std::string>* deleted = nullptr;

    explicit Named(std::string n, int k = 0, std::vector<std::string>* log = nullptr)
        : name(std::move(n)), key(k), deleted(log) {}
    // This body runs before the base class destructor, so a parent is logged ahead of the children
    // that are deleted with it.
    ~Named() override
    {
        if (deleted)
            deleted->push_back(name);
    }
    // Copies this one node only and ignores the callback; children and callbacks are left to
    // clone_tree. The copy gets no log, so deleting it records nothing.
    Smp_Node* clone(Smp_Node_Clone_Callback) override { return new Named(name + "'", key); }
};

// The cast is unchecked, so the node must really be a Named. Tests with a plain Smp_Node as root
// therefore dump only its children.
std::string name_of(const Smp_Node* node) { return static_cast<const Named*>(node)->name; }

// One chain of siblings with their subtrees: "a(b c(d)) e".
std::string dump_chain(const Smp_Node* first)
{
    std::string out;
    for (const Smp_Node* node = first; node; node = node->next_sibling) {
        if (!out.empty())
            out += ' ';
        out += name_of(node);
        if (node->first_child)
            out += "(" + dump_chain(node->first_child) + ")";
    }
    return out;
}

// Checks every link of a chain and its subtrees against its neighbours.
void check_links(const Smp_Node* first, const Smp_Node* parent, int depth, const Smp_Tree* tree)
{
    const Smp_Node* previous = nullptr;
    for (const Smp_Node* node = first; node; node = node->next_sibling) {
        SCOPED_TRACE(name_of(node));
        EXPECT_EQ(node->parent, parent);
        EXPECT_EQ(node->prev_sibling, previous);
        EXPECT_EQ(node->depth, depth);
        EXPECT_EQ(node->tree, tree);
        // Both ends of the child list are set or neither is.
        EXPECT_EQ(node->first_child == nullptr, node->last_child == nullptr);
        if (node->first_child)
            check_links(node->first_child, node, depth + 1, tree);
        previous = node;
    }
    // After the loop, previous is the end of the chain and must be what the parent holds as its
    // last child. A chain of roots has no parent to compare with.
    if (parent) {
        EXPECT_EQ(parent->last_child, previous);
    }
}

// Counts by the preorder walk, which also goes on into the following roots. This makes it an
// independent check on the count the tree keeps.
int count_nodes(const Smp_Node* first)
{
    int n = 0;
    for (const Smp_Node* node = first; node; node = node->next())
        ++n;
    return n;
}

// Use this only outside begin_update and end_update, since the stored count may lag behind in
// between.
void check_forest(const Smp_Tree& tree)
{
    check_links(tree.first_root, nullptr, 0, &tree);
    EXPECT_EQ(tree.node_count, count_nodes(tree.first_root));
}

// Hands the new node over to parent and returns it, so calls can be nested: add(add(c, "d"), "e")
// builds c(d(e)).
Named* add(Smp_Node* parent, const char* name, int key = 0)
{
    return static_cast<Named*>(parent->append_child(new Named(name, key)));
}

} // namespace

TEST(SmpNode, NewNodeIsFree)
{
    Smp_Node node;
    EXPECT_EQ(node.parent, nullptr);
    EXPECT_EQ(node.first_child, nullptr);
    EXPECT_EQ(node.last_child, nullptr);
    EXPECT_EQ(node.prev_sibling, nullptr);
    EXPECT_EQ(node.next_sibling, nullptr);
    EXPECT_EQ(node.tree, nullptr);
    EXPECT_EQ(node.depth, 0);
    EXPECT_EQ(node.flags, 0);
    node.unlink();  // harmless on a free node
    EXPECT_EQ(node.depth, 0);
}

TEST(SmpNode, LinkingKeepsLinksDepthsAndCount)
{
    Smp_Tree tree;
    Named* a = static_cast<Named*>(tree.add_root(new Named("a")));
    Named* b = add(a, "b");
    EXPECT_EQ(a->first_child, b);
    EXPECT_EQ(a->last_child, b);

    // A subtree built apart takes depths relative to its new place.
    Named* c = new Named("c");
    add(add(c, "d"), "e");
    // Built apart, c, d and e have depths 0, 1 and 2. Under b, which is at depth 1, they become 2,
    // 3 and 4, and the tree pointer has to reach all three.
    b->append_child(c);
    EXPECT_EQ(dump_chain(tree.first_root), "a(b(c(d(e))))");
    check_forest(tree);

    a->insert_first_child(new Named("f"));
    b->insert_after(new Named("g"));  // b was the last child
    b->insert_before(new Named("h"));
    EXPECT_EQ(name_of(a->last_child), "g");
    // Putting a node before the first root must also move the tree's first_root, or walks would
    // miss the new one.
    a->insert_before(new Named("r0"));  // new first root
    EXPECT_EQ(name_of(tree.first_root), "r0");
    // Goes to the end of the chain that c belongs to, which makes it the last child of b.
    c->append_sibling(new Named("i"));
    a->append_sibling(new Named("z"));  // a root: after the last root
    EXPECT_EQ(dump_chain(tree.first_root), "r0 a(f h b(c(d(e)) i) g) z");
    check_forest(tree);
    EXPECT_EQ(tree.node_count, 11);
}

TEST(SmpNode, AppendChildBringsFollowingSiblings)
{
    Smp_Tree tree;
    Smp_Node* a = tree.add_root(new Named("a"));
    add(a, "x");
    Named* head = new Named("p");
    // append_sibling returns the node it added, so this builds the free chain p, q, r.
    head->append_sibling(new Named("q"))->append_sibling(new Named("r"));
    add(head->next_sibling, "q1");
    // Passing the head moves the whole chain, and q keeps its own child. With a and x that makes 6
    // nodes.
    a->append_child(head);
    EXPECT_EQ(dump_chain(tree.first_root), "a(x p q(q1) r)");
    check_forest(tree);
    EXPECT_EQ(tree.node_count, 6);
}

TEST(SmpNode, UnlinkFirstRootMovesForestOnAndRecounts)
{
    Smp_Tree tree;
    Named* a = static_cast<Named*>(tree.add_root(new Named("a")));
    // The first root holds three nodes and the second will hold two, so the unlink below takes the
    // count from 5 to 2.
    add(add(a, "b"), "c");
    Named* d = static_cast<Named*>(tree.add_root(new Named("d")));
    Named* e = add(d, "e");
    ASSERT_EQ(tree.node_count, 5);

    a->unlink();
    EXPECT_EQ(tree.first_root, d);
    EXPECT_EQ(tree.node_count, 2);
    check_forest(tree);
    // The unlinked subtree stands alone.
    check_links(a, nullptr, 0, nullptr);
    // The link to d must be cut from this side too, or the unlinked subtree would still lead into
    // the forest.
    EXPECT_EQ(a->next_sibling, nullptr);

    e->unlink();  // a leaf: counted down by one
    EXPECT_EQ(tree.node_count, 1);
    EXPECT_EQ(d->first_child, nullptr);
    EXPECT_EQ(d->last_child, nullptr);
    // Neither subtree belongs to the tree any more, so both are deleted by hand, and the forest
    // must not notice.
    delete a;
    delete e;
    check_forest(tree);
}

TEST(SmpNode, UnlinkDuringUpdateLeavesCountToRecount)
{
    Smp_Tree tree;
    Smp_Node* a = tree.add_root(new Named("a"));
    Smp_Node* b = add(a, "b");
    add(b, "c");
    // Updates nest. The unlink leaves the count at 3 through the inner end_update, and only the
    // outer one recounts and finds the single node a.
    tree.begin_update();
    tree.begin_update();
    b->unlink();
    EXPECT_EQ(tree.node_count, 3);
    tree.end_update();
    EXPECT_EQ(tree.node_count, 3);
    tree.end_update();
    EXPECT_EQ(tree.node_count, 1);
    delete b;
}

TEST(SmpNode, DeletingSubtreesKeepsTheRestLinked)
{
    // Declared before the tree so that it is destroyed after it: nodes still in the tree write to
    // the log when they go.
    std::vector<std::string> log;
    Smp_Tree tree;
    Smp_Node* a = tree.add_root(new Named("a", 0, &log));
    Smp_Node* b = a->append_child(new Named("b", 0, &log));
    b->append_child(new Named("b1", 0, &log));
    b->append_child(new Named("b2", 0, &log));
    a->append_child(new Named("c", 0, &log));

    delete b;  // still linked: goes with its children, the rest stays linked
    EXPECT_EQ(log, (std::vector<std::string>{"b", "b1", "b2"}));
    EXPECT_EQ(dump_chain(tree.first_root), "a(c)");
    check_forest(tree);

    // Removes everything below a but keeps a itself linked as the root.
    a->delete_children();
    EXPECT_EQ(dump_chain(tree.first_root), "a");
    EXPECT_EQ(tree.node_count, 1);
    check_forest(tree);
}

TEST(SmpNode, DestroyingForestDeletesEveryNode)
{
    std::vector<std::string> log;
    {
        // The inner block ends the tree's life before the log is read. The expected order is each
        // root followed by its children.
        Smp_Tree tree;
        Smp_Node* a = tree.add_root(new Named("a", 0, &log));
        a->append_child(new Named("a1", 0, &log));
        tree.add_root(new Named("b", 0, &log));
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a1", "b"}));
}

TEST(SmpNode, PreorderWalkCrossesChainedRoots)
{
    // There is no Smp_Tree here: the roots are only chained as siblings. From c the walk has to
    // climb through b and a before it reaches d.
    Named a("a");
    add(add(&a, "b"), "c");
    Named* d = static_cast<Named*>(a.append_sibling(new Named("d")));
    add(d, "e");
    d->append_sibling(new Named("f"));

    std::string walk;
    for (Smp_Node* node = &a; node; node = node->next())
        walk += name_of(node);
    EXPECT_EQ(walk, "abcdef");
    // Unlink the roots that a owns no longer before a goes.
    while (a.next_sibling) {
        // Kept in a variable because unlinking moves a.next_sibling on to the following root.
        // Deleting d takes e with it.
        Smp_Node* root = a.next_sibling;
        root->unlink();
        delete root;
    }
}

TEST(SmpNode, NextVisibleSkipsCollapsedNotExpandableAndHidden)
{
    Smp_Tree tree;
    Named* a = static_cast<Named*>(tree.add_root(new Named("a")));
    Named* b = add(a, "b");
    add(b, "b1");
    Named* c = add(a, "c");
    add(c, "c1");
    Named* d = add(a, "d");
    add(d, "d1");
    add(a, "e");
    tree.add_root(new Named("f"));

    struct Row {
        const char* label;
        void (*setup)(Named* a, Named* b, Named* c, Named* d);
        const char* visible;
    };
    // Each setup works on flags cleared beforehand, and the expected text lists the visible nodes
    // in walking order. With everything expanded each child follows its parent directly, as in b,
    // b1, c, c1.
    const Row rows[] = {
        {"everything collapsed", [](Named*, Named*, Named*, Named*) {}, "af"},
        {"expanded root", [](Named* a, Named*, Named*, Named*) { a->set_expanded(true); }, "abcdef"},
        {"expanded all",
         [](Named* a, Named* b, Named* c, Named* d) {
             for (Named* n : {a, b, c, d})
                 n->set_expanded(true);
         },
         "abb1cc1dd1ef"},
        {"not expandable wins over expanded",
         [](Named* a, Named* b, Named*, Named*) {
             a->set_expanded(true);
             b->set_expanded(true);
             b->set_not_expandable(true);
         },
         "abcdef"},
        {"hidden nodes skipped with their subtrees",
         [](Named* a, Named*, Named* c, Named* d) {
             a->set_expanded(true);
             c->set_expanded(true);
             // c is expanded as well as hidden, so c1 would appear if only the node itself were
             // skipped.
             c->flags |= SMP_HIDDEN;
             d->flags |= SMP_HIDDEN;
         },
         "abef"},
    };
    for (const Row& row : rows) {
        // Uses next and not next_visible, because nodes left hidden or collapsed by the previous
        // row must be cleared too.
        for (Smp_Node* n = tree.first_root; n; n = n->next())
            n->flags = 0;
        row.setup(a, b, c, d);
        std::string walk;
        for (Smp_Node* n = tree.first_root; n; n = n->next_visible())
            walk += name_of(n);
        EXPECT_EQ(walk, row.visible) << row.label;
    }
}

TEST(SmpNode, FlagsAndState)
{
    Smp_Node node;
    // Set first to show that changing the state and the expanded flag leaves other flags alone.
    node.set_checked(true);
    node.set_state(3);
    EXPECT_EQ(node.get_state(), 3);
    // Going from 3 down to 1 shows that the old state is replaced. Merely adding bits would leave
    // 3.
    node.set_state(1);
    EXPECT_EQ(node.get_state(), 1);
    EXPECT_TRUE(node.is_checked());
    node.set_expanded(true);
    EXPECT_TRUE(node.is_expanded());
    node.set_expanded(false);
    EXPECT_FALSE(node.is_expanded());
    EXPECT_EQ(node.flags, SMP_CHECKED | 1);
    EXPECT_EQ(node.dump(), 0);
}

namespace {

// The sort passes pointers to array elements, and each element is itself a Smp_Node pointer, hence
// the cast to a pointer to pointer before the one to Named. Comparing twice gives -1, 0 or 1
// without the overflow that subtracting keys could cause.
int by_key_three_way(const void* x, const void* y)
{
    int a = static_cast<const Named*>(*static_cast<Smp_Node* const*>(x))->key;
    int b = static_cast<const Named*>(*static_cast<Smp_Node* const*>(y))->key;
    return (a > b) - (a < b);
}

// The form sort_children takes: nonzero only when x belongs strictly before y. Equal keys give 0
// in both directions, which lets a stable sort keep their order. The quick sort takes the
// three-way function instead.
int by_key_before(const void* x, const void* y)
{
    return by_key_three_way(x, y) < 0;
}

} // namespace

TEST(SmpNode, StableSortKeepsEqualNodesInOrder)
{
    Smp_Tree tree;
    Smp_Node* root = tree.add_root(new Named("root"));
    // Enough equal keys that an unstable sort would be likely to swap some.
    std::string expected_ones, expected_twos;
    for (int i = 0; i < 40; ++i) {
        std::string name = std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(i);
        // The product is divisible by 3 exactly when i is, so 14 of the 40 nodes get key 1 and 26
        // get key 2. The expected texts collect each group in the order of insertion.
        int key = (i * 7) % 3 == 0 ? 1 : 2;
        add(root, name.c_str(), key);
        (key == 1 ? expected_ones : expected_twos) += name + " ";
    }
    root->sort_children(by_key_before, false);
    std::string got;
    for (Smp_Node* n = root->first_child; n; n = n->next_sibling)
        got += name_of(n) + " ";
    EXPECT_EQ(got, expected_ones + expected_twos);
    check_forest(tree);
}

TEST(SmpNode, SortsRecurseAndRelink)
{
    // Runs the same tree through both sorts, which must agree here because no two siblings below a
    // root share a key.
    for (bool stable : {false, true}) {
        SCOPED_TRACE(stable ? "sort_children" : "quick_sort_children");
        Smp_Tree tree;
        Smp_Node* root = tree.add_root(new Named("r"));
        // A level with one child needs no reordering, but the sort must still go down through it
        // to reach x and y.
        Smp_Node* only = add(root, "only");  // a single child: links unchanged
        add(only, "y", 2);
        Smp_Node* x = add(only, "x", 1);
        add(x, "x2", 2);
        add(x, "x1", 1);
        // A second root shows that tree.sort covers the whole forest, while sort_children has to
        // be called for each root.
        Smp_Node* second_root = tree.add_root(new Named("s"));
        add(second_root, "s3", 3);
        add(second_root, "s1", 1);
        add(second_root, "s2", 2);

        if (stable) {
            root->sort_children(by_key_before, true);
            second_root->sort_children(by_key_before, true);
        } else {
            tree.sort(by_key_three_way);
        }
        EXPECT_EQ(dump_chain(tree.first_root), "r(only(x(x1 x2) y)) s(s1 s2 s3)");
        check_forest(tree);
    }
}

TEST(SmpNode, SortWithoutRecursionLeavesGrandchildren)
{
    Smp_Node root;
    Smp_Node* b = add(&root, "b", 2);
    add(b, "b2", 2);
    add(b, "b1", 1);
    add(&root, "a", 1);
    // Swaps a and b by key, and b carries its children along in their old order b2, b1.
    root.quick_sort_children(by_key_three_way, false);
    EXPECT_EQ(dump_chain(root.first_child), "a b(b2 b1)");
    root.quick_sort_children(nullptr, true);  // no compare: nothing happens
    EXPECT_EQ(dump_chain(root.first_child), "a b(b2 b1)");
}

TEST(SmpNode, CloneTreeCopiesSubtreeAndCallsBack)
{
    Named a("a");
    Named* b = add(&a, "b");
    add(b, "c");
    add(&a, "d");

    // Static so that the lambda can reach it without a capture. It keeps its content between runs,
    // hence the clear.
    static std::vector<std::string> calls;
    calls.clear();
    Smp_Node* copy = a.clone_tree([](Smp_Node* source, Smp_Node* made) {
        calls.push_back(name_of(source) + ">" + name_of(made));
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(dump_chain(copy), "a'(b'(c') d')");
    // The copy is a free root of its own: depth 0 at the top and no tree.
    check_links(copy, nullptr, 0, nullptr);
    // The callback gets the source first and the copy second, parents before their children.
    EXPECT_EQ(calls, (std::vector<std::string>{"a>a'", "b>b'", "c>c'", "d>d'"}));
    delete copy;
    EXPECT_EQ(dump_chain(&a), "a(b(c) d)");

    // A base node cannot be copied: no copy and no callback.
    calls.clear();
    Smp_Node base;
    // The child could be copied, but the walk must stop at its parent, which cannot.
    add(&base, "child");
    EXPECT_EQ(base.clone_tree([](Smp_Node*, Smp_Node*) { calls.push_back("called"); }), nullptr);
    EXPECT_TRUE(calls.empty());
}

namespace {

// The filter rejects single nodes and not their subtrees: below, a has key 0, yet its keyed
// descendants are still found. The second template argument makes the iterator return Named
// pointers.
struct Keyed_Only : Smp_Node_Iterator<Smp_Node, Named> {
    bool accept(Smp_Node* node) override { return static_cast<Named*>(node)->key != 0; }
};

// The iterator holds its position itself, so first or first_child restarts it and next carries on.
// With children_only the node passed in is left out of the result.
template <class Iterator>
std::string walk(Iterator& it, Smp_Node* from, bool children_only)
{
    std::string out;
    for (auto* n = children_only ? it.first_child(from) : it.first(from); n; n = it.next())
        out += name_of(n);
    return out;
}

} // namespace

TEST(SmpNode, IteratorWalksSubtree)
{
    Smp_Tree tree;
    Smp_Node* a = tree.add_root(new Named("a"));
    Smp_Node* b = add(a, "b", 1);
    add(b, "c");
    add(b, "d", 1);
    Smp_Node* e = add(a, "e");
    add(e, "f", 1);
    add(a, "g");
    tree.add_root(new Named("h", 1));

    Smp_Node_Iterator<> all;
    EXPECT_EQ(walk(all, b, false), "bcd");       // stops at b's next sibling
    EXPECT_EQ(walk(all, b, true), "cd");
    // The walk ends with the subtree of a, so the second root h is not reached.
    EXPECT_EQ(walk(all, tree.first_root, false), "abcdefg");
    EXPECT_EQ(walk(all, a->last_child, true), "");  // a leaf
    EXPECT_EQ(all.first(nullptr), nullptr);
    EXPECT_EQ(all.first_child(nullptr), nullptr);

    // The siblings after b are e and g. The walk does not climb on to h, which is a sibling of the
    // parent.
    all.siblings = 1;
    EXPECT_EQ(walk(all, b, false), "bcdefg");  // on through b's following siblings

    Keyed_Only keyed;
    EXPECT_EQ(walk(keyed, a, false), "bdf");
    keyed.siblings = 1;
    // Starting at the root a, the following sibling is h, so it now belongs to the walk.
    EXPECT_EQ(walk(keyed, a, false), "bdfh");
}

// A full array grows by twice its count: 1 + 2 = 3, 3 + 6 = 9 and 9 + 18 = 27. The 27 pushes just
// fill the last size, and only changes of capacity are noted.
TEST(DptrVct, GrowsByTwiceTheCount)
{
    Dptr_vct<int> v(1);
    std::vector<int> capacities;
    for (int i = 0; i < 27; ++i) {
        v.push(i);
        if (capacities.empty() || capacities.back() != v.capacity)
            capacities.push_back(v.capacity);
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 3, 9, 27}));
    EXPECT_EQ(v.count, 27);
    EXPECT_EQ(v[26], 26);

    // A step of 0 is raised to 1.
    Dptr_vct<int> zero_step(0);
    EXPECT_EQ(zero_step.growth_step, 1);
    zero_step.push(5);
    // One slot is in use, so growing by 2 adds the slots with index 1 and 2.
    zero_step.grow(2);  // new slots are zero
    EXPECT_EQ(zero_step.items[1], 0);
    EXPECT_EQ(zero_step.items[2], 0);

    v.clear();
    EXPECT_EQ(v.items, nullptr);
    EXPECT_EQ(v.count, 0);
    EXPECT_EQ(v.capacity, 0);
}
