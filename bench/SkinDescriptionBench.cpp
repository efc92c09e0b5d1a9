// Reading a skin description of many numbered entries as a load does: the key list, then each
// entry by number through its field parser. A description is read once per load, whatever the
// number of keys (3,000 buttons took 18 s when every key read the file again).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "skin/IniFile.h"
#include "skin/SkinEntries.h"

namespace {

void ManyNumberedButtons(benchmark::State& state) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("Skin.ini").toStdString();
    {
        std::ofstream file(path);
        file << "[Screen]\nMain=back.bmp\n[BUTTONINFO]\n";
        for (int i = 1; i <= state.range(0); ++i) {
            file << i << "=BUTTON_" << i << ",strip.bmp," << i % 400 << ",10," << i % 400 + 20
                 << ",30,Hint,F\n";
        }
    }
    for (auto _ : state) {
        const CIniFile ini(path);  // one object per load, as the loader makes
        int buttons = 0;
        ForEachNumberedEntry(ini, "BUTTONINFO", [&buttons](const std::string& value) {
            buttons += ParseButtonEntry(value).rect.Width() > 0 ? 1 : 0;
        });
        benchmark::DoNotOptimize(buttons);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ManyNumberedButtons)->Arg(100)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
