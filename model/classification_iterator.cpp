/*
 * Keeps one forest of classification nodes for all objects and, for the current object, a sorted
 * list of the nodes that belong to it. Begin clears the old marks, fetches the object's references
 * and hooks each into the forest, asking the host for parents until it meets a known node or a
 * system. It then sorts the marked nodes, and Next merely steps along that list. The index finds
 * nodes by handle, while the forest hanging from Root is what the destructor deletes.
 */
#include "model/classification_iterator.h"

#include <algorithm>

#include "model/object_value.h"
#include "base/host_api.h"

namespace classification {

namespace {

using ClassificationNode = Iterator::ClassificationNode;

// Whether a comes before b in a pre-order walk of the forest.
bool PrecedesInWalk(const ClassificationNode* a, const ClassificationNode* b)
{
    if (a == b)
        return false;
    const Smp_Node* x = a;
    const Smp_Node* y = b;
    // The deeper node climbs until both stand at the same depth: from depths 3 and 1, the first
    // climbs two levels.
    while (x->depth > y->depth)
        x = x->parent;
    while (y->depth > x->depth)
        y = y->parent;
    if (x == y)
        return a->depth < b->depth;  // an ancestor comes before its subtree
    // Climbs in step until the two are siblings. Roots count as siblings too, so nodes of
    // different systems are ordered by their systems.
    while (x->parent != y->parent) {
        x = x->parent;
        y = y->parent;
    }
    return static_cast<const ClassificationNode*>(x)->Order <
           static_cast<const ClassificationNode*>(y)->Order;
}

} // namespace

std::wstring ClassificationText(const viewer::Classification& record)
{
    std::wstring text = objects::TextOrEmpty(record.Name);
    const wchar_t* edition = objects::TextOrEmpty(record.Edition);
    if (*edition) {
        text += L" - ";
        text += edition;
    }
    return text;
}

// The space is written even when one part is empty, so a record without identification gives a
// text that starts with a space.
std::wstring ReferenceText(const viewer::ClassificationReference& record)
{
    std::wstring text = objects::TextOrEmpty(record.Identification);
    text += L' ';
    text += objects::TextOrEmpty(record.Name);
    return text;
}

Iterator::Iterator(int pluginId) : PluginId(pluginId)
{
    index_.rehash(8);
    index_.max_load_factor(4.0f);
}

Iterator::~Iterator()
{
    while (Root) {
        // Read before the delete, since the link goes away with the node.
        auto* next = static_cast<ClassificationNode*>(Root->next_sibling);
        delete Root;
        Root = next;
    }
}

// The node starts out as used but is not in marked_ yet. The caller must add it there once its
// chain has found a place in the forest, or the walk would miss it.
Iterator::ClassificationNode* Iterator::NewNode(Handle key)
{
    auto* node = new ClassificationNode;
    node->Key = key;
    node->Used = 1;
    index_[key] = node;
    return node;
}

// Stops at the first used node, because the ancestors of a used node are marked as well. This also
// keeps each node in marked_ only once, even when the host lists a reference twice.
void Iterator::MarkUsed(ClassificationNode* node)
{
    while (node && !node->Used) {
        node->Used = 1;
        marked_.push_back(node);
        node = static_cast<ClassificationNode*>(node->parent);
    }
}

void Iterator::Forget(ClassificationNode* subtree)
{
    // Takes the subtree's nodes out of the index while their keys can still be read. A node no
    // deeper than the start means the walk has left the subtree.
    for (Smp_Node* node = subtree; node; node = node->next()) {
        if (node != subtree && node->depth <= subtree->depth)
            break;
        index_.erase(static_cast<ClassificationNode*>(node)->Key);
    }
    delete subtree;
}

void Iterator::Attach(ClassificationNode* parent, ClassificationNode* child)
{
    // One counter serves all attachments, so a later sibling has the higher number, which
    // PrecedesInWalk relies on.
    child->Order = ++attachments_;
    parent->append_child(child);
}

void Iterator::AttachRoot(ClassificationNode* system)
{
    system->Order = ++attachments_;
    if (Root)
        Root->append_sibling(system);
    else
        Root = system;
}

void Iterator::AddReference(const viewer::ClassificationReference& record)
{
    auto known = index_.find(record.Handle);
    if (known != index_.end()) {
        MarkUsed(known->second);
        return;
    }
    // The nodes made for this record, lowest first.
    std::vector<ClassificationNode*> chain{NewNode(record.Handle)};
    chain.back()->Data.Reference = record;
    // Each round looks for the parent of the topmost new node. With A below B below system S, all
    // unknown, the rounds make B and then S, S becomes a root, and all three are marked.
    for (;;) {
        ClassificationNode* current = chain.back();
        Handle parentHandle = current->Data.Reference.Parent;
        auto parent = index_.find(parentHandle);
        if (parent != index_.end()) {
            // A parent made for this very record would close a loop.
            if (std::find(chain.begin(), chain.end(), parent->second) != chain.end())
                break;
            Attach(parent->second, current);
            MarkUsed(parent->second);
            marked_.insert(marked_.end(), chain.begin(), chain.end());
            return;
        }
        // Indexed before the host is asked about it, so that a parent handle leading back into
        // this chain is found by the next round's loop test.
        ClassificationNode* made = NewNode(parentHandle);
        Attach(made, current);
        chain.push_back(made);
        viewer::ClassificationReference reference{};
        // The handle does not tell its kind, so it is tried as a reference first and as a system
        // only when that fails.
        if (get_classification_reference_data(PluginId, parentHandle, &reference)) {
            made->Data.Reference = reference;
            continue;
        }
        viewer::Classification system{};
        if (get_classification_data(PluginId, parentHandle, &system)) {
            made->IsClassification = true;
            made->Data.Classification = system;
            AttachRoot(made);
            marked_.insert(marked_.end(), chain.begin(), chain.end());
            return;
        }
        break;
    }
    // The chain reaches nothing known: it is not part of the forest.
    Forget(chain.back());
}

void Iterator::Begin(std::uint64_t objectId)
{
    ObjectId = objectId;
    currentClassification_ = nullptr;
    // Must come before the new references are added: a mark left from the previous object would
    // stop MarkUsed early and keep the node out of the list.
    for (ClassificationNode* node : marked_)
        node->Used = 0;
    marked_.clear();

    records_.clear();
    // Without a buffer the call only gives the number of records, which sizes the buffer for the
    // second call.
    int count = get_object_classification_references(PluginId, objectId, nullptr, 0);
    if (count > 0) {
        records_.assign(static_cast<std::size_t>(count), viewer::ClassificationReference{});
        get_object_classification_references(PluginId, objectId, records_.data(), count);
    }
    for (const viewer::ClassificationReference& record : records_)
        AddReference(record);

    // The used nodes in the order a pre-order walk over the whole forest
    // meets them. Sorting only the object's own nodes keeps the walk from
    // stepping over every other reference the iterator has seen.
    std::sort(marked_.begin(), marked_.end(), PrecedesInWalk);
    position_ = 0;
    // Marks reach up to a root, and only systems become roots, so a walk that is not empty starts
    // on a system.
    Current = marked_.empty() ? nullptr : marked_.front();
    if (Current && Current->IsClassification)
        currentClassification_ = Current;
}

void Iterator::Next()
{
    if (!Current)
        return;
    ++position_;
    Current = position_ < marked_.size() ? marked_[position_] : nullptr;
    if (Current && Current->IsClassification)
        currentClassification_ = Current;
}

const viewer::ClassificationReference* Iterator::Reference() const
{
    // The payload is a union, so the kind must be checked before the reference is read.
    if (!Current || Current->IsClassification)
        return nullptr;
    return &Current->Data.Reference;
}

const viewer::Classification* Iterator::CurrentClassification() const
{
    return currentClassification_ ? &currentClassification_->Data.Classification : nullptr;
}

} // namespace classification
