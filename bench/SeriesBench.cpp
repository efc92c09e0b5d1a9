// Series of single-frame files: reading the headers of a 500-file 512 x 512 16-bit series,
// opening it through the control until its first slice is shown, and switching slices with the
// prefetch done and without. The series is written once into the benchmark data folder by the
// generator of tools/dicomgen, with shuffled file names. vitrine-export against dcmdump over
// the same files: bench/compare-peers --only Series.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <string>

#include "dicomgen/SyntheticSeries.h"
#include "viewer/ImageViewerControl.h"
#include "viewer/SeriesSet.h"

namespace {

constexpr int kSlices = 500;

std::string SeriesFolder() {
    const std::string folder = std::string(BENCH_DATA) + "/series500";
    if (!QFileInfo::exists(QString::fromStdString(folder + "/IM00500"))) {
        QDir().mkpath(QString::fromStdString(folder));
        CSyntheticSlices slices;
        slices.slices = kSlices;
        slices.shuffledNames = true;
        std::vector<std::string> names;
        std::string error;
        if (!WriteSyntheticSlices(folder, slices, names, error)) {
            std::fprintf(stderr, "cannot make %s: %s\n", folder.c_str(), error.c_str());
        }
    }
    return folder;
}

// Runs the event loop until `done` holds; false after ten seconds.
template <typename Condition>
bool RunUntil(const Condition& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 10000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Every header of the series, stacked and ordered (the worker's part of an open).
void SeriesReadHeaders(benchmark::State& state) {
    const std::string folder = SeriesFolder();
    for (auto _ : state) {
        const CSeriesSet set = ReadSeriesSet({folder});
        if (set.series.empty() || set.series[0]->PageCount() != kSlices) {
            state.SkipWithError("the series did not read whole");
            return;
        }
        benchmark::DoNotOptimize(set.series[0].get());
    }
}
BENCHMARK(SeriesReadHeaders)->Unit(benchmark::kMillisecond);

// From the start of the open to the first slice painted in an 800 x 800 view, as the window
// does it: headers on the worker, the first slice decoded by the page loader, then painted.
void SeriesOpenToFirstSlice(benchmark::State& state) {
    const std::string folder = SeriesFolder();
    for (auto _ : state) {
        CImageViewerControl control;
        control.resize(800, 800);
        control.show();
        const auto start = std::chrono::steady_clock::now();
        control.Open(folder);
        if (!RunUntil([&] { return control.IsPageShown(); })) {
            state.SkipWithError("the first slice did not show");
            return;
        }
        control.viewport()->repaint();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(SeriesOpenToFirstSlice)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One slice forwards, until it is painted. With argument 1 the slices ahead have had time to be
// prefetched, as when a user pages; with 0 the pages follow each other at once, so each slice
// is decoded on demand.
void SeriesPageSwitch(benchmark::State& state) {
    const bool prefetched = state.range(0) == 1;
    state.SetLabel(prefetched ? "prefetched" : "on demand");
    CImageViewerControl control;
    control.resize(800, 800);
    control.show();
    control.Open(SeriesFolder());
    if (!control.FinishReading() || !RunUntil([&] { return control.IsPageShown(); })) {
        state.SkipWithError(control.LastError().c_str());
        return;
    }
    int page = 1;
    for (auto _ : state) {
        if (prefetched) {
            state.PauseTiming();
            QElapsedTimer settle;
            settle.start();
            RunUntil([&] { return settle.elapsed() >= 20; });
            state.ResumeTiming();
        }
        page = page % control.PageCount() + 1;
        control.GoToPage(page);
        if (!RunUntil([&] { return control.IsPageShown(); })) {
            state.SkipWithError("the slice did not show");
            return;
        }
        control.viewport()->repaint();
    }
}
BENCHMARK(SeriesPageSwitch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
