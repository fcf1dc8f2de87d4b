#pragma once

#include <span>

// Unicode's emoji properties as sorted, disjoint ranges of code points.
namespace emoji {
struct CodeRange
{
    char32_t first;
    char32_t last;
};

std::span<const CodeRange> emojiRanges();        // Emoji=Yes
std::span<const CodeRange> presentationRanges(); // Emoji_Presentation=Yes
} // namespace emoji
