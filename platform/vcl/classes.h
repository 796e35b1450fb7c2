// Persistent objects, components with ownership and notification,
// collections and string lists. No Qt: the visual classes derive from
// TComponent.
#pragma once

#include "platform/vcl/system.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TStream;

using NativeInt = std::intptr_t;

// Event with only the sender.
using TNotifyEvent = std::function<void(TObject* sender)>;

// An object that can copy another and name its owner.
class TPersistent : public TObject {
public:
    // Copies the source into this object; EConvertError when the classes
    // do not know each other.
    virtual void Assign(TPersistent* source);
    // The object that owns this one (none for a plain persistent).
    virtual TPersistent* GetOwner() { return nullptr; }
    const TClassInfo* ClassInfo() const override;

protected:
    // Copies this object into the destination; the fallback of Assign.
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(TPersistent* source);
};

// What a notification reports.
enum TOperation { opInsert, opRemove };

// Component states (bits of TComponent::ComponentState).
using TComponentState = unsigned;
constexpr TComponentState csLoading = 1u << 0;
constexpr TComponentState csReading = 1u << 1;
constexpr TComponentState csWriting = 1u << 2;
constexpr TComponentState csDestroying = 1u << 3;
constexpr TComponentState csDesigning = 1u << 4;
constexpr TComponentState csAncestor = 1u << 5;
constexpr TComponentState csUpdating = 1u << 6;
constexpr TComponentState csFreeNotification = 1u << 7;

// A named persistent object that may own others. An owner destroys what it
// owns, last first; components that asked for it (FreeNotification) and the
// owner's whole family hear of every removal through Notification.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    const std::wstring& Name() const { return name_; }
    // A valid identifier, or empty; EComponentError for a bad name or one
    // that another component of the same owner has (letter case ignored).
    virtual void SetName(const std::wstring& name);
    NativeInt Tag() const { return tag_; }
    void SetTag(NativeInt tag) { tag_ = tag; }

    // Owned components, in the order they were inserted.
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const;
    // Position among the owner's components; -1 without owner.
    int ComponentIndex() const;
    // The owned component of that name (letter case ignored), or none.
    TComponent* FindComponent(const std::wstring& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Destroys every owned component, last first.
    void DestroyComponents();

    TComponentState ComponentState() const { return state_; }
    bool HasState(TComponentState state) const { return (state_ & state) != 0; }
    // Marks this component and what it owns as being destroyed.
    void Destroying();

    // Asks to hear (through Notification) when the component goes away;
    // the link works both ways.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Streaming calls it once every property has been read.
    virtual void Loaded();
    // Components streamed as children of this one (none by default).
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {}
    TPersistent* GetOwner() override { return owner_; }
    void BeforeDestruction() override;
    const TClassInfo* ClassInfo() const override;

    // Streaming sets and clears the reading, loading and writing states.
    void SetComponentState(TComponentState state, bool on);

protected:
    // A component was inserted or is being removed. The base forwards it
    // to every owned component.
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void remove_notification(TComponent* component);

    TComponent* owner_ = nullptr;
    std::wstring name_;
    NativeInt tag_ = 0;
    TComponentState state_ = 0;
    std::vector<TComponent*> components_;
    std::vector<TComponent*> free_notifies_;
};

class TCollection;

// One item of a collection: a stable ID (never reused within its
// collection) and a settable position.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item into another collection (or out of any, for none).
    void SetCollection(TCollection* collection);
    int ID() const { return id_; }
    int Index() const;
    // Moves the item to that position (clamped to the collection).
    void SetIndex(int index);
    virtual std::wstring GetDisplayName() const;
    TPersistent* GetOwner() override;
    const TClassInfo* ClassInfo() const override;

protected:
    // Tells the collection that this item (or, with all, everything) changed.
    void Changed(bool all);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

// Makes the items of a collection.
using TCollectionItemClass = std::function<TCollectionItem*(TCollection*)>;

// The item class T as a collection's item maker.
template <class T>
TCollectionItemClass CollectionItemClass()
{
    return [](TCollection* collection) -> TCollectionItem* { return new T(collection); };
}

// An ordered list of items of one class that it owns.
class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass item_class);
    ~TCollection() override;

    int Count() const { return static_cast<int>(items_.size()); }
    // EListError for an index out of range.
    TCollectionItem* Items(int index) const;
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    // The item with that ID, or none.
    TCollectionItem* FindItemID(int id) const;
    // Changes between these do not call Update until the outermost end.
    virtual void BeginUpdate();
    virtual void EndUpdate();
    int UpdateCount() const { return update_count_; }
    // Copies a collection's items (each through the item's Assign).
    void Assign(TPersistent* source) override;
    const TClassInfo* ClassInfo() const override;
    const TCollectionItemClass& ItemClass() const { return item_class_; }

