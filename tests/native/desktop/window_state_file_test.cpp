/*
 * Tests the window state file from text to disk. serialize_window_states and parse_window_states
 * must round-trip an ordered list of labelled records byte for byte, and the parser refuses a
 * whole file when any part of it is malformed. window_state_file and xdg_config_home build the
 * file's path from environment lookups passed in as a function. The on-disk tests use a
 * ScratchFolder member of the fixture and reach the file through folders that do not exist yet,
 * one with a non-ASCII name. They check that saving replaces the file and leaves no temporary
 * file, that loading turns every failure into an empty collection, and that only temporary files
 * of one exact name pattern are removed at start.
 */
#include "desktop/window_state_file.hpp"
#include "scratch_folder.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ostream>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace velka::desktop {
namespace {

using namespace std::string_literals;

// A record whose geometry fields are all non-zero and whose maximized flag is set. Visible,
// decorated and fullscreen stay at their defaults, which must be true, true and false for this
// record to serialize to kSampleFile.
WindowState sample() {
    WindowState state;
    state.width = 1180;
    state.height = 760;
    state.x = -8;
    state.y = 20;
    state.prev_x = 2;
    state.prev_y = 3;
    state.maximized = true;
    return state;
}

// The writer's exact output for sample() under the label main: two-space indent, keys in record
// order, and no line feed after the closing brace. record_with edits copies of this text.
constexpr const char* kSampleFile = R"({
  "main": {
    "width": 1180,
    "height": 760,
    "x": -8,
    "y": 20,
    "prev_x": 2,
    "prev_y": 3,
    "maximized": true,
    "visible": true,
    "decorated": true,
    "fullscreen": false
  }
})";

// A valid record with one key's value replaced (or the key removed when `value` is empty).
std::string record_with(const std::string& key, const std::string& value) {
    std::string text = kSampleFile;
    // The search includes the opening quote, so key x matches "x": and not the tail of "prev_x": .
    const std::size_t at = text.find("\"" + key + "\": ");
    // The value starts key.size() + 4 characters past at, for the two quotes, the colon and the
    // space. For width that is where 1180 begins, and end lands on the comma after it, or on the
    // line break for the last key, fullscreen.
    const std::size_t end = text.find_first_of(",\n", at + key.size() + 4);
    // Removal takes the key through its following comma or line break and leaves the line's
    // indentation in place.
    if (value.empty()) return text.erase(at, end + 1 - at);
    // Everything from the key up to end is rewritten, so value may carry extra text, as the
    // extra-key test does when it adds a second member.
    return text.replace(at, end - at, "\"" + key + "\": " + value);
}

// A record as the JSON writer lays it out.
nlohmann::ordered_json record_object(const WindowState& state) {
    // ordered_json keeps insertion order, so dump() lays the keys out in record order, the order
    // the writer is expected to use.
    return {{"width", state.width},
            {"height", state.height},
            {"x", state.x},
            {"y", state.y},
            {"prev_x", state.prev_x},
            {"prev_y", state.prev_y},
            {"maximized", state.maximized},
            {"visible", state.visible},
            {"decorated", state.decorated},
            {"fullscreen", state.fullscreen}};
}

TEST(WindowStateJson, WritesTwoSpaceIndentKeysInRecordOrderAndNoFinalLineFeed) {
    EXPECT_EQ(serialize_window_states({{"main", sample()}}), kSampleFile);
    // An empty collection is written as {} with nothing inside, not as an indented empty object.
    EXPECT_EQ(serialize_window_states({}), "{}");
    // As the JSON writer would lay it out, labels escaped, records in the order given.
    const WindowStates several = {{"z\"\\\n", sample()},
                                  {"main", WindowState{}},
                                  {"\xD0\xB2\xD1\x96\xD0\xBA\xD0\xBD\xD0\xBE", sample()}};
    // The reference file uses nlohmann's own escaping. Quote, backslash and line feed in the first
    // label become escape sequences, and dump's default leaves the non-ASCII bytes of the third
    // label as they are.
    nlohmann::ordered_json file = nlohmann::ordered_json::object();
    for (const auto& [label, state] : several) file[label] = record_object(state);
    EXPECT_EQ(serialize_window_states(several), file.dump(2));
}

