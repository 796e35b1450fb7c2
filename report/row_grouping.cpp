// Arranging the object rows into the report tree: group rows, merged equal
// rows, spacing rows, counts, sums, theme colours and row numbers.
#include "report/exporter.h"

#include "qd/rounding.h"

#include <map>

namespace exporter {

namespace {

// Five themes of eight levels, 0x00BBGGRR; level 0 is white in every theme.
constexpr std::uint32_t theme_colors[5][8] = {
    {0xFFFFFF, 0xDEF1EB, 0xBCE4D8, 0x9BD7C4, 0x75BBA4, 0x3C9376, 0x28624F, 0x0F4433},  // green
    {0xFFFFFF, 0xF1E6DC, 0xE4CCB8, 0xD7B395, 0xB88D6A, 0x926036, 0x624024, 0x0D2542},  // blue
    {0xFFFFFF, 0xDBDCF2, 0xB7B8E6, 0x9496DA, 0x696BBB, 0x343696, 0x232563, 0x0A0C3B},  // red
    {0xFFFFFF, 0xD9E9FD, 0xB4D5FC, 0x8FBFFA, 0x5399EF, 0x0A6BE2, 0x064797, 0x002F68},  // orange
    {0xFFFFFF, 0xF3EEDA, 0xE8DEB7, 0xDCCD92, 0xBEAD66, 0x9B8631, 0x675921, 0x423709},  // teal
};

// Has as many cells as the model but none of its values, so code that indexes cells by column
// number works on it too.
xls::Row* NewRowLike(const xls::Row* model) { return new xls::Row(model->cells.size()); }

// Equal in the form the merge key hashes: texts exactly, numbers rounded to
// 6 decimals, yes/no by state.
bool SameForMerging(const xls::Value& a, const xls::Value& b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case xls::Value::Text: return a.text == b.text;
    case xls::Value::Number: return round_to_decimals(a.number, 6) == round_to_decimals(b.number, 6);
    case xls::Value::Bool: return (a.number != 0.0) == (b.number != 0.0);
    // Kinds are equal at this point, so two cells without a value count as the same.
    default: return true;
    }
}

}  // namespace

std::uint32_t Exporter::ThemeColor(int level) const
{
    // A theme outside the table means no theme colours at all, while a level outside it falls back
    // to level 0, which is white.
    if (Theme < 0 || Theme > 4)
        return xls::NotSet;
    if (level < 0 || level >= 8)
        level = 0;
    return theme_colors[Theme][level];
}

// The three darkest levels, 5 to 7, need white text.
std::uint32_t Exporter::ThemeFontColor(int level) { return level >= 5 && level <= 7 ? 0xFFFFFF : 0; }

// The order of the columns is the order of nesting: the first grouping column forms the outermost
// groups.
void Exporter::CollectGroupingColumns()
{
    grouping_columns.clear();
    for (std::size_t i = 0; i < Columns.Count(); ++i)
        if (Columns[i]->Grouping)
            grouping_columns.push_back(static_cast<unsigned>(i));
}

// Splits the rows by one grouping column per call and recurses with the next. When no grouping
// column is left, the rows themselves go under the parent. Without any grouping column the first
// call puts them straight under the root.
void Exporter::GroupRows(xls::Row* parent, const std::vector<xls::Row*>& rows, std::size_t level)
{
    const std::size_t levels = grouping_columns.size();
    if (level < levels) {
        const unsigned g = grouping_columns[level];
        // Counts down with depth, so outer groups get the darker levels. With three grouping
        // columns the outermost group has u = 3 and borders of levels 4 and 5; the innermost has u
        // = 1 and borders of levels 2 and 3.
        const int u = static_cast<int>(levels - level);
        xls::Borders borders;
        borders.left = borders.right = borders.bottom = {1, ThemeColor(u + 1)};
        borders.top = {2, ThemeColor(u + 2)};
        const std::uint32_t fill = ThemeColor(u);
        const std::uint32_t font = ThemeFontColor(u);

        // The map puts the groups in the order of their values, whatever the order of the objects;
        // inside a group the rows keep the order they came in.
        std::map<xls::Value, Group*, xls::ValueLess> groups;
        for (xls::Row* row : rows) {
            const xls::Value& key = row->cells[g].value;
            auto found = groups.find(key);
            if (found == groups.end()) {
                auto* group = new Group;
                group->row = new xls::Row(Columns.Count());
                group->row->SetGroupStyle(fill, font, borders);
                // A group row repeats the keys of the groups around it: at level 1 it shows the
                // values of the first two grouping columns.
                for (std::size_t k = 0; k <= level; ++k) {
                    const unsigned column = grouping_columns[k];
                    group->row->cells[column].value = row->cells[column].value;
                    group->row->cells[column].bold = true;
                }
                found = groups.emplace(key, group).first;
            }
            found->second->rows.push_back(row);
        }
        for (auto& [key, group] : groups) {
            GroupRows(group->row, group->rows, level + 1);
            group->row->unlink();
            parent->append_child(group->row);
            delete group;
        }
        // With the summary below, the parent of groups gets a closing spacing row too. With the
        // summary on top, spacing rows are added at the innermost level alone.
        if (ExtraSpacing && !SummaryOnTop && !parent->spacing_row)
            parent->spacing_row = static_cast<xls::Row*>(parent->append_child(NewRowLike(parent)));
        return;
    }

    for (xls::Row* row : rows) {
        row->unlink();
        parent->append_child(row);
    }
    // Merging looks at the children of this one parent, so equal rows in different groups stay
    // apart.
    if (Distinct)
        MergeDistinct(parent);
    if (ExtraSpacing && !parent->spacing_row)
        parent->spacing_row = static_cast<xls::Row*>(parent->append_child(NewRowLike(parent)));
}

