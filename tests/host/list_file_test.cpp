// Lists in files: CR LF lines in UTF-8 written atomically, and UTF-8 or GB18030 read back.
#include "app/host/list_file.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vesperin {
namespace {

class ListFileTest : public ::testing::Test {
 protected:
  ListFileTest() {
    // GLib fills the XXXXXX with a unique name; on failure folder_ becomes an empty path.
    gchar* made = g_dir_make_tmp("vesperin-lists-XXXXXX", nullptr);
    folder_ = made != nullptr ? made : "";
    g_free(made);
  }
  ~ListFileTest() override {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing, even when the folder was never
    // made.
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  static std::string Bytes(const std::string& path) {
    gchar* contents = nullptr;
    gsize length = 0;
    // The marker can never equal an expected list, so an unreadable file fails the comparison
    // instead of stopping the test.
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return "(unreadable)";
    std::string bytes(contents, length);
    g_free(contents);
    return bytes;
  }
  static void Write(const std::string& path, const std::string& bytes) {
    // A fatal assertion inside this void helper ends only the helper, not the calling test.
    ASSERT_TRUE(g_file_set_contents(path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()), nullptr));
  }

  std::filesystem::path folder_;
};

TEST_F(ListFileTest, SavedListsHaveCrLfLinesAndReplaceTheOldFileWhole) {
  const std::string path = Path("列表.txt");
  // The old content is longer than the new list, so any partial overwrite would leave trailing
  // bytes behind.
  Write(path, "an old and much longer list that must not show through\r\n");
  std::string error;
  // The input mixes CR LF, a bare LF and a bare trailing CR; each must come out as CR LF.
  ASSERT_TRUE(SaveListFile(path, "http://a/1\r\n空间\nhttp://b/2\r", error)) << error;
  EXPECT_EQ(Bytes(path), "http://a/1\r\n空间\r\nhttp://b/2\r\n");
  // Exactly one entry left in the folder: the saved list itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);  // no temporary left
  EXPECT_FALSE(SaveListFile(Path("missing/folder.txt"), "x", error));
  EXPECT_FALSE(error.empty());
}

TEST_F(ListFileTest, ListsAreReadAsUtf8OrGb18030WithCrLfLines) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // Cases cover a bare LF becoming CR LF, a byte-order mark dropped, GB18030 decoded, a NUL byte
  // removed, and an empty file read as empty text rather than failing.
  const Case cases[] = {
      {"utf8", "http://a/1\n空间\r\n", "http://a/1\r\n空间\r\n"},
      {"bom", "\xEF\xBB\xBFhttp://a/1\r\n", "http://a/1\r\n"},
      {"gb18030", "\xBF\xD5\xBC\xE4\r\nhttp://b/2", "空间\r\nhttp://b/2"},  // 空间 in GB18030
      {"zero", std::string("a\0b\r\n", 5), "ab\r\n"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    // Names the case in any failure reported inside the loop.
    SCOPED_TRACE(c.name);
    Write(Path(c.name), c.bytes);
    std::string error;
    const std::optional<std::string> text = LoadListFile(Path(c.name), error);
    ASSERT_TRUE(text.has_value()) << error;
    EXPECT_EQ(*text, c.text);
  }
  std::string error;
  EXPECT_FALSE(LoadListFile(Path("nothing-here"), error).has_value());
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vesperin
