/*
 * Tests the helpers that turn a filter string of alternating description and pattern fields, split
 * by "|", into Qt's forms. Each pair becomes one Qt name filter, and qtFilter joins those filters
 * with ";;". filterExtension picks a concrete extension for a type chosen by its 1-based position.
 * withDefaultExtension appends an extension only when the file name has none. Each parameterized
 * suite gets a PrintTo overload so a failing case is labelled by its data.
 */
#include "platform/ui/file_filter.h"

#include "tests/ui/qt_print.h"

#include <gtest/gtest.h>

namespace {

// The pattern "*.*" appears in Qt's output as "*", as the first case expects.
const QString kMemFilter = QStringLiteral("Mem files (*.mem)|*.mem|All files (*.*)|*.*");
const QString kImageFilter = QStringLiteral("bin files (*.bin)|*.bin|hex files (*.hex)|*.hex|mem "
                                            "files (*.mem)|*.mem|csv files (*.csv)|*.csv");

struct FilterCase {
    QString filter;
    QStringList expected;
};

// gtest calls this to label a failing parameter, showing the expected filters joined by " and ",
// or "nothing" when none are expected.
void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << (c.expected.isEmpty() ? QStringLiteral("nothing") : c.expected.join(" and "))
               .toStdString();
}

class QtNameFiltersTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(QtNameFiltersTest, ConvertsEachPair) {
    EXPECT_EQ(ui::qtNameFilters(GetParam().filter), GetParam().expected);
}

// A description with no patterns gets "(*)", an empty description leaves only the patterns, and
// ";" between patterns becomes a space inside the parentheses.
INSTANTIATE_TEST_SUITE_P(
    Cases, QtNameFiltersTest,
    ::testing::Values(
        FilterCase{kMemFilter, {"Mem files (*.mem)", "All files (*)"}},
        FilterCase{
            kImageFilter,
            {"bin files (*.bin)", "hex files (*.hex)", "mem files (*.mem)", "csv files (*.csv)"}},
        // Qt reads the patterns from the trailing parentheses, so they must be the real ones.
        FilterCase{"Definitions (*.def)|*.def;*.xml", {"Definitions (*.def *.xml)"}},
        FilterCase{"Text files|*.txt", {"Text files (*.txt)"}}, FilterCase{"|*.txt", {"*.txt"}},
        FilterCase{"Everything", {"Everything (*)"}}, FilterCase{"", {}}));

TEST(QtFilterTest, JoinsWithDoubleSemicolons) {
    EXPECT_EQ(ui::qtFilter(kMemFilter), QStringLiteral("Mem files (*.mem);;All files (*)"));
}

struct ExtensionCase {
    QString filter;
    int index;
    QString expected;
};

// Labels the case by the description of the filter's first pair, which is its first "|" field.
void PrintTo(const ExtensionCase& c, std::ostream* os) {
    *os << "type " << c.index << " of " << c.filter.section(u'|', 0, 0).toStdString();
}

class FilterExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(FilterExtensionTest, PicksFirstConcreteExtension) {
    EXPECT_EQ(ui::filterExtension(GetParam().filter, GetParam().index), GetParam().expected);
}

// For kMemFilter, index 1 gives "mem" and index 2 ("*.*") gives "". Indices 0 and 3 fall outside
// its two pairs and also give "". "*.*;*.log" skips the wildcard and gives "log".
INSTANTIATE_TEST_SUITE_P(
    Cases, FilterExtensionTest,
    ::testing::Values(ExtensionCase{kMemFilter, 1, "mem"}, ExtensionCase{kMemFilter, 2, ""},
                      ExtensionCase{kMemFilter, 0, ""}, ExtensionCase{kMemFilter, 3, ""},
                      ExtensionCase{kImageFilter, 2, "hex"}, ExtensionCase{kImageFilter, 4, "csv"},
                      ExtensionCase{"Any|*.*;*.log", 1, "log"}));

struct DefaultExtCase {
    QString name;
    QString ext;
    QString expected;
};

void PrintTo(const DefaultExtCase& c, std::ostream* os) {
    *os << "name " << c.name.toStdString() << " ext " << c.ext.toStdString();
}

class DefaultExtensionTest : public ::testing::TestWithParam<DefaultExtCase> {};

TEST_P(DefaultExtensionTest, AddsOnlyWhenNameHasNoExtension) {
    EXPECT_EQ(ui::withDefaultExtension(GetParam().name, GetParam().ext), GetParam().expected);
}

// A dot in a directory name does not count as an extension. A leading dot (".profile") still gets
// one, but a trailing dot ("data.") stops it. A leading dot in ext is not doubled, and an empty
// name stays empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultExtensionTest,
    ::testing::Values(DefaultExtCase{"data", "mem", "data.mem"},
                      DefaultExtCase{"data.bin", "mem", "data.bin"},
                      DefaultExtCase{"data.MEM", "mem", "data.MEM"},
                      DefaultExtCase{"/tmp/dir.d/data", "mem", "/tmp/dir.d/data.mem"},
                      DefaultExtCase{"/tmp/dir.d/data.hex", "mem", "/tmp/dir.d/data.hex"},
                      DefaultExtCase{"data", ".txt", "data.txt"},
                      DefaultExtCase{"data", "", "data"}, DefaultExtCase{"", "mem", ""},
                      DefaultExtCase{"data.", "mem", "data."},
                      DefaultExtCase{".profile", "txt", ".profile.txt"}));

} // namespace
