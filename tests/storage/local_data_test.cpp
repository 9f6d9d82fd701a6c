/*
 * Checks how saved documents are read, validated and written, and how their times are turned into
 * text and back. Most tests splice JSON text into a minimal document or load a fixture, pass it
 * through decodeDocument, then compare the fields, the exception or the bytes that encodeDocument
 * gives. Two paths run side by side and must agree: the direct reader and writer on text, and
 * fromJson and toJson on a JSON tree. The later job tests reuse the helpers and the Kind enum of
 * the earlier block, since both blocks share one unnamed namespace. Apart from the TZ setting,
 * which its guard restores, the tests share no changing state.
 */
#include "storage/local_data.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/json_text.h"
#include "storage/document_text.h"
#include "storage/storage_test_support.h"
#include "storage/time_text.h"

namespace plotwright::storage {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// Takes microseconds since the epoch, negative for earlier times, so expected values can be
// written as plain numbers.
Instant at(long long micros) {
    return Instant(std::chrono::microseconds(micros));
}

// A minimal valid document with replacements spliced in as raw JSON text.
std::string documentWith(const std::string& members) {
    // The four fixed members are already present, so naming one of them again in members yields a
    // duplicate key, which some failure cases do on purpose. The comma is added only when there is
    // something to splice, since a trailing comma would not be valid JSON.
    return "{\"version\":1,\"decimals\":3,\"history\":[],\"materialPresets\":{}" +
           (members.empty() ? "" : "," + members) + "}";
}

// A document whose material preset map is members.
std::string documentWithMaterials(const std::string& members) {
    // Needed beside documentWith because that one already holds an empty materialPresets, and a
    // second one would be rejected as a duplicate.
    return "{\"version\":1,\"decimals\":3,\"history\":[],\"materialPresets\":{" + members + "}}";
}

// Both arguments go in without escaping, so callers must pass text that is already valid inside a
// JSON string. An unreadable time can be passed to test how the reader reports it.
std::string entryText(const std::string& id, const std::string& when = "2025-03-07T14:05:09.120Z") {
    return "{\"id\":\"" + id + "\",\"when\":\"" + when +
           "\",\"section\":\"S\",\"calculator\":\"C\",\"inputs\":[],\"result\":\"R\","
           "\"formula\":\"F\",\"steps\":[]}";
}

// Sets TZ for as long as the object lives and puts the former state back at the end of the scope,
// also when a failed assertion leaves the test early. TZ belongs to the whole process, so code
// that reads local time on another thread would see the change too.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = getenv("TZ")) {
            // Copied into a string because the pointer from getenv may stop being valid once the
            // variable is set again.
            old_ = old;
        }
        setZone(zone);
    }
    // Passing null when there was no former value removes the variable, which differs from leaving
    // it set to something.
    ~ScopedTimeZone() { setZone(old_ ? old_->c_str() : nullptr); }

private:
    static void setZone(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone == nullptr ? "" : zone);
        _tzset();
#else
        if (zone != nullptr) {
            setenv("TZ", zone, 1);
        } else {
            unsetenv("TZ");
        }
        // The C library may keep the zone it read earlier, so it is told to read TZ again after
        // each change, including the restore.
        tzset();
#endif
    }

    // Empty means TZ was not set when the object was made.
    std::optional<std::string> old_;
};

TEST(LocalDataText, DefaultDocumentIsWrittenExactly) {
    // The fixture pins both the default values and the exact layout of the text, so changing
    // either one makes this fail.
    EXPECT_EQ(encodeDocument(LocalData()), fixture("default.json"));
    const LocalData read = decodeDocument(fixture("default.json"));
    EXPECT_EQ(read, LocalData());
    EXPECT_EQ(read.decimals(), 3);
    EXPECT_EQ(read.themeName(), "Green");
}

TEST(LocalDataText, CanonicalTextsSurviveReadAndWrite) {
    for (const char* name : {"default.json", "canonical.json"}) {
        const std::string text = fixture(name);
        // Comparing bytes rather than documents also catches changes in member order, number form
        // and escaping, which an equality test on the values would miss.
        EXPECT_EQ(encodeDocument(decodeDocument(text)), text) << name;
        EXPECT_EQ(core::writeJson(decodeDocument(text).toJson()), text) << name;
    }
    const LocalData d = decodeDocument(fixture("canonical.json"));
    ASSERT_EQ(d.history().size(), 3u);
    // The last digits, 455, show that microseconds below the millisecond survive the text form.
    EXPECT_EQ(microsSinceEpoch(d.history()[0].when), 1741356309120455LL);
    // One microsecond before the epoch: a reader that rounded towards zero would give 0 here.
    EXPECT_EQ(microsSinceEpoch(d.history()[2].when), -1);
    EXPECT_EQ(d.irrigationPresets().find("outlet:MP2000")->name, " MP2000 ");  // kept untrimmed
    // The quote, line feed, tab, backslash and control character must come back as the characters
    // themselves, not as their JSON escapes.
    EXPECT_EQ(d.history()[1].formula, "say \"hi\"\n\ttab \\ \x01");
}

TEST(LocalDataText, OlderDocumentIsNormalisedOnWrite) {
    // Unknown keys at every level dropped, integer 40 written 40.0, an offset converted to UTC,
    // absent optional keys defaulted, map order kept (b before a).
    EXPECT_EQ(encodeDocument(decodeDocument(fixture("older_input.json"))),
              fixture("older_expected.json"));
}

// Names the exception family a failing read must end in: TypeMismatch for a wrong or absent JSON
// type, FormatError for text or values the format does not allow, ArgumentError for preset values
// that break a rule.
enum class Kind { typeMismatch, format, argument };

