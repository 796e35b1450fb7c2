/*
 * Connects a test to the in-process host: models go into it, the plugin is loaded from the test
 * program itself, and calls are read back from its log. The test module is a separate helper that
 * loads a copied library.
 */
#include "tests/support/host_fixture.h"

#include "tests/support/source_tree.h"

#include <cstdlib>
#include <dlfcn.h>
#include <stdexcept>

#include "platform/win/module.h"
#include "base/host_api.h"

#ifndef LUMORA_TEST_MODULE_PATH
#error "the build gives the path of the test module"
#endif

namespace lumora_test {

std::string SampleModelPath()
{
    return SourceFile("samples/riverside_terrace.json");
}

TestModule::TestModule(const std::filesystem::path& folder, const std::string& fileName)
    : path_(folder / fileName)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(LUMORA_TEST_MODULE_PATH, path_, std::filesystem::copy_options::overwrite_existing);
    // Local binding keeps the symbols of several copies apart, though they all export the same
    // function.
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw std::runtime_error("cannot load " + path_.string());
}

TestModule::~TestModule()
{
    if (handle_)
        dlclose(handle_);
}

HostFixture::HostFixture()
{
    // Done in the constructor, so the host is already current when a derived fixture sets up.
    host.MakeCurrent();
}

void HostFixture::LoadModelJson(const std::string& json, const std::string& path)
{
    host.LoadModel(teskar::Model::Parse(json, path));
}

void HostFixture::LoadSampleModel()
{
    host.LoadModelFile(SampleModelPath());
}

void HostFixture::BindPluginSide()
{
    BindHostApi();
    BindHostApiExtensions();
}

std::int32_t HostFixture::LoadInProcessPlugin()
{
    // A null name answers the running program, which carries the plugin's exports.
    HMODULE program = GetModuleHandleW(nullptr);
    return host.LoadPlugin(program, teskar::PluginExports::Of(program));
}

std::vector<std::string> HostFixture::CallTexts(const std::string& name) const
{
    std::vector<std::string> texts;
    for (const teskar::Call& call : host.log.Named(name))
        texts.push_back(call.Text());
    return texts;
}

} // namespace lumora_test
