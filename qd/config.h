// A non-visual component whose published properties persist in an XML file:
// constructed (through NewObject) it loads the file, deleted it saves it.
#pragma once

#include "platform/vcl/classes.h"

#include <string>

class QdBuff;
class TReader;
class TWriter;
class TStream;
class Xml_Tree_Node;

class QD_config : public TComponent {
public:
    explicit QD_config(const std::wstring& file_name);

    // A non-empty name replaces the kept one. A missing file leaves the
    // properties alone. A file that is not a settings file (not well-formed,
    // empty, or a root other than the "Object" element) leaves them too,
    // keeps a copy beside it (bad_copy: name.bad, or name.2.bad ... when
    // earlier copies are there) and still runs after_load: file_damaged.
    // A file that exists but cannot be opened (permissions), or a damaged
    // one that could not be copied, leaves them alone as well, and is never
    // saved over: file_unreadable.
    void load(const std::wstring& file_name = std::wstring());
    // A non-empty name replaces the kept one; nothing happens without a
    // name. Removes a temporary file a killed save left, writes the
    // properties into a new one beside the target, checks it and renames it
    // over the target; last_save_succeeded tells how it went. A file that
    // could not be read is kept: the save writes nothing and fails.
    void save(const std::wstring& file_name = std::wstring());
    // The XML of the published properties, from the declaration on.
    void save_to_buffer(QdBuff& buffer);

    const std::wstring& file_name() const { return file_name_; }
    bool last_save_succeeded() const { return last_save_succeeded_; }
    // Whether the last load found a file it could not open (or could not
    // keep a copy of).
    bool file_unreadable() const { return file_unreadable_; }
    // Whether the last load found a file that is not a settings file.
    bool file_damaged() const { return file_damaged_; }
    // Where the last load kept a copy of such a file; empty when none.
    const std::wstring& bad_copy() const { return bad_copy_; }

    void AfterConstruction() override;
    void BeforeDestruction() override;

protected:
    // Reads the properties (and owned components) from the root element.
    virtual void read_xml(Xml_Tree_Node* root);
    // Writes the component at that indentation level.
    virtual void write_xml(int level);
    // Runs after a load from an existing file; fixes up loaded values.
    virtual void after_load() {}

private:
    std::wstring file_name_;
    bool last_save_succeeded_ = true;
    bool file_unreadable_ = false;
    bool file_damaged_ = false;
    std::wstring bad_copy_;
};

// The component token stream as XML at the indentation level, through the
// XML writer's current output. The decimal separator is "." meanwhile.
void config_stream_to_xml(TStream& stream, int level);
// The element and what it holds as component tokens.
void config_read_object(TWriter& writer, Xml_Tree_Node* element);
void config_read_property(TWriter& writer, Xml_Tree_Node* element);