// Several cases hold two faults to fix which is reported first. Without a version but with
// decimals 1, the version is reported; with version 1, decimals 1 and no history, the decimals
// are; a bad history entry comes before a bad material amount. Decimals of 5 has the right type
// and is a format error, while 3.0 or null is a type mismatch. The value 18446744073709551615
// would become -1 if squeezed into a signed 64-bit integer, so it checks that large numbers are
// refused as well.
TEST(LocalDataText, ReadingFailuresInRuleOrder) {
    const std::string unsupported = "Unsupported local data format.";
    const std::string badDecimals = "Invalid saved decimal precision.";
    const std::string badAmount = "Preset amounts must be finite and nonnegative.";
    const std::string badName = "Invalid component name or type.";
    const std::string badOutlet = "Enter positive rated PSI and nonnegative GPM.";
    const std::string badPipe = "Enter positive inside diameter and nonnegative K.";
    // Wraps the body in a single material preset with the key m, so a case states just the members
    // under test.
    auto material = [](const std::string& body) {
        return documentWithMaterials("\"m\":{" + body + "}");
    };
    // irrigationPresets is optional and absent from the minimal document, so it can be appended
    // without making a duplicate key.
    auto irrigation = [](const std::string& body) {
        return documentWith("\"irrigationPresets\":{\"p\":{" + body + "}}");
    };
    struct Case {
        std::string text;
        Kind kind;
        std::string message;  // checked for format and argument errors
    } cases[] = {
        {"[]", Kind::typeMismatch, ""},
        {"{\"version\":2,\"decimals\":3,\"history\":[],\"materialPresets\":{}}", Kind::format,
         unsupported},
        {"{\"decimals\":1,\"history\":[],\"materialPresets\":{}}", Kind::format, unsupported},
        {"{\"version\":\"1\",\"decimals\":3,\"history\":[],\"materialPresets\":{}}", Kind::format,
         unsupported},
        {"{\"version\":1,\"decimals\":1}", Kind::format, badDecimals},
        {"{\"version\":1,\"decimals\":5,\"history\":[],\"materialPresets\":{}}", Kind::format,
         badDecimals},
        {"{\"version\":1,\"decimals\":-3,\"history\":[],\"materialPresets\":{}}", Kind::format,
         badDecimals},
        {"{\"version\":1,\"decimals\":18446744073709551615,\"history\":[],\"materialPresets\":{}}",
         Kind::format, badDecimals},
        {"{\"version\":1,\"decimals\":3.0,\"history\":[],\"materialPresets\":{}}",
         Kind::typeMismatch, ""},
        {"{\"version\":1,\"decimals\":null,\"history\":[],\"materialPresets\":{}}",
         Kind::typeMismatch, ""},
        {"{\"version\":1,\"history\":[],\"materialPresets\":{}}", Kind::typeMismatch, ""},
        {"{\"version\":1,\"decimals\":3,\"materialPresets\":{}}", Kind::typeMismatch, ""},
        {"{\"version\":1,\"decimals\":3,\"history\":{},\"materialPresets\":{}}", Kind::typeMismatch,
         ""},
        {"{\"version\":1,\"decimals\":3,\"history\":[]}", Kind::typeMismatch, ""},
        {"{\"version\":1,\"decimals\":3,\"history\":[],\"materialPresets\":null}",
         Kind::typeMismatch, ""},
        {documentWith("\"irrigationPresets\":[]"), Kind::typeMismatch, ""},
        {documentWith("\"themeName\":5"), Kind::typeMismatch, ""},
        {documentWith("\"colorScheme\":true"), Kind::typeMismatch, ""},
        {documentWith("\"hiddenCalculators\":[\"a\",1]"), Kind::typeMismatch, ""},
        {documentWith("\"hiddenCalculators\":\"a\""), Kind::typeMismatch, ""},
        {material("\"packageWeight\":-1"), Kind::argument, badAmount},
        {material("\"pricePerCubicYard\":1e400"), Kind::format,
         "Local data is malformed JSON: number overflow parsing '1e400'."},
        // The rule order holds wherever the members stand in the text: a bad entry before a
        // newer version still reports the version.
        {"{\"history\":[3],\"materialPresets\":{\"m\":[]},\"version\":2,\"decimals\":3}",
         Kind::format, unsupported},
        {"{\"history\":[3],\"materialPresets\":{\"m\":{\"packageWeight\":-1}},"
         "\"version\":1,\"decimals\":3}",
         Kind::typeMismatch, ""},
        // A key named twice in one object, at any level, is not a document this program wrote.
        {documentWith("\"history\":[]"), Kind::format,
         "Local data names \"history\" twice in one object."},
        {documentWith("\"themeName\":\"a\",\"themeName\":\"b\""), Kind::format,
         "Local data names \"themeName\" twice in one object."},
        {documentWithMaterials("\"m\":{},\"n\":{},\"m\":{}"), Kind::format,
         "Local data names \"m\" twice in one object."},
        {material("\"packagePrice\":1,\"packagePrice\":2"), Kind::format,
         "Local data names \"packagePrice\" twice in one object."},
        {documentWith("\"extra\":{\"deep\":[{\"x\":1,\"x\":1}]}"), Kind::format,
         "Local data names \"x\" twice in one object."},
        {documentWith("").replace(
             documentWith("").find("[]"), 2,
             "[" + entryText("a", "2025-03-07T14:05:09.120Z").insert(1, "\"result\":\"r\",") + "]"),
         Kind::format, "Local data names \"result\" twice in one object."},
        {material("\"packagePrice\":\"5\""), Kind::typeMismatch, ""},
        {material("\"packagePrice\":true"), Kind::typeMismatch, ""},
        {documentWithMaterials("\"m\":[]"), Kind::typeMismatch, ""},
        {irrigation("\"name\":\"   \",\"kind\":\"riser\",\"diameter\":1,\"k\":0"), Kind::argument,
         badName},
        {irrigation("\"name\":\"P\",\"kind\":\"pump\",\"diameter\":1,\"k\":0"), Kind::argument,
         badName},
        {irrigation("\"name\":\"P\",\"kind\":\"outlet\",\"pressure\":30,\"flow\":1,"
                    "\"diameter\":1"),
         Kind::argument, badOutlet},
        {irrigation("\"name\":\"P\",\"kind\":\"outlet\",\"pressure\":0,\"flow\":1"), Kind::argument,
         badOutlet},
        {irrigation("\"name\":\"P\",\"kind\":\"outlet\",\"pressure\":30"), Kind::argument,
         badOutlet},
        {irrigation("\"name\":\"P\",\"kind\":\"riser\",\"diameter\":0,\"k\":0"), Kind::argument,
         badPipe},
        {irrigation("\"name\":\"P\",\"kind\":\"riser\",\"diameter\":1,\"k\":0,\"flow\":2"),
         Kind::argument, badPipe},
        {irrigation("\"name\":\"P\",\"kind\":\"valve\",\"diameter\":1,\"k\":-0.5"), Kind::argument,
         badPipe},
        {irrigation("\"kind\":\"valve\",\"diameter\":1,\"k\":1"), Kind::typeMismatch, ""},
        {irrigation("\"name\":\"P\",\"kind\":\"valve\",\"diameter\":\"1\",\"k\":1"),
         Kind::typeMismatch, ""},
        {documentWith("").replace(documentWith("").find("[]"), 2,
                                  "[" + entryText("a", "yesterday") + "]"),
         Kind::format, "Invalid time in a saved history entry."},
        {documentWith("").replace(documentWith("").find("[]"), 2,
                                  "[{\"id\":5,\"when\":\"2025-03-07T14:05:09.120Z\"}]"),
         Kind::typeMismatch, ""},
        {documentWith("").replace(documentWith("").find("[]"), 2, "[3]"), Kind::typeMismatch, ""},
    };
    for (const auto& c : cases) {
        // Adds the document text to any failure inside the loop body, which is the sole hint as to
        // which case failed.
        SCOPED_TRACE(c.text);
        try {
            decodeDocument(c.text);
            // Reached when nothing was thrown. ADD_FAILURE records it and lets the remaining cases
            // run, where FAIL would end the test.
            ADD_FAILURE() << "read";
        } catch (const core::TypeMismatch&) {
            // The kind alone is compared here; the message of a type mismatch is left unpinned,
            // which is why those cases carry an empty one.
            EXPECT_EQ(c.kind, Kind::typeMismatch);
        } catch (const core::FormatError& e) {
            EXPECT_EQ(c.kind, Kind::format);
            EXPECT_EQ(e.message(), c.message);
        } catch (const core::ArgumentError& e) {
            EXPECT_EQ(c.kind, Kind::argument);
            EXPECT_EQ(e.message(), c.message);
        }
    }
    try {
        // The text is 13 characters long, so the parser misses the next key at column 14, just
        // past the end. Searching backwards from position 0 succeeds only for a prefix, leaving
        // the library's own wording after the colon unpinned.
        decodeDocument("{\"version\":1,");
        ADD_FAILURE() << "read";
    } catch (const core::FormatError& e) {
        // The user's words, without the JSON library's tags.
        EXPECT_EQ(e.message().rfind("Local data is malformed JSON at line 1, column 14: ", 0), 0u)
            << e.message();
        EXPECT_EQ(e.message().find("[json.exception"), std::string::npos);
    }
    // The byte 0xFF cannot occur in UTF-8, so a string holding it is refused even though the JSON
    // around it is well formed.
    EXPECT_THROW(decodeDocument("{\"version\":1,\"themeName\":\"\xff\"}"), core::FormatError);
    EXPECT_THROW(decodeDocument(""), core::FormatError);
}

