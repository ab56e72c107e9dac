/*
 * Checks map_key against a table: each row gives a Qt key, its modifiers and its text, with the
 * virtual key code and character expected back. One test walks the table, so a new case needs just
 * a new row.
 */
#include "platform/qt/key_mapping.h"

#include <gtest/gtest.h>

#include "platform/win_keys.h"

namespace {

using platform::qt::map_key;

struct KeyRow {
    const char* name;
    int qt_key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    // Zero where no virtual key is expected, as in the Latin-1 row, which yields a character
    // alone.
    WORD code;
    // Zero where the key types nothing: delete expects 0 although its text is "\x7f".
    char character;
};

// KeypadModifier separates rows that share a Qt key: Key_3 expects '3' without it and VK_NUMPAD3
// with it, while Key_Left expects VK_LEFT either way.
const KeyRow key_rows[] = {
    {"lower case letter", Qt::Key_A, Qt::NoModifier, "a", 'A', 'a'},
    {"upper case letter", Qt::Key_A, Qt::ShiftModifier, "A", 'A', 'A'},
    {"main keyboard digit", Qt::Key_3, Qt::NoModifier, "3", '3', '3'},
    {"shifted digit", Qt::Key_Exclam, Qt::ShiftModifier, "!", '1', '!'},
    {"plus on the main keyboard", Qt::Key_Plus, Qt::ShiftModifier, "+", 0xBB, '+'},
    {"equals", Qt::Key_Equal, Qt::NoModifier, "=", 0xBB, '='},
    {"hyphen", Qt::Key_Minus, Qt::NoModifier, "-", 0xBD, '-'},
    {"escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", VK_ESCAPE, 27},
    {"return", Qt::Key_Return, Qt::NoModifier, "\r", VK_RETURN, '\r'},
    {"F1", Qt::Key_F1, Qt::NoModifier, "", VK_F1, 0},
    {"delete types nothing", Qt::Key_Delete, Qt::NoModifier, "\x7f", VK_DELETE, 0},
    {"arrow left", Qt::Key_Left, Qt::NoModifier, "", VK_LEFT, 0},
    {"keypad 3, NumLock on", Qt::Key_3, Qt::KeypadModifier, "3", VK_NUMPAD3, '3'},
    {"keypad 5, NumLock on", Qt::Key_5, Qt::KeypadModifier, "5", VK_NUMPAD5, '5'},
    {"keypad 3, NumLock off", Qt::Key_PageDown, Qt::KeypadModifier, "", VK_NEXT, 0},
    {"keypad 4, NumLock off", Qt::Key_Left, Qt::KeypadModifier, "", VK_LEFT, 0},
    {"keypad 5, NumLock off", Qt::Key_Clear, Qt::KeypadModifier, "", VK_CLEAR, 0},
    {"keypad 7, NumLock off", Qt::Key_Home, Qt::KeypadModifier, "", VK_HOME, 0},
    {"keypad plus", Qt::Key_Plus, Qt::KeypadModifier, "+", VK_ADD, '+'},
    {"keypad minus", Qt::Key_Minus, Qt::KeypadModifier, "-", VK_SUBTRACT, '-'},
    {"keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, '\r'},
    {"Latin-1 character", Qt::Key_Eacute, Qt::NoModifier, "\xc3\xa9", 0, '\xe9'},
};

TEST(KeyMapping, GivesVirtualKeysAndCharacters) {
    for (const KeyRow& row : key_rows) {
        SCOPED_TRACE(row.name);
        // Decoding as UTF-8 turns the two bytes c3 a9 into one character, expected back as the
        // single byte e9.
        const platform::qt::VirtualKey key =
            map_key(row.qt_key, row.modifiers, QString::fromUtf8(row.text));
        EXPECT_EQ(key.code, row.code);
        EXPECT_EQ(key.character, row.character);
    }
}

}  // namespace
