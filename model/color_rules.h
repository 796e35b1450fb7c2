// Object colours from colour rules, with inheritance down the model's
// object hierarchy.
#pragma once

#include <cstdint>

#include "model/object_tree.h"
#include "model/predicate.h"

namespace objects {
class Info;
}

namespace predicate {

using ColorTree = cpp::ObjectTree<predicate::Color>;
// Receives (user data, node, effective colour) for every coloured object.
using ObjectColorCallback = void (*)(void* data, ColorTree::Node* node, const predicate::Color& color);
// Called with (plugin id, object id) for every object, after its own colour.
using ObjectStep = void (*)(int pluginId, std::uint64_t id);

// The object's own colour: that of the last rule with a colour that is
// active and accepts the object; no colour (applying to children) otherwise.
predicate::Color ColorOf(const predicate::Multi& rules, std::uint64_t id);

// Colours every object below the all-objects id: its own colour from the
// rules, else the colour of its nearest ancestor whose colour applies to
// children. The root is never tested.
void ForEachObjectColor(objects::Info& info, const predicate::Multi& rules, ObjectColorCallback callback, void* data,
                        ObjectStep step);

} // namespace predicate
