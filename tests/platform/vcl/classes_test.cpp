/*
 * Exercises component ownership, collections, string lists and streams, comparing results mostly
 * as short strings. In the component tests, Probe objects append their life-cycle and removal
 * events to a shared Log, so a whole destruction order can be checked in one comparison. The Log
 * is declared before the probes that write to it, because they still do so while being destroyed.
 * Collection tests print items as "ID:x" pairs, which shows identity and position together. The
 * string list and stream tests check text, indexes, bytes on disk and the exception type raised
 * for bad input.
 */
#include "platform/vcl/classes.h"
#include "platform/vcl/streams.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"

#include <gtest/gtest.h>
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Records what happens to components in one shared log.
struct Log {
    std::vector<std::wstring> lines;
    // Joins the entries with single spaces; the first gets none because out is still empty, so
    // "~a" and "a<-b" give "~a a<-b".
    std::wstring joined() const
    {
        std::wstring out;
        for (const auto& line : lines)
            out += (out.empty() ? L"" : L" ") + line;
        return out;
    }
};

class Probe : public TComponent {
public:
    Probe(TComponent* owner, const std::wstring& name, Log& log) : TComponent(owner), log_(log)
    {
        SetName(name);
    }
    // Name() still works here, since the TComponent part is destroyed only after this body has
    // run.
    ~Probe() override { log_.lines.push_back(L"~" + Name()); }
    void AfterConstruction() override { log_.lines.push_back(L"after:" + Name() + L":" + UTF8ToString(ClassName())); }
    // The base version runs first, so the entry shows the state it leaves behind: ":destroying"
    // appears only if csDestroying is set by then.
    void BeforeDestruction() override
    {
        TComponent::BeforeDestruction();
        log_.lines.push_back(L"before:" + Name() + (HasState(csDestroying) ? L":destroying" : L""));
    }
    TComponent* watched = nullptr;

protected:
    // Writes "receiver<-removed" for removals only, so insertions leave no entry. A deleted
    // component's own destructor body may already have run by now, as "~b" before "outsider<-b"
    // shows below, so nothing beyond its TComponent part may be used. Clearing watched keeps it
    // from dangling.
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            log_.lines.push_back(Name() + L"<-" + component->Name());
            if (component == watched)
                watched = nullptr;
        }
    }

private:
    // A reference, so the Log has to outlive every Probe that uses it.
    Log& log_;
};

TEST(Component, OwnerKeepsOrderAndDestroysLastFirst)
{
    Log log;
    auto* owner = new Probe(nullptr, L"owner", log);
    auto* a = new Probe(owner, L"a", log);
    auto* b = new Probe(owner, L"b", log);
    new Probe(owner, L"c", log);
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);
    EXPECT_EQ(owner->Components(1), b);
    EXPECT_EQ(b->ComponentIndex(), 1);
    // The lookup ignores case: "B" finds the component named "b".
    EXPECT_EQ(owner->FindComponent(L"B"), b);
    EXPECT_EQ(owner->FindComponent(L"zz"), nullptr);
    EXPECT_THROW(owner->Components(3), EListError);

    // No "owner<-c" entry is expected: the owner's Probe part is gone by then, so the override
    // above can no longer be reached through it.
    delete owner;
    // BeforeDestruction sees the whole object; the owned components go
    // after the owner's own destructor body, last first, and the living
    // siblings hear of each removal.
    EXPECT_EQ(log.joined(),
              L"before:owner:destroying ~owner a<-c b<-c before:c:destroying ~c a<-b before:b:destroying ~b "
              L"before:a:destroying ~a");
}

TEST(Component, DeletingAnOwnedComponentTellsTheFamilyAndWatchers)
{
    Log log;
    Probe owner(nullptr, L"owner", log);
    auto* a = new Probe(&owner, L"a", log);
    auto* b = new Probe(&owner, L"b", log);
    Probe outsider(nullptr, L"outsider", log);
    outsider.watched = b;
    // The outsider shares no owner with b, so this registration is what brings it the removal
    // notice.
    outsider.FreeNotification(b);

    delete b;
    EXPECT_EQ(log.joined(), L"before:b:destroying ~b outsider<-b a<-b owner<-b");
    EXPECT_EQ(outsider.watched, nullptr);
    EXPECT_EQ(owner.ComponentCount(), 1);
    EXPECT_EQ(owner.Components(0), a);

    // The link works both ways: the watcher going away tells the watched.
    log.lines.clear();
    auto* watcher = new Probe(nullptr, L"watcher", log);
    watcher->FreeNotification(a);
    delete watcher;
    EXPECT_EQ(log.joined(), L"before:watcher:destroying ~watcher a<-watcher");
}

