/*
 * Finds object colours in two breadth-first walks over the object tree. The first gives each
 * object its own colour from the rules and calls the step; the second fills the gaps from
 * ancestors and reports the coloured objects.
 */
#include "model/color_rules.h"

#include "model/object_info.h"

namespace predicate {

predicate::Color ColorOf(const predicate::Multi& rules, std::uint64_t id)
{
    // Runs from the back, so a later rule wins over an earlier one.
    for (auto rule = rules.Children.rbegin(); rule != rules.Children.rend(); ++rule) {
        const Predicate& candidate = **rule;
        if (candidate.Color.Color != NoColor && candidate.IsActive(false) && candidate.Check(id))
            return candidate.Color;
    }
    return predicate::Color();
}

void ForEachObjectColor(objects::Info& info, const predicate::Multi& rules, ObjectColorCallback callback, void* data,
                        ObjectStep step)
{
    ColorTree tree(info.PluginId);
    tree.Root()->color = predicate::Color();

    for (ColorTree::BFS_iterator walk(tree.Root()); !walk.Done(); walk.Advance()) {
        ColorTree::Node* node = walk.Current();
        node->color = ColorOf(rules, node->id);
        if (step)
            step(info.PluginId, node->id);
    }

    // Breadth-first, so that every ancestor already holds what it inherited.
    for (ColorTree::BFS_iterator walk(tree.Root()); !walk.Done(); walk.Advance()) {
        ColorTree::Node* node = walk.Current();
        if (node->color.Color == NoColor) {
            for (ColorTree::Node* ancestor = node->parent; ancestor; ancestor = ancestor->parent) {
                // An ancestor whose colour is for itself alone is passed over: below a blue parent
                // of that kind and a red grandparent that colours its children, the object turns
                // red.
                if (ancestor->color.WithChildren) {
                    node->color.Color = ancestor->color.Color;
                    node->color.WithChildren = ancestor->color.WithChildren;
                    break;
                }
            }
        }
        if (node->color.Color != NoColor && callback)
            callback(data, node, node->color);
    }
}

} // namespace predicate
