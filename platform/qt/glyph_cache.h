#pragma once
// The glyphs of one font, rasterised by Qt once per character, and how far the pen moves between
// two characters, measured once per pair. TextOut of a short line then costs a few table lookups
// and copies instead of four runs of Qt's text shaper and a QPainter: a status line redrawn at
// every generation changes only in a few digits, so its glyphs and pairs are all known after the
// first few frames.
//
// Only printable ASCII is cached. Text drawn without antialiasing is a union of whole-pixel glyph
// masks placed at whole-pixel pen positions; for plain Latin text Qt's shaping moves the pen by a
// glyph's advance plus an adjustment that depends only on the next character (kerning), so
// glyphs and pairs measured alone add up to what Qt draws for the whole text. Where that does not
// hold (a pair shaped into a ligature, a glyph with grey pixels, a glyph larger than its
// rendering box) the character or pair is marked unusable and the caller lets Qt shape the text.
//
// Memory per font: the masks of at most 95 glyphs of at most 64 pixels' size, and a table of
// 95 x 95 pen steps (two bytes each, 18 KB).

#include <QFont>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/backend.h"

namespace platform::qt {

// One character's ink: a mask of width x height pixels (1 = text colour) whose top-left corner
// lies at (left, top) from the pen position on the text's top line.
struct GlyphImage {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> ink;
};

class FontGlyphs {
  public:
    // Fonts larger than this (in pixels) are not cached: their masks would be large and such
    // text is rare.
    static constexpr int largest_cached_size = 64;

    FontGlyphs(const FontSpec& spec, const QFont& font);

    const FontSpec& spec() const { return spec_; }
    // False when no text of this font can be drawn from the cache.
    bool cacheable() const { return cacheable_; }
    int height() const { return height_; }

    // True for the characters the cache can hold.
    static bool is_cached_character(char character) {
        return character >= first_character && character <= last_character;
    }
    // The glyph of a character; null for a character not cached, and where Qt's drawing of it
    // cannot be copied as a mask.
    const GlyphImage* glyph(char character) {
        if (!is_cached_character(character))
            return nullptr;
        const CachedGlyph& cached = entry(character);
        return cached.usable ? &cached.image : nullptr;
    }
    // How far the pen moves from `first` to `second` drawn after it: the advance of `first` plus
    // the pair's kerning. Empty when Qt shapes the pair into anything other than the two glyphs
    // side by side, or when a character is not cached.
    std::optional<int> pen_step(char first, char second) {
        if (!cacheable_ || !is_cached_character(first) || !is_cached_character(second))
            return std::nullopt;
        std::int16_t& step = steps_[static_cast<std::size_t>(slot(first)) * character_count +
                                    static_cast<std::size_t>(slot(second))];
        if (step == step_unknown)
            step = measure_pair(first, second);
        if (step == step_unusable)
            return std::nullopt;
        return step;
    }

  private:
    static constexpr char first_character = ' ';
    static constexpr char last_character = '~';
    static constexpr int character_count = last_character - first_character + 1;
    static constexpr std::int16_t step_unknown = INT16_MIN;
    static constexpr std::int16_t step_unusable = INT16_MIN + 1;

    struct CachedGlyph {
        bool known = false;
        bool usable = false;
        quint32 glyph_index = 0;
        GlyphImage image;
    };

    CachedGlyph& entry(char character) {
        CachedGlyph& cached = glyphs_[static_cast<std::size_t>(slot(character))];
        if (!cached.known && cacheable_)
            measure_glyph(character, cached);
        return cached;
    }
    void measure_glyph(char character, CachedGlyph& cached);
    std::int16_t measure_pair(char first, char second);
    static int slot(char character) { return character - first_character; }

    FontSpec spec_;
    QFont font_;
    bool cacheable_ = false;
    int ascent_ = 0;
    int height_ = 0;
    std::array<CachedGlyph, character_count> glyphs_;
    std::vector<std::int16_t> steps_;  // character_count x character_count, first by row
};

// The glyphs of the few fonts in use, the most recently used first.
class GlyphCache {
  public:
    static constexpr std::size_t font_limit = 8;

    // The cached glyphs of a font, made on first use; the least recently used font goes when
    // more than font_limit are in use.
    FontGlyphs& glyphs_for(const FontSpec& spec);

  private:
    std::vector<std::unique_ptr<FontGlyphs>> fonts_;
};

}  // namespace platform::qt
