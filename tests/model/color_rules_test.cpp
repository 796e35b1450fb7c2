// Colours from colour rules over the model's object hierarchy: the last
// accepting rule wins, colours spread to children, the root is never tested.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/color_rules.h"
#include "model/predicate.h"
#include "tests/model/model_fixture.h"

namespace {

using lumora_test::ModelFixture;
using namespace predicate;

// The blue byte is the highest of the three and red the lowest, so the expected text FF0000 means
// blue and 0000FF red.
constexpr std::uint32_t Blue = 0x00FF0000;
constexpr std::uint32_t Red = 0x000000FF;
constexpr std::uint32_t Green = 0x0000FF00;

// 100 project > 101 storey > 102 wall > 103 opening; 100 > 104 slab; 105 a
// second root.
const char* const Model = R"({"objects": [
    {"id": 100, "entity": "IfcProject", "children": [
        {"id": 101, "entity": "IfcBuildingStorey", "children": [
            {"id": 102, "entity": "IfcWall", "children": [{"id": 103, "entity": "IfcOpeningElement"}]}]},
        {"id": 104, "entity": "IfcSlab"}]},
    {"id": 105, "entity": "IfcProject"}]})";

std::unique_ptr<Predicate> ColourRule(std::vector<std::uint64_t> ids, std::uint32_t color, bool withChildren)
{
    auto rule = std::make_unique<List>();
    rule->Ids.insert(ids.begin(), ids.end());
    rule->Color.Color = color;
    rule->Color.WithChildren = withChildren;
    return rule;
}

// "id:colour" of every coloured object, in the order the callback saw them.
struct Seen {
    std::vector<std::string> colors;
    static void Store(void* data, ColorTree::Node* node, const predicate::Color& color)
    {
        char text[64];
        // A minus sign closes the text when the colour does not spread: 102:0000FF- is a red that
        // stops at object 102.
        std::snprintf(text, sizeof text, "%llu:%06X%s", static_cast<unsigned long long>(node->id), color.Color,
                      color.WithChildren ? "" : "-");
        static_cast<Seen*>(data)->colors.push_back(text);
    }
};

class ColorRules : public ModelFixture {
protected:
    std::vector<std::string> Colour(const Multi& rules)
    {
        Seen seen;
        // set_default_color goes in as the step for every object, so its host calls show the order
        // of the tree walk, while Store sees only coloured objects.
        ForEachObjectColor(info, rules, &Seen::Store, &seen, &set_default_color);
        return seen.colors;
    }
    Bool rules{false};
};

TEST_F(ColorRules, ColoursSpreadToChildrenThatHaveNone)
{
    LoadJson(Model);
    rules.Children.push_back(ColourRule({101}, Blue, true));
    rules.Children.push_back(ColourRule({102}, Red, false));
    // 103 has no rule. Its parent 102 is red without spreading, so the search goes on to 101,
    // whose blue spreads. 100, 104 and 105 find no colour and stay out of the callback.
    EXPECT_EQ(Colour(rules), (std::vector<std::string>{"101:FF0000", "102:0000FF-", "103:FF0000"}))
        << "the grandchild looks past its parent's own colour to the grandparent";
    EXPECT_EQ(CallTexts("set_default_color"),
              (std::vector<std::string>{"set_default_color(7, 100)", "set_default_color(7, 105)",
                                        "set_default_color(7, 101)", "set_default_color(7, 104)",
                                        "set_default_color(7, 102)", "set_default_color(7, 103)"}))
        << "breadth first, level by level, never the root";

    // With 101 no longer spreading, 103 finds no colour on the way up and drops out.
    rules.Children[0]->Color.WithChildren = false;
    EXPECT_EQ(Colour(rules), (std::vector<std::string>{"101:FF0000-", "102:0000FF-"}));
}

