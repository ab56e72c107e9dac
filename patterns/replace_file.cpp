#include "patterns/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

BeforeReplaceHook set_before_replace_hook(BeforeReplaceHook hook) {
    const BeforeReplaceHook previous = before_replace_hook;
    before_replace_hook = hook;
    return previous;
}

bool write_file_replacing(const char* path, const std::function<bool(std::FILE*)>& write_content) {
    std::string temporary = std::string(path) + ".XXXXXX";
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
    bool ok = fchmod(descriptor, mode_for_new_file(path)) == 0;
    ok = write_content(stream) && ok;
    ok = std::fflush(stream) == 0 && ok;
    ok = std::ferror(stream) == 0 && ok;
    ok = fsync(descriptor) == 0 && ok;
    ok = std::fclose(stream) == 0 && ok;
    if (ok && before_replace_hook != nullptr) {
        ok = before_replace_hook(temporary.c_str());
    }
    if (ok) {
        ok = std::rename(temporary.c_str(), path) == 0;
    }
    if (!ok) {
        unlink(temporary.c_str());
    }
    return ok;
}

}  // namespace morvel
