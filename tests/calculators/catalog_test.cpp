/*
 * Checks the calculator catalog as a whole: its shape, the lookups that lead to an entry, and that
 * form entries compute from their own default texts. The loops walk sections() and look each entry
 * up again by id, key or record titles. Literal samples beside them fix known strings, because a
 * loop fed by the catalog's own data would not notice a rename.
 */
#include "calculators/catalog.h"

#include <set>

#include <gtest/gtest.h>

#include "core/number_text.h"

namespace plotwright::calculators {
namespace {

TEST(Catalog, SectionsAndEntryCounts) {
    const auto& all = sections();
    // Stops the test on a mismatch, since the loop below indexes four sections and would read past
    // the end of a shorter list.
    ASSERT_EQ(all.size(), 4u);
    // The same object must come back on each call; the address comparisons in the lookup tests
    // rely on it.
    EXPECT_EQ(&all, &sections()) << "built once";
    const char* shortTitles[] = {"Irrigation", "Landscape", "Fertilizer", "Basic"};
    const size_t counts[] = {6, 6, 15, 5};
    size_t total = 0;
    size_t dedicated = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(all[i].shortTitle, shortTitles[i]);
        EXPECT_EQ(all[i].calculators.size(), counts[i]);
        for (const auto& c : all[i].calculators) {
            ++total;
            dedicated += c.screen.has_value();
            // On two booleans, "not equal" is an exclusive or: an entry with both a compute
            // function and a screen fails, and so does one with neither.
            EXPECT_NE(c.isForm(), c.screen.has_value())
                << "exactly one of compute and screen: " << c.title;
            EXPECT_EQ(c.isForm(), !c.inputs.empty()) << c.title;
        }
    }
    // 6 + 6 + 15 + 5 = 32 entries; less the two with their own screen, 30 are forms.
    EXPECT_EQ(total, 32u);
    EXPECT_EQ(dedicated, 2u);
    EXPECT_EQ(all[1].title, "Landscape Design");
    EXPECT_EQ(all[2].title, "Fertilizer & Nutrients");
}

TEST(Catalog, IdsAreUniqueAndFindable) {
    std::set<std::string> ids;
    for (const auto& section : sections()) {
        for (const auto& c : section.calculators) {
            auto id = calculatorId(section, c);
            EXPECT_TRUE(ids.insert(id).second) << id;
            auto found = findCalculator(id);
            ASSERT_TRUE(found);
            // Compared by address, so a lookup that returned a copy of the entry would fail.
            EXPECT_EQ(found->calculator, &c);
        }
    }
    // An id is the section's short title and the entry's title, whatever the entry's place.
    const struct {
        const char* id;
        const char* sectionTitle;
        const char* title;
    } known[] = {
        {"Landscape/Material quantity, weight & cost", "Landscape Design",
         "Material quantity, weight & cost"},
        {"Fertilizer/Granular spreader application", "Fertilizer & Nutrients",
         "Granular spreader application"},
        {"Landscape/Slope / grade", "Landscape Design", "Slope / grade"},
    };
    // "Landscape/Slope / grade" has a slash inside the title too, so a lookup must not take the
    // last slash for the separator.
    for (const auto& k : known) {
        SCOPED_TRACE(k.id);
        const auto found = findCalculator(k.id);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->section->title, k.sectionTitle);
        EXPECT_EQ(found->calculator->title, k.title);
        EXPECT_EQ(calculatorId(*found->section, *found->calculator), k.id);
    }
    EXPECT_FALSE(findCalculator("Landscape/Nope"));
}

// Keys are stored in jobs and sessions, so they must be unique, findable and never follow titles.
TEST(Catalog, KeysAreUniqueFindableAndFixed) {
    std::set<std::string> keys;
    for (const auto& section : sections()) {
        EXPECT_EQ(findSectionByKey(section.key), &section);
        for (const auto& c : section.calculators) {
            // The dot belongs to the prefix: without it, a key that merely begins with the same
            // letters as the section's would pass.
            EXPECT_TRUE(c.key.starts_with(section.key + ".")) << c.key;
            EXPECT_TRUE(keys.insert(c.key).second) << "duplicate key " << c.key;
            auto found = findCalculatorByKey(c.key);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->calculator, &c);
        }
    }
    // These keys are written out because a renamed key would still pass the loop above, yet no
    // longer match what was stored.
    EXPECT_EQ(findCalculatorByKey("landscape.material-volume")->calculator->title,
              "Material volume");
    EXPECT_EQ(findCalculatorByKey("irrigation.run")->calculator->screen,
              DedicatedScreen::irrigationRun);
    EXPECT_EQ(findCalculatorByKey("landscape.material-estimate")->calculator->screen,
              DedicatedScreen::materialEstimate);
    // An id is not accepted as a key, and neither is a short title: the key lookups do not fall
    // back on other names.
    EXPECT_FALSE(findCalculatorByKey("Landscape/Material volume"));
    EXPECT_EQ(findSectionByKey("Landscape"), nullptr);
}

// A history record carries the section's long title and the entry's title.
TEST(Catalog, RecordTitlesLeadToTheEntry) {
    for (const auto& section : sections()) {
        EXPECT_EQ(findSectionByRecordTitle(section.title), &section);
        for (const auto& c : section.calculators) {
            const auto found = findCalculatorByRecordTitles(section.title, c.title);
            ASSERT_TRUE(found) << c.title;
            EXPECT_EQ(found->calculator->key, c.key);
        }
    }
    EXPECT_EQ(findCalculatorByRecordTitles("Landscape Design", "Slope / grade")->calculator->key,
              "landscape.slope");
    // Short titles, other sections' entries and renamed entries lead nowhere.
    EXPECT_FALSE(findCalculatorByRecordTitles("Landscape", "Slope / grade"));
    EXPECT_FALSE(findCalculatorByRecordTitles("Irrigation", "Slope / grade"));
    // The title must match in full; the beginning of one is not enough.
    EXPECT_FALSE(findCalculatorByRecordTitles("Landscape Design", "Slope"));
    EXPECT_EQ(findSectionByRecordTitle("Landscape"), nullptr);
}

TEST(Catalog, EveryFormEntryComputesFromItsDefaults) {
    for (const auto& section : sections()) {
        for (const auto& c : section.calculators) {
            if (!c.isForm()) {
                continue;
            }
            ComputeInputs inputs;
            std::set<std::string> keys;
            for (const auto& input : c.inputs) {
                auto value = core::readNumber(input.defaultText);
                // Checked before the value is dereferenced below: a default text that does not
                // read as a number ends the test here, naming the entry and input.
                ASSERT_TRUE(value) << c.title << " " << input.key;
                // A repeated key would silently overwrite the earlier input in the map, so the
                // calculation would run with one value missing.
                EXPECT_TRUE(keys.insert(input.key).second) << "duplicate key " << input.key;
                inputs[input.key] = *value;
            }
            auto result = c.compute(inputs);
            EXPECT_FALSE(result.steps.empty()) << c.title;
        }
    }
}

}  // namespace
}  // namespace plotwright::calculators