TEST(Component, NewObjectRunsAfterConstructionOnTheWholeObject)
{
    Log log;
    // The plain new used in the other tests logs no "after:" entry; NewObject adds that call once
    // the constructor is done, so the name and the final class are both known.
    Probe* p = NewObject<Probe>(nullptr, L"made", log);
    EXPECT_EQ(log.joined(), L"after:made:Probe");
    FreeAndNil(p);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(log.lines.back(), L"~made");
}

TEST(Component, NamesMustBeIdentifiersAndUniqueUnderOneOwner)
{
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName(L"Button1");
    auto* b = new TComponent(&owner);
    // "button1" clashes with "Button1" because case is ignored. The next two names fail as
    // identifiers: one starts with a digit, the other contains a space.
    EXPECT_THROW(b->SetName(L"button1"), EComponentError);
    EXPECT_THROW(b->SetName(L"1st"), EComponentError);
    EXPECT_THROW(b->SetName(L"a b"), EComponentError);
    b->SetName(L"_ok2");
    EXPECT_EQ(b->Name(), L"_ok2");
    // Moving a component between owners keeps the rule.
    TComponent other(nullptr);
    auto* c = new TComponent(&other);
    c->SetName(L"Button1");
    EXPECT_THROW(owner.InsertComponent(c), EComponentError);
    // Once removed, c has no owner to free it, so the test must delete it.
    other.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    delete c;
}

class Point : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    int x = 0;
    // Copies x but not the ID, so a target item keeps the ID its own collection gave it.
    void Assign(TPersistent* source) override
    {
        if (auto* p = dynamic_cast<Point*>(source))
            x = p->x;
        else
            TCollectionItem::Assign(source);
    }
};

class Points : public TCollection {
public:
    Points() : TCollection(CollectionItemClass<Point>()) {}
    // The cast holds because the constructor hands the collection Point as its item class.
    Point* At(int i) const { return static_cast<Point*>(Items(i)); }
    int updates = 0;

protected:
    void Update(TCollectionItem*) override { ++updates; }
};

std::string dump(const Points& points)
{
    std::string out;
    for (int i = 0; i < points.Count(); ++i)
        out += (i ? " " : "") + std::to_string(points.At(i)->ID()) + ":" + std::to_string(points.At(i)->x);
    return out;
}

TEST(Collection, IdsStayAndIndexMoves)
{
    Points points;
    for (int i = 0; i < 4; ++i)
        static_cast<Point*>(points.Add())->x = i * 10;
    EXPECT_EQ(dump(points), "0:0 1:10 2:20 3:30");
    points.Delete(1);
    static_cast<Point*>(points.Add())->x = 40;
    // IDs are never reused.
    EXPECT_EQ(dump(points), "0:0 2:20 3:30 4:40");
    // The last item moves to the front, giving IDs 4 0 2 3. Then the item at 1, ID 0, is sent to
    // 99, which is cut back to the last place: 4 2 3 0.
    points.At(3)->SetIndex(0);
    points.At(1)->SetIndex(99);
    EXPECT_EQ(dump(points), "4:40 2:20 3:30 0:0");
    EXPECT_EQ(points.FindItemID(3)->Index(), 2);
    EXPECT_EQ(points.FindItemID(1), nullptr);
    auto* inserted = static_cast<Point*>(points.Insert(1));
    EXPECT_EQ(inserted->Index(), 1);
    EXPECT_EQ(inserted->ID(), 5);
    EXPECT_THROW(points.Items(9), EListError);
    // Deleting the item itself takes it out of its collection.
    delete points.At(0);
    EXPECT_EQ(dump(points), "5:0 2:20 3:30 0:0");
}

TEST(Collection, AssignCopiesItemsAndUpdatesOnce)
{
    Points source, target;
    static_cast<Point*>(source.Add())->x = 7;
    static_cast<Point*>(source.Add())->x = 8;
    static_cast<Point*>(target.Add())->x = 1;
    // Reset so that only the notifications caused by Assign are counted.
    target.updates = 0;
    target.Assign(&source);
    // The old item with ID 0 is gone and numbering goes on from there, so the copies get 1 and 2
    // rather than the source's 0 and 1.
    EXPECT_EQ(dump(target), "1:7 2:8");
    EXPECT_EQ(target.updates, 1);
    TStringList list;
    EXPECT_THROW(target.Assign(&list), EConvertError);
}

