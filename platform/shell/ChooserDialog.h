#pragma once

#include <QFileDialog>
#include <QStringList>

namespace cv {

// The file dialog behind the choosers. It starts in the folder last used by
// the chooser of the same title (kept in the settings store, so a new start
// remembers it too) and takes a choice of several files from the list's own
// selection as well as from the name field: the field cannot spell a name
// that holds a double quote, and a Ctrl+A in the list may leave it empty.
class ChooserDialog final : public QFileDialog {
public:
    ChooserDialog(QWidget* owner, const QString& title, const QString& filter, FileMode mode);

    // Shows the dialog; the chosen paths (empty when cancelled), whose folder
    // becomes the title's last used folder.
    QStringList Choose();

    // The folder a chooser of this title starts in: the last one used, while
    // it is still there, else the home folder.
    static QString StartFolder(const QString& title);
    static void RememberFolder(const QString& title, const QString& folder);
    // The names of the name field, '"a" "b"' or a single name, as paths in
    // folder; empty when the text is not such a list.
    static QStringList TypedPaths(const QString& text, const QString& folder);

protected:
    void accept() override;

private:
    QStringList SelectedInList() const;
    void OpenFollowsTheList();
    void SidebarFitsItsPlaces();
    QString m_title;
    QStringList m_chosen;
};

} // namespace cv
