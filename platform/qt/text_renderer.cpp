#include "platform/qt/text_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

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
    return to_qt(name);
}

}  // namespace

QFont font_for(const FontSpec& font) {
    QFont result;
    result.setFamilies(
        {family_for(font.name), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    const int points = font.point_size > 0 ? font.point_size : 10;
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
    return FontMetrics{std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

SIZE text_extent_for(const FontSpec& font, std::string_view text) {
    const QFontMetrics metrics(font_for(font));
    return SIZE{metrics.horizontalAdvance(to_qt(text)), metrics.height()};
}

void draw_text_into(Surface& surface, int x, int y, std::string_view text, const FontSpec& font,
                    COLORREF color, const RECT& clip) {
    if (text.empty())
        return;
    // Whole pixels, as the original system's bitmap fonts draw them: each pixel is text or what
    // was under it, the same on every display, and small digits stay readable.
    QFont qt_font = font_for(font);
    qt_font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(qt_font);
    const QString qt_text = to_qt(text);
    // The glyphs' box, widened by a pixel for antialiased edges and overhangs.
    const QRect glyphs =
        metrics.boundingRect(qt_text)
            .translated(x, y + metrics.ascent())
            .united(QRect(x, y, metrics.horizontalAdvance(qt_text), metrics.height()))
            .adjusted(-1, -1, 1, 1);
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
        auto* to = reinterpret_cast<QRgb*>(box.scanLine(row));
        for (int column = 0; column < width; ++column)
            to[column] =
                qRgb(GetRValue(from[column]), GetGValue(from[column]), GetBValue(from[column]));
    }
    {
        QPainter painter(&box);
        painter.setFont(qt_font);
        painter.setPen(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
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

QString to_qt(std::string_view text) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString result =
        decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (decoder.hasError()) {
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    }
    return result;
}

std::string from_qt(const QString& text) {
    return text.toStdString();
}

}  // namespace platform::qt