TEST(LocalDataText, AcceptedVariants) {
    // Leaves out every optional member, which gives the baseline that the null variant below must
    // equal.
    const LocalData minimal = decodeDocument(documentWith(""));
    EXPECT_TRUE(minimal.irrigationPresets().empty());
    EXPECT_EQ(minimal.themeName(), "Green");
    EXPECT_TRUE(minimal.hiddenCalculators().empty());

    // An explicit null counts as absent for these optional members, whereas a null materialPresets
    // is a type mismatch.
    const LocalData nulls = decodeDocument(
        documentWith("\"irrigationPresets\":null,\"themeName\":null,\"hiddenCalculators\":null"));
    EXPECT_EQ(nulls, minimal);

    // The theme name is kept as plain text and not checked against a list, so an unfamiliar one
    // survives a read and a write.
    const LocalData themed = decodeDocument(documentWith("\"themeName\":\"Plaid\""));
    EXPECT_EQ(themed.themeName(), "Plaid");
    EXPECT_NE(encodeDocument(themed).find("\"themeName\":\"Plaid\""), std::string::npos);

    std::string six = documentWith("");
    // The 12 characters replaced are exactly the quoted key, the colon and the digit 3.
    six.replace(six.find("\"decimals\":3"), 12, "\"decimals\":6");
    EXPECT_EQ(decodeDocument(six).decimals(), 6);

    // Marks the edges of the preset rules: an outlet may have a flow of 0 but needs a positive
    // pressure, a riser may have a k of 0, and a null pressure on a riser counts as not given,
    // where a number would be refused.
    const LocalData presets = decodeDocument(documentWith(
        "\"irrigationPresets\":{\"o\":{\"name\":\"O\",\"kind\":\"outlet\",\"pressure\":30,"
        "\"flow\":0},\"r\":{\"name\":\"R\",\"kind\":\"riser\",\"diameter\":1.0,\"k\":0,"
        "\"pressure\":null}}"));
    EXPECT_EQ(presets.irrigationPresets().size(), 2u);
    EXPECT_EQ(*presets.irrigationPresets().find("o")->flow, 0.0);

    std::string twins = documentWith("");
    // The first pair of brackets in the minimal document is its history. History is a list and not
    // a map, so two entries with the same id are both kept.
    twins.replace(twins.find("[]"), 2, "[" + entryText("x") + "," + entryText("x") + "]");
    EXPECT_EQ(decodeDocument(twins).history().size(), 2u);
}

