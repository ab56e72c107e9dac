/*
 * Translates a Qt key, its modifiers and its text into a virtual-key code and a one-byte
 * character. Keypad keys go through their own tables first; letters, digits and function keys are
 * computed from their ranges; the rest is looked up in main_keys. A keypad key that its tables do
 * not list falls through to the general steps. The functions keep no state, so calls do not depend
 * on each other.
 */
#include "platform/qt/key_mapping.h"

#include <QKeyEvent>

#include "platform/win_keys.h"

namespace platform::qt {

namespace {

struct KeyCode {
    int qt_key;
    WORD code;
};

// Keypad keys with NumLock off. They share their codes with the main navigation keys; map_key()
// gives them no character.
constexpr KeyCode keypad_navigation[] = {
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_End, VK_END},       {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Left, VK_LEFT},     {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Home, VK_HOME},     {Qt::Key_Up, VK_UP},
    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_Delete, VK_DELETE},
};

// Keypad operators have codes of their own: '*' is VK_MULTIPLY here but the '8' key in main_keys.
// Period and comma both stand for the decimal key, which types either one depending on the layout.
constexpr KeyCode keypad_operators[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},       {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
    {Qt::Key_Enter, VK_RETURN},
};

// Qt reports the symbol typed and not the key, so both symbols of a key are listed: Shift+1
// arrives as Key_Exclam and yields code '1' with character '!'. Backtab is how Qt reports
// Shift+Tab.
constexpr KeyCode main_keys[] = {
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Returns 0 for no match, which works as a marker because no table entry has code 0.
template <std::size_t count>
WORD find_code(const KeyCode (&table)[count], int qt_key) {
    for (const KeyCode& entry : table) {
        if (entry.qt_key == qt_key)
            return entry.code;
    }
    return 0;
}

// The one byte a key types: Latin-1 for the characters that have one, nothing otherwise.
char character_of(const QString& text) {
    // Keys without text are turned away here, and so are characters beyond 16 bits, which take two
    // units.
    if (text.size() != 1)
        return 0;
    const char16_t unit = text.at(0).unicode();
    // U+00E9 becomes the byte E9, while U+20AC does not fit and gives 0. Where char is signed,
    // bytes from 80 up are negative.
    return unit < 256 ? static_cast<char>(static_cast<unsigned char>(unit)) : 0;
}

}  // namespace

// The keypad steps must come first: keypad 5 with NumLock on is Key_5 plus the modifier and would
// otherwise become '5' instead of VK_NUMPAD5.
VirtualKey map_key(int qt_key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Delete types nothing in the original model (Qt gives it the DEL character).
    const char character = qt_key == Qt::Key_Delete ? 0 : character_of(text);
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
            return {static_cast<WORD>(VK_NUMPAD0 + (qt_key - Qt::Key_0)), character};
        }
        // The character is dropped even if Qt supplied a text for the key.
        if (WORD code = find_code(keypad_navigation, qt_key))
            return {code, 0};
        if (WORD code = find_code(keypad_operators, qt_key))
            return {code, character};
    }
    // The code ignores case and modifiers: when the text holds control character 3 for Ctrl+C, the
    // result is code 'C' with character 3.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) {
        return {static_cast<WORD>('A' + (qt_key - Qt::Key_A)), character};
    }
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) {
        return {static_cast<WORD>('0' + (qt_key - Qt::Key_0)), character};
    }
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F12) {
        return {static_cast<WORD>(VK_F1 + (qt_key - Qt::Key_F1)), character};
    }
    // A key missing from the table, such as F13, gets code 0 but keeps its character.
    return {find_code(main_keys, qt_key), character};
}

VirtualKey map_key(const QKeyEvent& event) {
    return map_key(event.key(), event.modifiers(), event.text());
}

}  // namespace platform::qt
