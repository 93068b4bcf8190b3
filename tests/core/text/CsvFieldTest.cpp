#include "text/CsvField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CsvFieldTest, QuotesOnlyWhatNeedsItAndDisarmsFormulas)
{
    struct Row {
        const char* name;
        std::string text;
        std::string field;
    };
    const std::vector<Row> rows = {
        {"plain text stays", "A-1", "A-1"},
        {"empty stays empty", "", ""},
        {"umlauts are bytes like any other", "Ärger", "Ärger"},
        {"a comma is no separator here", "12,50", "12,50"},
        {"the separator is quoted", "a;b", "\"a;b\""},
        {"quotes are doubled", "sagte \"ja\"", "\"sagte \"\"ja\"\"\""},
        {"a line break is quoted", "Zeile 1\nZeile 2", "\"Zeile 1\nZeile 2\""},
        {"a CRLF is quoted", "a\r\nb", "\"a\r\nb\""},
        {"a formula becomes text", "=SUMME(A1:A9)", "'=SUMME(A1:A9)"},
        {"a formula with a separator is text and quoted", "=A1;B1", "\"'=A1;B1\""},
        {"@ starts a function call", "@SUM(1)", "'@SUM(1)"},
        {"a plus formula is disarmed", "+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"a minus formula is disarmed", "-2+3+cmd", "'-2+3+cmd"},
        {"a leading tab is disarmed", "\t=1", "'\t=1"},
        {"a signed remark amount stays a number", "+12,50", "+12,50"},
        {"a negative overtime stays a time", "-02:00", "-02:00"},
        {"a lone sign is no number", "-", "'-"},
        {"an equals sign inside is harmless", "a=b", "a=b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CsvField(row.text), row.field);
    }
}
