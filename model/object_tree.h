// The model's object hierarchy as the host reports it below the all-objects
// id, with one payload per object.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "base/host_api.h"

namespace cpp {

template <class T>
class ObjectTree {
public:
    struct Node {
        std::uint64_t id = 0;
        Node* parent = nullptr;
        Node* first_child = nullptr;
        Node* next_sibling = nullptr;
        T color{};
    };

    // Visits the nodes breadth-first, level by level, without the root.
    class BFS_iterator {
    public:
        explicit BFS_iterator(Node* root)
        {
            if (root) {
                queue_.push_back(root);
                Advance();
            }
        }
        Node* Current() const { return queue_.empty() ? nullptr : queue_.front(); }
        bool Done() const { return queue_.empty(); }
        void Advance()
        {
            Node* front = queue_.front();
            if (front->first_child)
                queue_.push_back(front->first_child);
            if (front->next_sibling && front->parent)
                queue_.front() = front->next_sibling;
            else
                queue_.pop_front();
        }

    private:
        std::deque<Node*> queue_;
    };

    std::uint64_t root_id = 0;
    std::map<std::uint64_t, std::unique_ptr<Node>> nodes;

    // Reads the hierarchy from the host, expanding each id once: an id met
    // again, under a second parent or in a cycle, keeps its first place.
    explicit ObjectTree(int pluginId)
    {
        root_id = get_all_objects_id(pluginId);
        NodeOf(root_id);
        std::vector<std::uint64_t> pending{root_id};
        std::vector<std::uint64_t> children;
        while (!pending.empty()) {
            std::uint64_t id = pending.back();
            pending.pop_back();
            Node* node = NodeOf(id);
            int count = get_childs(pluginId, id, nullptr, 0);
            children.clear();
            if (count > 0) {
                children.resize(static_cast<std::size_t>(count));
                get_childs(pluginId, id, children.data(), count);
            }
            Node* previous = nullptr;
            for (std::uint64_t childId : children) {
                Node* child = NodeOf(childId);
                if (child->parent || child == Root())
                    continue;
                child->parent = node;
                if (!node->first_child)
                    node->first_child = child;
                if (previous)
                    previous->next_sibling = child;
                previous = child;
                pending.push_back(childId);
            }
        }
    }

    Node* Root() const { return nodes.at(root_id).get(); }

private:
    Node* NodeOf(std::uint64_t id)
    {
        std::unique_ptr<Node>& slot = nodes[id];
        if (!slot) {
            slot = std::make_unique<Node>();
            slot->id = id;
        }
        return slot.get();
    }
};

} // namespace cpp
