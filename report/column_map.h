// Column look-up by title while a report is built.
#pragma once

#include <map>
#include <string>

namespace exporter {

// Ordered multimap from a column title (ordinal, case-sensitive) to column
// numbers, with the range of the last look-up.
class ColumnNoMap {
public:
    using Map = std::multimap<std::wstring, unsigned>;

    void Clear()
    {
        map.clear();
        found = {map.end(), map.end()};
    }
    void Add(const std::wstring& title, unsigned column) { map.emplace(title, column); }
    bool Empty() const { return map.empty(); }
    // Finds the columns of a title; true when there is at least one.
    bool Find(const std::wstring& title)
    {
        found = map.equal_range(title);
        return found.first != found.second;
    }
    // The columns of the last look-up.
    template <class F>
    void ForEachFound(F&& f) const
    {
        for (auto it = found.first; it != found.second; ++it)
            f(it->second);
    }

private:
    Map map;
    std::pair<Map::const_iterator, Map::const_iterator> found{map.end(), map.end()};
};

}  // namespace exporter
