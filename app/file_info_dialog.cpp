#include "app/file_info_dialog.h"

#include "app/file_dialog_templates.h"
#include "patterns/patterns_state.h"
#include "platform/windows_api.h"

namespace morvel {

FileInfoDialog::FileInfoDialog(WindowObject* owner) : Dialog(owner, file_info_dialog_resource) {}

// Each edit's capacity is its text's whole buffer, so that a text of the longest length that the
// reader or the settings file can give comes back from OK as it went in.
void FileInfoDialog::setup_window() {
    description_edit = new TextEdit(this, pattern_control::description, file_description,
                                    static_cast<WORD>(file_description_size));
    comments_edit = new TextEdit(this, pattern_control::comments, file_comments,
                                 static_cast<WORD>(file_comments_size));
    owner_edit =
        new TextEdit(this, pattern_control::owner, file_owner, static_cast<WORD>(file_owner_size));
}

void FileInfoDialog::closing(int id) {
    if (id != IDOK) {
        return;
    }
    description_edit->get_text(file_description);
    comments_edit->get_text(file_comments);
    owner_edit->get_text(file_owner);
}

}  // namespace morvel
