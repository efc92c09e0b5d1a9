#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

// The fuzzed bytes as a file, for readers that take a path: one file in a private folder, rewritten
// for every input and removed with the folder when the process ends.
class CFuzzFile {
public:
    explicit CFuzzFile(const char* name) {
        std::string pattern = (std::filesystem::temp_directory_path() / "vitrinefuzz.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_folder = pattern;
        m_path = (m_folder / name).string();
    }
    ~CFuzzFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    const std::string& Write(const std::uint8_t* data, std::size_t size) const {
        std::ofstream file(m_path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return m_path;
    }

private:
    std::filesystem::path m_folder;
    std::string m_path;
};
