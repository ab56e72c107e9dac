#include "platform/qt/file_dialog_presenter.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <algorithm>

#include "platform/qt/qt_backend.h"
#include "platform/qt/text_renderer.h"
#include "platform/qt/window_view.h"
#include "platform/win_commdlg.h"
#include "platform/win_dialogs.h"

namespace platform::qt {

namespace {

// Ids whose job the Qt chooser does itself. Their rectangles mark out the standard area in
// embed_template_controls(); a control with any other id is a candidate for moving, so an id left
// out here would show up twice.
bool is_standard_control(int id) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
        case FILE_DIALOG_READ_ONLY_CHECK:
        case FILE_DIALOG_HELP_BUTTON:
        case FILE_DIALOG_DIRECTORY_TEXT:
        case FILE_DIALOG_TYPE_LABEL:
        case FILE_DIALOG_NAME_LABEL:
        case FILE_DIALOG_DRIVES_LABEL:
        case FILE_DIALOG_FILE_LIST:
        case FILE_DIALOG_DIRECTORY_LIST:
        case FILE_DIALOG_TYPE_COMBO:
        case FILE_DIALOG_DRIVES_COMBO:
        case FILE_DIALOG_NAME_EDIT:
            return true;
        default:
            return false;
    }
}

// RECT's right and bottom edges are exclusive, so the plain differences are the size: left 10 and
// right 110 give a width of 100.
QRect to_qrect(const RECT& rect) {
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Qt takes a filter's patterns from the parentheses at the end of its text, separated by blanks;
// the program's filters separate them with ';' and may show them so ("Life patterns
// (*.lif;*.rle)").
QString name_filter(const FileFilter& filter) {
    const QString given = to_qt(filter.pattern);
    QString patterns = given;
    patterns.replace(';', ' ');
    QString description = to_qt(filter.description);
    const QString shown = '(' + given + ')';
    if (description.endsWith(shown))
        description.chop(shown.size());
    if (description.contains('(' + patterns + ')'))
        return description;
    return description.trimmed() + QStringLiteral(" (") + patterns + ')';
}

}  // namespace

FileDialogPresenter::FileDialogPresenter(QtBackend& backend, ModalToken token,
                                         const FileDialogRequest& request)
    : ModalPresenter(backend, token), filters_(request.filters) {
    chooser_ = new QFileDialog(backend.owner_widget(request.owner), to_qt(request.title));
    // Embedding needs Qt's widget-based dialog: a native one has no grid layout to extend and no
    // item views to adjust.
    chooser_->setOption(QFileDialog::DontUseNativeDialog);
    chooser_->setOption(QFileDialog::DontConfirmOverwrite);
    const bool open = request.kind == FileDialogKind::open;
    chooser_->setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Qt checks nothing itself: its own warnings would run a loop of their own, and the checks
    // with their messages are the core's.
    chooser_->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileFilter& filter : request.filters)
        filters << name_filter(filter);
    if (!filters.isEmpty()) {
        chooser_->setNameFilters(filters);
        // The request counts filters from 1. With three filters, 0 becomes 1 and 7 becomes 3,
        // which selects filters[2]. The check for an empty list must stay around this, since the
        // clamp needs an upper bound of at least 1.
        const int index = std::clamp(request.filter_index, 1, static_cast<int>(filters.size()));
        chooser_->selectNameFilter(filters[index - 1]);
    }
    // Set before the file name, so that a name without a path is selected in this directory.
    chooser_->setDirectory(request.initial_directory.empty() ? QDir::currentPath()
                                                             : to_qt(request.initial_directory));
    if (!request.file_name.empty())
        chooser_->selectFile(to_qt(request.file_name));
    embed_template_controls(request);
    // The views' context menus (rename, delete, new folder) run a loop of their own.
    for (QAbstractItemView* view : chooser_->findChildren<QAbstractItemView*>())
        view->setContextMenuPolicy(Qt::NoContextMenu);
    dialog_ = request.dialog;
    backend.set_stand_in(request.dialog, chooser_);
    // The chooser is also the context object, so the connection ends with it and the captured this
    // is not called after the destructor has deleted the chooser.
    QObject::connect(chooser_, &QDialog::finished, chooser_,
                     [this](int result) { answer(result == QDialog::Accepted); });
    if (QWidget* owner = chooser_->parentWidget()) {
        chooser_->setWindowModality(Qt::WindowModal);
        // Over its owner, as every dialog of the program opens.
        chooser_->adjustSize();
        // move() takes the top-left corner, so half the chooser's size is subtracted: an owner
        // centred at (500, 400) and a 400 x 300 chooser, whose own centre is (199, 149), give
        // (301, 251). The size has to be settled first.
        chooser_->move(owner->window()->frameGeometry().center() - chooser_->rect().center());
    }
    chooser_->show();
}