TEST(WindowStateJson, KeepsTheFilesOrderOfRecords) {
    const WindowStates states = {{"b", sample()}, {"main", WindowState{}}, {"a", sample()}};
    // Labels out of alphabetical order survive a round trip, so the parser must not sort them.
    EXPECT_EQ(parse_window_states(serialize_window_states(states)), states);
    // A label given twice: its last record, where it first stood.
    const std::string twice = R"({"a": )" + record_object(sample()).dump() + R"(, "b": )" +
                              record_object(sample()).dump() + R"(, "a": )" +
                              record_object(WindowState{}).dump() + "}";
    EXPECT_EQ(parse_window_states(twice), (WindowStates{{"a", WindowState{}}, {"b", sample()}}));
}

TEST(WindowStateJson, ReadsWhatItWritesAndIgnoresExtraKeys) {
    EXPECT_EQ(parse_window_states(kSampleFile), (WindowStates{{"main", sample()}}));
    // The injected member holds an array, a nested object and null, none of which a record field
    // accepts, yet the record still parses as sample().
    const auto extra = parse_window_states(record_with("x", "-8, \"note\": [1, {\"a\": null}]"));
    EXPECT_EQ(extra, (WindowStates{{"main", sample()}}));

    WindowState limits;
    // These are the bounds of the 32-bit fields: the largest unsigned width, zero height, and the
    // smallest and largest signed positions.
    limits.width = 4294967295u;
    limits.height = 0;
    // It is written as -2147483647 - 1 because 2147483648 does not fit in int, so a literal
    // -2147483648 would negate a wider type.
    limits.x = -2147483647 - 1;
    limits.y = 2147483647;
    const auto read = parse_window_states(serialize_window_states({{"main", limits}, {"other", sample()}}));
    EXPECT_EQ(read, (WindowStates{{"main", limits}, {"other", sample()}}));
}

// Files as large as the reader takes (1 MiB): thousands of records, and one record of about 100,000 keys
// besides its own.
TEST(WindowStateJson, ReadsALargeFileWholeInItsOrder) {
    WindowStates many;
    // Labels run from w7000 down to w1, so a parser that sorted them would not give this order
    // back. Even numbers get sample() and odd ones the default record.
    for (int i = 7000; i > 0; --i)
        many.emplace_back("w" + std::to_string(i), i % 2 == 0 ? sample() : WindowState{});
    std::string text = "{";
    for (const auto& [label, state] : many) text += "\"" + label + "\":" + record_object(state).dump() + ",";
    // Turns the comma after the last record into the file's closing brace.
    text.back() = '}';
    // Keeps the text within the reader's limit, so a failure below points at parsing and not at
    // the size check.
    ASSERT_LE(text.size(), kMaxWindowStateFileBytes);
    EXPECT_EQ(parse_window_states(text), many);

    std::string members;
    // Builds the keys "100000" down to "1", each written as ,"i":0 with its leading comma, ready
    // to follow the record's last member.
    for (int i = 100000; i > 0; --i) members += ",\"" + std::to_string(i) + "\":0";
    std::string record = record_object(sample()).dump();
    // Drops the record's closing brace so the members join it; the "}}" below closes first the
    // record and then the file.
    record.pop_back();
    const std::string wide = "{\"main\":" + record + members + "}}";
    ASSERT_LE(wide.size(), kMaxWindowStateFileBytes);
    EXPECT_EQ(parse_window_states(wide), (WindowStates{{"main", sample()}}));
    // The same members without a record around them: a foreign file, refused.
    EXPECT_EQ(parse_window_states("{" + members.substr(1) + "}"), std::nullopt);
}

// One refused input: name becomes the test name and text is the file's content.
struct BadFile {
    const char* name;
    std::string text;
};

// Test names carry the case name; the default would print the case as raw bytes.
void PrintTo(const BadFile& c, std::ostream* out) {
    *out << c.name;
}

class UnusableWindowStateFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnusableWindowStateFile, IsRefusedWhole) {
    EXPECT_EQ(parse_window_states(GetParam().text), std::nullopt);
}

