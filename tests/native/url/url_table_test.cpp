// Runs our URL and form-urlencoded code over the table that tools/url-table/generate.mjs made from the
// answers of the reference URL and URLSearchParams (the whatwg-url package, which follows the current
// standard).

#include "formats/form_urlencoded.hpp"
#include "formats/percent_encoding.hpp"
#include "formats/url.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

namespace velka::net {
namespace {

// Loads the table once, on the first call: the function-local static is built a single time and
// every test after that shares it. A missing or malformed file makes `json::parse` throw, and that
// fails whichever test asks first.
const nlohmann::json& table() {
    static const nlohmann::json loaded = [] {
        std::ifstream file(std::string(VELKA_TEST_DATA_DIR) + "/url-table.json");
        return nlohmann::json::parse(file);
    }();
    return loaded;
}

std::string describe(const nlohmann::json& row) {
    std::string text = "input " + row["input"].dump();
    if (row.contains("base")) text += " against base " + row["base"].dump();
    return text;
}

// Each row element is a two-element array [name, value]. Order and duplicates are kept, and
// `get<std::string>` throws if either member is not a string.
FormPairs pairs_of(const nlohmann::json& rows) {
    FormPairs pairs;
    for (const auto& pair : rows) pairs.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
    return pairs;
}

// What a URL object shows for search and hash: "" for both an absent and an empty part.
std::string prefixed_unless_empty(const char* prefix, const std::optional<std::string>& part) {
    // For example, nullopt gives "", "" gives "", and "x" with prefix "?" gives "?x".
    return part && !part->empty() ? prefix + *part : "";
}

// Gives the URL as the reference object shows it: the scheme gains a ":", and an absent port
// becomes "". The default json object keeps its keys sorted, so the dumps of this view and of the
// row compare equal no matter what order the keys are written in.
nlohmann::json object_view(const Url& url) {
    return {
        {"href", url.href()},
        {"protocol", std::string(url.scheme()) + ":"},
        {"username", url.username()},
        {"password", url.password()},
        {"host", url.host()},
        {"hostname", url.hostname()},
        {"port", url.port() ? std::to_string(*url.port()) : ""},
        {"pathname", url.path()},
        {"search", prefixed_unless_empty("?", url.query())},
        {"hash", prefixed_unless_empty("#", url.fragment())},
        {"origin", url.origin()},
    };
}

// A row with a base parses the base first and resolves the input against it. A base that fails
// turns into a failure of the row: a "failure" row then counts as met, and any other row reports
// the base's error.
Result<Url, std::string> parse_row(const nlohmann::json& row) {
    const auto input = row["input"].get<std::string>();
    if (!row.contains("base")) return parse_url(input);
    const auto base = parse_url(row["base"].get<std::string>());
    if (!base) return fail("base does not parse: " + base.error());
    return parse_url(input, &*base);
}

// Guards against a table that loads but is truncated or empty, which would make every loop below
// pass without checking anything.
TEST(UrlTable, HasRowsOfEveryKind) {
    EXPECT_GT(table()["urls"].size(), 500u);
    EXPECT_FALSE(table()["appends"].empty());
    EXPECT_FALSE(table()["formSerialize"].empty());
    EXPECT_FALSE(table()["formParse"].empty());
    EXPECT_FALSE(table()["componentEncode"].empty());
}

// For rows the reference rejects, only the fact of failure is checked, not the message. `continue`
// keeps one bad row from hiding the rows after it.
TEST(UrlTable, ParsesEveryUrlAsTheReferenceDoes) {
    for (const auto& row : table()["urls"]) {
        SCOPED_TRACE(describe(row));
        const auto url = parse_row(row);
        if (row.contains("failure")) {
            EXPECT_FALSE(url.ok()) << "expected a failure, got " << (url ? url->href() : "");
            continue;
        }
        if (!url) {
            ADD_FAILURE() << "expected success, got: " << url.error();
            continue;
        }
        // Compares the dumped text, so a mismatch prints both whole objects.
        EXPECT_EQ(object_view(*url).dump(), row["expected"].dump());
    }
}

// The standard promises that a serialisation parses back to itself.
TEST(UrlTable, SerialisationParsesBackToItself) {
    // Rows that do not parse are skipped. `href()` is absolute, so the reparse needs no base.
    for (const auto& row : table()["urls"]) {
        const auto url = parse_row(row);
        if (!url) continue;
        SCOPED_TRACE(describe(row));
        const auto again = parse_url(url->href());
        // On failure the error text takes the place of the href, so the assertion message shows
        // why the reparse failed.
        EXPECT_EQ(again ? again->href() : again.error(), url->href());
    }
}

// ASSERT stops the whole test at the first input that does not parse, since there would be no URL
// to append to.
TEST(UrlTable, AppendsSearchParamsAsTheReferenceDoes) {
    for (const auto& row : table()["appends"]) {
        SCOPED_TRACE(describe(row));
        auto url = parse_url(row["input"].get<std::string>());
        ASSERT_TRUE(url.ok()) << url.error();
        url->append_search_params(pairs_of(row["pairs"]));
        EXPECT_EQ(url->href(), row["href"].get<std::string>());
    }
}

TEST(UrlTable, SerialisesFormPairsAsTheReferenceDoes) {
    for (const auto& row : table()["formSerialize"]) {
        SCOPED_TRACE(row["pairs"].dump());
        EXPECT_EQ(serialize_form_urlencoded(pairs_of(row["pairs"])), row["output"].get<std::string>());
    }
}

TEST(UrlTable, ParsesFormTextAsTheReferenceDoes) {
    for (const auto& row : table()["formParse"]) {
        SCOPED_TRACE(row["input"].dump());
        EXPECT_EQ(parse_form_urlencoded(row["input"].get<std::string>()), pairs_of(row["pairs"]));
    }
}

// Checks `kComponent` against the table's outputs, which come from encodeURIComponent.
TEST(UrlTable, EncodesComponentsAsEncodeUriComponentDoes) {
    for (const auto& row : table()["componentEncode"]) {
        SCOPED_TRACE(row["input"].dump());
        EXPECT_EQ(percent_encode(row["input"].get<std::string>(), PercentEncodeSet::kComponent),
                  row["output"].get<std::string>());
    }
}

}  // namespace
}  // namespace velka::net
