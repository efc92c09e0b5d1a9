// Reads a fuzzed skin description as the skin loader does: every numbered entry of every section
// through its field parser, and the rectangles and sizes the controls are made from.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "skin/IniFile.h"
#include "skin/SkinEntries.h"

namespace {

// Calls the size and conversion accessors on each parsed rectangle and discards the results, so
// whatever they compute from fuzzed fields runs under the sanitizers.
void Use(const SkinRect& rect) {
    rect.Width();
    rect.Height();
    rect.ToQRect();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One file per process, rewritten for each input, because CIniFile reads from a path.
    static const CFuzzFile input("Skin.ini");
    const CIniFile ini(input.Write(data, size));
    ini.GetString("Screen", "Main", "");
    SkinFields::ParseColor(ini.GetString("TRANSPARENT", "COLOR", ""));
    std::string control = ini.GetString("CONTROL", "CONTROL", "");
    // The CONTROL value is parsed as a bare rectangle, not as a numbered entry.
    Use(SkinFields::ParseRect(control));
    ForEachNumberedEntry(ini, "BUTTONINFO", [](const std::string& v) { Use(ParseButtonEntry(v).rect); });
    ForEachNumberedEntry(ini, "TASKBARBUTTON", [](const std::string& v) { Use(ParseButtonEntry(v).rect); });
    ForEachNumberedEntry(ini, "SLIDERINFO", [](const std::string& v) { Use(ParseSliderEntry(v).rect); });
    ForEachNumberedEntry(ini, "OPTIONINFO",
                         [](const std::string& v) { Use(ParseToggleEntry(v).button.rect); });
    ForEachNumberedEntry(ini, "CHECKINFO",
                         [](const std::string& v) { Use(ParseToggleEntry(v).button.rect); });
    ForEachNumberedEntry(ini, "LABELINFO", [](const std::string& v) { Use(ParseLabelEntry(v).rect); });
    ForEachNumberedEntry(ini, "EDITBOXINFO", [](const std::string& v) { Use(ParseEditEntry(v).rect); });
    ForEachNumberedEntry(ini, "LISTBOXINFO", [](const std::string& v) { Use(ParseListEntry(v).rect); });
    ForEachNumberedEntry(ini, "COMBOBOXINFO", [](const std::string& v) { Use(ParseComboEntry(v).rect); });
    const std::string caption = ini.GetString("CAPTION", "CAPTION", "");
    // An empty or missing caption is not handed to the label parser; only a present value is
    // parsed.
    if (!caption.empty()) {
        Use(ParseLabelEntry(caption).rect);
    }
    return 0;
}
