// NameIndex: every name found at its place while the table grows, and a
// name given again answered with its first place.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "name_index.h"

namespace {

TEST(NameIndex, FindsEveryNameAsItGrowsAndRefusesOneGivenTwice)
{
    std::vector<std::string> names;
    const auto name_of = [&](uint32_t k) -> std::string_view { return names[k]; };
    for (const std::size_t room : {std::size_t{0}, std::size_t{300}}) {
        SCOPED_TRACE(room);
        names.clear();
        kelv::NameIndex index;
        if (room) index.reset(room);
        EXPECT_EQ(index.find("n0", name_of), kelv::NameIndex::none);
        for (uint32_t i = 0; i < 300; ++i) {
            names.push_back("n" + std::to_string(i));
            ASSERT_EQ(index.insert(names[i], i, name_of), kelv::NameIndex::none);
        }
        for (uint32_t i = 0; i < 300; ++i) EXPECT_EQ(index.find(names[i], name_of), i);
        EXPECT_EQ(index.find("n300", name_of), kelv::NameIndex::none);
        EXPECT_EQ(index.find("", name_of), kelv::NameIndex::none);
        EXPECT_EQ(index.insert("n17", 300, name_of), 17u);
    }
}

}  // namespace
