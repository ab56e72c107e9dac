// The Open and Save As dialogs and the colour chooser. The file dialogs are core dialogs built
// from the program's template (or the built-in one) so that the hook sees the template's
// controls; the backend presents the chooser and reports the path chosen.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/internal/core_state.h"
#include "platform/win_commdlg.h"
#include "platform/win_dialogs.h"
#include "platform/win_user.h"

namespace platform {

namespace {

// Runs the file and colour choosers as blocking calls on top of a backend that only opens them and
// answers later. A file request passes through run_file_dialog, which creates a hidden core
// dialog, opens the backend's chooser for it, and checks each answer in a loop until one is
// accepted or the user cancels. The dialog procedure and the loop share a FileDialogContext, found
// by window handle through lists in the session state. The context must be registered before the
// dialog is created, because the hook may be needed from the first message on. The caller's
// structure gets the path only after the hook and the checks have let it through.
constexpr DWORD error_template_missing = 0x0006;
constexpr DWORD error_buffer_too_small = 0x3003;

constexpr DialogItemTemplate default_file_controls[] = {
    {ControlClass::static_text, FILE_DIALOG_NAME_LABEL, "File &Name:", SS_LEFT, 6, 6, 76, 10},
    {ControlClass::edit, FILE_DIALOG_NAME_EDIT, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16,
     90, 12},
    {ControlClass::list_box, FILE_DIALOG_FILE_LIST, "", LBS_SORT | WS_BORDER | WS_TABSTOP, 6, 32,
     90, 68},
    {ControlClass::static_text, -1, "&Directories:", SS_LEFT, 110, 6, 92, 9},
    {ControlClass::static_text, FILE_DIALOG_DIRECTORY_TEXT, "", SS_LEFT, 110, 18, 92, 9},
    {ControlClass::list_box, FILE_DIALOG_DIRECTORY_LIST, "", LBS_SORT | WS_BORDER | WS_TABSTOP, 110,
     32, 92, 68},
    {ControlClass::static_text, FILE_DIALOG_TYPE_LABEL, "List Files of &Type:", SS_LEFT, 6, 104, 90,
     9},
    {ControlClass::combo_box, FILE_DIALOG_TYPE_COMBO, "", CBS_DROPDOWNLIST | WS_TABSTOP, 6, 114, 90,
     36},
    {ControlClass::static_text, FILE_DIALOG_DRIVES_LABEL, "Dri&ves:", SS_LEFT, 110, 104, 92, 9},
    {ControlClass::combo_box, FILE_DIALOG_DRIVES_COMBO, "", CBS_DROPDOWNLIST | WS_TABSTOP, 110, 114,
     92, 68},
    {ControlClass::button, IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 208, 6, 50, 14},
    {ControlClass::button, IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 208, 24, 50, 14},
    {ControlClass::button, FILE_DIALOG_HELP_BUTTON, "&Help", BS_PUSHBUTTON | WS_TABSTOP, 208, 46,
     50, 14},
    {ControlClass::button, FILE_DIALOG_READ_ONLY_CHECK, "&Read Only", BS_AUTOCHECKBOX | WS_TABSTOP,
     208, 68, 50, 12},
};
constexpr DWORD default_file_style =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DialogTemplate default_open_dialog{
    0, "Open", default_file_style, 36, 24, 264, 134, "MS Sans Serif", 8, default_file_controls};
constexpr DialogTemplate default_save_dialog{
    0, "Save As", default_file_style, 36, 24, 264, 134, "MS Sans Serif", 8, default_file_controls};

}  // namespace

// Ties one running file dialog to the caller's request. The token names the chooser now open, so
// the dialog procedure can cancel and answer it. The flag hook_saw_ok records that OK came through
// the dialog procedure, where the hook has already had the message, so that run_file_dialog does
// not send it a second time.
struct FileDialogContext {
    OPENFILENAME* request = nullptr;
    HWND dialog;
    ModalToken token = 0;
    bool hook_saw_ok = false;
};

namespace {

// Enters a context into the session's list for the time of one file dialog, however the call
// ends (a hook may throw through it).
class FileDialogRegistration {
  public:
    // The dialog has no handle yet, so the context waits in the pending slot until context_of
    // meets the first message of an unknown dialog and moves it into the list.
    explicit FileDialogRegistration(FileDialogContext& context) : context_(context) {
        state().pending_file_dialog = &context;
    }
    ~FileDialogRegistration() {
        CoreState& s = state();
        // If creation failed before any message arrived, the context is still pending; otherwise
        // it is in the list. Both places are cleared, because the context is a local variable of
        // run_file_dialog and a pointer left behind would dangle.
        if (s.pending_file_dialog == &context_)
            s.pending_file_dialog = nullptr;
        std::erase(s.file_dialogs, &context_);
    }
    FileDialogRegistration(const FileDialogRegistration&) = delete;
    FileDialogRegistration& operator=(const FileDialogRegistration&) = delete;

