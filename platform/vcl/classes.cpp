/*
 * Provides the non-visual base of the component library: copying between objects, a tree of owned
 * components, collections and string lists. Assign asks the target first and then the source
 * through AssignTo, ending in an exception if neither knows the other. Components report
 * insertions and removals down the owner's tree and across free-notification links, so pointers
 * can be dropped before an object dies. Collections and string lists count nested BeginUpdate
 * calls and report the change when the outermost EndUpdate brings the count to zero, so the calls
 * must be paired.
 */
#include "platform/vcl/classes.h"

#include "platform/vcl/published.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"

#include <algorithm>
#include <cwctype>

namespace {

// Compares by the user's locale. The lengths are passed along, so the texts need no terminator,
// and a failed comparison counts as not equal.
bool same_text_ignore_case(const std::wstring& a, const std::wstring& b)
{
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

// Accepts ASCII letters, digits and underscores, with no digit in front: "Button1" passes,
// "1Button" does not. Empty fails here, so SetName tests for it beforehand.
bool is_ident(const std::wstring& name)
{
    if (name.empty())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        wchar_t c = name[i];
        bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
        bool digit = c >= L'0' && c <= L'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

// Takes out every occurrence and keeps the order of the rest. The object pointed to is not
// deleted, and a value that is absent does no harm.
template <class T>
void erase_value(std::vector<T*>& list, T* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

// Assigns a source of the same family (a collection, a string list) inside
// one update; any other source goes to the plain persistent Assign.
template <class T, class Copy>
void assign_from_family(T& self, TPersistent* source, Copy copy)
{
    auto* other = dynamic_cast<T*>(source);
    if (!other) {
        // The qualified name avoids the virtual call, which would come straight back to the
        // override that called this helper.
        self.TPersistent::Assign(source);
        return;
    }
    // The copy functions clear the target first, so assigning an object to itself would empty it.
    if (other == &self)
        return;
    self.BeginUpdate();
    try {
        copy(*other);
    } catch (...) {
        // Without this the update count would stay above zero after an exception and later changes
        // would go unreported.
        self.EndUpdate();
        throw;
    }
    self.EndUpdate();
}

}  // namespace

// TPersistent

void TPersistent::Assign(TPersistent* source)
{
    // Turns the request round: the source gets the chance to write itself into this object. A
    // class can therefore support a copy by overriding Assign on the target or AssignTo on the
    // source.
    if (source)
        source->AssignTo(this);
    else
        AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest)
{
    // Called on the destination, so that the message names the source as "from" and the
    // destination as "to".
    dest->AssignError(this);
}

void TPersistent::AssignError(TPersistent* source)
{
    std::string from = source ? source->ClassName() : "nil";
    throw EConvertError(L"Cannot assign a " + UTF8ToString(from) + L" to a " + UTF8ToString(ClassName()));
}

const TClassInfo* TPersistent::ClassInfo() const
{
    static const TClassInfo info("TPersistent", nullptr);
    return &info;
}

// TComponent

TComponent::TComponent(TComponent* owner)
{
    // Runs before any derived constructor, so an opInsert handler must not rely on the derived
    // part of the new component. The name is still empty here, so no name clash can arise.
    if (owner)
        owner->InsertComponent(this);
}

// The order matters: mark the tree, tell the linked components, destroy the children, then leave
// the owner. By now the derived destructors have run, so listeners may use the pointer to drop
// their references but not the derived part.
TComponent::~TComponent()
{
    Destroying();
    // Those that asked to hear of this component's end hear it once.
    while (!free_notifies_.empty()) {
        // Both ends of the link are cut before the handler runs, so the loop gets shorter whatever
        // the handler does and the other side does not call back here later.
        TComponent* other = free_notifies_.back();
        free_notifies_.pop_back();
        erase_value(other->free_notifies_, this);
        // The owner is skipped because RemoveComponent below notifies it.
        if (other != owner_)
            other->Notification(this, opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction()
{
    Destroying();
}

void TComponent::Destroying()
{
    // The flag ends the walk early when the tree is marked a second time, as happens when
    // BeforeDestruction is followed by the destructor.
    if (state_ & csDestroying)
        return;
    state_ |= csDestroying;
    for (TComponent* component : components_)
        component->Destroying();
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
    return components_[static_cast<std::size_t>(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    auto& list = owner_->components_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TComponent* TComponent::FindComponent(const std::wstring& name) const
{
    // Components without a name are normal, so an empty name must not match the first of them. The
    // search covers direct children, not theirs.
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (same_text_ignore_case(component->name_, name))
            return component;
    return nullptr;
}

void TComponent::SetName(const std::wstring& name)
{
    // This test respects letter case, so renaming "ok" to "OK" goes on to the checks below.
    if (name == name_)
        return;
    if (!name.empty() && !is_ident(name))
        throw EComponentError(L"\"" + name + L"\" is not a valid component name");
    if (owner_ && !name.empty()) {
        // FindComponent ignores case and may find this very component when just the case changes;
        // that is no clash.
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError(L"A component named " + name + L" already exists");
    }
    name_ = name;
}

void TComponent::InsertComponent(TComponent* component)
{
    if (!component || component->owner_ == this)
        return;
    // Checked before the old owner lets go, so a name clash leaves the component where it was.
    if (!component->name_.empty()) {
        TComponent* other = FindComponent(component->name_);
        if (other)
            throw EComponentError(L"A component named " + component->name_ + L" already exists");
    }
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    // Sent once the list and the owner pointer are set, so handlers see the finished state.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    // The owner and, through the base Notification, its whole family.
    Notification(component, opRemove);
    // Removed after the notification, so handlers still find the component in its owner's list.
    // The component itself is not deleted here.
    erase_value(components_, component);
    component->owner_ = nullptr;
}

void TComponent::DestroyComponents()
{
    // Reads the list afresh each round, since a destructor may remove further components.
    // RemoveComponent clears the owner first, so the destructor does not try to leave the owner a
    // second time.
    while (!components_.empty()) {
        TComponent* last = components_.back();
        RemoveComponent(last);
        delete last;
    }
}

// Records the link on both sides, so whichever component dies first tells the other. No link is
// needed to the own owner, which hears of the removal through RemoveComponent.
void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    if (owner_ && component == owner_)
        return;
    // Each side holds the other at most once, so asking repeatedly does not lead to repeated
    // notices.
    if (std::find(free_notifies_.begin(), free_notifies_.end(), component) == free_notifies_.end())
        free_notifies_.push_back(component);
    if (std::find(component->free_notifies_.begin(), component->free_notifies_.end(), this) ==
        component->free_notifies_.end())
        component->free_notifies_.push_back(this);
    state_ |= csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    erase_value(free_notifies_, component);
    erase_value(component->free_notifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    // Drops this component's own link to the one going away, so an override should call the base
    // to keep the list free of dead pointers.
    if (operation == opRemove && component)
        remove_notification(component);
    // Copy: a handler may remove components while we walk.
    std::vector<TComponent*> family = components_;
    for (TComponent* child : family)
        if (child != component)
            child->Notification(component, operation);
}

void TComponent::remove_notification(TComponent* component)
{
    erase_value(free_notifies_, component);
}

void TComponent::Loaded()
{
    state_ &= ~csLoading;
}

void TComponent::SetComponentState(TComponentState state, bool on)
{
    if (on)
        state_ |= state;
    else
        state_ &= ~state;
}

const TClassInfo* TComponent::ClassInfo() const
{
    // Built once, on the first call. The parent is asked by its qualified name; a virtual call
    // would enter this function again while the static is still being set up.
    static const TClassInfo info = TClassInfo::Of<TComponent>("TComponent", this->TPersistent::ClassInfo(), [](auto& p) {
        p.WideString("Name", &TComponent::Name, &TComponent::SetName).Stored(false);
        p.Integer("Tag", &TComponent::Tag, &TComponent::SetTag).Default(0);
    });
    return &info;
}

// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection)
{
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem()
{
    // The item leaves its collection by itself, so deleting an item is enough and Delete and Clear
    // need not touch the list.
    if (collection_)
        collection_->remove_item(this);
}

void TCollectionItem::SetCollection(TCollection* collection)
{
    // Staying in the same collection keeps ID and position; moving to another one appends the item
    // there and gives it a new ID.
    if (collection == collection_)
        return;
    if (collection_)
        collection_->remove_item(this);
    if (collection)
        collection->insert_item(this);
}

int TCollectionItem::Index() const
{
    if (!collection_)
        return -1;
    auto& items = collection_->items_;
    return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index)
{
    if (collection_)
        collection_->move_item(this, index);
}

std::wstring TCollectionItem::GetDisplayName() const
{
    return UTF8ToString(ClassName());
}

TPersistent* TCollectionItem::GetOwner()
{
    return collection_;
}

// Reports this item, or null for everything. During an update nothing is sent or remembered, as
// the outermost EndUpdate reports the whole collection.
void TCollectionItem::Changed(bool all)
{
    if (collection_ && collection_->update_count_ == 0)
        collection_->Update(all ? nullptr : this);
}

const TClassInfo* TCollectionItem::ClassInfo() const
{
    static const TClassInfo info("TCollectionItem", this->TPersistent::ClassInfo());
    return &info;
}

// TCollection

TCollection::TCollection(TCollectionItemClass item_class) : item_class_(std::move(item_class)) {}

TCollection::~TCollection()
{
    // Holds the count above zero: Clear takes it from 1 to 2 and back to 1, so Update is not
    // called during destruction.
    update_count_ = 1;
    Clear();
}

TCollectionItem* TCollection::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(L"List index out of bounds (" + std::to_wstring(index) + L")");
    return items_[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add()
{
    if (!item_class_)
        throw EInvalidOperation(L"The collection has no item class");
    // The item's constructor puts the item into this collection through insert_item, so it must
    // not be appended again here.
    TCollectionItem* item = item_class_(this);
    Changed();
    return item;
}

TCollectionItem* TCollection::Insert(int index)
{
    // Adding and moving would report separately; the update joins them into one call of Update.
    BeginUpdate();
    TCollectionItem* item = nullptr;
    try {
        item = Add();
        item->SetIndex(index);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return item;
}

void TCollection::Delete(int index)
{
    // Items checks the index and throws before anything is deleted.
    delete Items(index);
}

void TCollection::Clear()
{
    if (items_.empty())
        return;
    BeginUpdate();
    // Each destructor takes its item off the list through remove_item, which is what ends this
    // loop. Going from the back avoids shifting the others.
    while (!items_.empty())
        delete items_.back();
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int id) const
{
    for (TCollectionItem* item : items_)
        if (item->id_ == id)
            return item;
    return nullptr;
}

void TCollection::BeginUpdate()
{
    ++update_count_;
}

void TCollection::EndUpdate()
{
    // The first test keeps a surplus EndUpdate from taking the count below zero.
    if (update_count_ > 0 && --update_count_ == 0)
        Changed();
}

void TCollection::Changed()
{
    if (update_count_ == 0)
        Update(nullptr);
}

void TCollection::Assign(TPersistent* source)
{
    // The old items are destroyed and new ones made, each filled by its own Assign. IDs are not
    // copied: a collection that has given out 0 to 2 gives its first copy 3.
    assign_from_family(*this, source, [this](TCollection& other) {
        Clear();
        for (TCollectionItem* item : other.items_)
            Add()->Assign(item);
    });
}

void TCollection::insert_item(TCollectionItem* item)
{
    items_.push_back(item);
    item->collection_ = this;
    // The counter only goes up, so the ID of a deleted item does not come back. Collection and ID
    // are set before Notify, so a handler can use them.
    item->id_ = next_id_++;
    Notify(item, true);
}

void TCollection::remove_item(TCollectionItem* item)
{
    // Sent while the item is still listed, so a handler can ask for its index. When the item is
    // being deleted, its derived part is already gone.
    Notify(item, false);
    erase_value(items_, item);
    item->collection_ = nullptr;
    Changed();
}

void TCollection::move_item(TCollectionItem* item, int index)
{
    int current = item->Index();
    // Out-of-range positions are pulled in: with 4 items, -5 becomes 0 and 99 becomes 3.
    index = std::clamp(index, 0, Count() - 1);
    if (current == index || current < 0)
        return;
    items_.erase(items_.begin() + current);
    // The index is the final position, counted after the removal: moving A from 0 to 2 in A B C D
    // gives B C A D.
    items_.insert(items_.begin() + index, item);
    Changed();
}

const TClassInfo* TCollection::ClassInfo() const
{
    static const TClassInfo info("TCollection", this->TPersistent::ClassInfo());
    return &info;
}

// TStrings

void TStrings::Put(int index, const std::wstring& text)
{
    // Fetched before Delete, which takes the object pointer away with the line.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, text, object);
}

int TStrings::Add(const std::wstring& text)
{
    int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::AddObject(const std::wstring& text, TObject* object)
{
    // Uses the index that Add reports, since a sorted list picks the place itself. If the list
    // ignored a duplicate, the object goes to the line already there.
    int index = Add(text);
    PutObject(index, object);
    return index;
}

void TStrings::InsertObject(int index, const std::wstring& text, TObject* object)
{
    Insert(index, text);
    PutObject(index, object);
}

void TStrings::AddStrings(const TStrings& strings)
{
    BeginUpdate();
    for (int i = 0; i < strings.Count(); ++i)
        AddObject(strings.Get(i), strings.GetObject(i));
    EndUpdate();
}

int TStrings::CompareStrings(const std::wstring& a, const std::wstring& b) const
{
    // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking off 2 gives the usual
    // -1, 0 and 1.
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) - 2;
}

int TStrings::IndexOf(const std::wstring& text) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), text) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

int TStrings::IndexOfName(const std::wstring& name) const
{
    for (int i = 0; i < Count(); ++i) {
        std::wstring line = Get(i);
        std::size_t eq = line.find(L'=');
        // Lines without an equals sign have no name and are passed over. CompareStrings is
        // virtual, so a list's own case rule applies.
        if (eq != std::wstring::npos && CompareStrings(line.substr(0, eq), name) == 0)
            return i;
    }
    return -1;
}

void TStrings::Exchange(int a, int b)
{
    BeginUpdate();
    std::wstring text_a = Get(a);
    TObject* object_a = GetObject(a);
    Put(a, Get(b));
    PutObject(a, GetObject(b));
    Put(b, text_a);
    PutObject(b, object_a);
    EndUpdate();
}

void TStrings::Move(int from, int to)
{
    if (from == to)
        return;
    BeginUpdate();
    std::wstring text = Get(from);
    TObject* object = GetObject(from);
    Delete(from);
    // The target index counts after the removal, so the line ends up exactly at that position.
    InsertObject(to, text, object);
    EndUpdate();
}

std::wstring TStrings::Names(int index) const
{
    std::wstring line = Get(index);
    // The first equals sign divides the line: "a=b=c" has the name "a", and ValueFromIndex gives
    // "b=c".
    std::size_t eq = line.find(L'=');
    return eq == std::wstring::npos ? std::wstring() : line.substr(0, eq);
}

std::wstring TStrings::ValueFromIndex(int index) const
{
    std::wstring line = Get(index);
    std::size_t eq = line.find(L'=');
    return eq == std::wstring::npos ? std::wstring() : line.substr(eq + 1);
}

// A missing name and an empty value both give an empty text; IndexOfName tells them apart.
std::wstring TStrings::Values(const std::wstring& name) const
{
    int index = IndexOfName(name);
    return index < 0 ? std::wstring() : ValueFromIndex(index);
}

void TStrings::SetValue(const std::wstring& name, const std::wstring& value)
{
    int index = IndexOfName(name);
    // An empty value removes the line instead of storing "name=", and does nothing if the name is
    // not there.
    if (value.empty()) {
        if (index >= 0)
            Delete(index);
    } else if (index < 0) {
        Add(name + L"=" + value);
    } else {
        Put(index, name + L"=" + value);
    }
}

std::wstring TStrings::Text() const
{
    std::wstring out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += L"\r\n";
    }
    return out;
}

void TStrings::SetText(const std::wstring& text)
{
    BeginUpdate();
    Clear();
    // "a\r\n\nb" gives the three lines "a", "" and "b". A break at the very end adds no empty
    // line, so the output of Text reads back with the same number of lines.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        // CR followed by LF counts as one break and is skipped as a pair; a lone CR or LF moves on
        // by one.
        start = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
    }
    EndUpdate();
}

std::wstring TStrings::CommaText() const
{
    std::wstring out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            out += L',';
        std::wstring line = Get(i);
        // Empty lines are quoted too, or a list with one empty line would look like an empty list.
        // The lines a, b c and an empty one become a,"b c","".
        bool quote = line.empty() || line.find_first_of(L" ,\"\t\r\n") != std::wstring::npos;
        if (!quote) {
            out += line;
            continue;
        }
        out += L'"';
        for (wchar_t c : line) {
            // A quote inside a quoted line is doubled, so the closing one can be told from it.
            if (c == L'"')
                out += L'"';
            out += c;
        }
        out += L'"';
    }
    return out;
}

void TStrings::BeginUpdate()
{
    if (update_count_++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (update_count_ > 0 && --update_count_ == 0)
        SetUpdateState(false);
}

void TStrings::SaveToStream(TStream& stream) const
{
    // Gathers the whole text first, so the stream gets a single write.
    std::string bytes;
    for (int i = 0; i < Count(); ++i) {
        bytes += WideToAnsi(Get(i));
        bytes += "\r\n";
    }
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

void TStrings::SaveToFile(const std::wstring& file_name) const
{
    TFileStream file(file_name, fmCreate);
    SaveToStream(file);
}

void TStrings::Assign(TPersistent* source)
{
    assign_from_family(*this, source, [this](TStrings& other) {
        // Texts and objects are copied, but not settings: a sorted target stays sorted and places
        // the lines by its own rules.
        Clear();
        AddStrings(other);
    });
}

// Compares texts exactly, letter case included, unlike IndexOf in its usual setting. The objects
// are not compared.
bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

void TStrings::Error(const std::wstring& message, int index) const
{
    throw EStringListError(message + L" (" + std::to_wstring(index) + L")");
}

const TClassInfo* TStrings::ClassInfo() const
{
    static const TClassInfo info("TStrings", this->TPersistent::ClassInfo());
    return &info;
}

// TStringList

TStringList::~TStringList()
{
    // Handlers are cut off first, so Clear below does not call out from a list that is being
    // destroyed.
    OnChange = nullptr;
    OnChanging = nullptr;
    Clear();
}

void TStringList::check_index(int index) const
{
    if (index < 0 || index >= Count())
        Error(L"List index out of bounds", index);
}

std::wstring TStringList::Get(int index) const
{
    check_index(index);
    return items_[static_cast<std::size_t>(index)].text;
}

void TStringList::Put(int index, const std::wstring& text)
{
    // Find depends on the order, so a text in a sorted list cannot be replaced in place.
    if (sorted_)
        throw EStringListError(L"Operation not allowed on sorted list");
    check_index(index);
    Changing();
    items_[static_cast<std::size_t>(index)].text = text;
    Changed();
}

TObject* TStringList::GetObject(int index) const
{
    check_index(index);
    return items_[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object)
{
    check_index(index);
    Changing();
    items_[static_cast<std::size_t>(index)].object = object;
    Changed();
}

void TStringList::Insert(int index, const std::wstring& text)
{
    if (sorted_)
        throw EStringListError(L"Operation not allowed on sorted list");
    // An index equal to the count is allowed and appends.
    if (index < 0 || index > Count())
        Error(L"List index out of bounds", index);
    insert_item(index, text, nullptr);
}

// Makes no sorted check, because Add on a sorted list comes here with the place that Find gave it.
void TStringList::insert_item(int index, const std::wstring& text, TObject* object)
{
    Changing();
    items_.insert(items_.begin() + index, Item{text, object});
    Changed();
}

void TStringList::Delete(int index)
{
    check_index(index);
    Changing();
    // The object is deleted after its line is gone, so a destructor that looks at the list does
    // not meet a dying object.
    TObject* object = items_[static_cast<std::size_t>(index)].object;
    items_.erase(items_.begin() + index);
    if (owns_objects_)
        delete object;
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    Changing();
    std::vector<Item> old;
    // Empties the list before the objects are deleted, for the same reason as in Delete.
    old.swap(items_);
    if (owns_objects_)
        for (Item& item : old)
            delete item.object;
    Changed();
}

int TStringList::Add(const std::wstring& text)
{
    if (!sorted_) {
        int index = Count();
        insert_item(index, text, nullptr);
        return index;
    }
    int index = 0;
    // The duplicate setting counts only in a sorted list. On a match dupIgnore returns the index
    // of the existing line, dupError throws, and dupAccept inserts in front of the equal lines.
    if (Find(text, index)) {
        if (duplicates_ == dupIgnore)
            return index;
        if (duplicates_ == dupError)
            throw EStringListError(L"String list does not allow duplicates");
    }
    insert_item(index, text, nullptr);
    return index;
}

int TStringList::IndexOf(const std::wstring& text) const
{
    if (!sorted_)
        return TStrings::IndexOf(text);
    int index = 0;
    return Find(text, index) ? index : -1;
}

void TStringList::Exchange(int a, int b)
{
    check_index(a);
    check_index(b);
    Changing();
    // Swaps text and object together, with one pair of events rather than those of four separate
    // writes.
    std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    // Sorting comes before the flag is set, since binary search needs the order in place.
    // Switching it off leaves the lines as they stand.
    if (sorted)
        Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool value)
{
    if (value == case_sensitive_)
        return;
    case_sensitive_ = value;
    // The order depends on the case rule, so a sorted list must be sorted again before the next
    // search.
    if (sorted_)
        Sort();
}

// Searches for the first line not less than the text. In a, c, e the text "d" moves low to 2, then
// high to 1, and the answer is index 2, not found. The list must be in CompareStrings order.
bool TStringList::Find(const std::wstring& text, int& index) const
{
    int low = 0, high = Count() - 1;
    bool found = false;
    while (low <= high) {
        int mid = (low + high) / 2;
        int c = CompareStrings(items_[static_cast<std::size_t>(mid)].text, text);
        if (c < 0) {
            low = mid + 1;
        } else {
            high = mid - 1;
            if (c == 0) {
                found = true;
                // Without accepted duplicates one match is enough: low passes high and the loop
                // ends at mid. With them the search goes on to the left, to the first of the equal
                // lines.
                if (duplicates_ != dupAccept)
                    low = mid;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::Sort()
{
    CustomSort([](TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[static_cast<std::size_t>(a)].text, list.items_[static_cast<std::size_t>(b)].text);
    });
}

// The compare function gets positions in the list, not texts, and must give a consistent order.
// Fewer than two lines return at once, without events.
void TStringList::CustomSort(const std::function<int(TStringList&, int, int)>& compare)
{
    if (Count() < 2)
        return;
    Changing();
    // Sort a permutation, so the compare function sees the list as it stands.
    std::vector<int> order(items_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Stable, so lines that compare equal keep their earlier order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order)
        sorted.push_back(items_[static_cast<std::size_t>(i)]);
    items_.swap(sorted);
    Changed();
}

void TStringList::SetUpdateState(bool updating)
{
    // EndUpdate has already brought the count to zero when it gets here, so Changed passes its
    // test and OnChange fires once for the whole batch.
    if (updating)
        Changing();
    else
        Changed();
}

// Replaces the base rule with the list's own case setting. Searching, sorting and name lookup go
// through this function, so they agree on what is equal.
int TStringList::CompareStrings(const std::wstring& a, const std::wstring& b) const
{
    DWORD flags = case_sensitive_ ? 0 : NORM_IGNORECASE;
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                          static_cast<int>(b.size())) - 2;
}

void TStringList::Changed()
{
    // Stays quiet inside an update; the closing EndUpdate reports instead.
    if (UpdateCount() == 0 && OnChange)
        OnChange(this);
}

void TStringList::Changing()
{
    if (UpdateCount() == 0 && OnChanging)
        OnChanging(this);
}