bool Exporter::Takes_part_in_distinct(std::size_t column) const
{
    const Column* c = Columns[column];
    // Grouping columns are left out because they already agree among the rows of one group. A
    // summed column marked DontDistinct is left out so that rows differing in it can still merge;
    // the mark has no effect on a column that isn't summed.
    return !c->Grouping && !(c->Aggregation && c->DontDistinct);
}

std::uint64_t Exporter::DistinctKey(const xls::Row* row) const
{
    // The running hash is fed into the next one, so the result depends on the order of the
    // columns. It must skip the same columns as the comparison in MergeDistinct, or equal rows
    // would get different keys and never meet.
    std::uint64_t h = 1;
    for (std::size_t i = 0; i < row->cells.size() && i < Columns.Count(); ++i)
        if (Takes_part_in_distinct(i))
            h = xls::Value::Hash(row->cells[i].value, h);
    return h;
}

void Exporter::MergeDistinct(xls::Row* parent)
{
    // The hash finds candidates; the values decide, so rows whose texts only
    // hash alike ("ab","c" and "a","bc") stay apart.
    auto same_values = [this](const xls::Row* a, const xls::Row* b) {
        for (std::size_t i = 0; i < a->cells.size() && i < Columns.Count(); ++i) {
            if (!Takes_part_in_distinct(i))
                continue;
            if (!SameForMerging(a->cells[i].value, b->cells[i].value))
                return false;
        }
        return true;
    };

    // A multimap, because different rows may share a hash and each must remain available as a
    // holder for later rows.
    std::multimap<std::uint64_t, xls::Row*> firsts;
    xls::Row* child = parent->FirstChild();
    while (child) {
        // Read before the child moves, since unlinking and appending it changes its sibling links.
        xls::Row* following = child->NextSibling();
        if (child->IsClosingRowOf(parent)) {
            child = following;
            continue;
        }
        const std::uint64_t key = DistinctKey(child);
        xls::Row* holder = nullptr;
        for (auto [it, end] = firsts.equal_range(key); it != end; ++it)
            if (same_values(it->second, child)) {
                holder = it->second;
                break;
            }
        if (!holder) {
            firsts.emplace(key, child);
            // The first row of its kind becomes the holder and is marked even if no equal row
            // follows. The mark tells the later steps that this row stands for an object of its
            // own besides the children it collects.
            child->set_not_expandable(true);
        } else {
            child->unlink();
            holder->append_child(child);
        }
        child = following;
    }
}

// A holder counts itself as well as its merged children: with two of them it gets 3. A plain row
// without children answers 1 and its count cell is left untouched.
int CountRows(xls::Row* row)
{
    int n = 0;
    for (xls::Row* child = row->FirstChild(); child; child = child->NextSibling())
        if (!child->IsClosingRowOf(row))
            n += CountRows(child);
    if (row->is_not_expandable())
        n += 1;
    if (n == 0)
        return 1;
    row->count.value = xls::Value();
    row->count.value.AddNumber(n);
    return n;
}