  private:
    FileDialogContext& context_;
};

// Finds the context of a dialog. The first message for a handle not in the list claims the pending
// context, which is how the hook can see messages sent while create_dialog is still running. Gives
// null when nothing is listed or pending for the dialog.
FileDialogContext* context_of(HWND dialog) {
    CoreState& s = state();
    for (FileDialogContext* context : s.file_dialogs) {
        if (context->dialog == dialog)
            return context;
    }
    if (s.pending_file_dialog) {
        s.pending_file_dialog->dialog = dialog;
        s.file_dialogs.push_back(s.pending_file_dialog);
        return std::exchange(s.pending_file_dialog, nullptr);
    }
    return nullptr;
}

// The hook pointer counts only when OFN_ENABLEHOOK is set; without the flag the field is not read.
LPOFNHOOKPROC hook_of(const FileDialogContext* context) {
    if (!context || !(context->request->Flags & OFN_ENABLEHOOK))
        return nullptr;
    return context->request->lpfnHook;
}

std::string text_of(HWND dialog, int id) {
    const WindowRecord* control = find_window(GetDlgItem(dialog, id));
    return control ? control->state.text : std::string();
}

// The hook sees each message first, and a nonzero answer ends the handling there. For OK this
// means that a hook that refuses keeps the chooser open, since the code below that would complete
// it is not reached.
BOOL file_dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    FileDialogContext* context = context_of(dialog);
    if (LPOFNHOOKPROC hook = hook_of(context)) {
        if (const UINT answer = hook(dialog, message, wParam, lParam))
            return static_cast<BOOL>(answer);
    }
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && context && (wParam == IDOK || wParam == IDCANCEL)) {
        // The template's own buttons (the headless driver can click them): answer as the chooser
        // would.
        if (wParam == IDOK)
            context->hook_saw_ok = true;
        // The backend's chooser is still open at this point. It is closed without an answer of its
        // own, and the answer is then given under the same token, which lets the wait in
        // run_file_dialog return.
        state().backend.cancel_modal(context->token);
        core().complete_file_dialog(
            context->token,
            wParam == IDOK ? std::optional<std::string>(text_of(dialog, FILE_DIALOG_NAME_EDIT))
                           : std::nullopt,
            static_cast<int>(context->request->nFilterIndex));
        return TRUE;
    }
    return FALSE;
}

// What the dialog knows of the chosen file when it decides whether to take it.
struct ChosenFile {
    FileDialogKind kind;
    DWORD flags;
    bool exists;
    bool directory_exists;
    bool writable;
};

// A choice the dialog refuses, with the message that follows the chosen path; the dialog then
// stays for another choice. The first that applies is shown.
struct Refusal {
    bool (*applies)(const ChosenFile& file);
    const char* text;
};

