#include <gtest/gtest.h>

#include <string>

#include "app/desktop/text_input.h"
#include "support/temp_folder.h"

namespace vokra {
namespace {

TEST(TextInput, AFileIsReadWholeUpToTheCapNeverEndingInsideACharacter) {
    test::TempFolder folder;
    test::write_all(folder / "short.txt", "Мій кіт");
    EXPECT_EQ(read_text_input((folder / "short.txt").string()), "Мій кіт");
    // "ж" is two bytes: a cap of five cuts the third in half, which is dropped.
    test::write_all(folder / "long.txt", "жжжжж");
    EXPECT_EQ(read_text_input((folder / "long.txt").string(), 5), "жж");
    EXPECT_EQ(read_text_input((folder / "long.txt").string(), 6), "жжж");
}

TEST(TextInput, AnEndlessFileIsReadAsFarAsTheCap) {
    EXPECT_EQ(read_text_input("/dev/zero", 1000)->size(), 1000u);
}

TEST(TextInput, AMissingFileOrAFolderGivesNothing) {
    test::TempFolder folder;
    EXPECT_FALSE(read_text_input((folder / "none.txt").string()));
    EXPECT_FALSE(read_text_input(folder.path().string()));
}

}  // namespace
}  // namespace vokra
