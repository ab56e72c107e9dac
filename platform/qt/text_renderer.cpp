/*
 * Turns font specs into Qt fonts, measures text in them and draws it into a Surface. Text takes
 * one of two paths: Qt's shaper handles the whole string, or ink is copied from cached glyph
 * images while a pen moves along. TextRenderer tries the cached path first and gives a whole text
 * to the shaper when one glyph or pair is missing, and both its methods decide this with the same
 * test. On either path (x, y) is the top left of the line, and pixels change only inside both the
 * clip and the surface.
 */
#include "platform/qt/text_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::qt {

namespace {

constexpr double reference_dpi = 96.0;

QString family_for(const std::string& name) {
    // Bitmap fonts of the original system are not installed here; any sans serif stands in.
    if (name.empty() || name == "System" || name == "MS Sans Serif" || name == "Helv" ||
        name == "Helvetica" || name == "Arial") {
        return QStringLiteral("DejaVu Sans");
    }
    if (name == "Courier" || name == "Courier New" || name == "Fixedsys" || name == "Terminal") {
        return QStringLiteral("DejaVu Sans Mono");
    }
    // A name not listed above, including one in another letter case such as "arial", goes to Qt
    // unchanged; the later families in font_for's list cover a font that is not installed.
    return to_qt(name);
}

}  // namespace

