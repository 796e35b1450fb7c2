// An in-process host for GoogleTest binaries built with lumora_test(... HOST):
// the test program exports the host functions, holds a teskar::Host, and lets
// a test load a model, queue dialog answers, set the viewer state, fire
// events, read the call log and bind the plugin's side of the interface.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "tests/support/temp_folder.h"

namespace lumora_test {

// The shipped sample model.
std::string SampleModelPath();


// A loaded copy of a small shared library under the given file name, so that
// module paths and data folders can be tested for any name. Unloaded with
// the object.
class TestModule {
public:
    TestModule(const std::filesystem::path& folder, const std::string& fileName);
    ~TestModule();
    HMODULE Handle() const { return handle_; }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
    HMODULE handle_ = nullptr;
};

class HostFixture : public ::testing::Test {
protected:
    HostFixture();

    // Loads a model from JSON text, or the shipped sample.
    void LoadModelJson(const std::string& json, const std::string& path = "test.ifc");
    void LoadSampleModel();

    // Binds the plugin's side of the interface to this program's exports.
    static void BindPluginSide();

    // Loads the plugin whose exports this test program carries.
    std::int32_t LoadInProcessPlugin();

    // The calls of one host function, as "name(args)" lines.
    std::vector<std::string> CallTexts(const std::string& name) const;
    // The names of the calls made since the log was last cleared.
    std::vector<std::string> CallNames() const { return host.log.Names(); }

    teskar::Host host;
};

} // namespace lumora_test