// The colour scheme is written only once a document has one, right after the theme name, and
// any text is kept as it was read; both writers give the same bytes.
TEST(LocalDataText, ColorSchemeIsOptionalAndKeptAsRead) {
    struct Case {
        const char* member;                // spliced into a minimal document
        std::optional<std::string> value;  // as read
        const char* written;               // what the write holds after the theme name
    };
    // Absent and null must write the same text: hiddenCalculators follows the theme name at once,
    // with no null colorScheme in between. The accented value shows that non-ASCII text is written
    // as it stands and not as an escape.
    const Case cases[] = {
        {"", std::nullopt, ",\"hiddenCalculators\""},
        {"\"colorScheme\":null", std::nullopt, ",\"hiddenCalculators\""},
        {"\"colorScheme\":\"dark\"", "dark", ",\"colorScheme\":\"dark\",\"hiddenCalculators\""},
        {"\"colorScheme\":\"system\"", "system",
         ",\"colorScheme\":\"system\",\"hiddenCalculators\""},
        {"\"colorScheme\":\"Sépia\"", "Sépia", ",\"colorScheme\":\"Sépia\",\"hiddenCalculators\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        const LocalData read = decodeDocument(documentWith(c.member));
        EXPECT_EQ(read.colorScheme(), c.value);
        const std::string text = encodeDocument(read);
        // Searching for the theme name and the following members as one string checks their order
        // as well as their presence.
        EXPECT_NE(text.find(std::string("\"themeName\":\"Green\"") + c.written), std::string::npos)
            << text;
        EXPECT_EQ(core::writeJson(read.toJson()), text);
        EXPECT_EQ(decodeDocument(text), read);
    }

    // Setting the scheme must also make the document unequal to the default one, and a later copy
    // that changes just the decimals must carry it along.
    const LocalData chosen = LocalData().copyWith({.colorScheme = "dark"});
    EXPECT_EQ(chosen.colorScheme(), "dark");
    EXPECT_FALSE(LocalData().colorScheme());
    EXPECT_FALSE(chosen == LocalData());
    EXPECT_EQ(chosen.copyWith({.decimals = 4}).colorScheme(), "dark");
}

TEST(LocalDataText, OnlyTheFirst200EntriesAreRead) {
    // Builds entries with the ids 1 to count. The one at malformedAt has a number for its id and
    // lacks the other members, so the reader fails if it looks at that entry.
    auto documentOf = [](int count, int malformedAt) {
        std::string entries;
        for (int i = 1; i <= count; ++i) {
            entries += (i > 1 ? "," : "");
            entries += i == malformedAt ? "{\"id\":7}" : entryText(std::to_string(i));
        }
        std::string text = documentWith("");
        return text.replace(text.find("[]"), 2, "[" + entries + "]");
    };
    // Entry 230 lies past the limit of 200, so its damage goes unnoticed and the document still
    // reads.
    const LocalData d = decodeDocument(documentOf(250, 230));
    ASSERT_EQ(d.history().size(), 200u);
    EXPECT_EQ(d.history().front().id, "1");
    EXPECT_EQ(d.history().back().id, "200");
    // Entry 200 is the last one inside the limit, so the same damage there makes the read fail.
    // Together the two calls pin the limit to the exact entry.
    EXPECT_THROW(decodeDocument(documentOf(250, 200)), core::TypeMismatch);
}

TEST(LocalDataText, PresetMapsKeepTheirOrder) {
    const LocalData d =
        decodeDocument(documentWithMaterials("\"z\":{},\"a\":{},\"m\":{\"packagePrice\":1}"));
    // The keys were chosen out of alphabetical order, so a sorted map would give a, m, z and fail.
    std::vector<std::string> keys;
    for (const auto& [key, preset] : d.materialPresets()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_NE(encodeDocument(d).find("\"materialPresets\":{\"z\":{\"pricePerCubicYard\":null"),
              std::string::npos);
    // Replacing keeps the place; a new key goes last.
    auto replaced =
        d.materialPresets().with("a", MaterialPreset{.packagePrice = 2.0}).with("b", {});
    keys.clear();
    for (const auto& [key, preset] : replaced) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "b"}));
}

// The map's index keeps finding every key through growth, replacement and removal.
TEST(LocalDataText, PresetMapIndexFollowsEveryChange) {
    OrderedMap<int> map;
    for (int i = 0; i < 1000; ++i) {
        map.insertOrAssign("k" + std::to_string(i), i);
    }
    // Refusing an existing key must also leave its value alone: k10 survives the removals below,
    // and the final loop expects it to be still 10 and not -1.
    EXPECT_FALSE(map.insertNew("k10", -1));
    EXPECT_TRUE(map.insertNew("new", -1));
    // Replaces a value in place. 500 is not a multiple of 3, so this key is not among those erased
    // next.
    map.insertOrAssign("k500", 5000);
    // Removes k0, k3 and so on up to k999, which is 334 keys. Removals spread over the whole map
    // shift the places of the entries that remain, so an index left as it was would point at the
    // wrong ones.
    for (int i = 0; i < 1000; i += 3) {
        EXPECT_TRUE(map.erase("k" + std::to_string(i)));
    }
    // Erasing a key that is already gone reports false and must not change the size.
    EXPECT_FALSE(map.erase("k0"));
    // 1000 numbered keys and the one called new make 1001, less the 334 erased leaves 667.
    EXPECT_EQ(map.size(), 1001u - 334u);
    for (int i = 0; i < 1000; ++i) {
        const int* found = map.find("k" + std::to_string(i));
        if (i % 3 == 0) {
            EXPECT_EQ(found, nullptr) << i;
        } else {
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(*found, i == 500 ? 5000 : i);
        }
    }
    // Removal must not reorder what is left: with k0 gone the first key is k1, and the key added
    // last stays last.
    EXPECT_EQ(map.begin()->first, "k1");
    EXPECT_EQ(std::prev(map.end())->first, "new");
}

