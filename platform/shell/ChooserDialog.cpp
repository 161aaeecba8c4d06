/*
 * A file dialog that reopens in the folder last used under its title and accepts several files by
 * typed names or by the list's selection. Choose() runs it: accept() puts typed or selected paths
 * into m_chosen, or leaves the decision to QFileDialog, and Choose() then returns the paths and
 * stores their folder for StartFolder(). The dialog's inner widgets are found by object name;
 * where they are missing, the changes to sidebar and button are skipped.
 */
#include "ChooserDialog.h"

#include "SettingsStore.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>

#include <algorithm>

namespace cv {

namespace {

const QString kSection = QStringLiteral("File Choosers");

// Programs that set no application name share the "Corvanta" settings.
QString AppKey()
{
    const QString app = QCoreApplication::applicationName();
    return app.isEmpty() ? QStringLiteral("Corvanta") : app;
}

// Directory mode wants folders that exist, AnyFile takes a path that does not exist yet, and the
// other modes want existing files. One path that does not fit refuses the whole list.
bool Usable(const QStringList& paths, QFileDialog::FileMode mode)
{
    if (paths.isEmpty())
        return false;
    for (const QString& p : paths) {
        const QFileInfo info(p);
        if (mode == QFileDialog::Directory ? !info.isDir() : (mode != QFileDialog::AnyFile && !info.isFile()))
            return false;
    }
    // ExistingFile and AnyFile take exactly one path, so two good files are refused there but pass
    // in ExistingFiles mode.
    return mode != QFileDialog::ExistingFile && mode != QFileDialog::AnyFile ? true : paths.size() == 1;
}

} // namespace

// StartFolder() runs before the base class is built, so it must not touch the dialog.
ChooserDialog::ChooserDialog(QWidget* owner, const QString& title, const QString& filter, FileMode mode)
    : QFileDialog(owner, title, StartFolder(title), filter), m_title(title)
{
    setFileMode(mode);
    if (mode == Directory)
        setOption(ShowDirsOnly, true);
    OpenFollowsTheList();
    // Room for the list's columns (name, size, type, date) uncut.
    resize(std::max(width(), 780), std::max(height(), 460));
    // Comes after the resize because its limit is a third of the width: 780 allows the sidebar
    // 260.
    SidebarFitsItsPlaces();
}

void ChooserDialog::SidebarFitsItsPlaces()
{
    auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
    if (!splitter || !sidebar || !sidebar->model() || splitter->count() != 2)
        return;
    // The places' names whole (the home folder's name is often longer than
    // the dialog's narrow default), at most a third of the dialog.
    int widest = 0;
    for (int r = 0; r < sidebar->model()->rowCount(); ++r)
        widest = std::max(widest, sidebar->fontMetrics().horizontalAdvance(sidebar->model()->index(r, 0).data().toString()));
    const int wanted = std::min(widest + sidebar->iconSize().width() + 32, width() / 3);
    const QList<int> sizes = splitter->sizes();
    // The sidebar is only ever widened, and the other pane gives up the difference: sizes of 100
    // and 600 with 198 wanted become 198 and 502. The lower limit of 1 keeps that pane from a zero
    // or negative size.
    if (sizes.value(0) < wanted)
        splitter->setSizes({wanted, std::max(1, sizes.value(0) + sizes.value(1) - wanted)});
}

QString ChooserDialog::StartFolder(const QString& title)
{
    const std::optional<QString> last = Settings().read(AppKey(), kSection, title);
    // A remembered folder may have been deleted or unmounted since; the home folder then takes its
    // place.
    if (last && !last->isEmpty() && QFileInfo(*last).isDir())
        return *last;
    return QDir::homePath();
}

void ChooserDialog::RememberFolder(const QString& title, const QString& folder)
{
    if (!folder.isEmpty())
        Settings().write(AppKey(), kSection, title, QDir::cleanPath(folder));
}

// An empty result means that the text names nothing or cannot be read as names. Text without
// quotes is one name, blanks included: my file.txt. In /home/u, "a.txt" "b.txt" gives
// /home/u/a.txt and /home/u/b.txt. Whether the paths exist is left to Usable().
QStringList ChooserDialog::TypedPaths(const QString& text, const QString& folder)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QStringList names;
    if (!t.contains(QLatin1Char('"'))) {
        names << t;
    } else {
        // "a" "b": every name in double quotes, blanks between them.
        qsizetype at = 0;
        while (at < t.size()) {
            if (t[at].isSpace()) {
                ++at;
                continue;
            }
            if (t[at] != QLatin1Char('"'))
                return {};
            const qsizetype end = t.indexOf(QLatin1Char('"'), at + 1);
            if (end < 0)
                return {};
            names << t.mid(at + 1, end - at - 1);
            at = end + 1;
            // A closing quote must be followed by a blank or the end, so "a""b" is refused instead
            // of being guessed at.
            if (at < t.size() && !t[at].isSpace())
                return {};
        }
    }
    QStringList paths;
    for (const QString& n : names) {
        if (n.isEmpty())
            return {};
        paths << (QDir::isAbsolutePath(n) ? QDir::cleanPath(n) : QDir(folder).absoluteFilePath(n));
    }
    return paths;
}

