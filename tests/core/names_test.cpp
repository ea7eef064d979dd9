/*
 * Checks strCompareNoCase against a table: letters compare equal across case, other bytes order as
 * signed chars, and any null argument gives 1.
 */
#include <gtest/gtest.h>
#include "core/names.h"

TEST(StrCompareNoCase, FoldsAsciiAndOrdersAsSignedBytes) {
    struct Case { const char* a; const char* b; int want; } cases[] = {
        {"Leaf", "LEAF", 0}, {"abc", "abd", -1}, {"b", "A", 1},
        {"ab", "abc", -1}, {"", "", 0},
        {"\xE9", "a", -1},  // a high byte is negative as a signed char
        {nullptr, "a", 1}, {"a", nullptr, 1}, {nullptr, nullptr, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(strCompareNoCase(c.a, c.b), c.want) << (c.a ? c.a : "null") << " vs " << (c.b ? c.b : "null");
}
