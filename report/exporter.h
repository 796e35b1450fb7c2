// The report definition: which objects, which columns, the display options,
// and the sheet of its last build.
#pragma once

#include "model/classification_iterator.h"
#include "model/fast_iterator.h"
#include "model/material_iterator.h"
#include "model/object_info.h"
#include "model/predicate_selector.h"
#include "report/column.h"
#include "report/column_map.h"
#include "report/xls_sheet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace exporter {

// Progress of long report work: percent 0..100; false asks it to stop.
using ProgressCallback = bool (*)(void* data, int percent);

// One layer of an object, in the host's order.
struct Material {
    std::wstring Name;
    double Thickness = 0.0;
};

// File name and time stamp of one loaded project file.
struct ProjectInfo {
    std::wstring FileName;
    std::wstring TimeStamp;
};

// The rows of one group while rows are grouped.
struct Group {
    xls::Row* row = nullptr;
    std::vector<xls::Row*> rows;
};

// Defaults of the display options, shared with the settings.
struct Defaults {
    static constexpr bool SummaryOnTop = true;
    static constexpr bool ExtraSpacing = false;
    static constexpr bool UseColors = true;
    static constexpr bool UseUserColors = true;
    static constexpr bool AddColumnCount = true;
    static constexpr bool Distinct = false;
    static constexpr std::int32_t Theme = 0;
    static constexpr bool AddView = false;
    static constexpr std::int32_t View = 4;
    static constexpr bool ViewsOnSeparateSheet = false;
};

// The fill of the report's grand total (#C5D9F1 stored as 0x00BBGGRR).
constexpr std::uint32_t TotalColor = 0xF1D9C5;

class Exporter : public library::Object {
public:
    Exporter();
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;
    ~Exporter();

    // The options, identity, selector and columns; a load sets every option
    // (absent ones to their defaults) and marks the definition for a rebuild.
    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return L"Exporter"; }
    std::unique_ptr<library::Object> NewInstance() const override { return std::make_unique<Exporter>(); }

    predicate::Selector Selector;
    // What the property chooser offers over the objects in scope.
    objects::PropertyMap AvailableProperties;
    objects::MaterialSet AvailableMaterials;
    exporter::Columns Columns;

    bool SummaryOnTop = Defaults::SummaryOnTop;
    bool ExtraSpacing = Defaults::ExtraSpacing;
    bool UseColors = Defaults::UseColors;
    bool UseUserColors = Defaults::UseUserColors;
    bool AddColumnCount = Defaults::AddColumnCount;
    bool Distinct = Defaults::Distinct;
    std::int32_t Theme = Defaults::Theme;
    bool AddView = Defaults::AddView;
    std::int32_t View = Defaults::View;
    bool ViewsOnSeparateSheet = Defaults::ViewsOnSeparateSheet;

    std::wstring ProjectPath;
    std::int32_t NumberColumnWidth = 0;
    // Set by every change of the definition, cleared by a complete build.
    bool NeedsRebuild = true;
    xls::Sheet Sheet;
    std::vector<std::uint64_t> ObjectIds;
    // One row per object id while a build runs; the sheet's tree owns them
    // once they are grouped.
    std::vector<xls::Row*> ObjectRows;

    void ResetOptions();
    void SetDefaultColumns();
    void GatherAvailableProperties();
    const ProjectInfo* FirstProject();
    const ProjectInfo* NextProject();

    // Builds the sheet; the callback may stop the making of rows.
    void Build(ProgressCallback callback, void* data);
    bool IsHeavy() const;
    xls::Row* RowOfObject(std::uint64_t id) const;

    // Colours of the group rows.
    std::uint32_t ThemeColor(int level) const;
    static std::uint32_t ThemeFontColor(int level);

    // Steps of a build, in their order.
    void PrepareSheetColumns();
    void CollectObjects();
    void CollectObjectColors();
    void IndexColumns();
    bool CreateRows();
    void CollectGroupingColumns();
    void GroupRows(xls::Row* parent, const std::vector<xls::Row*>& rows, std::size_t level);
    void ComputeSums();
    void MapObjectRows();

    void MergeDistinct(xls::Row* parent);
    std::uint64_t DistinctKey(const xls::Row* row) const;

    // Cell values of one object row.
    bool ApplyObjectColor(xls::Row* row, std::uint64_t id);
    void FillPropertyCells(property::FastIterator& properties, xls::Row* row, std::uint64_t id);
    void FillComputedCells(xls::Row* row, std::uint64_t id);
    void FillClassificationCells(classification::Iterator& classifications, xls::Row* row, std::uint64_t id);
    void FillMaterialCells(material::Iterator& materials, xls::Row* row, std::uint64_t id);

private:
    static void StoreObjectColor(void* data, std::uint64_t id, const predicate::Color& color);
    bool ReportProgress(std::size_t i, std::size_t n);
    bool Takes_part_in_distinct(std::size_t column) const;

    std::vector<std::uint64_t> project_objects;
    std::size_t project_cursor = 0;
    ProjectInfo project_info;

    ColumnNoMap property_columns;
    ColumnNoMap classification_columns;
    ColumnNoMap material_columns;
    std::vector<unsigned> computed_columns;
    std::vector<unsigned> layer_columns;
    std::vector<unsigned> grouping_columns;

    ProgressCallback progress = nullptr;
    void* progress_data = nullptr;
    std::unordered_map<std::uint64_t, xls::Row*> object_row_map;
    std::unordered_map<std::uint64_t, predicate::Color> object_color_map;
};

// Counts objects under a row into its count cell.
int CountRows(xls::Row* row);
// Sums column i over a row's subtree; true when a non-number was met.
bool SumColumn(xls::Row* row, unsigned column, bool on_top);
bool AddToSum(xls::Row* row, unsigned column, double& sum);
// Numbers a row's subtree ("1", "1.2"); answers the number of leaves.
int NumberRows(xls::Row* row, const std::wstring& prefix);
// The gradient colour of one cell.
void ColorCell(xls::Row* row, unsigned column, const predicate::Gradient& gradient);
// Adds one host property value to a cell.
xls::Cell& PutPropertyValue(xls::Row* row, unsigned column, const viewer::PropertySetData& record, double factor);

}  // namespace exporter
