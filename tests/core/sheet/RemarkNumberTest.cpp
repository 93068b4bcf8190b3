#include "sheet/RemarkNumber.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(RemarkNumberTest, ReadsOnlySignedNumbersOfTheGrammar)
{
    struct Case {
        std::string name;
        std::string text;
        char separator;
        std::optional<double> expected;
    };
    const std::vector<Case> cases = {
        {"plus with German decimals", "+12,50", ',', 12.5},
        {"minus whole number", "-3", ',', -3.0},
        {"no sign is no number", "12,50", ',', std::nullopt},
        {"letters", "+abc", ',', std::nullopt},
        {"sign alone is too short", "+", ',', std::nullopt},
        {"sign and separator only", "+,", ',', std::nullopt},
        {"leading separator", "+,5", ',', 0.5},
        {"trailing separator", "+5,", ',', 5.0},
        {"two separators", "+1,2,3", ',', std::nullopt},
        {"point is a thousands separator in German", "+1.000,50", ',', std::nullopt},
        {"point is the separator of another locale", "+1.5", '.', 1.5},
        {"comma in a point locale", "+1,5", '.', std::nullopt},
        {"exponent", "-2e1", ',', -20.0},
        {"exponent with sign, capital E", "+1,5E-2", ',', 0.015},
        {"exponent without digits", "+1e", ',', std::nullopt},
        {"exponent sign without digits", "+1e+", ',', std::nullopt},
        {"exponent without mantissa digits", "+e5", ',', std::nullopt},
        {"space after the sign", "+ 5", ',', std::nullopt},
        {"trailing space", "+5 ", ',', std::nullopt},
        {"trailing text", "+5 EUR", ',', std::nullopt},
        {"double sign", "+-5", ',', std::nullopt},
        {"overflow is no number", "+1e999", ',', std::nullopt},
        {"hex is no number", "+0x10", ',', std::nullopt},
        {"inf is no number", "+inf", ',', std::nullopt},
        {"long digit string", "+" + std::string(200, '1'), ',', 1.1111111111111111e199},
        {"longer than a text cell", "+" + std::string(300, '1'), ',', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = ParseRemarkNumber(c.text, c.separator);
        ASSERT_EQ(value.has_value(), c.expected.has_value());
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.expected);
        }
    }
}
