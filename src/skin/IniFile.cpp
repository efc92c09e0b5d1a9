// Reading a skin description: every section once, then lookups in what was read.
#include "IniFile.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string Trim(const std::string& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Unquote(std::string value) {
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first) {
            return value.substr(1, value.size() - 2);
        }
    }
    return value;
}

std::string LowerCase(std::string text) {
    for (char& c : text) {
        c = Lower(c);
    }
    return text;
}

// Every section of the file, in order; a later section of a name already seen is left out.
std::vector<CIniFile::SSection> ReadSections(const std::string& path) {
    std::vector<CIniFile::SSection> sections;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return sections;
    }
    std::vector<std::string> seen;  // lower-case names
    CIniFile::SSection* current = nullptr;
    std::string line;
    bool firstLine = true;
    while (std::getline(file, line)) {
        if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            line.erase(0, 3);
        }
        firstLine = false;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';') {
            continue;
        }
        if (trimmed[0] == '[') {
            const size_t close = trimmed.find(']');
            const std::string name =
                Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            const std::string key = LowerCase(name);
            current = nullptr;
            if (std::find(seen.begin(), seen.end(), key) == seen.end()) {
                seen.push_back(key);
                sections.push_back({name, {}, {}});
                current = &sections.back();
            }
            continue;
        }
        const size_t equals = trimmed.find('=');
        if (current == nullptr || equals == std::string::npos) {
            continue;
        }
        CIniFile::SEntry entry{Trim(trimmed.substr(0, equals)), Unquote(Trim(trimmed.substr(equals + 1)))};
        current->firstByKey.emplace(LowerCase(entry.key), current->entries.size());
        current->entries.push_back(std::move(entry));
    }
    return sections;
}

}  // namespace

CIniFile::CIniFile(std::string path) : m_path(std::move(path)) {}

const CIniFile::SSection* CIniFile::FindSection(const std::string& section) const {
    if (!m_sections) {
        m_sections = ReadSections(m_path);
    }
    const std::string wanted = Trim(section);
    for (const SSection& candidate : *m_sections) {
        if (EqualNoCase(candidate.name, wanted)) {
            return &candidate;
        }
    }
    return nullptr;
}

std::string CIniFile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    std::string result = defaultValue;
    if (const SSection* found = FindSection(section)) {
        const auto entry = found->firstByKey.find(LowerCase(Trim(key)));
        if (entry != found->firstByKey.end()) {
            result = found->entries[entry->second].value;  // the first line with that key wins
        }
    }
    if (result.size() > kMaxValueLength) {
        result.resize(kMaxValueLength);
    }
    return result;
}

bool CIniFile::GetKeys(const std::string& section, std::vector<std::string>& keys) const {
    keys.clear();
    const SSection* found = FindSection(section);
    if (found == nullptr) {
        return false;
    }
    // Room left in the key buffer, keeping one place for the list's final terminator.
    size_t room = kKeyListBuffer - 1;
    for (const SEntry& entry : found->entries) {
        if (entry.key.empty()) {
            continue;
        }
        if (entry.key.size() + 1 > room) {
            // The platform cuts the name that no longer fits and stops there.
            if (room > 1) {
                keys.push_back(entry.key.substr(0, room - 1));
            }
            break;
        }
        keys.push_back(entry.key);
        room -= entry.key.size() + 1;
    }
    return !keys.empty();
}
