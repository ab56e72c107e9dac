/*
 * Measures single characters and character pairs of a font with Qt and keeps the results, so that
 * text can be put together from masks and pen steps. A glyph is measured on its first lookup
 * through entry(), a pair on its first pen_step(), which looks up both glyphs on the way. Failures
 * are stored as well, so an unsuitable character or pair is not measured again. GlyphCache holds
 * one such set per font, in order of last use.
 */
#include "platform/qt/glyph_cache.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "platform/qt/text_renderer.h"

namespace platform::qt {

namespace {

// The glyphs Qt's shaper makes of a text, and their pen positions, for one unbounded line.
struct ShapedGlyphs {
    std::vector<quint32> indexes;
    std::vector<QPointF> positions;
};

// The layout must have a line before it yields glyph runs. Qt may split a text into several runs,
// so they are joined here; indexes and positions stay parallel.
ShapedGlyphs shape(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    ShapedGlyphs shaped;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        shaped.indexes.insert(shaped.indexes.end(), indexes.begin(), indexes.end());
        shaped.positions.insert(shaped.positions.end(), positions.begin(), positions.end());
    }
    return shaped;
}

bool is_whole(qreal value) {
    return value == std::floor(value);
}

}  // namespace

FontGlyphs::FontGlyphs(const FontSpec& spec, const QFont& font)
    : spec_(spec), font_(font), cacheable_(font.pixelSize() <= largest_cached_size) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    height_ = metrics.height();
    // The step table exists only for a cacheable font; pen_step() tests cacheable_ before it
    // indexes the table.
    if (cacheable_)
        steps_.assign(static_cast<std::size_t>(character_count) * character_count, step_unknown);
}

void FontGlyphs::measure_glyph(char character, CachedGlyph& cached) {
    // Set first, so that each early return below leaves the glyph known but not usable.
    cached.known = true;
    const QString text(QChar(static_cast<char16_t>(character)));
    const ShapedGlyphs shaped = shape(text, font_);
    if (shaped.indexes.size() != 1)
        return;
    cached.glyph_index = shaped.indexes[0];
    GlyphImage& image = cached.image;
    image.advance = QFontMetrics(font_).horizontalAdvance(text);

    // Drawn as the whole text would be, with room around the advance box for overhangs; ink
    // that reaches the picture's edge may have been cut off, and grey is not a mask.
    const int pad = std::max(2, height_);
    // With a height of 16 and an advance of 8, pad is 16 and the picture 40 x 48, with the pen
    // starting at column 16.
    QImage picture(image.advance + 2 * pad, height_ + 2 * pad, QImage::Format_RGB32);
    const QRgb paper = qRgb(255, 255, 255);
    const QRgb pen = qRgb(0, 0, 0);
    picture.fill(paper);
    {
        QPainter painter(&picture);
        painter.setFont(font_);
        painter.setPen(QColor(pen));
        painter.drawText(pad, pad + ascent_, text);
    }
    // The bounds start inside out. If right is still -1 after the scan there is no ink, as for a
    // space: the mask stays empty, but the glyph is usable for its advance.
    int left = picture.width();
    int right = -1;
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // The top byte of an RGB32 pixel is not guaranteed, so it is set before comparing with
            // the opaque colours from qRgb().
            const QRgb pixel = row[x] | 0xFF000000u;
            if (pixel == paper)
                continue;
            if (pixel != pen)
                return;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right >= 0) {
        if (left == 0 || top == 0 || right == picture.width() - 1 ||
            bottom == picture.height() - 1) {
            return;
        }
        // From picture to pen coordinates: with pad 16, ink in columns 17 to 22 gives left 1 and
        // width 6.
        image.left = left - pad;
        image.top = top - pad;
        image.width = right - left + 1;
        image.height = bottom - top + 1;
        image.ink.resize(static_cast<std::size_t>(image.width) * image.height);
        for (int y = 0; y < image.height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(top + y));
            for (int x = 0; x < image.width; ++x) {
                image.ink[static_cast<std::size_t>(y) * image.width + x] =
                    (row[left + x] | 0xFF000000u) == pen;
            }
        }
    }
    cached.usable = true;
}

// Shapes the two characters together and returns the second one's pen position. If the first has
// advance 9 and the pair is kerned by -1, the step is 8; with a second advance of 9, Qt must then
// measure the pair as 17 wide.
std::int16_t FontGlyphs::measure_pair(char first, char second) {
    // Both references stay valid across the second lookup, because glyphs_ is a fixed array.
    const CachedGlyph& before = entry(first);
    const CachedGlyph& after = entry(second);
    if (!before.usable || !after.usable)
        return step_unusable;
    QString pair;
    pair.append(QChar(static_cast<char16_t>(first)));
    pair.append(QChar(static_cast<char16_t>(second)));
    const ShapedGlyphs shaped = shape(pair, font_);
    // Two glyphs, the same as alone, on one baseline, at whole pixels, and a pair's width that
    // agrees with Qt's own measure of it.
    if (shaped.indexes.size() != 2 || shaped.indexes[0] != before.glyph_index ||
        shaped.indexes[1] != after.glyph_index || shaped.positions[0].x() != 0 ||
        shaped.positions[0].y() != shaped.positions[1].y()) {
        return step_unusable;
    }
    const qreal distance = shaped.positions[1].x();
    // The limit keeps the step within 16 bits and away from the two marker values at the bottom of
    // that range.
    if (!is_whole(distance) || std::abs(distance) > 10000 ||
        QFontMetrics(font_).horizontalAdvance(pair) !=
            static_cast<int>(distance) + after.image.advance) {
        return step_unusable;
    }
    return static_cast<std::int16_t>(distance);
}

// Fonts are matched by name and point size. The reference survives reordering, since the vector
// holds pointers, but ends when eight other fonts have been asked for after it.
FontGlyphs& GlyphCache::glyphs_for(const FontSpec& spec) {
    const auto found = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& glyphs) {
        return glyphs->spec().name == spec.name && glyphs->spec().point_size == spec.point_size;
    });
    if (found != fonts_.end()) {
        // Moves the found font to the front and keeps the order of the rest: A, B, C with C found
        // becomes C, A, B.
        std::rotate(fonts_.begin(), found, found + 1);
    } else {
        fonts_.insert(fonts_.begin(), std::make_unique<FontGlyphs>(spec, text_font_for(spec)));
        // Checked after inserting at the front, so the font dropped is the least recently used and
        // not the new one.
        if (fonts_.size() > font_limit)
            fonts_.pop_back();
    }
    return *fonts_.front();
}

}  // namespace platform::qt
