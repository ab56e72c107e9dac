#pragma once
// Fonts, metrics and glyphs for the window system: the program's font names become installed
// fonts, and text is drawn with QPainter straight into a window's surface.
//
// Sizes are taken at 96 dots per inch whatever the screen says, so that dialog units, and with
// them every dialog, come out the same on every display: "MS Sans Serif" 8 becomes an 11-pixel
// sans-serif font 13 pixels high. The average character width behind dialog units is measured on
// the 52 letters, as on the original system (7 pixels here); the core widens a dialog's unit from
// there until its labels fit their boxes. The font called "System" (the default of a device
// context) is bold.
//
// TextOut and GetTextExtent measure and draw in one font, without antialiasing, so that the
// extent is where the drawn text ends. TextRenderer draws printable ASCII from cached glyphs
// (glyph_cache.h) and lets Qt shape and draw any other text.

#include <QFont>
#include <string_view>

#include "platform/core/backend.h"
#include "platform/core/surface.h"
#include "platform/qt/glyph_cache.h"

namespace platform::qt {

// The font of dialogs and controls (antialiased, as the desktop draws text).
QFont font_for(const FontSpec& font);
FontMetrics metrics_for(const FontSpec& font);
// The font of TextOut: whole pixels, as the original system's bitmap fonts draw them, so that
// each pixel is text or what was under it, the same on every display, and small digits stay
// readable.
QFont text_font_for(const FontSpec& font);

// TextOut's text measured and drawn by Qt's shaper and QPainter, for any text.
SIZE shaped_text_extent(const FontSpec& font, std::string_view text);
// The text's top-left corner at (x, y); only pixels inside the clip rectangle change. Pixels keep
// a zero high byte, as every COLORREF of a surface does.
void draw_shaped_text(Surface& surface, int x, int y, std::string_view text, const FontSpec& font,
                      COLORREF color, const RECT& clip);

// The same measure and the same pixels as the shaped functions, from cached glyphs where the
// text allows it.
class TextRenderer {
  public:
    SIZE extent(const FontSpec& font, std::string_view text);
    void draw(Surface& surface, int x, int y, std::string_view text, const FontSpec& font,
              COLORREF color, const RECT& clip);

  private:
    GlyphCache cache_;
};

// Texts of the window system are UTF-8 (Latin-1 where a text is not valid UTF-8).
QString to_qt(std::string_view text);
std::string from_qt(const QString& text);

}  // namespace platform::qt
