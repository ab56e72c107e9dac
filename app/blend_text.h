#pragma once
// The blend table as the Color Blends dialog shows it: one colour per line, "red,green,blue"
// in decimal, each line ended by CR LF.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvel {

// The colours (0x00BBGGRR) as "%d,%d,%d\r\n" lines, in table order.
std::string blend_colors_to_text(std::span<const std::uint32_t> colors);

// Reads the colour lines of `text` into `colors` and returns how many it stored; lines after
// the table is full are ignored. A line ends at a CR (the LF after it is skipped when there is
// one) or at the end of the text. A line of blanks only is empty and gives no colour. Any
// other line gives one colour from "%d,%d,%d": the components it does not give are 0, and each
// number keeps its low 8 bits however long it is (256 gives 0, -1 gives 255).
std::size_t blend_text_to_colors(std::string_view text, std::span<std::uint32_t> colors);

}  // namespace morvel
