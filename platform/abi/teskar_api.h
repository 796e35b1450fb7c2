// The Teskar plugin interface as host and plugin both see it: the records
// exchanged across it, the callbacks a plugin registers, the type of every
// host function a plugin calls, and the list of every name a plugin binds.
//
// Records keep their historic field order and integer widths; pointers and
// handles are native. Texts are zero-terminated: wide (wchar_t) unless the
// field is a char pointer. Texts handed out by the host belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "platform/win/types.h"

namespace viewer {

// Interface version, exchanged by get_api_verion.
struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
};

// What a plugin tells the host about itself; texts belong to the plugin.
struct PluginInfo {
    const wchar_t* name = nullptr;
    const wchar_t* author = nullptr;
    const wchar_t* web = nullptr;
    const wchar_t* contact = nullptr;
    const wchar_t* reserved = nullptr;
    const wchar_t* folder = nullptr;
};

// Where the host placed a plugin's tab sheet page (on_tab_sheet_placement).
struct TabSheetPlacement {
    std::int32_t tabSheet = 0;
    HWND window = nullptr;
    std::int32_t clientWidth = 0;
    std::int32_t clientHeight = 0;
};

// The tab sheet that came to the front (on_tab_sheet_change).
struct TabSheet {
    std::int32_t tabSheet = 0;
    std::int32_t reserved = 0;
};

// Target of add_or_change_object_property: one property of one object.
struct PropertyKey {
    std::uint64_t objectId = 0;
    const wchar_t* setName = nullptr;
    const wchar_t* propertyName = nullptr;
};

// Value kinds of PropertyValue.
constexpr std::int32_t PropertyValueText = 0;
constexpr std::int32_t PropertyValueNumber = 1;

// Value of add_or_change_object_property.
struct PropertyValue {
    const wchar_t* name = nullptr;   // the same name as in the key
    std::int32_t reserved = 0;
    std::int32_t kind = 0;           // PropertyValueText or PropertyValueNumber
    const wchar_t* text = nullptr;   // kind text
    double number = 0.0;             // kind number
    const char* unit = nullptr;      // null: no unit
};

// Record kinds of PropertySetData.
constexpr std::int32_t RecordProperty = 0;
constexpr std::int32_t RecordPropertySet = 1;

// Value kinds of PropertySetData.
constexpr std::int32_t ValueNone = -1;
constexpr std::int32_t ValueText = 0;
constexpr std::int32_t ValueReal = 1;
constexpr std::int32_t ValueInteger = 2;
constexpr std::int32_t ValueBoolean = 3;

// One record of an object's flat property list (get_object_properties): a
// set record opens a property set, the property records after it belong to it.
struct PropertySetData {
    std::int32_t kind = 0;              // RecordPropertySet, RecordProperty, other: skip
    std::int32_t reserved0 = 0;
    std::uintptr_t reserved1 = 0;
    const wchar_t* name = nullptr;      // set name or property name
    std::uintptr_t reserved2 = 0;
    std::int32_t valueKind = ValueNone; // ValueNone ... ValueBoolean
    std::int32_t reserved3 = 0;
    const wchar_t* text = nullptr;      // ValueText
    double number = 0.0;                // ValueReal, ValueInteger, ValueBoolean (0: no)
    const char* unit = nullptr;         // null: no unit
    std::uintptr_t reserved4 = 0;
};

// One material layer of an object (get_object_materials3).
struct Material3 {
    std::uint64_t reserved0 = 0;
    const wchar_t* name = nullptr;
    std::uintptr_t reserved1 = 0;
    std::uint64_t reserved2 = 0;
    double thickness = 0.0;
    std::uint64_t reserved3 = 0;
};

// Object types of ObjectInfo.
constexpr std::int32_t ObjectProject = 1;

// Information record of one object (get_object_info).
struct ObjectInfo {
    std::int32_t type = 0;               // ObjectProject for a model file's project
    std::int32_t reserved0 = 0;
    const wchar_t* name = nullptr;
    const wchar_t* description = nullptr;
    const char* entity = nullptr;        // IFC class name
    const wchar_t* guid = nullptr;
    std::uintptr_t reserved1 = 0;
    std::uintptr_t reserved2 = 0;
};

// Extended information record of one object (get_object_info2).
struct ObjectInfo2 : ObjectInfo {
    const wchar_t* linkText = nullptr;   // names the object in object links
    std::uintptr_t reserved3 = 0;
};