QStringList ChooserDialog::SelectedInList() const
{
    const auto* list = findChild<QListView*>(QStringLiteral("listView"));
    if (!list || !list->selectionModel())
        return {};
    QStringList paths;
    // selectedRows() gives one index per row, so a file is not listed once for each of its
    // columns.
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) {
        const QString path = i.data(QFileSystemModel::FilePathRole).toString();
        if (path.isEmpty())
            continue;
        // A folder among the files (Ctrl+A takes them too) is no choice.
        if ((fileMode() == Directory) != QFileInfo(path).isDir())
            continue;
        paths << path;
    }
    return paths;
}

void ChooserDialog::OpenFollowsTheList()
{
    auto* list = findChild<QListView*>(QStringLiteral("listView"));
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!list || !list->selectionModel() || !edit || !buttons)
        return; // the desktop's own dialog
    // After the dialog's own check of the name field, which refuses a list
    // it cannot read: a selection of files in the list can always be opened.
    const auto follow = [this, buttons] {
        // The button is only switched on here, never off; with nothing suitable selected, the
        // dialog's own decision stands.
        if (QPushButton* open = buttons->button(acceptMode() == AcceptOpen ? QDialogButtonBox::Open : QDialogButtonBox::Save);
            open && fileMode() == ExistingFiles && !SelectedInList().isEmpty())
            open->setEnabled(true);
    };
    // Both signals are needed: the dialog checks again whenever the name field changes, which can
    // switch the button off after the selection was handled.
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    connect(edit, &QLineEdit::textChanged, this, follow);
}

// Typed names win over the selection. Both ways call QDialog::accept() directly, because
// QFileDialog::accept() would read the name field again by its own rules. Other modes, and text
// that fits neither way, go to QFileDialog.
void ChooserDialog::accept()
{
    if (fileMode() == ExistingFiles) {
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QStringList typed = edit ? TypedPaths(edit->text(), directory().absolutePath()) : QStringList();
        if (Usable(typed, fileMode())) {
            m_chosen = typed;
            QDialog::accept();
            return;
        }
        const QStringList selected = SelectedInList();
        // A typed folder is left to QFileDialog even when files are selected. Text that cannot be
        // read gives an empty first path, which is no folder, so the selection is taken.
        if (!selected.isEmpty() && (!edit || edit->text().trimmed().isEmpty() || !QFileInfo(typed.value(0)).isDir())) {
            m_chosen = selected;
            QDialog::accept();
            return;
        }
    }
    QFileDialog::accept();
}

QStringList ChooserDialog::Choose()
{
    // Cleared first, or a dialog shown twice could return the choice of its earlier run.
    m_chosen.clear();
    if (exec() != QDialog::Accepted)
        return {};
    QStringList chosen = m_chosen.isEmpty() ? selectedFiles() : m_chosen;
    chosen.removeAll(QString());
    // A chosen folder is remembered itself, a file by its parent: /home/u/a.txt stores /home/u.
    // Cancelling returns earlier and leaves the stored folder alone.
    if (!chosen.isEmpty())
        RememberFolder(m_title, fileMode() == Directory ? chosen.first() : QFileInfo(chosen.first()).absolutePath());
    return chosen;
}

} // namespace cv