// Text and yes/no values add nothing; they flag the cell and answer true, which passes the warning
// upwards. An empty cell is skipped without a warning.
bool AddToSum(xls::Row* row, unsigned column, double& sum)
{
    xls::Cell& cell = row->cells[column];
    switch (cell.value.kind) {
    case xls::Value::Number: sum += cell.value.number; return false;
    case xls::Value::Text:
    case xls::Value::Bool: cell.warning = true; return true;
    default: return false;
    }
}

namespace {

void SetNumber(xls::Cell& cell, double number)
{
    cell.value = xls::Value();
    cell.value.kind = xls::Value::Number;
    cell.value.number = number;
}

// Made when the first summed column asks for it and shared by the others. It goes in front of the
// spacing row, which has to stay last.
xls::Row* SummaryRowOf(xls::Row* row)
{
    if (!row->summary_row) {
        auto* summary = new xls::Row(row->cells.size());
        if (row->spacing_row)
            row->spacing_row->insert_before(summary);
        else
            row->append_child(summary);
        row->summary_row = summary;
    }
    return row->summary_row;
}

}  // namespace

// Works from the bottom up: a child with children is summed first, then its total is read from its
// own cell or, with the summary below, from its summary row. One cell that isn't a number marks
// the totals of all rows above it.
bool SumColumn(xls::Row* row, unsigned column, bool on_top)
{
    double sum = 0.0;
    bool warning = false;
    for (xls::Row* child = row->FirstChild(); child; child = child->NextSibling()) {
        if (child->IsClosingRowOf(row))
            continue;
        if (!child->first_child) {
            warning |= AddToSum(child, column, sum);
        } else {
            // The |= operator evaluates its right side even when the warning is already set, so no
            // subtree is skipped.
            warning |= SumColumn(child, column, on_top);
            xls::Row* total = on_top ? child : child->summary_row;
            if (total)
                warning |= AddToSum(total, column, sum);
        }
    }
    if (row->is_not_expandable()) {
        // The holder's own value joins the sum before the cell is overwritten: a holder of 2 with
        // merged rows of 3 and 4 becomes 9. A second run over the same tree would start from that
        // 9, so a column is summed once per build.
        warning |= AddToSum(row, column, sum);
        SetNumber(row->cells[column], sum);
    }
    xls::Row* target = on_top ? row : SummaryRowOf(row);
    const xls::Cell& source = row->cells[column];
    xls::Cell& cell = target->cells[column];
    SetNumber(cell, sum);
    cell.theme_fill_color = source.theme_fill_color;
    if (warning)
        cell.warning = true;
    else
        cell.theme_font_color = source.theme_font_color;
    if (!on_top) {
        cell.borders = source.borders;
        // Turns the frame of the group row upside down for the row that closes the group: its
        // heavier top line goes to the bottom, and the thin side line goes on top. The bottom must
        // be set first, because the next line overwrites the top.
        cell.borders.bottom = cell.borders.top;
        cell.borders.top = cell.borders.left;
    }
    return warning;
}

void Exporter::ComputeSums()
{
    for (std::size_t i = 0; i < Columns.Count(); ++i)
        if (Columns[i]->Aggregation)
            SumColumn(&Sheet.root, static_cast<unsigned>(i), SummaryOnTop);
    // Styled after the sums, because SumColumn copies the root's theme colours into the summary
    // row and would undo it. The root carries the total's fill with the summary on top and is
    // white otherwise.
    Sheet.root.SetStyle(SummaryOnTop ? TotalColor : 0xFFFFFF, xls::Borders());
    // The root has a summary row just when the summary is below and at least one column is summed.
    if (Sheet.root.summary_row)
        Sheet.root.summary_row->SetStyle(TotalColor, xls::Borders());
}

// The root gets an empty number and its children "1", "2" and so on; the second child of "1"
// becomes "1.2".
int NumberRows(xls::Row* row, const std::wstring& prefix)
{
    row->number.value = xls::Value();
    row->number.value.kind = xls::Value::Text;
    row->number.value.text = prefix;
    const std::wstring base = prefix.empty() ? prefix : prefix + L".";
    int j = 0;
    int leaves = 0;
    for (xls::Row* child = row->FirstChild(); child; child = child->NextSibling()) {
        // Summary and spacing rows are passed over before the counter moves, so they leave no gap
        // in the numbers.
        if (child->IsClosingRowOf(row))
            continue;
        leaves += NumberRows(child, base + std::to_wstring(++j));
    }
    // A row without numbered children is a leaf and counts as one. A holder with two merged rows
    // answers 2, unlike in CountRows, where it also counts itself.
    return leaves == 0 ? 1 : leaves;
}

}  // namespace exporter
