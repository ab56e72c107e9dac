// The profile-file calls: read the whole file, look up or change it, and replace it atomically;
// within a batch, read it once and replace it once.

#include "platform/win_profile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <system_error>

#include "base/open_regular_file.h"
#include "base/replace_file.h"
#include "platform/core/internal/profile_file.h"

namespace platform {

namespace {

// Larger files are read only this far, and never rewritten, so that nothing beyond is lost.
constexpr std::size_t largest_profile = 16u << 20;

std::filesystem::path& directory_override() {
    static std::filesystem::path directory;
    return directory;
}

struct ReadResult {
    ProfileFile file;
    // False when the file could not be read whole: too large, not a regular file, unreadable or
    // broken off by an error. It is then never rewritten, so that nothing of it is lost.
    bool rewritable = true;
};

// A path that is not a regular file (a named pipe, a device, a directory) reads as no file,
// without waiting for a writer or reading for ever.
ReadResult read_profile(const std::filesystem::path& path) {
    ReadResult result;
    const morvel::OpenedFile opened = morvel::open_regular_file(path.c_str());
    if (!opened.stream) {
        result.rewritable =
            opened.failure == morvel::OpenFailure::cannot_open && opened.system_error == ENOENT;
        return result;
    }
    std::string content;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, opened.stream)) > 0) {
        if (content.size() + count > largest_profile) {
            content.append(buffer, largest_profile - content.size());
            result.rewritable = false;
            break;
        }
        content.append(buffer, count);
    }
    if (std::ferror(opened.stream))
        result.rewritable = false;
    std::fclose(opened.stream);
    result.file = ProfileFile::parse(content);
    return result;
}

// A profile file held by batches (ProfileBatch): read when the first batch began, changed by
// the calls since, written when the last one ends.
struct HeldProfile {
    ReadResult current;
    std::string as_read;  // the content the batch began with, to tell whether it changed
    int batches = 0;
};

std::map<std::string, HeldProfile>& held_profiles() {
    static std::map<std::string, HeldProfile> profiles;
    return profiles;
}

HeldProfile* held_profile(const std::filesystem::path& path) {
    const auto found = held_profiles().find(path.string());
    return found == held_profiles().end() ? nullptr : &found->second;
}

// The old file stays whole until the new one is; a link keeps pointing at the file it names.
bool replace_file(const std::filesystem::path& path, const std::string& content) {
    std::error_code error;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), error);
    return static_cast<bool>(
        morvel::write_file_replacing(path.c_str(), [&content](std::FILE* stream) {
            return std::fwrite(content.data(), 1, content.size(), stream) == content.size();
        }));
}

std::string one_line(const char* text, const char* stops) {
    std::string result(text);
    result = result.substr(0, result.find_first_of(stops));
    return result;
}

int copy_out(const std::string& text, char* buffer, int size) {
    const std::size_t count =
        std::min<std::size_t>(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

// Names each followed by a zero, the list ended by another zero, cut to fit.
int copy_list(const std::vector<std::string>& names, char* buffer, int size) {
    std::string list;
    for (const std::string& name : names) {
        list += name;
        list += '\0';
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t count =
        std::min<std::size_t>(list.size(), static_cast<std::size_t>(size - 2));
    std::memcpy(buffer, list.data(), count);
    buffer[count] = '\0';
    buffer[count + 1] = '\0';
    return static_cast<int>(count);
}

}  // namespace

void set_profile_directory(const std::filesystem::path& directory) {
    directory_override() = directory;
}

std::filesystem::path profile_directory() {
    if (!directory_override().empty())
        return directory_override();
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        return std::filesystem::path(config) / "morvel";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".config" / "morvel";
    }
    return std::filesystem::path(".");
}

std::filesystem::path profile_path(const char* file) {
    const std::string name = file ? file : "";
    if (name.find('/') != std::string::npos)
        return std::filesystem::path(name);
    return profile_directory() / name;
}

ProfileBatch::ProfileBatch(const char* file) : path_(profile_path(file).string()) {
    HeldProfile& held = held_profiles()[path_];
    if (held.batches++ == 0) {
        held.current = read_profile(path_);
        held.as_read = held.current.file.serialize();
    }
}

ProfileBatch::~ProfileBatch() {
    const auto found = held_profiles().find(path_);
    if (--found->second.batches > 0)
        return;
    const HeldProfile held = std::move(found->second);
    held_profiles().erase(found);
    if (!held.current.rewritable)
        return;
    const std::string after = held.current.file.serialize();
    if (after != held.as_read)
        replace_file(path_, after);
}

}  // namespace platform

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer,
                            int size, LPCSTR file) {
    if (!buffer || size <= 0)
        return 0;
    if (!file) {
        buffer[0] = '\0';
        return 0;
    }
    const std::filesystem::path path = platform::profile_path(file);
    const platform::HeldProfile* held = platform::held_profile(path);
    platform::ReadResult read;
    if (!held)
        read = platform::read_profile(path);
    const platform::ProfileFile& profile = held ? held->current.file : read.file;
    if (!section)
        return platform::copy_list(profile.sections(), buffer, size);
    if (!key)
        return platform::copy_list(profile.keys(section), buffer, size);
    if (auto value = profile.value(section, key))
        return platform::copy_out(*value, buffer, size);
    std::string fallback = default_value ? default_value : "";
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    return platform::copy_out(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file) {
    if (!section || !key || !file)
        return static_cast<UINT>(default_value);
    const std::filesystem::path path = platform::profile_path(file);
    const platform::HeldProfile* held = platform::held_profile(path);
    const auto value = held ? held->current.file.value(section, key)
                            : platform::read_profile(path).file.value(section, key);
    if (!value)
        return static_cast<UINT>(default_value);
    return static_cast<UINT>(std::strtol(value->c_str(), nullptr, 10));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file) {
    if (!section || !file)
        return FALSE;
    // A name that would not read back as itself is refused rather than cut or changed, so that
    // the write cannot land under another name or add a copy of one that is there.
    if (!platform::ProfileFile::storable_section(section) ||
        (key && !platform::ProfileFile::storable_key(key))) {
        return FALSE;
    }
    const std::filesystem::path path = platform::profile_path(file);
    platform::HeldProfile* held = platform::held_profile(path);
    platform::ReadResult read;
    if (!held)
        read = platform::read_profile(path);
    platform::ReadResult& current = held ? held->current : read;
    if (!current.rewritable)
        return FALSE;
    const std::string before = held ? std::string() : current.file.serialize();
    if (!key) {
        current.file.erase_section(section);
    } else if (!value) {
        current.file.erase_key(section, key);
    } else {
        current.file.set(section, key, platform::one_line(value, "\r\n"));
    }
    if (held)
        return TRUE;  // written when the batch ends
    const std::string after = current.file.serialize();
    if (after == before)
        return TRUE;
    return platform::replace_file(path, after) ? TRUE : FALSE;
}
