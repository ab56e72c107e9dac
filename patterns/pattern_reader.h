#pragma once
// Reads ".lif" pattern files into the plane.
//
// A line starting with "#" is a tag line, its second character the tag:
//   #N text   appends to the descriptive name, joined with ","
//   #C text   appends a comment line, joined with CR LF
//   #O text   replaces the owner string
//   #A        absolute placement: "a b" lines are cells at (view_x + a, view_y + b)
//   #R x y    relative placement at block offset (x, y): "a b" lines are cells at
//             (x_offset + x + a, y_offset + y + b)
//   #P x y    picture placement at block offset (x, y)
//   #I name x y  reads the file `name` (".lif" added when it has no "."), then sets the block
//             offset to (x, y)
// Every other line is a picture row, unless it holds two numbers in absolute or relative
// placement: each "*" at byte position c of the line is a cell at
// (x_offset + x + c, y_offset + y + line index), the line index counting every line of the file.
//
// Numbers are signed decimal and taken modulo 2^32 whatever their length, which is exactly the
// plane's own arithmetic: an offset read back is the offset written, however wide the pattern.
// Texts that would exceed their capacity are cut at it.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/open_regular_file.h"
#include "patterns/pattern_texts.h"

namespace morvel {

class TextRelease;

// How deep "#I" files may nest below the file being read; deeper includes, and so a file that
// includes itself, fail the read.
constexpr int max_include_depth = 16;

// Bounds on the whole work of one read, includes and all. Depth alone does not bound it: sixteen
// files that each include the next ten times ask for 10^16 reads. The window program reads on
// its one thread, so a read must end soon whatever the files say.
struct PatternReadLimits {
    uint32_t max_files_opened = 10000;      // the file given and every include, each time
    uint64_t max_input_bytes = 256u << 20;  // all files together
    // Live cells one RLE, plaintext, Life 1.06 or Life 1.05 file may give: a run count of a few
    // digits could otherwise ask for billions.
    uint64_t max_imported_cells = 1u << 25;
    // Whether the file given (not an include) may be a named pipe, read until its writer closes
    // it. Only a caller that may wait, such as the command-line runner, accepts one.
    PipeAccess top_level_pipe = PipeAccess::refused;
};

enum class PatternReadFailure {
    none,
    cannot_open,
    not_a_regular_file,  // a directory, a pipe, a device: reading one could block or never end
    read_error,
    includes_too_deep,
    too_many_files,
    too_much_input,
    out_of_memory,      // a cell could not be allocated; set_cell has told the user
    no_memory_to_read,  // the memory to read or check the file could not be had
    malformed,          // an RLE, plaintext, Life 1.06 or 1.05 file that breaks its rules
    unsupported_rule,   // a rule that is not a two-state rule on the eight neighbours
    too_many_cells,     // more live cells than max_imported_cells
};

// Where a failed read stopped. `path` is the file that failed, `line` its 1-based line (0 when it
// could not be opened), `included_from` and `include_line` the "#I" line that named it (empty and
// 0 for the file the caller gave), `system_error` the errno of a failed open or read. Lines are
// lines of the file, however long.
struct PatternReadError {
    PatternReadFailure failure = PatternReadFailure::none;
    std::string path;
    uint32_t line = 0;
    std::string included_from;
    uint32_t include_line = 0;
    int system_error = 0;
    uint64_t limit = 0;  // the limit that a too_many_files, too_much_input or too_many_cells
                         // read reached
    std::string detail;  // what is wrong in a malformed file, or the rule that cannot be run
};

// Places the cells of the ".lif" file `path` at (x_offset, y_offset) and fills the pattern
// information. The file and every file it includes are read and checked whole first: when one
// cannot be read, is not a regular file, or the read would exceed `limits`, false is returned
// and nothing has changed. Only a cell that cannot be allocated while placing stops the read half
// way, with the cells placed until then kept and the failure already reported by set_cell. Shows
// no message of its own; `error`, when given, receives the details. Relative include names are
// taken from the directory of `path`.
bool read_pattern(const char* path, uint32_t x_offset, uint32_t y_offset,
                  PatternReadError* error = nullptr, const PatternReadLimits& limits = {});

// A ".lif" text that has been checked: the texts it gives and the text of every file it
// includes, each read once, so that placing it reads nothing from the disk again.
struct CheckedLif {
    ImportedTexts texts;
    std::unordered_map<std::string, std::string> included;
};

// Reads the ".lif" text `text` of the file `path` (which names it in messages and gives the
// directory of its includes) and every file it includes, placing nothing. May throw
// std::bad_alloc.
bool check_lif(std::string_view text, const std::string& path, const PatternReadLimits& limits,
               CheckedLif& checked, PatternReadError& error);
// Places the cells of a text that check_lif accepted; fails only when a cell cannot be
// allocated. The pattern information is left to the caller. With `release`, the text is given
// back to the system as it is read (text_release.h).
bool place_lif(std::string_view text, const std::string& path, const CheckedLif& checked,
               uint32_t x_offset, uint32_t y_offset, PatternReadError& error,
               TextRelease* release = nullptr);

// Appends ".lif" when `name` contains no "." anywhere (a "." in a directory counts).
void add_lif_extension(std::string& name);

// One line for a person: what failed, in which file and where. File names are quoted with their
// control bytes escaped, since an include line can name anything.
std::string describe_read_error(const PatternReadError& error);

// What is wrong with a file that was read but refused (malformed, a rule that cannot be run, too
// many cells), without the file or the line: "the rule "B2/S34H" cannot be run; ...". Any other
// failure is described whole, as describe_read_error does.
std::string describe_refusal(const PatternReadError& error);

// The reason as a message under the program's own words gives it: a refused line of the text
// itself (not of an included file) as "Line 3: what is wrong", anything else whole, as
// describe_read_error does.
std::string describe_read_error_by_line(const PatternReadError& error);

}  // namespace morvel
