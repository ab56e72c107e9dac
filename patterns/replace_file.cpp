#include "patterns/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace morvel {
namespace {

BeforeReplaceHook before_replace_hook = nullptr;

mode_t mode_for_new_file(const char* path) {
    struct stat existing {};
    if (stat(path, &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file a save really writes: the end of the chain when `path` is a symbolic link, so that the
// link stays and its file gets the new content. A dangling link is replaced itself.
std::string file_behind(const char* path) {
    struct stat link {};
    char resolved[PATH_MAX];
    if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, resolved) != nullptr) {
        return resolved;
    }
    return path;
}

// An existing file that this process may not write is not replaced either, just as opening it
// for writing would fail; only the directory's permissions would allow the rename.
bool may_replace(const std::string& target) {
    struct stat existing {};
    return stat(target.c_str(), &existing) != 0 ||
           faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0;
}

// The pattern of the temporary file: the target's name and six random characters, or a short
// name in the same directory when that would be longer than a file name may be.
std::string temporary_pattern_for(const std::string& target) {
    constexpr const char* suffix = ".XXXXXX";
    const std::size_t slash = target.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    if (target.size() - name_start + std::char_traits<char>::length(suffix) <= NAME_MAX) {
        return target + suffix;
    }
    return target.substr(0, name_start) + ".morvel-save" + suffix;
}

}  // namespace

BeforeReplaceHook set_before_replace_hook(BeforeReplaceHook hook) {
    const BeforeReplaceHook previous = before_replace_hook;
    before_replace_hook = hook;
    return previous;
}

bool write_file_replacing(const char* path, const std::function<bool(std::FILE*)>& write_content) {
    const std::string target = file_behind(path);
    if (!may_replace(target)) {
        return false;
    }
    std::string temporary = temporary_pattern_for(target);
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return false;
    }
    std::FILE* stream = fdopen(descriptor, "wb");
    if (stream == nullptr) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    bool ok = fchmod(descriptor, mode_for_new_file(target.c_str())) == 0;
    ok = write_content(stream) && ok;
    ok = std::fflush(stream) == 0 && ok;
    ok = std::ferror(stream) == 0 && ok;
    ok = fsync(descriptor) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (ok && before_replace_hook != nullptr) {
        ok = before_replace_hook(temporary.c_str());
    }
    if (ok) {
        ok = std::rename(temporary.c_str(), target.c_str()) == 0;
    }
    if (!ok) {
        unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace morvel