TEST_F(ColorRules, TheLastAcceptingActiveRuleWins)
{
    LoadJson(Model);
    rules.Children.push_back(ColourRule({100}, Green, true));
    rules.Children.push_back(ColourRule({100, 102}, Blue, true));
    rules.Children.push_back(ColourRule({102}, Red, true));
    // 100 is accepted by the first two rules and takes the later blue; 102 is accepted by the last
    // two and takes red. 101 and 104 get blue from 100, and 103 takes red from its nearest parent.
    EXPECT_EQ(Colour(rules), (std::vector<std::string>{"100:FF0000", "101:FF0000", "104:FF0000", "102:0000FF", "103:0000FF"}))
        << "a child with its own colour keeps it under a coloured parent";

}

TEST_F(ColorRules, InactiveColourlessAndRejectingRulesDoNotColour)
{
    LoadJson(Model);
    // The negated row lists the ids of all objects but 102, so the rule accepts just that one of
    // them; 103 turns blue through its parent, not by the rule.
    const struct {
        const char* row;
        std::vector<std::uint64_t> ids;
        std::uint32_t color;
        bool active;
        bool negation;
        std::vector<std::string> expected;
    } cases[] = {
        {"inactive", {102}, Blue, false, false, {"100:00FF00", "101:00FF00", "104:00FF00", "102:00FF00", "103:00FF00"}},
        {"no colour", {102}, NoColor, true, false, {"100:00FF00", "101:00FF00", "104:00FF00", "102:00FF00", "103:00FF00"}},
        {"negated", {100, 101, 103, 104, 105}, Blue, true, true,
         {"100:00FF00", "101:00FF00", "104:00FF00", "102:FF0000", "103:FF0000"}},
    };
    for (const auto& c : cases) {
        Bool rules(false);
        rules.Children.push_back(ColourRule({100}, Green, true));
        // This rule stands after the green one, so in the first two rows it would win on 102 if it
        // took effect; green there shows that it was passed over.
        rules.Children.push_back(ColourRule(c.ids, c.color, true));
        rules.Children.back()->Active = c.active;
        rules.Children.back()->Negation = c.negation;
        EXPECT_EQ(Colour(rules), c.expected) << c.row;
    }
}

TEST_F(ColorRules, TheRootIsNeverTested)
{
    LoadJson(Model);
    // Id 1 belongs to the root above 100 and 105, which is no object of the model; the six calls
    // below are for 100 to 105.
    rules.Children.push_back(ColourRule({1}, Blue, true));
    EXPECT_TRUE(Colour(rules).empty()) << "a rule that accepts the all-objects id colours nothing";
    EXPECT_EQ(Calls("set_default_color"), 6u);

    Bool none(false);
    EXPECT_TRUE(Colour(none).empty());
    // The log was not cleared, so the six calls of the first colouring are counted in.
    EXPECT_EQ(Calls("set_default_color"), 12u) << "the per-object step runs without rules too";
}

TEST_F(ColorRules, HierarchyIsReadOnceAndEachIdExpandedOnce)
{
    LoadJson(Model);
    host.log.Clear();
    ColorTree tree(PluginId);
    EXPECT_EQ(tree.nodes.size(), 7u);
    // The leaves 103, 104 and 105 take three calls. The root, 100, 101 and 102 have children and
    // take two each, eight calls, so eleven in all.
    EXPECT_EQ(Calls("get_childs"), 3u + 2u * 4u) << "one call per leaf, two per object with children, the root included";
    EXPECT_EQ(tree.Root()->id, 1u);
    EXPECT_EQ(tree.nodes.at(103)->parent->id, 102u);
}

TEST_F(ColorRules, OneRedrawPerColouring)
{
    LoadSample();
    rules.Children.push_back(ColourRule({1005, 1004}, Red, true));
    struct Painter {
        static void Paint(void* data, ColorTree::Node* node, const predicate::Color& color)
        {
            set_object_color(static_cast<objects::Info*>(data)->PluginId, node->id, color.Color, 0);
        }
    };
    // The Begin and End pair has to enclose the colouring: fifteen colour calls then end in a
    // single invalidate.
    info.BeginColorUpdate();
    ForEachObjectColor(info, rules, &Painter::Paint, &info, &set_default_color);
    info.EndColorUpdate();
    EXPECT_EQ(Calls("invalidate"), 1u);
    EXPECT_EQ(Calls("set_object_color"), 15u) << "the storey and its fourteen objects";
}

} // namespace
