/*
 * Loads ".lif" text by running the same FileReader code twice. The check pass stores the texts and
 * included files in a CheckedLif and sets no cell; the place pass sets the cells, taking included
 * files from that store. run_pass builds the ReadContext that the readers of one pass share, and
 * each "#I" line starts a nested reader on it. Within a file, read_lines hands pieces to tag_line
 * or cell_line. read_pattern joins file reading, both passes and the taking of the texts, and the
 * describe functions turn the recorded error into words.
 */
#include "patterns/pattern_reader.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "base/quoted_name.h"
#include "engine/life_plane.h"
#include "engine/view_state.h"
#include "patterns/file_text.h"
#include "patterns/pattern_line_reader.h"
#include "patterns/text_release.h"

namespace morvel {
namespace {

// How lines without a leading "#" become cells. Every file starts in absolute mode, whatever the
// mode of the file that includes it.
enum class PlacementMode { absolute, relative, picture };

bool is_scan_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Reads an optionally signed decimal number the way "%d" does (leading white space skipped),
// reducing it modulo 2^32 as it goes. Leaves `p` after the number; false when there is none.
bool scan_number(const char*& p, uint32_t& value) {
    const char* q = p;
    while (is_scan_space(*q)) {
        ++q;
    }
    const bool negative = *q == '-';
    if (*q == '-' || *q == '+') {
        ++q;
    }
    // A sign with no digit right after it, as in "- 5", is no number, and `p` and `value` stay as
    // they were.
    if (*q < '0' || *q > '9') {
        return false;
    }
    uint32_t magnitude = 0;
    for (; *q >= '0' && *q <= '9'; ++q) {
        magnitude = magnitude * 10u + static_cast<uint32_t>(*q - '0');
    }
    // Unsigned arithmetic wraps, so "-3" becomes 4294967293, and adding that to an offset of 10
    // gives 7.
    value = negative ? 0u - magnitude : magnitude;
    p = q;
    return true;
}

// Scans up to two numbers; the ones not found stay 0. Returns how many were found.
int scan_two_numbers(const char* p, uint32_t& a, uint32_t& b) {
    a = 0;
    b = 0;
    if (!scan_number(p, a)) {
        return 0;
    }
    // The numbers need no blank between them if the second has a sign: "3 4" and "3-4" both give
    // 2, while "3,4" gives 1 because the second scan stops at the comma.
    return scan_number(p, b) ? 2 : 1;
}

// The text of a "#C", "#N" or "#O" line: from the third character, after any blanks, without the
// newline that ends the line.
std::string_view tag_text(const char* line) {
    const char* start = line + 2;
    while (*start == ' ') {
        ++start;
    }
    // A NUL byte inside the line ends the text there.
    std::size_t length = std::strlen(start);
    if (length > 0 && start[length - 1] == '\n') {
        --length;
    }
    return std::string_view(start, length);
}

struct IncludeLine {
    std::string name;
    uint32_t dx = 0;
    uint32_t dy = 0;
};

IncludeLine scan_include(const char* line) {
    IncludeLine include;
    const char* p = line + 2;
    while (is_scan_space(*p)) {
        ++p;
    }
    const char* name_end = p;
    while (*name_end != '\0' && !is_scan_space(*name_end)) {
        ++name_end;
    }
    include.name.assign(p, name_end);
    if (!include.name.empty()) {
        scan_two_numbers(name_end, include.dx, include.dy);
    }
    return include;
}

// Keeps the slash so that a name can be appended directly: "a/b.lif" gives "a/". A path without a
// slash gives an empty string, which leaves include names relative to the working directory.
std::string directory_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Only whole mebibytes are shortened, so the figure stays exact: 268435456 gives "256 MiB", but
// 1572864 gives "1572864 bytes".
std::string amount_of_bytes(uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    return std::to_string(bytes) + " bytes";
}

// " line N" (after `preposition`), or nothing when the failure is not at a line of the file.
std::string line_of(const PatternReadError& error, const char* preposition = "") {
    if (error.line == 0) {
        return "";
    }
    return std::string(preposition) + " line " + std::to_string(error.line);
}

// A read goes over the files twice: once to check them, reading each included file from the disk
// into the checked pattern and gathering the texts, and once to place the cells, taking the
// included files from there.
enum class Pass { check, place };

using IncludedTexts = std::unordered_map<std::string, std::string>;

// What all files of one pass share: where relative include names start, the limits and the
// work done against them, the texts, the included files, and the first error.
struct ReadContext {
    Pass pass;
    // Set from the file given and the same for all includes: when "sub/a.lif" includes "b.lif",
    // that name is looked up beside the top file, not in "sub/".
    std::string base_directory;
    const PatternReadLimits& limits;
    PatternReadError& error;
    ImportedTexts& texts;
    IncludedTexts* to_fill;        // the check pass
    const IncludedTexts* to_read;  // the place pass
    TextRelease* release;          // the place pass may give the text read first back, or null
    uint32_t files_opened = 0;
    uint64_t bytes_read = 0;
};

// One read of one file. Included files get a reader of their own, and so fresh state.
class FileReader {
  public:
    explicit FileReader(ReadContext& context) : context_(context) {}