TEST(LocalDataText, WritingRefusesInvalidDocuments) {
    try {
        // copyWith accepts the unsupported value without complaint; the check happens when the
        // document is written. Reading the same value gives a FormatError, since there the text is
        // at fault and not the caller's argument.
        LocalData().copyWith({.decimals = 5}).toJson();
        ADD_FAILURE() << "wrote decimals 5";
    } catch (const core::ArgumentError& e) {
        EXPECT_EQ(e.message(), "Unsupported precision");
        EXPECT_EQ(e.name(), "decimals");
        ASSERT_TRUE(e.invalidValue());
        // The error carries the rejected value as a long long in a variant, and std::get throws if
        // it holds another type.
        EXPECT_EQ(std::get<long long>(*e.invalidValue()), 5);
    }
    LocalData::MaterialPresets materials;
    materials.insertOrAssign("m", MaterialPreset{.packageVolume = -2.0});
    // The same bad preset goes through the tree writer here and the direct writer below, because
    // each must refuse it without relying on the other.
    EXPECT_THROW(LocalData().copyWith({.materialPresets = materials}).toJson(),
                 core::ArgumentError);
    EXPECT_THROW(encodeDocument(LocalData().copyWith({.materialPresets = materials})),
                 core::ArgumentError);
    EXPECT_THROW(encodeDocument(LocalData().copyWith({.decimals = 1})), core::ArgumentError);
    LocalData::IrrigationPresets irrigation;
    // The fields run name, kind, diameter, k, pressure, flow, so this preset has a k of 1.0 but no
    // diameter.
    irrigation.insertOrAssign("p", IrrigationPreset{"P", "joint", std::nullopt, 1.0, {}, {}});
    EXPECT_THROW(LocalData().copyWith({.irrigationPresets = irrigation}).toJson(),
                 core::ArgumentError);
    // NaN is neither below nor above zero, so a plain test for a negative amount would let it
    // pass. Negative zero compares equal to zero and is accepted, and an absent amount is allowed.
    EXPECT_THROW(MaterialPreset::validate(std::nan("")), core::ArgumentError);
    EXPECT_NO_THROW(MaterialPreset::validate(-0.0));
    EXPECT_NO_THROW(MaterialPreset::validate(std::nullopt));
}

TEST(LocalDataText, CopyWithReplacesOnlyWhatIsGiven) {
    const LocalData original = sampleDocument(3);
    // The original is examined again after the copy, to show that copyWith leaves the document it
    // is called on unchanged.
    const LocalData changed = original.copyWith({.decimals = 6, .themeName = "Rose"});
    EXPECT_EQ(changed.decimals(), 6);
    EXPECT_EQ(changed.themeName(), "Rose");
    EXPECT_EQ(original.decimals(), 2);
    EXPECT_EQ(original.themeName(), "Ocean");
    // Untouched lists are shared, not copied.
    EXPECT_EQ(&changed.history(), &original.history());
    EXPECT_EQ(&changed.materialPresets(), &original.materialPresets());
}

TEST(TimeText, WritesTheTwoShapes) {
    // The fraction has three digits when the time is a whole number of milliseconds and six
    // otherwise, so 120000 microseconds become .120 and 120455 become .120455.
    EXPECT_EQ(isoUtcText(at(1741356309120000LL)), "2025-03-07T14:05:09.120Z");
    EXPECT_EQ(isoUtcText(at(1741356309120455LL)), "2025-03-07T14:05:09.120455Z");
    EXPECT_EQ(isoUtcText(at(0)), "1970-01-01T00:00:00.000Z");
    // Times before the epoch must be split by rounding down, so that -1 becomes the last
    // microsecond of 1969 and not a negative fraction of 1970.
    EXPECT_EQ(isoUtcText(at(-1)), "1969-12-31T23:59:59.999999Z");
    // 2000 is divisible by 400 and so is a leap year, unlike other century years such as 1900.
    EXPECT_EQ(isoUtcText(at(951782400000001LL)), "2000-02-29T00:00:00.000001Z");
}