protected:
    // An item changed (none: the whole collection).
    virtual void Update(TCollectionItem* item) {}
    // An item was added or is being removed.
    virtual void Notify(TCollectionItem* item, bool added) {}
    void Changed();

private:
    friend class TCollectionItem;
    void insert_item(TCollectionItem* item);
    void remove_item(TCollectionItem* item);
    void move_item(TCollectionItem* item, int index);

    TCollectionItemClass item_class_;
    std::vector<TCollectionItem*> items_;
    int next_id_ = 0;
    int update_count_ = 0;
};

// A collection that names an owner (streaming and Assign use it).
class TOwnedCollection : public TCollection {
public:
    TOwnedCollection(TPersistent* owner, TCollectionItemClass item_class)
        : TCollection(std::move(item_class)), owner_(owner) {}
    TPersistent* GetOwner() override { return owner_; }

private:
    TPersistent* owner_;
};

// How a sorted string list treats a text it already holds.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// A list of wide texts with an object pointer beside each.
class TStrings : public TPersistent {
public:
    virtual int Count() const = 0;
    virtual std::wstring Get(int index) const = 0;
    virtual void Put(int index, const std::wstring& text);
    virtual TObject* GetObject(int index) const { return nullptr; }
    virtual void PutObject(int index, TObject* object) {}
    virtual void Insert(int index, const std::wstring& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Adds at the end (at the sorted place in a sorted list); the index.
    virtual int Add(const std::wstring& text);
    int AddObject(const std::wstring& text, TObject* object);
    void InsertObject(int index, const std::wstring& text, TObject* object);
    void AddStrings(const TStrings& strings);
    // First index of the text (letter case ignored), -1 when none.
    virtual int IndexOf(const std::wstring& text) const;
    int IndexOfObject(const TObject* object) const;
    int IndexOfName(const std::wstring& name) const;
    virtual void Exchange(int a, int b);
    virtual void Move(int from, int to);

    std::wstring Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    // Name and value of a "name=value" line.
    std::wstring Names(int index) const;
    std::wstring ValueFromIndex(int index) const;
    std::wstring Values(const std::wstring& name) const;
    void SetValue(const std::wstring& name, const std::wstring& value);

    // The lines, each followed by CR LF.
    std::wstring Text() const;
    // Splits at CR LF, LF or CR.
    void SetText(const std::wstring& text);
    // Lines joined by commas; lines with blanks, commas or quotes quoted.
    std::wstring CommaText() const;

    // Change events are held back between these.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return update_count_; }

    // The lines in the ANSI code page, each followed by CR LF, no byte-order
    // mark. EFCreateError when the file cannot be made.
    void SaveToFile(const std::wstring& file_name) const;
    void SaveToStream(TStream& stream) const;

    void Assign(TPersistent* source) override;
    const TClassInfo* ClassInfo() const override;
    bool Equals(const TStrings& other) const;

protected:
    virtual void SetUpdateState(bool updating) {}
    [[noreturn]] void Error(const std::wstring& message, int index) const;
    virtual int CompareStrings(const std::wstring& a, const std::wstring& b) const;

private:
    int update_count_ = 0;
};

// The usual string list: may be sorted (by the user locale's collation),
// keep or refuse duplicates, own its objects and report changes.
class TStringList : public TStrings {
public:
    TStringList() = default;
    explicit TStringList(bool owns_objects) : owns_objects_(owns_objects) {}
    ~TStringList() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    std::wstring Get(int index) const override;
    void Put(int index, const std::wstring& text) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const std::wstring& text) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const std::wstring& text) override;
    int IndexOf(const std::wstring& text) const override;
    void Exchange(int a, int b) override;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return case_sensitive_; }
    void SetCaseSensitive(bool value);
    bool OwnsObjects() const { return owns_objects_; }
    void SetOwnsObjects(bool value) { owns_objects_ = value; }

    // Binary search of a sorted list: true when found; index is where the
    // text is or would go.
    bool Find(const std::wstring& text, int& index) const;
    virtual void Sort();
    // Sorts by a compare function answering negative, zero or positive.
    void CustomSort(const std::function<int(TStringList&, int, int)>& compare);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    void SetUpdateState(bool updating) override;
    int CompareStrings(const std::wstring& a, const std::wstring& b) const override;
    virtual void Changed();
    virtual void Changing();

private:
    struct Item {
        std::wstring text;
        TObject* object = nullptr;
    };
    void insert_item(int index, const std::wstring& text, TObject* object);
    void check_index(int index) const;

    std::vector<Item> items_;
    bool sorted_ = false;
    bool case_sensitive_ = false;
    bool owns_objects_ = false;
    TDuplicates duplicates_ = dupIgnore;
};
