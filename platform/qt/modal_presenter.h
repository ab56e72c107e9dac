#pragma once
// Outside dialogs that the core waits for in its own modal loop: each is opened without blocking
// (never exec()), owned by the backend until it answers, and answers through a report, so that
// the core's loop, and with it every timer, keeps running behind it.

#include <QPointer>
#include <QWidget>

#include "platform/core/backend.h"

class QColorDialog;
class QMessageBox;

namespace platform::qt {

class QtBackend;

class ModalPresenter {
  public:
    ModalPresenter(QtBackend& backend, ModalToken token) : backend_(backend), token_(token) {}
    virtual ~ModalPresenter() = default;
    ModalPresenter(const ModalPresenter&) = delete;
    ModalPresenter& operator=(const ModalPresenter&) = delete;

    // The Qt dialog, for tests that answer it.
    virtual QWidget* dialog() const = 0;
    // Closes the dialog without an answer: the core no longer waits for it.
    virtual void cancel() = 0;
    // A dialog that stays on screen after its answer while the core checks it, and is opened
    // again when the check fails: the core window it belongs to, or none.
    virtual HWND stays_with() const { return HWND(); }

  protected:
    QtBackend& backend_;
    ModalToken token_;
};

// MessageBox: the buttons and icon of the MB_ type; the answer is the button's ID.
class MessageBoxPresenter : public ModalPresenter {
  public:
    MessageBoxPresenter(QtBackend& backend, ModalToken token, const MessageBoxRequest& request);
    ~MessageBoxPresenter() override;
    QWidget* dialog() const override;
    void cancel() override;

  private:
    void answer(int result);

    QPointer<QMessageBox> box_;
    bool answered_ = false;
};

// ChooseColor: Qt's colour dialog with the program's 16 custom colours. They are set from the
// request before the dialog opens and read back when it closes, so the program's array stays the
// only record and nothing the user defines outlives the run.
class ColorChooserPresenter : public ModalPresenter {
  public:
    ColorChooserPresenter(QtBackend& backend, ModalToken token, const ColorChooserRequest& request);
    ~ColorChooserPresenter() override;
    QWidget* dialog() const override;
    void cancel() override;

  private:
    void answer(bool accepted);

    QPointer<QColorDialog> chooser_;
    bool answered_ = false;
};

}  // namespace platform::qt
