#pragma once
// GetOpenFileName and GetSaveFileName: Qt's own (non-native) file dialog with the program's
// template controls below it.
//
// The core has built the dialog from the program's template, hidden; its standard controls
// (name edit, lists, drives, OK, Cancel, Help, Read Only) are Qt's here, and every other
// control of the template (such as "Clear Life Plane on Load", or the description, owner and
// comment fields) is moved into the Qt dialog at its place relative to the others. Those
// controls keep being the core's: their input is reported, the hook sees them as dialog items,
// and they go back into the hidden dialog when the chooser closes. Overwrite and existence
// checks are the core's, with its own messages shown above the chooser; when a check fails the
// core asks again and the same chooser goes on, where the user was.

#include <QPointer>
#include <vector>

#include "platform/qt/modal_presenter.h"

class QFileDialog;

namespace platform::qt {

class FileDialogPresenter : public ModalPresenter {
  public:
    FileDialogPresenter(QtBackend& backend, ModalToken token, const FileDialogRequest& request);
    ~FileDialogPresenter() override;
    QWidget* dialog() const override;
    void cancel() override;
    // After an accepted answer the chooser stays up (the core's messages show above it) until
    // the core's dialog goes, or the core asks again when a check failed: then it goes on.
    HWND stays_with() const override;
    void restart(ModalToken token);

  private:
    void embed_template_controls(const FileDialogRequest& request);
    void return_template_controls();
    void answer(bool accepted);

    // A template control shown in the chooser, and its widget there (a handle may be reused
    // once its window has gone).
    struct Moved {
        HWND control;
        QPointer<QWidget> widget;
    };

    QPointer<QFileDialog> chooser_;
    std::vector<Moved> moved_;
    std::vector<FileFilter> filters_;
    HWND dialog_;
    bool answered_ = false;
    bool accepted_ = false;
};

}  // namespace platform::qt
