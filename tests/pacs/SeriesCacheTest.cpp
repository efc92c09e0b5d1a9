// The series cache without a server: completeness, whole instances only, and the bound.
#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <thread>

#include "common/TempDir.h"
#include "pacs/SeriesCache.h"

namespace {

// Stores `count` instances of `size` bytes and completes the series.
void Fill(CSeriesCache& cache, const std::string& key, int count, int size) {
    std::string error;
    ASSERT_TRUE(cache.Begin(key, error)) << error;
    for (int i = 0; i < count; ++i) {
        std::string path;
        ASSERT_TRUE(cache.Store(key, "1.2." + std::to_string(i), QByteArray(size, 'x'), path, error))
            << error;
    }
    ASSERT_TRUE(cache.Complete(key, error)) << error;
}

TEST(SeriesCache, ASeriesIsCachedOnlyOnceCompleteAndNamesAreSafe) {
    CTempDir folder;
    CSeriesCache cache(folder.Path());
    const std::string key = CSeriesCache::Key("dicom://PACS@h:104", "1.2", "1.2.3");
    EXPECT_EQ(key, CSeriesCache::Key("dicom://PACS@h:104", "1.2", "1.2.3"));
    EXPECT_NE(key, CSeriesCache::Key("dicom://OTHER@h:104", "1.2", "1.2.3"));
    std::string error;
    std::string path;
    ASSERT_TRUE(cache.Begin(key, error));
    // A name that is not a UID cannot leave the folder: it gets a number instead.
    ASSERT_TRUE(cache.Store(key, "../../escape", "abc", path, error)) << error;
    EXPECT_EQ(std::filesystem::path(path).parent_path(), std::filesystem::path(cache.Folder(key)));
    EXPECT_FALSE(cache.IsComplete(key));
    ASSERT_TRUE(cache.Complete(key, error));
    EXPECT_TRUE(cache.IsComplete(key));
    EXPECT_EQ(cache.Files(key).size(), 1u);
    // A new retrieval starts from nothing.
    ASSERT_TRUE(cache.Begin(key, error));
    EXPECT_FALSE(cache.IsComplete(key));
    EXPECT_TRUE(cache.Files(key).empty());
}

TEST(SeriesCache, TheLeastRecentlyUsedSeriesGoFirstAndTheNewOneStays) {
    CTempDir folder;
    // Room for two series of 10 kB.
    CSeriesCache cache(folder.Path(), 25 * 1000);
    const std::string a = CSeriesCache::Key("s", "1", "a");
    const std::string b = CSeriesCache::Key("s", "1", "b");
    const std::string c = CSeriesCache::Key("s", "1", "c");
    Fill(cache, a, 10, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Fill(cache, b, 10, 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    cache.Touch(a);  // a second open of `a`: `b` is now the least recently used
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Fill(cache, c, 10, 1000);
    EXPECT_TRUE(cache.IsComplete(a));
    EXPECT_FALSE(cache.IsComplete(b));
    EXPECT_FALSE(QDir(QString::fromStdString(cache.Folder(b))).exists());
    EXPECT_TRUE(cache.IsComplete(c));
    // A series larger than the whole cache still stays while it is the one in use.
    const std::string big = CSeriesCache::Key("s", "1", "big");
    Fill(cache, big, 30, 1000);
    EXPECT_TRUE(cache.IsComplete(big));
    EXPECT_FALSE(cache.IsComplete(a));
    EXPECT_FALSE(cache.IsComplete(c));
}

}  // namespace