// A classification reference (a code of a classification system).
struct ClassificationReference {
    void* Handle = nullptr;              // the host's handle of this reference
    void* Parent = nullptr;              // a broader reference or the system
    std::uintptr_t reserved0 = 0;
    const wchar_t* Identification = nullptr;
    const wchar_t* Name = nullptr;
    std::uint64_t reserved1 = 0;
};

// A classification system.
struct Classification {
    std::uint64_t reserved0 = 0;
    const wchar_t* Edition = nullptr;
    std::uintptr_t reserved1 = 0;
    const wchar_t* Name = nullptr;
    std::uintptr_t reserved2 = 0;
    std::uintptr_t reserved3 = 0;
    std::uint32_t reserved4 = 0;
    std::uint32_t reserved5 = 0;
};

// A point or direction in model space.
struct Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// The camera of the model view (get_direction_camera, set_direction_camera).
struct Camera {
    Vector3d position;
    Vector3d direction;
    Vector3d up;
    double scale = 0.0;
    std::int32_t mode = 0;
    std::int32_t reserved = 0;
};

// Position and size of the model view (get_view_rect).
struct ViewRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

// The current measurement (get_measure); its first byte is the measure type.
struct MeasureInfo {
    std::uint8_t type = 0;
    std::uint8_t reserved0[7] = {};
    double value = 0.0;                  // total of all measures
    std::uint64_t reserved1 = 0;
    std::uint64_t reserved2 = 0;
};

// One measure (get_detailed_measure_state).
struct MeasureRecord {
    double value = 0.0;
    double reserved = 0.0;
    std::uint64_t objectId = 0;
    std::uint64_t secondObjectId = 0;
};

static_assert(sizeof(Version) == 8);
static_assert(sizeof(Vector3d) == 24);
static_assert(sizeof(Camera) == 88);
static_assert(sizeof(ViewRect) == 16);
static_assert(sizeof(MeasureInfo) == 32);
static_assert(sizeof(MeasureRecord) == 32);

} // namespace viewer

