/*
 * Shows the core's message boxes and colour choices as Qt dialogs and sends back what the user
 * chose. Each constructor fills in its dialog and shows it without blocking. A click or the
 * finished signal later leads to answer(), which queues the result for the core and then hands the
 * presenter back to the backend through modal_finished(). The first of answer() and cancel() sets
 * answered_, so a signal that comes after it reports nothing.
 */
#include "platform/qt/modal_presenter.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <array>

#include "platform/qt/qt_backend.h"
#include "platform/qt/text_renderer.h"
#include "platform/win_dialogs.h"

namespace platform::qt {

namespace {

struct BoxButton {
    QMessageBox::StandardButton qt_button;
    int result;
};

// The order matters: the constructor picks the default button by its index in this list. A type
// with no case here, plain MB_OK among them, gets a single OK button.
std::vector<BoxButton> buttons_for(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
        case MB_ABORTRETRYIGNORE:
            return {{QMessageBox::Abort, IDABORT},
                    {QMessageBox::Retry, IDRETRY},
                    {QMessageBox::Ignore, IDIGNORE}};
        case MB_YESNOCANCEL:
            return {{QMessageBox::Yes, IDYES},
                    {QMessageBox::No, IDNO},
                    {QMessageBox::Cancel, IDCANCEL}};
        case MB_YESNO:
            return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
        case MB_RETRYCANCEL:
            return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
        default:
            return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon icon_for(UINT type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONASTERISK:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

// A COLORREF keeps red in its lowest byte, so 0x000000FF becomes QColor(255, 0, 0).
QColor to_qcolor(COLORREF color) {
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF from_qcolor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

}  // namespace

// --- MessageBoxPresenter ---

MessageBoxPresenter::MessageBoxPresenter(QtBackend& backend, ModalToken token,
                                         const MessageBoxRequest& request)
    : ModalPresenter(backend, token) {
    box_ = new QMessageBox(backend.owner_widget(request.owner));
    box_->setWindowTitle(to_qt(request.caption));
    // Without this Qt guesses the format, and a text that looks like HTML would be shown as
    // markup.
    box_->setTextFormat(Qt::PlainText);
    box_->setText(to_qt(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box_->setIcon(icon_for(request.type));
    const std::vector<BoxButton> buttons = buttons_for(request.type);
    QAbstractButton* escape = nullptr;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box_->addButton(buttons[i].qt_button);
        const int result = buttons[i].result;
        // The box is the connection's context, so the connection ends with it. The result is
        // copied, as the loop's variables are gone when the click comes.
        QObject::connect(button, &QAbstractButton::clicked, box_,
                         [this, result] { answer(result); });
        if (result == IDCANCEL || (buttons.size() == 1 && result == IDOK))
            escape = button;
        // MB_YESNO with MB_DEFBUTTON2 makes index 1, No, the default; without that bit it is index
        // 0, Yes.
        if (i == ((request.type & MB_DEFBUTTON2) ? 1u : 0u))
            box_->setDefaultButton(button);
    }
    // Escape answers Cancel, or OK on a box with only OK; otherwise the box has no escape.
    if (escape)
        box_->setEscapeButton(escape);
    // Blocks input to the owner's window while the box is open.
    if (box_->parentWidget())
        box_->setWindowModality(Qt::WindowModal);
    box_->show();
}

MessageBoxPresenter::~MessageBoxPresenter() {
    // A Qt parent that was deleted first has taken the box with it; the QPointer is then null and
    // the delete does nothing.
    delete box_.data();
}

QWidget* MessageBoxPresenter::dialog() const {
    return box_;
}

void MessageBoxPresenter::cancel() {
    // Set before hiding, so that no signal caused by it can count as an answer.
    answered_ = true;
    if (box_)
        box_->hide();
}

void MessageBoxPresenter::answer(int result) {
    if (answered_)
        return;
    answered_ = true;
    // The report runs later, when this presenter may be gone, so it captures a copy of the token
    // and not the object.
    const ModalToken token = token_;
    backend_.report_answer(
        [token, result](Core& core) { core.complete_message_box(token, result); });
    backend_.modal_finished(token);
}

// --- ColorChooserPresenter ---

ColorChooserPresenter::ColorChooserPresenter(QtBackend& backend, ModalToken token,
                                             const ColorChooserRequest& request)
    : ModalPresenter(backend, token) {
    // Qt keeps the custom colours for the whole process, not per dialog, so they are set before
    // the dialog is made. The double bound stays within both Qt's count and the array of 16.
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
        QColorDialog::setCustomColor(i,
                                     to_qcolor(request.custom_colors[static_cast<std::size_t>(i)]));
    }
    chooser_ = new QColorDialog(backend.owner_widget(request.owner));
    chooser_->setOption(QColorDialog::DontUseNativeDialog);
    chooser_->setCurrentColor(to_qcolor(request.initial.value_or(RGB(0, 0, 0))));
    // finished comes for OK and for Cancel alike, so the custom colours go back to the core either
    // way.
    QObject::connect(chooser_, &QDialog::finished, chooser_,
                     [this](int result) { answer(result == QDialog::Accepted); });
    if (chooser_->parentWidget())
        chooser_->setWindowModality(Qt::WindowModal);
    chooser_->show();
}

ColorChooserPresenter::~ColorChooserPresenter() {
    delete chooser_.data();
}

QWidget* ColorChooserPresenter::dialog() const {
    return chooser_;
}

void ColorChooserPresenter::cancel() {
    answered_ = true;
    if (chooser_)
        chooser_->hide();
}

void ColorChooserPresenter::answer(bool accepted) {
    if (answered_)
        return;
    answered_ = true;
    std::array<COLORREF, 16> custom_colors{};
    for (int i = 0; i < QColorDialog::customCount() && i < 16; ++i) {
        custom_colors[static_cast<std::size_t>(i)] = from_qcolor(QColorDialog::customColor(i));
    }
    // Stays empty when the user cancelled, which tells the core that no colour was chosen.
    std::optional<COLORREF> color;
    if (accepted && chooser_)
        color = from_qcolor(chooser_->currentColor());
    const ModalToken token = token_;
    backend_.report_answer([token, color, custom_colors](Core& core) {
        core.complete_color_chooser(token, color, custom_colors);
    });
    backend_.modal_finished(token);
}

}  // namespace platform::qt