// Most cases change one key of the valid sample through record_with, so that edit alone is what
// makes them unusable. whole_float and exponent show that a number must be a plain integer.
// one_bad_record_of_two shows that a valid main record does not rescue a file with a broken
// neighbour.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableWindowStateFile,
    ::testing::Values(BadFile{"not_json", "{\"main\": {"}, BadFile{"empty", ""}, BadFile{"array", "[]"},
                      BadFile{"null", "null"}, BadFile{"record_not_object", R"({"main": 5})"},
                      BadFile{"missing_width", record_with("width", "")},
                      BadFile{"missing_fullscreen", record_with("fullscreen", "")},
                      BadFile{"missing_prev_y", record_with("prev_y", "")},
                      BadFile{"negative_width", record_with("width", "-1")},
                      BadFile{"fractional_height", record_with("height", "760.5")},
                      BadFile{"whole_float", record_with("width", "1180.0")},
                      BadFile{"exponent", record_with("width", "1e3")},
                      BadFile{"width_past_32_bits", record_with("width", "4294967296")},
                      BadFile{"x_past_32_bits", record_with("x", "2147483648")},
                      BadFile{"y_below_32_bits", record_with("y", "-2147483649")},
                      BadFile{"huge_number", record_with("prev_x", "18446744073709551616")},
                      BadFile{"number_as_text", record_with("height", "\"760\"")},
                      BadFile{"bool_as_number", record_with("visible", "1")},
                      BadFile{"null_value", record_with("maximized", "null")},
                      BadFile{"comment", "// saved\n"s + kSampleFile},
                      BadFile{"trailing_garbage", kSampleFile + "x"s},
                      BadFile{"invalid_utf8_label", "{\"m\xFF\": {}}"},
                      BadFile{"one_bad_record_of_two",
                              R"({"other": {"width": 1}, )" + std::string(kSampleFile).substr(1)}),
    [](const ::testing::TestParamInfo<BadFile>& param_info) { return std::string(param_info.param.name); });

TEST(WindowStateFile, LivesInTheApplicationsFolderOfTheSettingsFolder) {
    // The file sits in a folder named after the application id inside the settings folder, under
    // the fixed name .window-state.json.
    const auto file = window_state_file(utf8_path("/home/u/.config"), "com.example.app");
    EXPECT_EQ(file, utf8_path("/home/u/.config") / "com.example.app" / ".window-state.json");
}

TEST(WindowStateFile, SettingsFolderFollowsTheFreedesktopRules) {
    // lookup returns an environment reader that answers only XDG_CONFIG_HOME and HOME, with the
    // given values, and gives nothing for any other name.
    const auto lookup = [](std::optional<std::string> config, std::optional<std::string> home) {
        return [=](const char* name) -> std::optional<std::string> {
            return std::string(name) == "XDG_CONFIG_HOME" ? config
                   : std::string(name) == "HOME"          ? home
                                                          : std::nullopt;
        };
    };
    // An absolute XDG_CONFIG_HOME is taken as is. A relative or empty one is ignored and
    // HOME/.config is used instead. Without an absolute HOME there is no settings folder at all.
    EXPECT_EQ(xdg_config_home(lookup("/cfg", "/home/u")), utf8_path("/cfg"));
    EXPECT_EQ(xdg_config_home(lookup("relative/cfg", "/home/u")), utf8_path("/home/u/.config"));
    EXPECT_EQ(xdg_config_home(lookup("", "/home/u")), utf8_path("/home/u/.config"));
    EXPECT_EQ(xdg_config_home(lookup(std::nullopt, "/home/u")), utf8_path("/home/u/.config"));
    EXPECT_EQ(xdg_config_home(lookup(std::nullopt, "home")), std::nullopt);
    EXPECT_EQ(xdg_config_home(lookup(std::nullopt, std::nullopt)), std::nullopt);
}

// The file's path passes through folders that do not exist yet, so every save must create them.
class WindowStateFileOnDisk : public ::testing::Test {
  protected:
    ScratchFolder scratch;
    // A non-ASCII folder name on the way, as a user name may well be.
    std::filesystem::path file = scratch.path() / utf8_path("Користувач") / "app" / ".window-state.json";
};

TEST_F(WindowStateFileOnDisk, SaveCreatesTheFoldersAndWritesExactlyTheRecord) {
    // Success here also means the missing parent folders were created; the file's bytes must equal
    // the serialized text exactly.
    ASSERT_TRUE(save_window_states(file, {{"main", sample()}}));
    EXPECT_EQ(ScratchFolder::read(file), kSampleFile);
    EXPECT_EQ(load_window_states(file), (WindowStates{{"main", sample()}}));
}

