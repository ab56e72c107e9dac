#pragma once
// The settings that survive a restart, kept in the profile file "morvel.ini": read once at
// start-up, before the main window exists, and written once at the end, after the engine has
// been freed.
//
//   [Color]   Cell Color, Background Color, Color Advance, 3D Cells, ColBlend1.., ColSpeed
//   [Window]  Maximized, Window, BoxWindow, ShowBoxWindow, Scale
//   [Dir]     Pattern Dir, Last save file
//   [File]    Description, Owner, Comment1..
//   [General] FrameDelay, ViewCellCount, BenchamrkGens (spelt as stored files have it)
//
// A missing file, section or key gives the default; values this program never writes itself are
// brought into range, so that no file can make the program unusable.

namespace morvel {

inline constexpr const char* settings_file = "morvel.ini";

// Every stored setting at its default, and Open's "Clear Life Plane on Load" off.
void set_default_settings();
// The defaults, then every key of the file.
void load_settings();
// Every key, in reading order.
void save_settings();
// Deletes KEY_FORMAT's keys FIRST, FIRST + 1, ... of the section up to the first one missing (at
// most 512 of them), so that a list written next with FIRST - 1 keys leaves no higher key behind
// and its keys keep their places in the file.
void delete_numbered_keys(const char* section, const char* key_format, int first = 1);

}  // namespace morvel
