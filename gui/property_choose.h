// The property chooser: the modal dialog in which the user picks the model
// properties that become report columns, from a tree of groups and entries
// narrowed by a search filter, with check marks when several columns are
// added at once. Its options persist in the plugin's settings.
#pragma once

#include "model/mask_regex.h"
#include "windows/qd_window.h"
#include "qd/smp_node.h"
#include "report/column.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class QD_Panel;
class QD_custom_button;
class QD_tree_grid;
class Settings;
class TButton;
class TCheckBox;
class TEdit;
class TPopupMenu;
class TActionManager;
class TAction;
class TCustomImageList;
struct GridCellData;
struct GridSelectCell;

namespace gui {

// One row of the chooser's tree: a group row (depth 1, kind 7) or an entry.
class Node : public Smp_Node {
public:
    exporter::Property property;
    // A group row's state: 0 none, 1 all, 2 some of its entries chosen.
    int checkState = 0;
};

// Deletes a group node already linked under the holder when it ends with no
// children, so that empty groups never show.
template <class T>
class SmartNode {
public:
    explicit SmartNode(T* node) : node_(node) {}
    ~SmartNode()
    {
        if (node_ && !node_->first_child)
            delete node_;
    }
    SmartNode(const SmartNode&) = delete;
    SmartNode& operator=(const SmartNode&) = delete;
    T* operator->() const { return node_; }
    T* get() const { return node_; }

private:
    T* node_;
};

class TformPropertyChoose : public vcl_qd::Dialog {
public:
    // Adds columns: true when confirmed, with the chosen properties in out
    // (ticked entries the tree shows, or the selected one; maybe none).
    static bool ChooseProperties(std::vector<exporter::Property>& out, const exporter::Property& property,
                                 wchar_t initialFilter);
    // Changes the property set of a column: true when confirmed, with the
    // property replaced by the selected row's.
    static bool ChoosePropertySet(exporter::Property& property, wchar_t initialFilter);

    // Mode 0 one column, 1 the property set of a column, 2 several columns.
    TformPropertyChoose(int mode, const exporter::Property& property);
    ~TformPropertyChoose() override;

    // The result of modes 0 and 2: the chosen entries the tree shows, in
    // tree order, else the current row's property.
    void GetResult(std::vector<exporter::Property>& out) const;
    // The text with every match of the filter marked for highlighting.
    std::wstring Highlight(const std::wstring& text) const;
    // The property of the current row, or none.
    const exporter::Property* CurrentRowProperty() const;
    // Puts the text into the filter edit (which runs the filter).
    void SetFilterText(const std::wstring& text);
    // The tree as one line per row: group rows "[title]", entries
    // "name|set" with "*" when chosen.
    std::string DumpTree() const;

    // Event handlers.
    void formOnShow(TObject* sender);
    void filterEditOnChange(TObject* sender);
    void filterEditOnKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void filterEditOnKeyPress(TObject* sender, wchar_t& key);
    void buttonClearFilterClick(TObject* sender);
    void actionCaseSensitiveOnExecute(TObject* sender);
    void actionWholeWordsOnExecute(TObject* sender);
    void actionHighlightFilterOnExecute(TObject* sender);
    void actionSingleLineOnExecute(TObject* sender);
    void checkUsePropertySetsOnClick(TObject* sender);
    void checkShowAvailablePropOnClick(TObject* sender);
    void buttonOkOnClick(TObject* sender);
    void gridOnCellData(TObject* sender, GridCellData& cell);
    void gridOnClickHead(TObject* sender, int column, int row);
    void gridOnCheckboxClick(TObject* sender, const GridCellData& cell);
    void gridOnSelectCell(TObject* sender, GridSelectCell& select);
    void gridOnBeforeDblClick(TObject* sender);
    void gridOnKeyPress(TObject* sender, wchar_t& key);

    // The controls, for the design and for tests that drive the dialog.
    QD_Panel* panelFilter = nullptr;
    TEdit* filterEdit = nullptr;
    QD_tree_grid* grid = nullptr;
    TCheckBox* checkUsePropertySets = nullptr;
    TCheckBox* checkShowAvailableProp = nullptr;
    TButton* buttonOk = nullptr;
    TButton* buttonCancel = nullptr;
    QD_custom_button* buttonClearFilter = nullptr;
    QD_custom_button* buttonCaseSensitive = nullptr;
    QD_custom_button* buttonWholeWords = nullptr;
    QD_custom_button* buttonHighlightFilter = nullptr;
    QD_custom_button* buttonSingleLine = nullptr;
    TPopupMenu* popup = nullptr;
    TActionManager* actionManager = nullptr;
    TAction* actionClearFilter = nullptr;
    TAction* actionCaseSensitive = nullptr;
    TAction* actionWholeWords = nullptr;
    TAction* actionHighlightFilter = nullptr;
    TAction* actionSingleLine = nullptr;

    int Mode() const { return mode; }
    int HeaderCheckState() const { return headerCheckState; }
    const std::set<exporter::Property, exporter::PropertyLess>& Chosen() const { return chosen; }

private:
    // The chooser in its mode, shown modally with the filter started by the
    // typed character; null when there is no plugin or the user cancelled.
    static std::unique_ptr<TformPropertyChoose> Run(int mode, const exporter::Property& property, wchar_t initialFilter);
    void buildForm();
    void buildImages();
    void buildTree();
    void sortTree();
    void showTree();
    void setupGrid();
    void loadOptions();
    void runFilter();
    void updateOk();
    void updateCheckStates();
    bool passes(const exporter::Property& property, bool searchSet) const;
    bool rowAccepts(int row) const;
    bool isCurrent(const exporter::Property& property) const;
    bool isReportColumn(const exporter::Property& property) const;
    Node* nodeOfRow(int row) const;
    void rebuild();

    int mode;
    exporter::Property current;
    int headerCheckState = 0;
    Settings* settings;
    std::unique_ptr<MaskRegex> filter;
    Node holder;
    std::set<exporter::Property, exporter::PropertyLess> chosen;

    QD_Panel* panelFilterLabel = nullptr;
    QD_Panel* panelBottom = nullptr;
    QD_Panel* panelLine = nullptr;
    TCustomImageList* images = nullptr;
};

} // namespace gui
