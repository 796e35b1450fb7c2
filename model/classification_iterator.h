// The walk over the classification references of one object, as a forest:
// one root per classification system, its references nested below it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/abi/teskar_api.h"
#include "qd/smp_node.h"

namespace classification {

// A node of the forest with its payload.
template <class Data>
class Node : public Smp_Node, public Data {
};

// The display text of a classification system: "Name - Edition", or the
// name alone when the edition is empty.
std::wstring ClassificationText(const viewer::Classification& record);
// The display text of a reference: "Identification Name".
std::wstring ReferenceText(const viewer::ClassificationReference& record);

// Walks the references of one object. The forest and its index stay across
// objects, so a reference or system met once is never asked again from the
// host; each object only marks the nodes that belong to it.
class Iterator {
public:
    // The host's opaque handle of a reference or a system.
    using Handle = decltype(viewer::ClassificationReference{}.Handle);

    struct ClassificationReferenceData {
        bool IsClassification = false;
        // 1 while the node lies on the path from a reference of the
        // current object up to its system.
        std::int32_t Used = 0;
        union {
            viewer::ClassificationReference Reference;
            viewer::Classification Classification;
        } Data{};
        // The handle the node is indexed under.
        Handle Key{};
        // When the node was attached: siblings follow each other in this
        // order, since a node is only ever appended as the last one.
        std::uint64_t Order = 0;
    };
    using ClassificationNode = Node<ClassificationReferenceData>;

    int PluginId = 0;
    std::uint64_t ObjectId = 0;
    ClassificationNode* Root = nullptr;
    ClassificationNode* Current = nullptr;

    explicit Iterator(int pluginId);
    ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    // Builds the object's part of the forest and stands on its first node.
    void Begin(std::uint64_t objectId);
    // Whether the walk has no current node.
    bool Done() const { return Current == nullptr; }
    // Moves to the next node of the current object.
    void Next();
    // The reference of the current node; none on a system node.
    const viewer::ClassificationReference* Reference() const;
    // The system node the walk passed last; none before the first.
    const viewer::Classification* CurrentClassification() const;

private:
    ClassificationNode* NewNode(Handle key);
    void MarkUsed(ClassificationNode* node);
    void AddReference(const viewer::ClassificationReference& record);
    void Forget(ClassificationNode* subtree);
    void Attach(ClassificationNode* parent, ClassificationNode* child);
    void AttachRoot(ClassificationNode* system);

    ClassificationNode* currentClassification_ = nullptr;
    std::unordered_map<Handle, ClassificationNode*> index_;
    // The nodes marked for the current object, in the order of the walk;
    // cleared at the next Begin.
    std::vector<ClassificationNode*> marked_;
    std::size_t position_ = 0;
    std::uint64_t attachments_ = 0;
    std::vector<viewer::ClassificationReference> records_;
};

} // namespace classification
