/*
 * Checks the key-value store. Values written through one instance are read back by another on the
 * same directory. A default-constructed instance keeps values only in memory. The shared standard
 * instance follows setStorageDirectory. Damaged or deeply nested files load as empty stores. Each
 * test works in its own temporary directory, so no file carries over between tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/TempDirectory.h"
#include "zidedova/platform/foundation/UserDefaults.h"

using namespace zidedova;
using namespace zidedova::foundation;

TEST(UserDefaults, PersistsAcrossInstancesInAPrivateFile) {
    test::TempDirectory dir;
    // The storage directory does not exist yet, so the store must create the nested path itself.
    std::string storage = dir.file("nested/store");
    {
        // Scoping the writer ends it before the reread, so the reread has only the file to go on,
        // including the removal of gone.
        UserDefaults defaults(storage);
        defaults.set("latitude", 30.0444);
        defaults.set("longitude", 31.2357);
        defaults.set("count", 3);
        defaults.set("flag", true);
        defaults.set("name", "Cairo");
        defaults.set("gone", "soon");
        defaults.removeObject("gone");
    }
    UserDefaults reread(storage);
    EXPECT_DOUBLE_EQ(reread.doubleValue("latitude"), 30.0444);
    EXPECT_DOUBLE_EQ(reread.doubleValue("longitude"), 31.2357);
    EXPECT_EQ(reread.integer("count"), 3);
    EXPECT_TRUE(reread.boolean("flag"));
    EXPECT_EQ(reread.string("name"), "Cairo");
    EXPECT_FALSE(reread.hasKey("gone"));

    struct stat info {};
    ASSERT_EQ(::stat((storage + "/UserDefaults.json").c_str(), &info), 0);
    // The file must be readable and writable by its owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Only the store itself is left behind: no temporary files.
    size_t files = 0;
    // Counting entries rather than checking names catches any leftover file from the write.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(storage)) ++files;
    EXPECT_EQ(files, 1u);
}

TEST(UserDefaults, KeepsValuesInMemoryWithoutADirectory) {
    UserDefaults memory;
    memory.set("latitude", 1.5);
    EXPECT_DOUBLE_EQ(memory.doubleValue("latitude"), 1.5);
    // A second in-memory instance does not share the first's values.
    EXPECT_DOUBLE_EQ(UserDefaults().doubleValue("latitude"), 0);

    test::TempDirectory dir;
    UserDefaults::setStorageDirectory(dir.path());
    UserDefaults::standard().set("latitude", 2.5);
    EXPECT_DOUBLE_EQ(UserDefaults(dir.path()).doubleValue("latitude"), 2.5);
    // An empty directory detaches the standard instance from the file. It starts empty, and its
    // later writes leave the file's 2.5 untouched.
    UserDefaults::setStorageDirectory("");
    EXPECT_FALSE(UserDefaults::standard().hasKey("latitude"));
    UserDefaults::standard().set("latitude", 9.0);
    EXPECT_DOUBLE_EQ(UserDefaults(dir.path()).doubleValue("latitude"), 2.5);
    // Removing the key keeps the shared standard instance from carrying it into later tests.
    UserDefaults::standard().removeObject("latitude");
}

TEST(UserDefaults, ConvertsBetweenKindsAndSurvivesADamagedFile) {
    test::TempDirectory dir;
    // A truncated JSON file loads as an empty store. The later writes replace it, as the final
    // reread of text shows.
    dir.write("UserDefaults.json", "{\"half\": ");
    UserDefaults defaults(dir.path());
    EXPECT_FALSE(defaults.hasKey("half"));

    defaults.set("text", "12.5");
    defaults.set("word", "yes");
    defaults.set("real", 7.9);
    defaults.set("huge", 1e300);
    // A string that reads as a number converts, 7.9 truncates to 7, and a double beyond the
    // integer range gives 0. A non-numeric yes gives 0 as a double but true as a boolean, and
    // string() returns nothing for a stored number.
    EXPECT_DOUBLE_EQ(defaults.doubleValue("text"), 12.5);
    EXPECT_EQ(defaults.integer("text"), 12);
    EXPECT_EQ(defaults.integer("real"), 7);
    EXPECT_EQ(defaults.integer("huge"), 0);
    EXPECT_TRUE(defaults.boolean("word"));
    EXPECT_DOUBLE_EQ(defaults.doubleValue("word"), 0);
    EXPECT_EQ(defaults.string("real"), std::nullopt);
    EXPECT_EQ(defaults.string("missing"), std::nullopt);
    EXPECT_EQ(UserDefaults(dir.path()).string("text"), "12.5");
}

TEST(UserDefaults, HostileStoresAndTextsDoNotFailTheHost) {
    test::TempDirectory dir;
    // 100000 nested brackets must still load, as an empty store.
    dir.write("UserDefaults.json", "{\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + "}");
    UserDefaults defaults(dir.path());
    EXPECT_FALSE(defaults.hasKey("deep"));

    // Bytes that are not UTF-8 reach the file as U+FFFD instead of failing the write.
    defaults.set("name", std::string("Caf\xE9"));
    defaults.set("city", "Cairo");
    UserDefaults reread(dir.path());
    // E9 on its own is not valid UTF-8, so it is stored as U+FFFD, bytes EF BF BD. The city
    // written after it is still saved.
    EXPECT_EQ(reread.string("name"), "Caf\xEF\xBF\xBD");
    EXPECT_EQ(reread.string("city"), "Cairo");
}