TEST(TimeText, ReadsZonesOffsetsAndLocalTime) {
    const long long base = 1741356309120000LL;  // 2025-03-07T14:05:09.120Z
    // Each row is one accepted spelling. An offset is subtracted to reach UTC, so 09:05 at -05:00
    // is 14:05Z. Digits past the sixth are cut and not rounded: .1204559 gives 120455. Leaving out
    // the seconds takes 9.12 seconds, or 9120000 microseconds, off the base. The last row lands
    // four hours into the year 10000.
    struct Case {
        const char* text;
        long long micros;
    } cases[] = {
        {"2025-03-07T14:05:09.120Z", base},
        {"2025-03-07T14:05:09.120455Z", base + 455},
        {"2025-03-07T09:05:09.120-05:00", base},
        {"2025-03-07T19:35:09.120+05:30", base},
        {"2025-03-07T19:35:09.120+0530", base},
        {"2025-03-07T16:05:09.12+02", base},
        {"2025-03-07 14:05:09.1204559Z", base + 455},
        {"2025-03-07T14:05Z", base - 9'120'000},
        {"2025-03-07t14:05:09,120z", base},
        {"9999-12-31T23:00:00-05:00", 253402300800000000LL + 4 * 3600'000'000LL},
    };
    for (const auto& c : cases) {
        auto parsed = parseIsoDateTime(c.text);
        // A fatal assertion, because the next line reads the optional and must not do so when it
        // is empty.
        ASSERT_TRUE(parsed) << c.text;
        EXPECT_EQ(microsSinceEpoch(*parsed), c.micros) << c.text;
    }
    // A year past 9999 after the offset is written in the expanded form and reads back.
    const Instant late = *parseIsoDateTime("9999-12-31T23:00:00-05:00");
    EXPECT_EQ(isoUtcText(late), "+010000-01-01T04:00:00.000Z");
    EXPECT_EQ(parseIsoDateTime(isoUtcText(late)), late);
    // The same crossing at the lower end: midnight in year 0 at one hour ahead of UTC falls in
    // year -1, written with a sign and six digits.
    const Instant early = *parseIsoDateTime("0000-01-01T00:00:00+01:00");
    EXPECT_EQ(isoUtcText(early), "-000001-12-31T23:00:00.000Z");
    EXPECT_EQ(parseIsoDateTime(isoUtcText(early)), early);

    // These cover date and time parts out of range (month 13, 29 February in a common year, hour
    // 24, second 60), a missing time, a dot without digits, trailing text, an offset of 25 hours
    // or of one digit, and negative year zero. The year 999999 would need about 3.2e19
    // microseconds, more than a signed 64-bit count can hold.
    for (const char* bad : {"", "2025-03-07", "2025-13-01T00:00Z", "2025-02-29T00:00Z",
                            "2025-03-07T24:00Z", "2025-03-07T12:60Z", "2025-03-07T12:00:60Z",
                            "2025-03-07T12:00:00.Z", "2025-03-07T12:00:00Zjunk",
                            "2025-03-07T12:00+25:00", "25-03-07T12:00Z", "2025/03/07T12:00Z",
                            "-000000-01-01T00:00Z", "+999999-01-01T00:00Z", "2025-03-07T12:00+5"}) {
        EXPECT_FALSE(parseIsoDateTime(bad)) << bad;
    }
}

TEST(TimeText, ZonelessTimesAreLocal) {
    ScopedTimeZone zone("XST5");  // five hours behind UTC, no daylight saving
    // With the zone five hours behind, 09:05:09.120 local is 14:05:09.120 UTC, the instant used in
    // the tests above.
    EXPECT_EQ(microsSinceEpoch(*parseIsoDateTime("2025-03-07T09:05:09.120")), 1741356309120000LL);
    EXPECT_EQ(localMinuteText(at(1741356309120000LL)), "2025-03-07 09:05");
    const LocalDateTime local = toLocalDateTime(at(1741356309120455LL));
    EXPECT_EQ(local.hour, 9);
    EXPECT_EQ(local.microsecond, 120455);
    // Going to local fields and back must give the same instant, microseconds included.
    EXPECT_EQ(fromLocalDateTime(local), at(1741356309120455LL));
}

// Random documents of every shape: read(write(d)) == d.
TEST(LocalDataText, GeneratedDocumentsRoundTrip) {
    // A fixed seed makes a failure repeatable with the same build. The standard does not fix how
    // uniform_int_distribution maps the engine's numbers, so another standard library may produce
    // different documents.
    std::mt19937_64 random(20250307);
    // Both bounds are inclusive, so an index must be drawn up to the size less one.
    auto pick = [&](auto low, auto high) {
        return std::uniform_int_distribution<long long>(low, high)(random);
    };
    // Mixes characters that need JSON escapes, multi-byte UTF-8 and fragments that look like JSON
    // or an offset. Joining whole pieces keeps each text valid UTF-8.
    const std::vector<std::string> pieces = {"a", "Ω", "½″", "😀", "\"",     "\\",   "\n", "\x01",
                                             " ", "×", "°",  "/", "-05:00", "null", "{"};
    // Joins up to six pieces and may return an empty string or nothing but blanks, so callers that
    // need a real name must add a letter.
    auto text = [&] {
        std::string s;
        for (long long n = pick(0, 6); n > 0; --n) {
            s += pieces[static_cast<std::size_t>(pick(0, (long long)pieces.size() - 1))];
        }
        return s;
    };
    auto texts = [&] {
        std::vector<std::string> v;
        for (long long n = pick(0, 4); n > 0; --n) {
            v.push_back(text());
        }
        return v;
    };
    // Gives absent, whole, extreme, zero and hundredth amounts, all finite and nonnegative so that
    // the writer accepts them.
    auto amount = [&]() -> std::optional<double> {
        switch (pick(0, 4)) {
            case 0:
                return std::nullopt;
            case 1:
                return static_cast<double>(pick(0, 100000));
            case 2:
                // An integer of up to 2^52 scaled by a power of two between -80 and 80 is exact in
                // a double. Such values reach far up and down the range and need many digits, so a
                // writer that printed too few would fail the comparison.
                return std::ldexp(static_cast<double>(pick(1, 1LL << 52)),
                                  static_cast<int>(pick(-80, 80)));
            case 3:
                return 0.0;
            default:
                return static_cast<double>(pick(1, 999)) / 100.0;
        }
    };
    for (int round = 0; round < 200; ++round) {
        LocalData::History history;
        // At most 12 entries, well under the 200 that are read, since entries dropped by the limit
        // would make the documents differ.
        for (long long n = pick(0, 12); n > 0; --n) {
            // The times run from the start of year 1 to the last microsecond of year 9999, so
            // negative counts are covered too.
            history.push_back(SavedCalculation{text(),
                                               at(pick(-62135596800000000LL, 253402300799999999LL)),
                                               text(), text(), texts(), text(), text(), texts()});
        }
        LocalData::MaterialPresets materials;
        // Random keys may coincide, in which case the later preset replaces the earlier one and
        // the map just ends up smaller.
        for (long long n = pick(0, 3); n > 0; --n) {
            materials.insertOrAssign(
                text(), MaterialPreset{amount(), amount(), amount(), amount(), amount(), amount()});
        }
        LocalData::IrrigationPresets irrigation;
        for (long long n = pick(0, 3); n > 0; --n) {
            // Ranges from 0.001 to 5.0 and never reaches zero, because an outlet's pressure and a
            // valve's diameter must be above zero.
            const double positive = static_cast<double>(pick(1, 5000)) / 1000.0;
            // The fixed letter n or v keeps the name from being blank, which the reader refuses.
            // The keys have no such rule and may be empty.
            irrigation.insertOrAssign(
                text(), pick(0, 1)
                            ? IrrigationPreset{"n" + text(), "outlet", {}, {}, positive, 0.0}
                            : IrrigationPreset{text() + "v", "valve", positive, 2.5, {}, {}});
        }
        // KeyedTexts is a plain list that does not merge equal keys, while the reader rejects a
        // key named twice. The counter at the end of each key differs within one list, so no two
        // keys can be equal.
        auto keyed = [&] {
            KeyedTexts fields;
            for (long long n = pick(0, 4); n > 0; --n) {
                fields.emplace_back(text() + std::to_string(n), text());  // keys stay distinct
            }
            return fields;
        };
        Jobs jobs;
        for (long long n = pick(0, 3); n > 0; --n) {
            // Times are drawn from 0 to 2^52 microseconds, which reaches into the early 22nd
            // century.
            Job job{text(), text(), text(), text(), text(), at(pick(0, 1LL << 52)),
                    at(pick(0, 1LL << 52)), {}};
            for (long long l = pick(0, 3); l > 0; --l) {
                JobLine line{text(), text(), text(), text(), at(pick(0, 1LL << 52)),
                             at(pick(0, 1LL << 52)), keyed(), {}, {}};
                for (long long p = pick(0, 2); p > 0; --p) {
                    line.parts.push_back(keyed());
                }
                line.summary = {text(),   amount(), text(),  text(),  amount(), amount(),
                                amount(), amount(), text(),  texts(), text(),   texts()};
                job.lines.push_back(std::move(line));
            }
            // Jobs are held through shared pointers to const. After a read the pointers are new
            // ones, so the equality checks below depend on the jobs being compared by content.
            jobs.push_back(std::make_shared<const Job>(std::move(job)));
        }
        LocalData::Changes withJobs{.jobs = jobs};
        if (!jobs.empty() && pick(0, 1)) {
            // The current job has to be one in the list, because reading drops an id that names no
            // job and the document read back would then differ. About half of the documents with
            // jobs leave it unset.
            withJobs.currentJobId.emplace(jobs.back()->id);
        }
        // Jobs are not among the constructor arguments and so are added through copyWith. The
        // random draws in this argument list may run in any order, so different compilers can
        // build different documents from the same seed.
        const LocalData d = LocalData(std::move(history), std::move(materials),
                                      supportedPrecisions[static_cast<std::size_t>(pick(0, 4))],
                                      text(), texts(), std::move(irrigation))
                                .copyWith(std::move(withJobs));
        const std::string written = encodeDocument(d);
        ASSERT_EQ(written, core::writeJson(d.toJson()));  // the direct writer and the tree agree
        // From here the text is read by both readers and then written again. The asserts are
        // fatal, so the first failing round ends the test and the generator is not run on past it.
        const LocalData read = decodeDocument(written);
        ASSERT_EQ(read, d) << written;
        ASSERT_EQ(LocalData::fromJson(Json::parse(written)), d) << written;
        ASSERT_EQ(encodeDocument(read), written);
    }
}

}  // namespace
}  // namespace plotwright::storage

