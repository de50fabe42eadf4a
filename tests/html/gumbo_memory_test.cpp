#include "html/gumbo_memory.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace vokra {
namespace {

struct Block {
    unsigned char* data;
    std::size_t size;
};

// Sizes around the granule, the largest small size and the chunk.
const std::vector<std::size_t> SIZES = {1, 7, 8, 9, 24, 100, 4095, 4096, 4097, 300'000, 2'000'000};

std::vector<Block> fill(GumboMemory& memory) {
    std::vector<Block> blocks;
    for (int round = 0; round < 3; ++round) {
        for (std::size_t size : SIZES) {
            auto* data = static_cast<unsigned char*>(memory.allocate(size));
            std::memset(data, static_cast<int>(blocks.size() & 0xFF), size);
            blocks.push_back({data, size});
        }
    }
    return blocks;
}

TEST(GumboMemory, BlocksAreAlignedAndKeepTheirBytes) {
    GumboMemory memory;
    const std::vector<Block> blocks = fill(memory);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].data) % alignof(std::size_t), 0u);
        for (std::size_t at : {std::size_t{0}, blocks[i].size / 2, blocks[i].size - 1}) {
            ASSERT_EQ(blocks[i].data[at], i & 0xFF) << "block " << i << " of " << blocks[i].size << " bytes";
        }
    }
}

// gumbo frees a tag's name and attributes once it has used them: the memory of a page made of
// thousands of such tags must not grow with them.
TEST(GumboMemory, FreedBlocksServeTheNextOfTheirSize) {
    GumboMemory memory;
    for (std::size_t size : {std::size_t{1}, std::size_t{24}, std::size_t{4096}}) {
        void* first = memory.allocate(size);
        memory.release(first);
        EXPECT_EQ(memory.allocate(size), first) << size;
    }
    memory.release(nullptr);

    std::set<unsigned char*> freed_small;
    for (const Block& block : fill(memory)) {
        memory.release(block.data);
        if (block.size <= 4096) freed_small.insert(block.data);
    }
    for (const Block& block : fill(memory)) {
        if (block.size <= 4096) {
            EXPECT_TRUE(freed_small.contains(block.data)) << block.size;
        }
    }
}

// Within a budget the memory jumps out of the allocation that would pass it, having taken no more;
// once the escape is cleared it allocates again.
TEST(GumboMemory, AnAllocationPastTheBudgetJumpsOut) {
    GumboMemory memory;
    constexpr std::size_t BUDGET = 8 << 20;
    volatile std::size_t allocated = 0;
    std::jmp_buf escape;
    if (setjmp(escape) == 0) {
        memory.escape_beyond(BUDGET, &escape);
        for (std::size_t size : {std::size_t{24}, std::size_t{300'000}}) {
            for (int i = 0; i < 100'000; ++i) {
                memory.allocate(size);
                allocated = allocated + size;
            }
        }
        ADD_FAILURE() << "no jump";
    }
    EXPECT_GT(allocated, BUDGET / 2);
    EXPECT_LE(memory.reserved(), BUDGET);
    memory.escape_beyond(0, nullptr);
    EXPECT_NE(memory.allocate(2'000'000), nullptr);
}

}  // namespace
}  // namespace vokra
