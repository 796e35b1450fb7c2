// Walks over a host whose answers the host stand-in never gives
// (tests/model/odd_host.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/classification_iterator.h"
#include "model/fast_iterator.h"
#include "model/object_tree.h"
#include "model/predicate_color.h"
#include "base/host_api.h"
#include "tests/model/odd_host.h"

namespace {

class OddHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        BindHostApi();
        // The counters are global to the process, and the tests below compare exact counts, so
        // each test has to start from zero.
        lumora_test::g_odd_host_calls.clear();
    }
};

std::string Walk(classification::Iterator& walk, std::uint64_t id)
{
    std::string out;
    for (walk.Begin(id); !walk.Done(); walk.Next()) {
        const viewer::ClassificationReference* reference = walk.Reference();
        // An entry without a reference is a classification system, which is shown by its name;
        // object 1 therefore gives "System" and then "R1".
        std::wstring text = reference ? reference->Identification : walk.CurrentClassification()->Name;
        out += std::string(text.begin(), text.end()) + " ";
    }
    return out;
}

TEST_F(OddHost, ReferencesWhoseParentsLeadNowhereAreLeftOut)
{
    classification::Iterator walk(1);
    EXPECT_EQ(Walk(walk, 1), "System R1 ");
    EXPECT_EQ(Walk(walk, 2), "") << "loops and dead ends are dropped without a message";
    // Handle 999 was asked for once through reference 2 of object 1 and once through the chain 6,
    // 7, 999 of object 2.
    EXPECT_EQ(lumora_test::g_odd_host_calls["reference 999"], 2);

    EXPECT_EQ(Walk(walk, 3), "");
    EXPECT_EQ(lumora_test::g_odd_host_calls["reference 999"], 3) << "a dropped reference is asked again by the next object";
    EXPECT_EQ(Walk(walk, 1), "System R1 ");
    // Object 1 was walked twice, but its system was fetched once: the iterator keeps resolved
    // systems across Begin calls.
    EXPECT_EQ(lumora_test::g_odd_host_calls["system 100"], 1);
}

TEST_F(OddHost, EachObjectIsExpandedOnceWhateverTheHierarchy)
{
    cpp::ObjectTree<predicate::Color> tree(1);
    // The host lists seven child ids in all, with repeats and the root among them, yet each id
    // gets one node.
    EXPECT_EQ(tree.nodes.size(), 4u);
    // Two counted calls make up one expansion; expanding an object again would raise its count.
    for (std::uint64_t id : {1, 10, 11, 12})
        EXPECT_EQ(lumora_test::g_odd_host_calls["childs " + std::to_string(id)], 2) << id;
    // The last id listed is expanded first, so 11 claims 12 before 10 does.
    EXPECT_EQ(tree.nodes.at(12)->parent->id, 11u) << "the parent that lists it first keeps it";
    EXPECT_EQ(tree.nodes.at(10)->parent->id, 1u);
    EXPECT_EQ(tree.nodes.at(10)->first_child, nullptr) << "neither 12 again nor itself";
    EXPECT_EQ(tree.nodes.at(12)->first_child, nullptr) << "10 has its place already";
    EXPECT_EQ(tree.Root()->parent, nullptr);

    std::vector<std::uint64_t> order;
    for (cpp::ObjectTree<predicate::Color>::BFS_iterator walk(tree.Root()); !walk.Done(); walk.Advance())
        order.push_back(walk.Current()->id);
    // The walk leaves out the root it starts from and goes level by level, so 12 comes last.
    EXPECT_EQ(order, (std::vector<std::uint64_t>{10, 11, 12}));
}

TEST_F(OddHost, APropertyCountBeyondTheBufferIsNotReadPast)
{
    property::FastIterator walk(1);
    walk.Load(5);
    // The host answers 1300 but writes no more than the capacity it is given, so Count has to be
    // cut to the records really held.
    EXPECT_EQ(walk.Count, 1000);
    int properties = 0;
    for (; !walk.Done(); walk.Next())
        ++properties;
    EXPECT_EQ(properties, 1000);
}

} // namespace