namespace plotwright::storage {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// Both readers: the one that streams stored text and the one over a JSON tree.
LocalData readBothWays(const std::string& text) {
    // A text that either reader refuses throws out of this function, so it suits valid documents
    // only.
    const LocalData streamed = decodeDocument(text);
    // EXPECT_EQ and not ASSERT_EQ, because a fatal assertion can return only from a function
    // without a result.
    EXPECT_EQ(LocalData::fromJson(Json::parse(text)), streamed) << text;
    return streamed;
}

// The older fixtures hold no jobs, so writing them back unchanged shows that no empty jobs member
// is added to such documents.
TEST(LocalDataJobs, DocumentsWrittenBeforeJobsStayByteForByte) {
    for (const char* name : {"default.json", "canonical.json", "older_expected.json"}) {
        const std::string text = fixture(name);
        const LocalData d = readBothWays(text);
        EXPECT_TRUE(d.jobs().empty()) << name;
        EXPECT_FALSE(d.currentJobId()) << name;
        EXPECT_EQ(encodeDocument(d), text) << name;
    }
    // An empty jobs member is the same as none, and is not written back.
    const std::string empty = documentWith("\"jobs\":{\"current\":null,\"list\":[]}");
    EXPECT_EQ(encodeDocument(readBothWays(empty)), encodeDocument(decodeDocument(documentWith(""))));
    EXPECT_EQ(readBothWays(documentWith("\"jobs\":null")), decodeDocument(documentWith("")));
}

TEST(LocalDataJobs, JobsSurviveReadAndWriteExactly) {
    const std::string text = fixture("with_jobs.json");
    const LocalData d = readBothWays(text);
    EXPECT_EQ(encodeDocument(d), text);
    EXPECT_EQ(core::writeJson(d.toJson()), text);
    // Comparing the whole document with one built in code covers the members that are not checked
    // one by one below.
    EXPECT_EQ(d, sampleDocumentWithJobs(2, 2, 3));
    ASSERT_EQ(d.jobs().size(), 2u);
    EXPECT_EQ(d.currentJobId(), "job1");
    const JobLine& run = d.jobs()[1]->lines[2];
    EXPECT_EQ(run.parts[1], (KeyedTexts{{"type", "joint"}, {"joint", "tee"}}));
    EXPECT_EQ(run.summary.endPressurePsi, 41.2);
    EXPECT_FALSE(run.summary.quantity);
    // Jobs come last, after every member a document written before them holds.
    EXPECT_LT(text.find("\"materialPresets\""), text.find("\"jobs\""));
}

TEST(LocalDataJobs, OptionalMembersAndAnUnknownCurrentJob) {
    // The job leaves out its client and its line has no summary, while extra and more, and later
    // in the jobs member, are unknown keys that must be ignored.
    const std::string job =
        "{\"id\":\"j\",\"name\":\"N\",\"created\":\"2025-03-07T14:05:09.120Z\","
        "\"updated\":\"2025-03-07T09:05:09.120-05:00\",\"lines\":[{\"id\":\"l\","
        "\"calculator\":\"irrigation.run\",\"created\":\"2025-03-07T14:05:09.120Z\","
        "\"updated\":\"2025-03-07T14:05:09.120Z\",\"fields\":{},\"extra\":[1]}],\"more\":{}}";
    const LocalData d = readBothWays(
        documentWith("\"jobs\":{\"list\":[" + job + "],\"current\":\"gone\",\"later\":1}"));
    ASSERT_EQ(d.jobs().size(), 1u);
    EXPECT_FALSE(d.currentJobId());  // names no job: none is current
    const Job& read = *d.jobs()[0];
    EXPECT_EQ(read.client, "");
    // 09:05:09.120 at -05:00 is 14:05:09.120Z, the same instant as created.
    EXPECT_EQ(read.updated, read.created);  // the offset is taken into account
    EXPECT_EQ(read.lines[0].summary, JobLineSummary{});
    // Here current stands before the list, where the document above had it after. The streaming
    // reader must therefore settle which job is current without relying on the order of the two
    // members.
    EXPECT_EQ(readBothWays(documentWith("\"jobs\":{\"current\":\"j\",\"list\":[" + job + "]}"))
                  .currentJobId(),
              "j");
}

// A jobs member that cannot be read makes the document unreadable, like a damaged history entry:
// the store then falls back to the backup or leaves the file untouched, and no save can write
// a document that silently lost the jobs.
TEST(LocalDataJobs, MalformedJobsMakeTheDocumentUnreadable) {
    const std::string line =
        "{\"id\":\"l\",\"calculator\":\"c\",\"created\":\"2025-03-07T14:05:09.120Z\","
        "\"updated\":\"2025-03-07T14:05:09.120Z\",\"fields\":{FIELDS}}";
    // Replaces the capitals FIELDS in the line template; the lower-case key fields does not match
    // the search. The extra text goes after the lines, still inside the job, so a case can add a
    // second name there.
    auto jobWith = [&](const std::string& fields, const std::string& extra = "",
                       const std::string& created = "2025-03-07T14:05:09.120Z") {
        std::string l = line;
        l.replace(l.find("FIELDS"), 6, fields);
        return "{\"id\":\"j\",\"name\":\"N\",\"created\":\"" + created + "\","
               "\"updated\":\"2025-03-07T14:05:09.120Z\",\"lines\":[" +
               l + "]" + extra + "}";
    };
    auto jobs = [](const std::string& body) { return documentWith("\"jobs\":" + body); };
    // A wrong type or a lacking member counts as a type mismatch, including a field whose value is
    // a number and not text. A key named twice and an unreadable time are format errors.
    struct Case {
        std::string text;
        Kind kind;
    } cases[] = {
        {jobs("[]"), Kind::typeMismatch},
        {jobs("3"), Kind::typeMismatch},
        {jobs("{\"list\":{}}"), Kind::typeMismatch},
        {jobs("{\"list\":7}"), Kind::typeMismatch},
        {jobs("{\"current\":5,\"list\":[]}"), Kind::typeMismatch},
        {jobs("{\"current\":[],\"list\":[]}"), Kind::typeMismatch},
        {jobs("{\"list\":[3]}"), Kind::typeMismatch},
        {jobs("{\"list\":[{\"id\":\"j\"}]}"), Kind::typeMismatch},
        {jobs("{\"list\":[" + jobWith("\"a\":1") + "]}"), Kind::typeMismatch},
        {jobs("{\"list\":[" + jobWith("", ",\"name\":\"M\"") + "]}"), Kind::format},
        {jobs("{\"list\":[" + jobWith("\"a\":\"1\",\"a\":\"2\"") + "]}"), Kind::format},
        {jobs("{\"list\":[" + jobWith("", "", "yesterday") + "]}"), Kind::format},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The tree reader fails the same way; it cannot see a key named twice, which the JSON
        // library folds into one.
        const bool twice = c.text.find("\"M\"") != std::string::npos ||
                           c.text.find("\"a\":\"2\"") != std::string::npos;
        if (c.kind == Kind::typeMismatch) {
            EXPECT_THROW(decodeDocument(c.text), core::TypeMismatch);
            EXPECT_THROW(LocalData::fromJson(Json::parse(c.text)), core::TypeMismatch);
        } else {
            EXPECT_THROW(decodeDocument(c.text), core::FormatError);
            // Of the format cases, the one with the unreadable time is the one that gets here,
            // since the other two repeat a key.
            if (!twice) {
                EXPECT_THROW(LocalData::fromJson(Json::parse(c.text)), core::FormatError);
            }
        }
    }
    // The rule order holds: a newer version is reported before damaged jobs.
    EXPECT_THROW(decodeDocument("{\"jobs\":[],\"version\":2,\"decimals\":3,\"history\":[],"
                                "\"materialPresets\":{}}"),
                 core::FormatError);
}

TEST(LocalDataJobs, WritingRefusesAmountsThatAreNotNumbers) {
    Job job = sampleJob("j", "N", 1);
    // Set while the job is still a local object; once copied behind the pointer to const it can no
    // longer be changed. JSON has no form for NaN, so writing must fail rather than store
    // something else in place of the amount.
    job.lines[0].summary.costUsd = std::nan("");
    const LocalData d = LocalData().copyWith({.jobs = Jobs{std::make_shared<const Job>(job)}});
    EXPECT_THROW(encodeDocument(d), core::ArgumentError);
}

}  // namespace
}  // namespace plotwright::storage