TEST(StringList, SortedListsKeepOrderAndDuplicateRule)
{
    // Polish rules put "ą" between "a" and "b". Case does not decide the order either, so "C"
    // follows "b", and the second "b" is dropped under the list's initial duplicate rule.
    SetUserLocale("pl_PL");
    TStringList list;
    list.SetSorted(true);
    for (const wchar_t* s : {L"b", L"ą", L"a", L"C", L"b"})
        list.Add(s);
    EXPECT_EQ(list.Text(), L"a\r\ną\r\nb\r\nC\r\n");
    int index = -1;
    EXPECT_TRUE(list.Find(L"B", index));
    EXPECT_EQ(index, 2);
    // On a miss, index receives the place where the text would go: "bb" belongs after "b" at 2,
    // hence 3.
    EXPECT_FALSE(list.Find(L"bb", index));
    EXPECT_EQ(index, 3);
    // A sorted list refuses a caller's choice of position, which could break its order.
    EXPECT_THROW(list.Insert(0, L"x"), EStringListError);
    list.SetDuplicates(dupError);
    EXPECT_THROW(list.Add(L"a"), EStringListError);
    list.SetDuplicates(dupAccept);
    list.Add(L"a");
    EXPECT_EQ(list.Count(), 5);
    SetUserLocale("en_US");
}

TEST(StringList, EditingTextsNamesAndEvents)
{
    TStringList list;
    int changes = 0;
    list.OnChange = [&changes](TObject*) { ++changes; };
    // CR LF, a lone LF and a lone CR each end a line, and loading all four lines raises a single
    // change event.
    list.SetText(L"one\r\ntwo\nthree\rfour");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Count(), 4);
    // Move gives four,one,two,three; Exchange then swaps the middle two.
    list.Move(3, 0);
    list.Exchange(1, 2);
    EXPECT_EQ(list.CommaText(), L"four,two,one,three");
    list.SetValue(L"Color", L"FF00");
    EXPECT_EQ(list.Values(L"color"), L"FF00");
    // An empty value removes the whole line, so no "Color" entry shows up in the comma text below.
    list.SetValue(L"Color", L"");
    EXPECT_EQ(list.IndexOfName(L"Color"), -1);
    list.Add(L"with space");
    list.Add(L"quo\"te");
    // Items with a space or a quote are wrapped in quotes, and an inner quote is doubled.
    EXPECT_EQ(list.CommaText(), L"four,two,one,three,\"with space\",\"quo\"\"te\"");
    EXPECT_THROW(list.Get(10), EStringListError);
}

TEST(StringList, OwnedObjectsGoWithTheirLines)
{
    Log log;
    {
        // With true the list owns its objects: Delete frees x at once, and y goes when this inner
        // block ends, while the log is still alive.
        TStringList list(true);
        list.AddObject(L"x", new Probe(nullptr, L"x", log));
        list.AddObject(L"y", new Probe(nullptr, L"y", log));
        list.Delete(0);
        EXPECT_EQ(log.joined(), L"before:x:destroying ~x");
    }
    EXPECT_EQ(log.lines.back(), L"~y");
}

TEST(StringList, SavesAnsiLinesWithCrLf)
{
    const lumora_test::TempFolder folder;
    const auto path = folder.Path() / "strings.csv";
    TStringList list;
    list.Add(L"\"zażółć\";");
    list.Add(L"");
    list.SaveToFile(path.wstring());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each Polish letter is stored as one byte, as in Windows-1250, and the empty second line
    // still writes its own CR LF. The file is read in binary mode so that both characters stay
    // visible.
    EXPECT_EQ(bytes, "\"za\xBF\xF3\xB3\xE6\";\r\n\r\n");
    EXPECT_THROW(list.SaveToFile(L"/nonexistent-dir/x.csv"), EFCreateError);
}

TEST(Streams, MemoryStreamReadsOnlyWhatItHolds)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    stream.SetPosition(4);
    char buffer[8] = {};
    // Two of the six bytes remain after position 4, so Read returns a short count. The zeroed
    // buffer ends the string after "ef".
    EXPECT_EQ(stream.Read(buffer, 8), 2);
    EXPECT_EQ(std::string(buffer), "ef");
    stream.SetPosition(5);
    // ReadBuffer wants the full count or throws; from position 5 only one byte is left.
    EXPECT_THROW(stream.ReadBuffer(buffer, 2), EReadError);
    EXPECT_THROW(TFileStream(L"/nonexistent-dir/file", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(L"/nonexistent-dir/file", fmCreate), EFCreateError);
}

}  // namespace