constexpr Refusal refusals[] = {
    {[](const ChosenFile& file) { return (file.flags & OFN_FILEMUSTEXIST) && !file.exists; },
     "File not found.\nPlease verify the correct filename was given."},
    {[](const ChosenFile& file) {
         return (file.flags & OFN_PATHMUSTEXIST) && !file.directory_exists;
     },
     "Path not found.\nPlease verify the correct path was given."},
    {[](const ChosenFile& file) {
         return file.kind == FileDialogKind::save && (file.flags & OFN_NOREADONLYRETURN) &&
                file.exists && !file.writable;
     },
     "This file exists and is read-only.\nUse a different filename."},
};

// Table order decides which message is shown. With OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST both
// set, a file in a missing directory is reported as "File not found", because that entry comes
// first. Null means that the file is acceptable.
const Refusal* refusal_of(const ChosenFile& file) {
    for (const Refusal& refusal : refusals) {
        if (refusal.applies(file))
            return &refusal;
    }
    return nullptr;
}

// Splits the caller's list of zero-terminated strings, which come in pairs and end with an empty
// string. "Life\0*.lif\0All\0*.*\0\0" gives two entries, Life with *.lif and All with *.*. The
// list must have its closing empty string, since nothing else stops the walk.
std::vector<FileFilter> parse_filters(const char* filter) {
    std::vector<FileFilter> filters;
    if (!filter)
        return filters;
    while (*filter) {
        FileFilter entry;
        entry.description = filter;
        filter += std::strlen(filter) + 1;
        // A description with no pattern after it ends the list and is dropped.
        if (!*filter)
            break;
        entry.pattern = filter;
        filter += std::strlen(filter) + 1;
        filters.push_back(std::move(entry));
    }
    return filters;
}

std::string copy_text(const char* text) {
    return text ? text : "";
}

