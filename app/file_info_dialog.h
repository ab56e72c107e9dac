#pragma once
// The File Info dialog (template 4): edits the pattern's descriptive name, owner string and
// comments, applied on OK only.

#include "framework/dialog.h"
#include "framework/text_edit.h"

namespace morvel {

class FileInfoDialog : public Dialog {
  public:
    explicit FileInfoDialog(WindowObject* owner);

    // Makes the three edits, each showing its text and taking as much as its text holds.
    void setup_window() override;
    // On OK copies the three edits back into the pattern information.
    void closing(int id) override;

    TextEdit* description_edit = nullptr;
    TextEdit* comments_edit = nullptr;
    TextEdit* owner_edit = nullptr;
};

}  // namespace morvel
