/*
 * Numbers the constants of the two table blocks, handing out the next free number on first use and
 * returning the old one on a repeat. Paths are the exception and get a new number each time. Both
 * blocks share one pool, so the second reuses what the first added.
 */
#include "constant_pool.h"

namespace tables {

ConstantPool::ConstantPool() : next_(17), indices_{{1, 1}, {0, 2}, {16, 3}} {}

int ConstantPool::path(std::string_view path)
{
    // Only a view is kept, so the path's text must outlive the pool.
    added_.push_back({next_, Constant::Kind::path, path});
    return next_++;
}

int ConstantPool::index(int i)
{
    // The constructor's entries count as known: index(16) returns 3 and adds nothing.
    const auto [place, fresh] = indices_.try_emplace(i, next_);
    if (fresh) {
        added_.push_back({next_, Constant::Kind::index, {}, i});
        ++next_;
    }
    return place->second;
}

int ConstantPool::value(const TableValue& v)
{
    const auto [place, fresh] = values_.try_emplace(v, next_);
    if (fresh) {
        added_.push_back({next_, Constant::Kind::value, {}, 0, v});
        ++next_;
    }
    return place->second;
}

namespace {

BlockConstants number_block(const TableBlock& block, ConstantPool& pool)
{
    BlockConstants numbers{pool.path(block.path), {}};
    for (const TableWrite& write : block.writes) {
        const int value = pool.value(write.value);
        numbers.writes.push_back({value, pool.index(write.index)});
    }
    return numbers;
}

}  // namespace

TableConstants number_constants(const TableBlock& expected, const TableBlock& instructions)
{
    TableConstants numbers;
    numbers.expected = number_block(expected, numbers.pool);
    numbers.instructions = number_block(instructions, numbers.pool);
    return numbers;
}

}  // namespace tables