TEST_F(WindowStateFileOnDisk, SaveReplacesTheOldFileAndLeavesNoTemporaryFileBehind) {
    // An older file with foreign content already stands at the path before the save.
    ScratchFolder::write(file, "{\"old\": 1}");
    ASSERT_TRUE(save_window_states(file, {{"main", sample()}}));
    EXPECT_EQ(ScratchFolder::read(file), kSampleFile);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        names.push_back(entry.path().filename().string());
    }
    // The folder holds only the final file, so no temporary file from the save is left beside it.
    EXPECT_THAT(names, ::testing::ElementsAre(".window-state.json"));
}

TEST_F(WindowStateFileOnDisk, AFailedSaveCleansUpAndReportsIt) {
    // Something that cannot be replaced by a file stands where the file goes.
    std::filesystem::create_directories(file / "occupied");
    const auto saved = save_window_states(file, {{"main", sample()}});
    ASSERT_FALSE(saved);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        ++entries;
    // The occupying directory is the folder's only entry, so the failed save left no temporary
    // file behind.
    EXPECT_EQ(entries, 1u);
    // The failed save also left the directory and its content as they were.
    EXPECT_TRUE(std::filesystem::is_directory(file / "occupied"));
}

TEST_F(WindowStateFileOnDisk, LoadGivesNothingForAMissingUnreadableOrOversizedFile) {
    // A missing file yields no records rather than an error.
    EXPECT_TRUE(load_window_states(file).empty());
    ScratchFolder::write(file, "{\"main\": ");
    EXPECT_TRUE(load_window_states(file).empty());
    // Whitespace is valid JSON, but the sample plus 1 MiB of spaces is larger than
    // kMaxWindowStateFileBytes, so size alone refuses it.
    ScratchFolder::write(file, std::string(kSampleFile) + std::string(1024 * 1024, ' '));
    EXPECT_TRUE(load_window_states(file).empty());
    std::filesystem::remove(file);
    // A directory standing at the file's path cannot be read as a file and also yields nothing.
    std::filesystem::create_directories(file);
    EXPECT_TRUE(load_window_states(file).empty());
}

// The names in the file's folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator's order is unspecified, so the names are sorted before ElementsAre
    // compares them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(WindowStateFileOnDisk, AStartRemovesOnlyTheTemporaryFilesOfEarlierSaves) {
    remove_leftover_temporary_files(file);  // no folder yet: nothing to do
    ScratchFolder::write(file, kSampleFile);
    const auto beside = [&](const std::string& name) { return file.parent_path() / name; };
    // Only the first two names are removed: exactly twelve lowercase hexadecimal digits after
    // .window-state.json.tmp-. Uppercase digits, eleven or thirteen digits, a non-hex g, an empty
    // suffix, another base name and a prefixed name all stay.
    for (const std::string name :
         {".window-state.json.tmp-0123456789ab", ".window-state.json.tmp-ffffffffffff",
          ".window-state.json.tmp-ABCDEF012345", ".window-state.json.tmp-0123456789a",
          ".window-state.json.tmp-0123456789abc", ".window-state.json.tmp-0123456789ag",
          ".window-state.json.tmp-", "other.json.tmp-0123456789ab", "x.window-state.json.tmp-0123456789ab"}) {
        ScratchFolder::write(beside(name), "{\"main\": ");
    }
    // A directory whose name matches the pattern stays too, together with its content.
    std::filesystem::create_directories(beside(".window-state.json.tmp-aaaaaaaaaaaa") / "inside");

    remove_leftover_temporary_files(file);

    // The list is in byte order, where . sorts before digits, digits before uppercase letters, and
    // uppercase before lowercase.
    EXPECT_THAT(names_in(file.parent_path()),
                ::testing::ElementsAre(
                    ".window-state.json", ".window-state.json.tmp-", ".window-state.json.tmp-0123456789a",
                    ".window-state.json.tmp-0123456789abc", ".window-state.json.tmp-0123456789ag",
                    ".window-state.json.tmp-ABCDEF012345", ".window-state.json.tmp-aaaaaaaaaaaa",
                    "other.json.tmp-0123456789ab", "x.window-state.json.tmp-0123456789ab"));
    // The real file itself is left untouched.
    EXPECT_EQ(ScratchFolder::read(file), kSampleFile);
    EXPECT_TRUE(std::filesystem::is_directory(beside(".window-state.json.tmp-aaaaaaaaaaaa") / "inside"));
}

}  // namespace
}  // namespace velka::desktop