    bool read_file(const std::string& path, uint32_t x_offset, uint32_t y_offset, int depth);
    bool read_text(std::string_view text, const std::string& path, uint32_t x_offset,
                   uint32_t y_offset, int depth);

  private:
    bool start(const std::string& path, int depth);
    const std::string* included_text(const std::string& path);
    bool read_lines(std::string_view text, uint32_t x_offset, uint32_t y_offset, int depth);
    bool fail(PatternReadFailure failure, uint32_t line, int system);
    bool tag_line(const char* line, int depth);
    bool cell_line(const char* line, std::size_t length);
    bool picture_row(const char* line, std::size_t length);
    bool place(uint32_t x, uint32_t y);

    ReadContext& context_;
    std::string path_;
    PlacementMode mode_ = PlacementMode::absolute;
    // The origin of this file. For an included file it is the including file's origin plus the
    // numbers on the "#I" line; an earlier block offset is not added.
    uint32_t x_offset_ = 0;
    uint32_t y_offset_ = 0;
    // The offset from the last "#P", "#R" or "#I" line, added to the origin for relative cells and
    // picture rows. "#A" leaves it unchanged.
    uint32_t block_dx_ = 0;
    uint32_t block_dy_ = 0;
    uint32_t line_index_ = 0;   // pieces read, as the picture rows count them
    uint32_t line_number_ = 0;  // the line of the file, as a person counts them
};

// Keeps the first failure only, so the details of the file that failed survive while the failure
// passes up through the including readers. The result is false so that callers can return it
// directly.
bool FileReader::fail(PatternReadFailure failure, uint32_t line, int system) {
    PatternReadError& error = context_.error;
    if (error.failure == PatternReadFailure::none) {
        error.failure = failure;
        error.path = path_;
        error.line = line;
        error.system_error = system;
    }
    return false;
}

// Each file, included or not, first drops the description and comments gathered so far, so an
// include discards those given above it; the owner stays. Depth and file count are checked before
// an included text is fetched.
bool FileReader::start(const std::string& path, int depth) {
    path_ = path;
    context_.texts.description.clear();
    context_.texts.comments.clear();
    // The file given has depth 0, so an include at depth 16 is still read and one at 17 fails. A
    // file that includes itself stops here at the latest.
    if (depth > max_include_depth) {
        return fail(PatternReadFailure::includes_too_deep, 0, 0);
    }
    if (context_.files_opened >= context_.limits.max_files_opened) {
        context_.error.limit = context_.limits.max_files_opened;
        return fail(PatternReadFailure::too_many_files, 0, 0);
    }
    ++context_.files_opened;
    return true;
}

// The text of an included file: read from the disk the first time the check pass meets it (no
// more of it than the read may still take), then kept for the rest of the read.
const std::string* FileReader::included_text(const std::string& path) {
    if (context_.pass == Pass::place) {
        const auto found = context_.to_read->find(path);
        // The check pass stored every include it met, so a missing name means that the text or
        // path differs from what was checked.
        if (found == context_.to_read->end()) {
            fail(PatternReadFailure::cannot_open, 0, ENOENT);
            return nullptr;
        }
        return &found->second;
    }
    const auto found = context_.to_fill->find(path);
    if (found != context_.to_fill->end()) {
        return &found->second;
    }
    std::string text;
    PatternReadError opened;
    // This cannot wrap below zero: read_lines fails as soon as the total exceeds the limit, before
    // it handles another "#I" line.
    const uint64_t room = context_.limits.max_input_bytes - context_.bytes_read;
    if (!read_file_text(path.c_str(), PipeAccess::refused, room, LongFile::cut, text, opened)) {
        fail(opened.failure, 0, opened.system_error);
        return nullptr;
    }
    // The pointer stays valid while nested includes add more files, because an unordered_map does
    // not move its elements when it grows. read_lines depends on this, as it still reads the outer
    // text when an inner file is stored.
    return &context_.to_fill->emplace(path, std::move(text)).first->second;
}

bool FileReader::read_file(const std::string& path, uint32_t x_offset, uint32_t y_offset,
                           int depth) {
    if (!start(path, depth)) {
        return false;
    }
    const std::string* text = included_text(path);
    return text != nullptr && read_lines(*text, x_offset, y_offset, depth);
}

// The file given comes as text from the caller and is not put among the included files. If it
// includes itself, that include is looked up and read like any other.
bool FileReader::read_text(std::string_view text, const std::string& path, uint32_t x_offset,
                           uint32_t y_offset, int depth) {
    return start(path, depth) && read_lines(text, x_offset, y_offset, depth);
}

bool FileReader::read_lines(std::string_view text, uint32_t x_offset, uint32_t y_offset,
                            int depth) {
    x_offset_ = x_offset;
    y_offset_ = y_offset;
    PatternLineReader lines(text);
    uint64_t bytes_counted = 0;
    // Only the text read first goes back as it is read; included texts are read again by each
    // include of them.
    TextRelease* const release = depth == 0 ? context_.release : nullptr;
    while (lines.next()) {
        if (release != nullptr) {
            // The current line is still needed after this, but it is used from the reader's own
            // buffer, into which it was copied.
            release->passed(text.data() + lines.bytes_read());
        }
        line_number_ = lines.line_number();
        // bytes_read() counts from the start of this file, so only the growth since the last piece
        // is added. A file included twice counts twice towards the limit.
        context_.bytes_read += lines.bytes_read() - bytes_counted;
        bytes_counted = lines.bytes_read();
        if (context_.bytes_read > context_.limits.max_input_bytes) {
            context_.error.limit = context_.limits.max_input_bytes;
            return fail(PatternReadFailure::too_much_input, line_number_, 0);
        }
        // The test is made on a piece, so a "#" that happens to begin the continuation of a long
        // line makes that piece a tag line.
        const bool ok = lines.text()[0] == '#' ? tag_line(lines.text(), depth)
                                               : cell_line(lines.text(), lines.length());
        if (!ok) {
            return false;
        }
        // Tag lines and the further pieces of a long line count too, so each of them moves the
        // picture rows after it down by one.
        ++line_index_;
    }
    return true;
}

// Only the character after "#" selects the tag, so "#Name" acts as "#N" with the text "ame".
// Unknown tags and a lone "#" are ignored.
bool FileReader::tag_line(const char* line, int depth) {
    switch (line[1]) {
        case 'A':
            mode_ = PlacementMode::absolute;
            break;
        case 'C':
            join_comment(context_.texts, tag_text(line));
            break;
        case 'N':
            join_description(context_.texts, tag_text(line));
            break;
        case 'O':
            set_owner(context_.texts, tag_text(line));
            break;
        case 'P':
        case 'R':
            mode_ = line[1] == 'P' ? PlacementMode::picture : PlacementMode::relative;
            // A number that is missing becomes 0, so a plain "#P" puts the block back at the
            // file's origin.
            scan_two_numbers(line + 2, block_dx_, block_dy_);
            break;
        case 'I': {
            IncludeLine include = scan_include(line);
            // This offset stays in force after the include: later relative cells and picture rows
            // of this file start from it. The mode does not change, since the nested reader has
            // its own.
            block_dx_ = include.dx;
            block_dy_ = include.dy;
            add_lif_extension(include.name);
            const std::string included_path =
                include.name[0] == '/' ? include.name : context_.base_directory + include.name;
            FileReader nested(context_);
            if (!nested.read_file(included_path, x_offset_ + include.dx, y_offset_ + include.dy,
                                  depth + 1)) {
                // Every including reader passes here as the failure goes up. The test for empty
                // keeps the innermost "#I" line, the one that named the failed file.
                if (context_.error.included_from.empty()) {
                    context_.error.included_from = path_;
                    context_.error.include_line = line_number_;
                }
                return false;
            }
            break;
        }
        default:
            break;
    }
    return true;
}

// The check pass accepts every cell without calling set_cell, which leaves the plane untouched. In
// the place pass a result other than 0 stops the read.
bool FileReader::place(uint32_t x, uint32_t y) {
    if (context_.pass == Pass::check || set_cell(x, y) == 0) {
        return true;
    }
    return fail(PatternReadFailure::out_of_memory, line_number_, 0);
}

// In absolute and relative mode two leading numbers make a cell, and the rest of the line is
// ignored. With fewer numbers the line is read as a picture row, so "*" marks work in every mode.
bool FileReader::cell_line(const char* line, std::size_t length) {
    if (mode_ != PlacementMode::picture) {
        uint32_t a = 0;
        uint32_t b = 0;
        if (scan_two_numbers(line, a, b) == 2) {
            // Absolute cells ignore the file's origin: with view_x 100 and view_y 50, "5 -2" is
            // the cell (105, 48). With origin (10, 20) and "#R 3 1", the relative line "2 4" is
            // the cell (15, 25).
            return mode_ == PlacementMode::absolute
                       ? place(view_x + a, view_y + b)
                       : place(x_offset_ + block_dx_ + a, y_offset_ + block_dy_ + b);
        }
    }
    return picture_row(line, length);
}

bool FileReader::picture_row(const char* line, std::size_t length) {
    if (context_.pass == Pass::check) {
        return true;
    }
    // With y_offset 10 and "#P 0 5" as the file's first line, the next line has index 1 and lands
    // on row 16, not 15.
    const uint32_t row = y_offset_ + block_dy_ + line_index_;
    const uint32_t first_column = x_offset_ + block_dx_;
    // Going by `length` and not by the terminator lets a NUL byte take up a column like any other
    // character. Columns start at 0 again in each piece of a long line.
    for (std::size_t c = 0; c < length; ++c) {
        if (line[c] == '*' && !place(first_column + static_cast<uint32_t>(c), row)) {
            return false;
        }
    }
    return true;
}

bool run_pass(Pass pass, std::string_view text, const std::string& path,
              const PatternReadLimits& limits, ImportedTexts& texts, IncludedTexts* to_fill,
              const IncludedTexts* to_read, uint32_t x_offset, uint32_t y_offset,
              PatternReadError& error, TextRelease* release = nullptr) {
    error = PatternReadError();
    // The values follow the order in which ReadContext declares its members, so a member added or
    // moved there needs the same change here.
    ReadContext context{pass, directory_of(path), limits, error, texts, to_fill, to_read, release};
    FileReader reader(context);
    return reader.read_text(text, path, x_offset, y_offset, 0);
}

// Placing reads the same texts as checking did, so every limit checking met is met again; only
// a cell that cannot be had can stop it.
const PatternReadLimits placing_limits{UINT32_MAX, UINT64_MAX, UINT64_MAX, PipeAccess::refused};

}  // namespace

bool check_lif(std::string_view text, const std::string& path, const PatternReadLimits& limits,
               CheckedLif& checked, PatternReadError& error) {
    // Starting empty keeps files stored by an earlier check from being used again. After a failure
    // `checked` may hold only part of the files and must not be placed.
    checked = CheckedLif();
    return run_pass(Pass::check, text, path, limits, checked.texts, &checked.included, nullptr, 0,
                    0, error);
}

// `text` and `path` must be those given to check_lif, since included files are found by the full
// names built from the folder of `path`.
bool place_lif(std::string_view text, const std::string& path, const CheckedLif& checked,
               uint32_t x_offset, uint32_t y_offset, PatternReadError& error,
               TextRelease* release) {
    // Tag lines run in this pass too and gather the texts again; they go here so that the checked
    // ones stay as they are.
    ImportedTexts unused;
    return run_pass(Pass::place, text, path, placing_limits, unused, nullptr, &checked.included,
                    x_offset, y_offset, error, release);
}

// The check goes through every file before the first cell is set, and the texts are taken last, so
// a placement that stops half way leaves the pattern information alone.
bool read_pattern(const char* path, uint32_t x_offset, uint32_t y_offset, PatternReadError* error,
                  const PatternReadLimits& limits) {
    PatternReadError local_error;
    PatternReadError& sink = error != nullptr ? *error : local_error;
    sink = PatternReadError();
    try {
        std::string text;
        if (!read_file_text(path, limits.top_level_pipe, limits.max_input_bytes, LongFile::refused,
                            text, sink)) {
            return false;
        }
        CheckedLif checked;
        if (!check_lif(text, path, limits, checked, sink) ||
            !place_lif(text, path, checked, x_offset, y_offset, sink)) {
            return false;
        }
        take_texts(checked.texts);
        return true;
    } catch (const std::bad_alloc&) {
        // The error may already be partly filled when memory runs out, so it is cleared before the
        // reason is set.
        sink = PatternReadError();
        sink.failure = PatternReadFailure::no_memory_to_read;
        sink.path = path;
        return false;
    }
}

// "gun" becomes "gun.lif", but "../gun" stays as it is because of its dots. An empty name becomes
// ".lif".
void add_lif_extension(std::string& name) {
    if (name.find('.') == std::string::npos) {
        name += ".lif";
    }
}

// describe_read_error calls this for the three failures handled here, and the default case calls
// it for the others. A failure that each function passed to the other would recurse without end.
std::string describe_refusal(const PatternReadError& error) {
    switch (error.failure) {
        case PatternReadFailure::malformed:
            return error.detail;
        case PatternReadFailure::unsupported_rule:
            return "the rule " + quoted_name(error.detail) +
                   " cannot be run; Morvel runs two-state rules on the eight neighbours, such as "
                   "B3/S23";
        case PatternReadFailure::too_many_cells:
            return "more than " + std::to_string(error.limit) + " live cells";
        default:
            return describe_read_error(error);
    }
}

std::string describe_read_error_by_line(const PatternReadError& error) {
    const bool refused_line = error.failure == PatternReadFailure::malformed ||
                              error.failure == PatternReadFailure::unsupported_rule ||
                              error.failure == PatternReadFailure::too_many_cells;
    if (refused_line && error.line != 0 && error.included_from.empty()) {
        return "Line " + std::to_string(error.line) + ": " + describe_refusal(error);
    }
    return describe_read_error(error);
}

std::string describe_read_error(const PatternReadError& error) {
    const std::string file = quoted_name(error.path);
    // Used only for a failed open or read. It is copied into a string because a later strerror
    // call may overwrite the buffer.
    const std::string reason = std::strerror(error.system_error);
    std::string text;
    // There is no default case: a failure added to the enum needs a case here, or its message
    // stays empty.
    switch (error.failure) {
        case PatternReadFailure::none:
            return "no error";
        case PatternReadFailure::cannot_open:
            text = "cannot open " + file + ": " + reason;
            break;
        case PatternReadFailure::not_a_regular_file:
            text = file + " is not a regular file";
            break;
        case PatternReadFailure::read_error:
            text = "cannot read " + file + line_of(error, " at") + ": " + reason;
            break;
        case PatternReadFailure::includes_too_deep:
            text = "includes nested deeper than " + std::to_string(max_include_depth) +
                   " files at " + file;
            break;
        case PatternReadFailure::too_many_files:
            text = "reading stopped at " + file + ": more than " + std::to_string(error.limit) +
                   " files opened through includes";
            break;
        case PatternReadFailure::too_much_input:
            text = "reading stopped at " + file + line_of(error) + ": more than " +
                   amount_of_bytes(error.limit) + " read in all";
            break;
        case PatternReadFailure::out_of_memory:
            text = "no memory for the cells of " + file + line_of(error, " at");
            break;
        case PatternReadFailure::no_memory_to_read:
            text = "not enough memory to read " + file;
            break;
        case PatternReadFailure::malformed:
        case PatternReadFailure::unsupported_rule:
            text = file + line_of(error) + ": " + describe_refusal(error);
            break;
        case PatternReadFailure::too_many_cells:
            text = "reading stopped at " + file + line_of(error) + ": " + describe_refusal(error);
            break;
    }
    // Only the innermost include is named: if the top file includes a second and that one a third,
    // a failure in the third shows the second file's "#I" line.
    if (!error.included_from.empty()) {
        text += " (included from " + quoted_name(error.included_from) + " line " +
                std::to_string(error.include_line) + ")";
    }
    return text;
}

}  // namespace morvel
