/*
 * Translates the numeric codes of the rule model to the texts of its XML form and back.
 * Operations, modes and gradient types use one table each in both directions, the position of a
 * name being its code. Kinds need a second table for reading, because some of their names belong
 * to two codes. Names are compared exactly, including case.
 */
#include "model/predicate_names.h"

#include <iterator>
#include <utility>

namespace predicate {

const wchar_t* const AndText = L"And";
const wchar_t* const OrText = L"Or";
const wchar_t* const TypeText = L"Type";

namespace {

// Indexed by the Kind enum, so a new kind needs its name at the position of its code. "Name"
// stands at 4 and 6 and "Bool" at 13 and 14, which is why the way back goes through KindLookup.
const wchar_t* const KindNames[] = {
    L"",        L"Entity",   L"SimpleProperty", L"Property", L"Name",    L"Description", L"Name",
    L"Value",   L"Set",      L"Material",       L"Selector", L"Include", L"Exclude",     L"Bool",
    L"Bool",    L"List",     L"Classification", L"ClassificationName",   L"ClassificationReference",
};

// The names that stand for a rule of their own, in lookup order. The member
// rules of property rules (6, 7, 8) are found by their place, and "Bool"
// reads as a disjunction until its type says otherwise.
const std::pair<const wchar_t*, int> KindLookup[] = {
    {L"Entity", pkEntity},
    {L"SimpleProperty", pkSimpleProperty},
    {L"Property", pkProperty},
    {L"Name", pkName},
    {L"Description", pkDescription},
    {L"Material", pkMaterial},
    {L"Bool", pkOr},
    {L"Selector", pkSelector},
    {L"Include", pkInclude},
    {L"Exclude", pkExclude},
    {L"List", pkList},
    {L"Classification", pkClassification},
    {L"ClassificationName", pkClassificationName},
    {L"ClassificationReference", pkClassificationReference},
};

// The order must follow the Operation enum; moving an entry would change the meaning of saved
// rules.
const wchar_t* const OperationNames[] = {
    L"Any", L"Equal", L"NotEqual", L"Match", L"NotMatch", L"Greater", L"GreaterEqual", L"Lower", L"LowerEqual",
};
const wchar_t* const ModeNames[] = {L"All", L"Active", L"Selected", L"Visible"};
const wchar_t* const GradientTypeNames[] = {L"Continuous", L"Discreet", L"List"};

template <std::size_t N>
std::wstring NameOf(const wchar_t* const (&names)[N], int code)
{
    // The sign is tested before the cast, since a negative code would turn into a huge index.
    return code >= 0 && static_cast<std::size_t>(code) < N ? names[code] : L"";
}

template <std::size_t N>
int CodeOf(const wchar_t* const (&names)[N], const std::wstring& name)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i])
            return static_cast<int>(i);
    }
    // An unknown name gets the code of the first entry: Any, All or Continuous. A caller that must
    // tell "All" from an unknown text has to compare the text itself, as ReadMode does.
    return 0;
}

}  // namespace

std::wstring KindName(int kind) { return NameOf(KindNames, kind); }

int KindFromName(const std::wstring& name)
{
    for (const auto& [text, kind] : KindLookup) {
        if (name == text)
            return kind;
    }
    return pkBase;
}

std::wstring OperationName(int operation) { return NameOf(OperationNames, operation); }
int OperationFromName(const std::wstring& name) { return CodeOf(OperationNames, name); }
std::wstring ModeName(int mode) { return NameOf(ModeNames, mode); }
int ModeFromName(const std::wstring& name) { return CodeOf(ModeNames, name); }
std::wstring GradientTypeName(int type) { return NameOf(GradientTypeNames, type); }
int GradientTypeFromName(const std::wstring& name) { return CodeOf(GradientTypeNames, name); }

}  // namespace predicate