// Gives TRUE only when a path was accepted and written to the request. Each `continue` in the loop
// opens the chooser again with the last name filled in, and each `break` ends the dialog. A
// cancelled dialog gives FALSE with the extended error left at 0, which is how a caller tells it
// from a failure.
BOOL run_file_dialog(OPENFILENAME* request, FileDialogKind kind) {
    CoreState& s = state();
    s.common_dialog_error = 0;
    if (!request)
        return FALSE;
    const DialogTemplate* dialog_template = (request->Flags & OFN_ENABLETEMPLATE)
                                                ? find_dialog_template(request->lpTemplateName)
                                            : kind == FileDialogKind::open ? &default_open_dialog
                                                                           : &default_save_dialog;
    if (!dialog_template) {
        s.common_dialog_error = error_template_missing;
        return FALSE;
    }
    const std::string title = request->lpstrTitle            ? request->lpstrTitle
                              : kind == FileDialogKind::open ? "Open"
                                                             : "Save As";
    FileDialogRequest shown;
    shown.kind = kind;
    shown.owner = request->hwndOwner;
    shown.title = title;
    shown.initial_directory = copy_text(request->lpstrInitialDir);
    // The caller's buffer may lack a terminator, so the length is looked for only within nMaxFile
    // characters.
    shown.file_name =
        request->lpstrFile && request->nMaxFile > 0
            ? std::string(request->lpstrFile, strnlen(request->lpstrFile, request->nMaxFile))
            : std::string();
    shown.filters = parse_filters(request->lpstrFilter);
    // The index is 1-based, so a request with 0 starts at the first filter.
    shown.filter_index = static_cast<int>(std::max<DWORD>(request->nFilterIndex, 1));
    shown.flags = request->Flags;

    FileDialogContext context;
    context.request = request;
    // Has to come before create_dialog, and lives until the function returns. The hook is
    // therefore still found for the messages sent by DestroyWindow at the end.
    const FileDialogRegistration registration(context);
    const HWND dialog = create_dialog(*dialog_template, request->hwndOwner, file_dialog_procedure,
                                      reinterpret_cast<LPARAM>(request), false);
    if (!dialog) {
        s.common_dialog_error = error_template_missing;
        return FALSE;
    }
    SetWindowText(dialog, title.c_str());
    SetDlgItemText(dialog, FILE_DIALOG_NAME_EDIT, shown.file_name.c_str());
    SetDlgItemText(dialog, FILE_DIALOG_DIRECTORY_TEXT, shown.initial_directory.c_str());
    if (request->Flags & OFN_HIDEREADONLY)
        ShowWindow(GetDlgItem(dialog, FILE_DIALOG_READ_ONLY_CHECK), SW_HIDE);
    shown.dialog = dialog;

    BOOL result = FALSE;
    for (;;) {
        // Waits until the chooser has answered. The token is stored before the chooser opens,
        // because the dialog's own buttons need it to cancel and complete this very request. Each
        // round of the loop gets a new token.
        const ModalFrame answer = run_outside_modal(request->hwndOwner, [&](ModalToken token) {
            context.token = token;
            s.backend.begin_file_dialog(token, shown);
        });
        // The wait can end with no answer, and messages handled meanwhile can destroy the dialog.
        // Either way there is nothing left to check, and the result stays FALSE.
        if (!answer.answered || !find_window(dialog))
            break;
        // An answer without a path is a cancel. The hook is told as if the Cancel button had been
        // clicked, but its return value is ignored, so it cannot keep the dialog open.
        if (!answer.file_path) {
            if (LPOFNHOOKPROC hook = hook_of(&context)) {
                hook(dialog, WM_COMMAND, IDCANCEL,
                     MAKELPARAM(GetDlgItem(dialog, IDCANCEL).value(), BN_CLICKED));
            }
            break;
        }
        std::filesystem::path path(*answer.file_path);
        if (path.is_relative() && !shown.initial_directory.empty())
            path = std::filesystem::path(shown.initial_directory) / path;
        // The caller gets a full path, as the original dialogs give, whatever the chooser said.
        std::error_code absolute_error;
        if (const std::filesystem::path full = std::filesystem::absolute(path, absolute_error);
            !absolute_error) {
            path = full.lexically_normal();
        }
        // The default extension is added only to a name that has none: with "lif", "glider"
        // becomes "glider.lif" while "glider.txt" stays as it is. This comes before the checks, so
        // they test the name that is finally returned.
        if (request->lpstrDefExt && *request->lpstrDefExt && !path.has_extension()) {
            path += std::string(".") + request->lpstrDefExt;
        }
        const std::string chosen = path.string();
        // If the choice is refused below, the next chooser opens with this name instead of the one
        // first asked for.
        shown.file_name = path.filename().string();
        request->nFilterIndex = static_cast<DWORD>(answer.filter_index);
        SetDlgItemText(dialog, FILE_DIALOG_NAME_EDIT, chosen.c_str());
        // The name field already holds the full path, so a hook that reads it sees the final name.
        // A nonzero answer from the hook refuses the file and opens the chooser again.
        if (!context.hook_saw_ok) {
            if (LPOFNHOOKPROC hook = hook_of(&context)) {
                if (hook(dialog, WM_COMMAND, IDOK,
                         MAKELPARAM(GetDlgItem(dialog, IDOK).value(), BN_CLICKED)))
                    continue;
            }
        }
        // The flag holds for one answer only. Left set, it would keep the hook from being asked
        // about the next choice.
        context.hook_saw_ok = false;
        // The terminator needs a place too: "/tmp/abc.lif" has 12 characters and fits a buffer of
        // 13, but not one of 12. A path that is too long is refused, not cut, since a shortened
        // path would name another file.
        if (request->lpstrFile && chosen.size() + 1 > request->nMaxFile) {
            MessageBox(dialog,
                       (chosen + "\nThe path is too long: at most " +
                        std::to_string(request->nMaxFile - 1) +
                        " characters.\nPlease choose a shorter one.")
                           .c_str(),
                       title.c_str(), MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        std::error_code error;
        // The overloads that take an error code do not throw on a file system error; a path that
        // cannot be examined counts as not existing.
        const bool exists = std::filesystem::exists(path, error);
        const std::filesystem::path parent =
            path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        const ChosenFile checked{kind, request->Flags, exists,
                                 std::filesystem::is_directory(parent, error),
                                 exists && access(chosen.c_str(), W_OK) == 0};
        if (const Refusal* refusal = refusal_of(checked)) {
            MessageBox(dialog, (chosen + "\n" + refusal->text).c_str(), title.c_str(),
                       MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (kind == FileDialogKind::save && exists && (request->Flags & OFN_OVERWRITEPROMPT) &&
            MessageBox(dialog, (chosen + " already exists.\nDo you want to replace it?").c_str(),
                       title.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) {
            continue;
        }
        if (!request->lpstrFile || request->nMaxFile == 0) {
            s.common_dialog_error = error_buffer_too_small;
            break;
        }
        std::memcpy(request->lpstrFile, chosen.c_str(), chosen.size() + 1);
        // Both offsets are indexes into the full path. For "/tmp/abc.lif" the name starts at 12 -
        // 7 = 5 and the dot is at 8, so the extension starts at 9. A dot in a directory name, or
        // one that begins the file name, does not count; the extension offset is then the path's
        // length, which points at the terminator.
        const std::size_t name_offset = chosen.size() - path.filename().string().size();
        request->nFileOffset = static_cast<UINT>(name_offset);
        const std::size_t dot = chosen.rfind('.');
        request->nFileExtension = static_cast<UINT>(
            dot != std::string::npos && dot > name_offset ? dot + 1 : chosen.size());
        // Unlike the full path, the title is cut to fit: a buffer of 8 gets at most 7 characters
        // and the terminator.
        if (request->lpstrFileTitle && request->nMaxFileTitle > 0) {
            const std::string name = path.filename().string();
            const std::size_t count =
                std::min<std::size_t>(name.size(), request->nMaxFileTitle - 1);
            std::memcpy(request->lpstrFileTitle, name.data(), count);
            request->lpstrFileTitle[count] = '\0';
        }
        // Unless the caller forbids it, the working directory moves to that of the chosen file, so
        // later relative paths start there. A failure to move does not change the result.
        if (!(request->Flags & OFN_NOCHANGEDIR))
            std::filesystem::current_path(parent, error);
        result = TRUE;
        break;
    }
    // The hook or a message handler may already have destroyed the dialog, so it is looked up
    // first.
    if (find_window(dialog))
        DestroyWindow(dialog);
    return result;
}

}  // namespace
}  // namespace platform

using namespace platform;

// A dialog still being created counts as running, although it is not in the list yet.
std::size_t Core::file_dialogs_running() const {
    return state_->file_dialogs.size() + (state_->pending_file_dialog ? 1 : 0);
}

BOOL GetOpenFileName(OPENFILENAME* dialog) {
    return run_file_dialog(dialog, FileDialogKind::open);
}
BOOL GetSaveFileName(OPENFILENAME* dialog) {
    return run_file_dialog(dialog, FileDialogKind::save);
}
DWORD CommDlgExtendedError() {
    return state().common_dialog_error;
}

// Blocks until the backend's chooser has answered. The custom colours are copied back for any
// answer, even one without a colour, so what the user mixed survives a cancel; rgbResult changes
// only when a colour was chosen.
BOOL ChooseColor(CHOOSECOLOR* dialog) {
    if (!dialog)
        return FALSE;
    ColorChooserRequest request;
    request.owner = dialog->hwndOwner;
    // Only the low 24 bits hold red, green and blue; the high byte is cleared here and again in
    // the result.
    if (dialog->Flags & CC_RGBINIT)
        request.initial = dialog->rgbResult & 0x00FFFFFF;
    if (dialog->lpCustColors)
        std::copy_n(dialog->lpCustColors, 16, request.custom_colors.begin());
    request.flags = dialog->Flags;
    const ModalFrame answer = run_outside_modal(dialog->hwndOwner, [&](ModalToken token) {
        state().backend.begin_color_chooser(token, request);
    });
    if (!answer.answered)
        return FALSE;
    if (dialog->lpCustColors)
        std::copy_n(answer.custom_colors.begin(), 16, dialog->lpCustColors);
    if (!answer.color)
        return FALSE;
    dialog->rgbResult = *answer.color & 0x00FFFFFF;
    return TRUE;
}