FileDialogPresenter::~FileDialogPresenter() {
    return_template_controls();
    // Null when the owner widget has already deleted the chooser as its child; deleting null does
    // nothing.
    delete chooser_.data();
}

QWidget* FileDialogPresenter::dialog() const {
    return chooser_;
}

void FileDialogPresenter::embed_template_controls(const FileDialogRequest& request) {
    const Core& core = backend_.core();
    const WindowState* dialog = core.window(request.dialog);
    if (!dialog)
        return;
    // The standard controls' area; the program's own controls are those outside it.
    QRect standard;
    std::vector<HWND> own;
    for (HWND child : core.children(request.dialog)) {
        const WindowState* control = core.window(child);
        if (!control)
            continue;
        if (is_standard_control(control->control.id)) {
            standard = standard.united(to_qrect(control->window_rect));
        } else {
            own.push_back(child);
        }
    }
    QRect area;
    std::vector<HWND> shown;
    for (HWND child : own) {
        const QRect rect = to_qrect(core.window(child)->window_rect);
        if (!standard.isNull() && standard.contains(rect))
            continue;  // a label of the standard part
        area = area.united(rect);
        shown.push_back(child);
    }
    auto* layout = qobject_cast<QGridLayout*>(chooser_->layout());
    if (shown.empty() || !layout)
        return;

    constexpr int margin = 4;
    auto* container = new QWidget(chooser_);
    container->setFixedSize(area.width() + 2 * margin, area.height() + 2 * margin);
    // Each control keeps following the core (its text, its visibility, its place when the
    // program moves it), now at its place in the container.
    const QPoint offset =
        to_qrect(dialog->client_rect).topLeft() - area.topLeft() + QPoint(margin, margin);
    for (HWND child : shown) {
        WindowView* view = backend_.view(child);
        if (!view || !view->widget())
            continue;
        moved_.push_back(Moved{child, view->widget()});
        view->move_into(container, offset);
    }
    layout->addWidget(container, layout->rowCount(), 0, 1, layout->columnCount(), Qt::AlignLeft);
}

// The controls belong to the core's dialog: they go back before the chooser is deleted.
void FileDialogPresenter::return_template_controls() {
    for (const Moved& moved : moved_) {
        WindowView* view = backend_.view(moved.control);
        if (moved.widget && view && view->widget() == moved.widget)
            view->move_home();
    }
    moved_.clear();
}

HWND FileDialogPresenter::stays_with() const {
    return accepted_ ? dialog_ : HWND();
}

// Reuses the chooser for another round, so its directory and selection stay as the user left them.
// Both flags must be cleared, or the next answer would be dropped.
void FileDialogPresenter::restart(ModalToken token) {
    token_ = token;
    answered_ = false;
    accepted_ = false;
    if (chooser_ && !chooser_->isVisible())
        chooser_->show();
}

void FileDialogPresenter::cancel() {
    // Set before hiding, so that a finished signal arriving from here on reports nothing.
    answered_ = true;
    if (chooser_)
        chooser_->hide();
}

void FileDialogPresenter::answer(bool accepted) {
    if (answered_)
        return;
    answered_ = true;
    // Stays empty when the user cancelled or nothing is selected; the core then gets no path.
    std::optional<std::string> path;
    int filter_index = 1;
    if (chooser_) {
        if (accepted && !chooser_->selectedFiles().isEmpty()) {
            path = from_qt(QDir::toNativeSeparators(chooser_->selectedFiles().first()));
        }
        const QStringList filters = chooser_->nameFilters();
        // Back to counting from 1: the second filter has index 1 and is reported as 2. A filter
        // not found gives -1 + 1 = 0, which is raised to 1.
        filter_index =
            std::max(1, static_cast<int>(filters.indexOf(chooser_->selectedNameFilter())) + 1);
    }
    accepted_ = path.has_value();
    // Qt has already hidden the dialog when it emits finished.
    if (accepted_ && chooser_)
        chooser_->show();  // while the core checks the choice
    // The callback takes copies and not this, so both calls below name the token that was answered
    // even if restart() has replaced token_ by then.
    const ModalToken token = token_;
    backend_.report_answer([token, path, filter_index](Core& core) {
        core.complete_file_dialog(token, path, filter_index);
    });
    backend_.modal_finished(token);
}

}  // namespace platform::qt