QFont font_for(const FontSpec& font) {
    QFont result;
    result.setFamilies(
        {family_for(font.name), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    const int points = font.point_size > 0 ? font.point_size : 10;
    // The size is set in pixels, so the screen's own resolution does not change it. 10 points give
    // 13.33, rounded to 13; 8 points give 10.67, rounded to 11.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(points * reference_dpi / 72.0))));
    if (font.name == "System")
        result.setBold(true);
    result.setHintingPreference(QFont::PreferFullHinting);
    return result;
}

FontMetrics metrics_for(const FontSpec& font) {
    // The average of the 52 letters, rounded, as the original system measures a dialog's font;
    // Qt's averageCharWidth is narrower than real text and would leave labels no room.
    const QFontMetrics metrics(font_for(font));
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    // Dividing by 26 gives twice the average, so adding 1 and halving rounds to nearest: a total
    // of 400 gives 15, then 16 / 2 = 8, where 400 / 52 is 7.69.
    return FontMetrics{std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

QFont text_font_for(const FontSpec& font) {
    QFont result = font_for(font);
    // Without antialiasing a pixel is either ink or background, which is what lets copy_ink treat
    // ink as yes or no.
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

SIZE shaped_text_extent(const FontSpec& font, std::string_view text) {
    const QFontMetrics metrics(text_font_for(font));
    // The width is the advance, not the ink's box, so trailing spaces count. Empty text has width
    // 0 but still a full line's height.
    return SIZE{metrics.horizontalAdvance(to_qt(text)), metrics.height()};
}

void draw_shaped_text(Surface& surface, int x, int y, std::string_view text, const FontSpec& font,
                      COLORREF color, const RECT& clip) {
    if (text.empty())
        return;
    const QFont qt_font = text_font_for(font);
    const QFontMetrics metrics(qt_font);
    const QString qt_text = to_qt(text);
    // The glyphs' box, widened by a pixel for antialiased edges and overhangs.
    const QRect glyphs =
        metrics.boundingRect(qt_text)
            .translated(x, y + metrics.ascent())
            .united(QRect(x, y, metrics.horizontalAdvance(qt_text), metrics.height()))
            .adjusted(-1, -1, 1, 1);
    // RECT's right and bottom are exclusive while QRect's are the last pixel inside, hence the +
    // 1.
    const RECT bounds{std::max({clip.left, 0, glyphs.left()}),
                      std::max({clip.top, 0, glyphs.top()}),
                      std::min({clip.right, surface.width(), glyphs.right() + 1}),
                      std::min({clip.bottom, surface.height(), glyphs.bottom() + 1})};
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom)
        return;

    // The glyphs are drawn on an opaque copy of the box: Qt blends antialiased edges against what
    // is under them, and a surface pixel's zero high byte would read as transparent black.
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    QImage box(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const COLORREF* from = surface.data() +
                               static_cast<std::size_t>(bounds.top + row) * surface.width() +
                               bounds.left;
        // The two formats order the channels differently, so a plain copy would swap red and blue:
        // RGB(200, 30, 60) is 0x003C1EC8 as a COLORREF and 0xFFC81E3C as a QRgb.
        auto* to = reinterpret_cast<QRgb*>(box.scanLine(row));
        for (int column = 0; column < width; ++column)
            to[column] =
                qRgb(GetRValue(from[column]), GetGValue(from[column]), GetBValue(from[column]));
    }
    {
        // The inner block ends the painter before the pixels are read back.
        QPainter painter(&box);
        painter.setFont(qt_font);
        painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        // drawText takes the baseline, so the ascent is added to the top of the line. The position
        // may be negative inside the box; the image's edge then cuts the text.
        painter.drawText(x - bounds.left, y - bounds.top + metrics.ascent(), qt_text);
    }
    for (int row = 0; row < height; ++row) {
        const auto* from = reinterpret_cast<const QRgb*>(box.constScanLine(row));
        COLORREF* to = surface.data() +
                       static_cast<std::size_t>(bounds.top + row) * surface.width() + bounds.left;
        for (int column = 0; column < width; ++column)
            to[column] = RGB(qRed(from[column]), qGreen(from[column]), qBlue(from[column]));
    }
}

namespace {

// The width of a text drawn from cached glyphs; empty when the text needs Qt's shaper.
std::optional<int> cached_width(FontGlyphs& glyphs, std::string_view text) {
    if (!glyphs.cacheable())
        return std::nullopt;
    int width = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const GlyphImage* glyph = glyphs.glyph(text[i]);
        if (!glyph)
            return std::nullopt;
        // Each step depends on the character and its successor; the last has none and counts its
        // full advance. "AV" measures the step from A to V plus V's advance.
        if (i + 1 == text.size()) {
            width += glyph->advance;
        } else if (const std::optional<int> step = glyphs.pen_step(text[i], text[i + 1])) {
            width += *step;
        } else {
            return std::nullopt;
        }
    }
    return width;
}

// Sets the glyph's ink pixels that lie inside `bounds` (on the surface) to the colour; the pen
// is at (x, y).
void copy_ink(Surface& surface, const GlyphImage& glyph, long long x, long long y,
              const RECT& bounds, COLORREF color) {
    const long long left = x + glyph.left;
    const long long top = y + glyph.top;
    // Only the overlap is visited; without one the loops do not run. With left at -6, width 8 and
    // bounds from 0, columns 0 and 1 are set from ink columns 6 and 7. `bounds` must already lie
    // within the surface, as nothing here checks that.
    const int from_x = static_cast<int>(std::max<long long>(bounds.left, left));
    const int to_x = static_cast<int>(std::min<long long>(bounds.right, left + glyph.width));
    const int from_y = static_cast<int>(std::max<long long>(bounds.top, top));
    const int to_y = static_cast<int>(std::min<long long>(bounds.bottom, top + glyph.height));
    for (int row = from_y; row < to_y; ++row) {
        const std::uint8_t* ink =
            glyph.ink.data() + static_cast<std::size_t>(row - top) * glyph.width;
        COLORREF* pixels = surface.data() + static_cast<std::size_t>(row) * surface.width();
        for (int column = from_x; column < to_x; ++column) {
            if (ink[column - left])
                pixels[column] = color;
        }
    }
}

}  // namespace

SIZE TextRenderer::extent(const FontSpec& font, std::string_view text) {
    FontGlyphs& glyphs = cache_.glyphs_for(font);
    if (const std::optional<int> width = cached_width(glyphs, text))
        return SIZE{*width, glyphs.height()};
    return shaped_text_extent(font, text);
}

void TextRenderer::draw(Surface& surface, int x, int y, std::string_view text, const FontSpec& font,
                        COLORREF color, const RECT& clip) {
    if (text.empty())
        return;
    FontGlyphs& glyphs = cache_.glyphs_for(font);
    // Every glyph and pair is known to be usable before the first pixel changes.
    if (!cached_width(glyphs, text)) {
        draw_shaped_text(surface, x, y, text, font, color, clip);
        return;
    }
    const RECT bounds{std::max<int>(clip.left, 0), std::max<int>(clip.top, 0),
                      std::min<int>(clip.right, surface.width()),
                      std::min<int>(clip.bottom, surface.height())};
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom)
        return;
    long long pen = x;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // This dereference and the one of pen_step rely on cached_width having found every glyph
        // and pair of the text.
        const GlyphImage& glyph = *glyphs.glyph(text[i]);
        // The mask clears the high byte, matching the pixels draw_shaped_text stores through RGB.
        copy_ink(surface, glyph, pen, y, bounds, color & 0x00FFFFFF);
        pen += i + 1 == text.size() ? glyph.advance : *glyphs.pen_step(text[i], text[i + 1]);
    }
}

QString to_qt(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Naming QString as the type matters: decode returns a lazy object, and the conversion does
    // the decoding that hasError reports on.
    QString result =
        decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError()) {
        // The whole text is reread as Latin-1, not just the bad bytes: 0x80 0xFF becomes two
        // characters.
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    return result;
}

std::string from_qt(const QString& text) {
    // The result is UTF-8, so text that to_qt read as Latin-1 does not return to its original
    // bytes: 0xFF comes back as 0xC3 0xBF.
    return text.toStdString();
}

}  // namespace platform::qt
