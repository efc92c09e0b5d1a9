#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Reads an INI file the way the platform's private-profile reader does: section and key names
// match without regard to case, a value is the text after the first "=" with surrounding blanks
// removed and one enclosing pair of quotation marks dropped. The file is read once, at the first
// call, and answers come from what was read then: make one object per load, because a skin switch
// rewrites the file between loads.
class CIniFile {
public:
    // Longest value returned, in characters (the read buffer holds one more for the terminator).
    static constexpr size_t kMaxValueLength = 2047;
    // Space for the key names of one section, each with its terminator, plus the list's own.
    static constexpr size_t kKeyListBuffer = 16384;

    explicit CIniFile(std::string path);

    const std::string& Path() const { return m_path; }

    // The key's value, or `defaultValue` when the section or the key is absent.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;

    // Replaces `keys` with the section's key names in file order; true when there was at least one.
    bool GetKeys(const std::string& section, std::vector<std::string>& keys) const;

    // One "key=value" line of a section.
    struct SEntry {
        std::string key;
        std::string value;
    };
    struct SSection {
        std::string name;
        std::vector<SEntry> entries;
        // Lower-case key to the index of its first line, for lookups in constant time.
        std::unordered_map<std::string, std::size_t> firstByKey;
    };

private:
    const SSection* FindSection(const std::string& section) const;

    std::string m_path;
    // The sections in file order, each name only once (the first section of a name counts).
    mutable std::optional<std::vector<SSection>> m_sections;
};
