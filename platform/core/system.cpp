// Libraries known to the session, the error mode, and the help viewer.

#include <strings.h>

#include <cstring>
#include <utility>

#include "platform/core/internal/core_state.h"
#include "platform/win_system.h"

using namespace platform;

// Looks the name up, ignoring case, among the libraries the session knows; nothing is read from
// disk. A failure is returned as the handle value 2, not as null.
HINSTANCE LoadLibrary(LPCSTR name) {
    constexpr WORD file_not_found = 2;
    CoreState& s = state();
    if (!name)
        return HINSTANCE(file_not_found);
    for (std::size_t i = 0; i < s.libraries.size(); ++i) {
        if (strcasecmp(s.libraries[i].name.c_str(), name) != 0)
            continue;
        // Each load gets a handle of its own, even for the same library, so freeing one leaves the
        // others valid.
        const WORD handle = s.next_library_handle++;
        s.loaded_libraries[handle] = i;
        return HINSTANCE(handle);
    }
    return HINSTANCE(file_not_found);
}

void FreeLibrary(HINSTANCE library) {
    state().loaded_libraries.erase(library.value());
}

FARPROC GetProcAddress(HINSTANCE library, LPCSTR name) {
    CoreState& s = state();
    const auto loaded = s.loaded_libraries.find(library.value());
    if (loaded == s.loaded_libraries.end() || !name)
        return nullptr;
    // Export names must match exactly, case included, unlike library names.
    for (const Core::LibraryExport& entry : s.libraries[loaded->second].exports) {
        if (entry.name == name)
            return entry.procedure;
    }
    return nullptr;
}

UINT SetErrorMode(UINT mode) {
    return std::exchange(state().error_mode, mode);
}

BOOL WinHelp(HWND owner, LPCSTR help_file, UINT command, DWORD data) {
    HelpRequest request;
    request.owner = owner;
    // A std::string must not be built from a null pointer, so a missing file name becomes an empty
    // one.
    request.file = help_file ? help_file : "";
    request.command = command;
    request.data = data;
    return state().backend.show_help(request);
}