namespace teskar {

// Callbacks a plugin hands to the host.
using NotifyCallback = void (*)();
using ClickCallback = void (*)();
using CanClearModelCallback = std::uint8_t (*)();
using DrawObjectClickCallback = void (*)();
using TabSheetPlacementCallback = void (*)(viewer::TabSheetPlacement* placement);
using TabSheetChangeCallback = void (*)(viewer::TabSheet* sheet);
using PluginMessageCallback = std::uint8_t (*)(std::int32_t first, std::int32_t second);

// Message-box styles and answers used across the interface.
constexpr std::int32_t MessageBoxError = 16;     // error icon, OK
constexpr std::int32_t MessageBoxQuestion = 36;  // question icon, Yes and No
constexpr std::int32_t MessageBoxOk = 1;
constexpr std::int32_t MessageBoxYes = 6;
constexpr std::int32_t MessageBoxNo = 7;

// The host functions a plugin calls: X(name, result, (parameters), (arguments)).
// Every function takes the plugin id first. List queries answer the total
// count without a buffer and the number written (at most the capacity) with one.
#define TESKAR_HOST_FUNCTIONS(X) \
    X(get_all_objects_id, std::uint64_t, (std::int32_t plugin), (plugin)) \
    X(get_selected_id, std::uint64_t, (std::int32_t plugin), (plugin)) \
    X(get_all_objects, std::int32_t, (std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity), (plugin, ids, capacity)) \
    X(get_selected, std::int32_t, (std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity), (plugin, ids, capacity)) \
    X(get_visible, std::int32_t, (std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity), (plugin, ids, capacity)) \
    X(get_active, std::int32_t, (std::int32_t plugin, std::uint64_t* ids, std::int32_t capacity), (plugin, ids, capacity)) \
    X(get_current_product, std::uint64_t, (std::int32_t plugin), (plugin)) \
    X(get_childs, std::int32_t, (std::int32_t plugin, std::uint64_t object, std::uint64_t* ids, std::int32_t capacity), (plugin, object, ids, capacity)) \
    X(get_object_info, void, (std::int32_t plugin, const std::uint64_t* ids, viewer::ObjectInfo* records, std::int32_t count), (plugin, ids, records, count)) \
    X(get_object_info2, void, (std::int32_t plugin, const std::uint64_t* ids, viewer::ObjectInfo2* records, std::int32_t count), (plugin, ids, records, count)) \
    X(get_object_materials3, std::int32_t, (std::int32_t plugin, std::uint64_t object, viewer::Material3* records, std::int32_t capacity), (plugin, object, records, capacity)) \
    X(get_object_properties, std::int32_t, (std::int32_t plugin, std::uint64_t object, std::int32_t flags, viewer::PropertySetData* records, std::int32_t capacity), (plugin, object, flags, records, capacity)) \
    X(add_or_change_object_property, void, (std::int32_t plugin, const viewer::PropertyKey* key, const viewer::PropertyValue* value), (plugin, key, value)) \
    X(first_geometry, std::uint8_t, (std::int32_t plugin, std::uint64_t object), (plugin, object)) \
    X(get_volume, double, (std::int32_t plugin, std::uint64_t object), (plugin, object)) \
    X(get_classifications, std::int32_t, (std::int32_t plugin, viewer::Classification* records, std::int32_t capacity), (plugin, records, capacity)) \
    X(get_classification_references, std::int32_t, (std::int32_t plugin, const wchar_t* classification, viewer::ClassificationReference* records, std::int32_t capacity), (plugin, classification, records, capacity)) \
    X(get_object_classification_references, std::int32_t, (std::int32_t plugin, std::uint64_t object, viewer::ClassificationReference* records, std::int32_t capacity), (plugin, object, records, capacity)) \
    X(get_classification_data, std::uint8_t, (std::int32_t plugin, void* handle, viewer::Classification* record), (plugin, handle, record)) \
    X(get_classification_reference_data, std::uint8_t, (std::int32_t plugin, void* handle, viewer::ClassificationReference* record), (plugin, handle, record)) \
    X(set_object_color, void, (std::int32_t plugin, std::uint64_t object, std::uint32_t color, std::uint8_t flag), (plugin, object, color, flag)) \
    X(set_object_default_color, void, (std::int32_t plugin, std::uint64_t object, std::uint8_t flag), (plugin, object, flag)) \
    X(set_default_color, void, (std::int32_t plugin, std::uint64_t object), (plugin, object)) \
    X(set_object_visible, void, (std::int32_t plugin, std::uint64_t object, std::int32_t visible, std::uint8_t flag), (plugin, object, visible, flag)) \
    X(select, void, (std::int32_t plugin, std::uint64_t object, std::uint8_t selected), (plugin, object, selected)) \
    X(unselect_openings, void, (std::int32_t plugin, std::uint64_t object), (plugin, object)) \
    X(select_many, void, (std::int32_t plugin, const std::uint64_t* ids, std::int32_t count, std::int32_t mode), (plugin, ids, count, mode)) \
    X(apply_select_rules, void, (std::int32_t plugin), (plugin)) \
    X(invalidate, void, (std::int32_t plugin), (plugin)) \
    X(zoom_to, void, (std::int32_t plugin, std::uint64_t object), (plugin, object)) \
    X(get_direction_camera, void, (std::int32_t plugin, viewer::Camera* camera), (plugin, camera)) \
    X(set_direction_camera, void, (std::int32_t plugin, const viewer::Camera* camera), (plugin, camera)) \
    X(get_view_rect, void, (std::int32_t plugin, viewer::ViewRect* rect), (plugin, rect)) \
    X(item_command, std::int32_t, (std::int32_t plugin, const wchar_t* item, const wchar_t* command), (plugin, item, command)) \
    X(render_screenshot, std::uint8_t, (std::int32_t plugin, std::int32_t width, std::int32_t height, std::uint8_t* pixels), (plugin, width, height, pixels)) \
    X(get_measure, void, (std::int32_t plugin, viewer::MeasureInfo* measure), (plugin, measure)) \
    X(get_measure_count, std::int32_t, (std::int32_t plugin), (plugin)) \
    X(get_detailed_measure_state, std::int32_t, (std::int32_t plugin, std::int32_t index, void* data, std::int32_t size, viewer::MeasureRecord* record), (plugin, index, data, size, record)) \
    X(get_loaded_ifc_path, const wchar_t*, (std::int32_t plugin), (plugin)) \
    X(need_save_tkf, void, (std::int32_t plugin, std::uint8_t changed), (plugin, changed)) \
    X(on_measure_change, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(can_clear_model, void, (std::int32_t plugin, teskar::CanClearModelCallback callback), (plugin, callback)) \
    X(on_model_clear, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_main_form_close, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_selection_change, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_hover, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_draw, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_draw_object_click, void, (std::int32_t plugin, teskar::DrawObjectClickCallback callback), (plugin, callback)) \
    X(on_context_menu, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_gallery_item_context_menu, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_tab_change, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_tab_sheet_placement, void, (std::int32_t plugin, teskar::TabSheetPlacementCallback callback), (plugin, callback)) \
    X(on_tab_sheet_change, void, (std::int32_t plugin, teskar::TabSheetChangeCallback callback), (plugin, callback)) \
    X(on_plugin_message, void, (std::int32_t plugin, teskar::PluginMessageCallback callback), (plugin, callback)) \
    X(on_property_change, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_object_list_changed, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_model_load, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(on_save_tkf, void, (std::int32_t plugin, teskar::NotifyCallback callback), (plugin, callback)) \
    X(clicked_button, std::int32_t, (std::int32_t plugin), (plugin)) \
    X(get_draw_object_id, std::int32_t, (std::int32_t plugin), (plugin)) \
    X(get_language, const wchar_t*, (std::int32_t plugin), (plugin)) \
    X(load_texts, std::uint8_t, (std::int32_t plugin, const wchar_t* path), (plugin, path)) \
    X(get_text, const wchar_t*, (std::int32_t plugin, const char* key), (plugin, key)) \
    X(create_group, std::int32_t, (std::int32_t plugin, std::int32_t flags, const wchar_t* caption), (plugin, flags, caption)) \
    X(create_button, std::int32_t, (std::int32_t plugin, std::int32_t group, teskar::ClickCallback click), (plugin, group, click)) \
    X(set_button_text, void, (std::int32_t plugin, std::int32_t button, const wchar_t* text, const wchar_t* hint), (plugin, button, text, hint)) \
    X(set_button_image, void, (std::int32_t plugin, std::int32_t button, const wchar_t* path), (plugin, button, path)) \
    X(set_button_small_image, void, (std::int32_t plugin, std::int32_t button, const wchar_t* path), (plugin, button, path)) \
    X(create_tab_sheet, std::int32_t, (std::int32_t plugin, const wchar_t* caption, std::uint8_t flags), (plugin, caption, flags)) \
    X(activate_tab_sheet, void, (std::int32_t plugin, std::int32_t tabSheet), (plugin, tabSheet)) \
    X(is_active_tab_sheet, std::uint8_t, (std::int32_t plugin, std::int32_t tabSheet), (plugin, tabSheet)) \
    X(add_context_button, void, (std::int32_t plugin, std::int32_t button), (plugin, button)) \
    X(get_gui_color, std::uint32_t, (std::int32_t plugin, std::int32_t index), (plugin, index)) \
    X(get_gui_theme, std::uint8_t, (std::int32_t plugin), (plugin)) \
    X(is_touch_mode, std::uint8_t, (std::int32_t plugin), (plugin)) \
    X(message_box, std::int32_t, (std::int32_t plugin, const wchar_t* caption, const wchar_t* text, std::int32_t style), (plugin, caption, text, style)) \
    X(set_open_dialog_params, void, (std::int32_t plugin, const wchar_t* filter, std::int32_t flags), (plugin, filter, flags)) \
    X(open_file_dialog, std::uint8_t, (std::int32_t plugin, std::uint8_t multiple), (plugin, multiple)) \
    X(get_open_dialog_file_nr, const wchar_t*, (std::int32_t plugin, std::int32_t index), (plugin, index)) \
    X(show_progress_bar, void, (std::int32_t plugin, std::uint8_t show, std::int32_t flags, const wchar_t* caption), (plugin, show, flags, caption)) \
    X(update_progress_bar, std::uint8_t, (std::int32_t plugin, std::int32_t position, const wchar_t* text, std::int32_t maximum, std::int32_t flags), (plugin, position, text, maximum, flags))

// Host names a plugin binds but does not call, in binding order.
#define TESKAR_UNUSED_HOST_FUNCTIONS(X) \
    X(set_color) X(set_color_object) X(use_selection_color) \
    X(treat_openings_as_normal_objects) X(set_visible) X(set_visible_object) \
    X(set_visible_many) X(set_visible_many_objects) X(retrieve_color) \
    X(assign_color) X(deactivate_color) X(set_object_color_rgb) \
    X(get_object_color) X(get_object_deafult_color) \
    X(add_color_to_transparency_list) X(get_transparency) \
    X(set_object_edge_color) X(set_object_edge_default_color) \
    X(set_object_active) X(zoom_to_in_view) X(zoom_to_box) X(get_camera_pos) \
    X(set_camera_pos) X(get_cutting_planes) X(set_cutting_planes) \
    X(get_draw_time) X(get_object_state) X(is_visible) X(is_transparent) \
    X(is_selected) X(is_active) X(has_representation) X(get_bounds) \
    X(get_offset) X(set_offset) X(get_all_branch_childrens) X(set_user_data) \
    X(get_user_data) X(get_project) X(get_building) X(get_storey) \
    X(get_parent) X(get_object_materials) X(get_object_materials2) \
    X(get_object_type_style) X(get_object_type_style2) X(get_layers) \
    X(get_layer_objects) X(get_zones) X(get_zones2) X(get_zone_objects) \
    X(get_systems) X(get_system_objects) X(get_groups) X(get_all_groups1) \
    X(get_group_objects) X(get_property_sets) X(get_properties) \
    X(get_properties2) X(filter_properties) X(select_property) \
    X(get_object_properties2) X(get_material_properties) \
    X(get_type_style_properties) X(delete_object_property_or_set) \
    X(get_projects_offsets) X(get_unit_factor) X(get_total_geometry_bounds) \
    X(get_geometry) X(get_geometry_color) X(get_geometry_edges) \
    X(next_geometry) X(get_object_corners) X(get_object_edges) \
    X(get_object_area) X(get_measure_v1) X(get_measure_objects) \
    X(get_measure_elements) X(clear_measure) X(set_measure_type) \
    X(get_centroid) X(get_total_area) X(get_measure_state) \
    X(set_measure_state) X(set_detailed_measure_state) \
    X(construct_measure_state) X(change_measure_state_density) \
    X(get_plugin_status) X(get_plugin_status2) X(send_plugin_massage) \
    X(get_project_path) X(extract_file_from_tkf) \
    X(get_loaded_ifc_files_count) X(get_loaded_ifc_filename) X(load_ifc) \
    X(load_ifc_from_buffer) X(add_ifc) X(calculate_object_id) \
    X(file_was_added) X(begin_read_tkf) X(read_tkf) X(get_tkf_size) \
    X(begin_write_tkf) X(write_tkf) X(begin_read_tkf_v2) X(read_tkf_v2) \
    X(save_tkf_sub_file_v2) X(get_tkf_dir_file_list_v2) X(get_tkf_size_v2) \
    X(begin_write_tkf_v2) X(write_tkf_v2) X(write_file_to_tkf_v2) \
    X(save_file) X(need_save_changes) X(get_clicked_pos) \
    X(get_clicked_normal) X(get_hovered_pos) X(get_dropped_pos) \
    X(set_hover_objects) X(set_draw_object_id) X(draw_point) X(draw_line) \
    X(draw_absolute_line) X(draw_image) X(draw_absolute_image) \
    X(draw_image_file) X(draw_absolute_image_file) X(draw_sphere) \
    X(create_intersection_solid) X(delete_solid) X(draw_solid) \
    X(get_solid_volume) X(get_solid_area) X(get_solid_center_point) \
    X(zoom_to_solids) X(zoom_to_objects) X(load_icon_image) X(draw_icon) \
    X(draw_label) X(get_element_pos) X(set_drag_mode) X(create_user_object) \
    X(delete_user_object) X(check_triangle) X(add_geometry_user_object) \
    X(delete_geometry_user_object) X(set_geometry_edges_user_object) \
    X(save_file_as) X(get_text_global) X(get_entity_type_name) \
    X(get_object_below_mouse) X(close_tab_sheet) X(show_tab_sheet) \
    X(create_tab) X(show_group) X(create_small_button) X(create_checkbox) \
    X(create_radio_button) X(create_dropdown_button) X(create_sub_button) \
    X(create_sub_button2) X(create_separator) X(add_button) X(add_separator) \
    X(set_button_shortcut) X(set_button_state) X(set_button_down) \
    X(set_button_guid) X(enable_button) X(show_button) \
    X(begin_control_group) X(add_context_button_with_separator) \
    X(clear_context_menu) X(create_gallery_button) X(set_gallery_style) \
    X(create_gallery_category) X(set_gallery_category_text) \
    X(set_gallery_category_style) X(delete_gallery_category) \
    X(create_gallery_item) X(set_gallery_item_text) \
    X(set_gallery_item_image) X(delete_gallery_item) X(clear_gallery) \
    X(is_center_view) X(get_active_tab) X(get_open_dialog_file_count) \
    X(set_save_dialog_params) X(set_save_dialog_default_extension) \
    X(save_dialog) X(get_save_dialog_name) X(show_ifc_structure_grid) \
    X(set_ribbon_state) X(set_grids_state) X(get_grids_state) \
    X(set_item_value) X(get_item_value) X(register_on_button_click) \
    X(get_view_state) X(set_view_state) X(set_screenshot_style) \
    X(get_2d_bounds) X(project_to_2d) X(recalc_cross_sections) \
    X(cross_sections_style) X(close_application) X(register_undo_action) \
    X(debug_test) X(tk_zip_add) X(tk_zip_get) X(tk_zip_get_file_length) \
    X(tk_zip_read_buffer) X(tk_zip_write_buffer) X(set_new_timer) \
    X(reset_timer)

// Host names bound by the second binding step.
#define TESKAR_EXTENSION_HOST_FUNCTIONS(X) \
    X(get_project_and_coordinate_center) X(get_properties3) \
    X(add_del_or_change_property)

// The type of each called host function: teskar::fn::get_text is
// const wchar_t*(std::int32_t plugin, const char* key).
namespace fn {
#define TESKAR_FUNCTION_TYPE(name, result, params, args) using name = result params;
TESKAR_HOST_FUNCTIONS(TESKAR_FUNCTION_TYPE)
#undef TESKAR_FUNCTION_TYPE
} // namespace fn

// Index of every bound name in BoundNames.
enum class Api : std::size_t {
#define TESKAR_CALLED_INDEX(name, result, params, args) name,
#define TESKAR_NAME_INDEX(name) name,
    TESKAR_HOST_FUNCTIONS(TESKAR_CALLED_INDEX)
    TESKAR_UNUSED_HOST_FUNCTIONS(TESKAR_NAME_INDEX)
    TESKAR_EXTENSION_HOST_FUNCTIONS(TESKAR_NAME_INDEX)
#undef TESKAR_CALLED_INDEX
#undef TESKAR_NAME_INDEX
    count
};

constexpr std::size_t Index(Api api) { return static_cast<std::size_t>(api); }

// The called functions come first, then the unused main names, then the
// names of the second binding step.
constexpr std::size_t CalledFunctionCount = Index(Api::set_color);
constexpr std::size_t MainBindingCount = Index(Api::get_project_and_coordinate_center);
constexpr std::size_t BoundNameCount = Index(Api::count);

// Every bound name, in the order of Api.
inline constexpr const char* BoundNames[BoundNameCount] = {
#define TESKAR_CALLED_NAME(name, result, params, args) #name,
#define TESKAR_NAME(name) #name,
    TESKAR_HOST_FUNCTIONS(TESKAR_CALLED_NAME)
    TESKAR_UNUSED_HOST_FUNCTIONS(TESKAR_NAME)
    TESKAR_EXTENSION_HOST_FUNCTIONS(TESKAR_NAME)
#undef TESKAR_CALLED_NAME
#undef TESKAR_NAME
};

static_assert(CalledFunctionCount == 81);
static_assert(BoundNameCount == 299);

// The registration functions, in the order a plugin makes them at load.
inline constexpr Api Registrations[] = {
    Api::on_measure_change, Api::can_clear_model, Api::on_model_clear,
    Api::on_main_form_close, Api::on_selection_change, Api::on_hover,
    Api::on_draw, Api::on_draw_object_click, Api::on_context_menu,
    Api::on_gallery_item_context_menu, Api::on_tab_change,
    Api::on_tab_sheet_placement, Api::on_tab_sheet_change,
    Api::on_plugin_message, Api::on_property_change,
    Api::on_object_list_changed, Api::on_model_load, Api::on_save_tkf,
};
static_assert(std::size(Registrations) == 18);

// The exports of a plugin library, as the host looks them up.
namespace plugin {
using DllEntryPoint = BOOL(HINSTANCE module, DWORD reason, void* reserved);
using get_api_verion = void(const viewer::Version* host, viewer::Version* plugin);
using get_plugin_info = void(viewer::PluginInfo* info);
using on_plugin_load = void(std::int32_t plugin, std::uint8_t flag, HWND parent);
using on_plugin_unload = void();
using on_gui_colors_change = void();
using on_drag_enter = std::int32_t(std::int32_t a, std::int32_t b, std::int32_t c);
using on_drag_over = std::int32_t(std::int32_t a, std::int32_t b, std::int32_t c);
using on_drop = std::int32_t(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
using on_model_load_v2 = std::int32_t(std::uint8_t flag);
using on_model_save_v2 = void();
using free_plugin = void();
} // namespace plugin

// Reasons of DllEntryPoint.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;
constexpr DWORD DLL_THREAD_ATTACH = 2;
constexpr DWORD DLL_THREAD_DETACH = 3;

} // namespace teskar
