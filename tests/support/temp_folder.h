// A fresh, empty folder under the system's temporary folder, removed with
// the object: where tests write their files and pictures.
#pragma once

#include <filesystem>
#include <string>

namespace lumora_test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    // Writes a file below the folder (folders on the way are made).
    std::filesystem::path Write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

} // namespace lumora_test
