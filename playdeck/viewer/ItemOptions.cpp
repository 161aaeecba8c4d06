/*
 * Opens an item's file in another program or copies it to a place the user picks. FileToActOn
 * chooses the path that both actions are meant to work on. ClickedOpen hands the opening to the
 * sound stopper when the file's class calls for silence, and ClickedSaveAs goes through its checks
 * in order, ending with an Outcome at the first one that fails. Failures and refusals are shown to
 * the user through Problem, while a cancel stays silent.
 */
#include "ItemOptions.h"

#include "FileChooser.h"
#include "FileSystem.h"
#include "ItemOpening.h"
#include "Prompt.h"
#include "mdlKNVL.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace ItemOptions {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void Problem(const QString& reason)
{
    cv::ShowMessage(
        QStringLiteral("There was a problem saving this item.") + kCrLf + kCrLf + reason, cv::PromptIcon::Exclamation);
}

// The same file under another spelling of its path (a link, other capitals
// of an existing name).
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // Qt gives an empty canonical path for a missing file, so without this test two missing files
    // would compare as the same.
    if (!fa.exists() || !fb.exists())
        return false;
    return fa.canonicalFilePath() == fb.canonicalFilePath();
}

class WaitCursor {
public:
    WaitCursor()
    {
        // An override cursor needs a GUI application; under a plain core application, or none, the
        // cast gives null and nothing is set. m_set then keeps the restore paired with the
        // override.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_set = true;
        }
    }
    ~WaitCursor()
    {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_set = false;
};

} // namespace

QString FileToActOn(const QString& itemPath, bool itemIsSlideshow, const QString& slideshowMovie)
{
    return itemIsSlideshow && !slideshowMovie.isEmpty() ? slideshowMovie : itemPath;
}

bool StopsSoundFirst(const QString& path)
{
    switch (mdlKNVL::GetFileClass(path)) {
    case mdlKNVL::FileClass::OtherSound:
    case mdlKNVL::FileClass::Video:
    case mdlKNVL::FileClass::Slideshow:
    case mdlKNVL::FileClass::NativeSound:
        return true;
    default:
        return false;
    }
}

void ClickedOpen(const QString& path, const std::function<void(const std::function<void()>&)>& stopAllSound)
{
    // The path is captured by value because stopAllSound may run this after ClickedOpen has
    // returned.
    const auto open = [path] { ItemOpening::OpenItemFile(path, ItemOpening::Opener::ProjectViewer); };
    if (StopsSoundFirst(path) && stopAllSound)
        stopAllSound(open);
    else
        open();
}

QString SaveFilter(const QString& source)
{
    const QString ext = mdlKNVL::GetExtension(QFileInfo(source).fileName());
    const QString own = QStringLiteral("*.") + ext;
    // For "a.jpg" this gives "*.jpg (*.jpg);;All Files (*.*)".
    return own + QStringLiteral(" (") + own + QStringLiteral(");;All Files (*.*)");
}

Outcome ClickedSaveAs(const QString& source, QWidget* owner)
{
    const QString name = QFileInfo(source).fileName();
    QString target
        = cv::CurrentFileChooser().ChooseSaveFile(owner, QStringLiteral("Save As..."), SaveFilter(source), name);
    if (target.isEmpty())
        return Outcome::Cancelled;
    const QString ext = mdlKNVL::GetExtension(name);
    // Any dot in the typed name counts as an extension: "photo" becomes "photo.jpg", while
    // "photo.old" stays as typed.
    if (!ext.isEmpty() && !QFileInfo(target).fileName().contains(QLatin1Char('.')))
        target += QLatin1Char('.') + ext;
    const QString resolvedSource = cv::fs::ResolvePath(source);
    if (resolvedSource.isEmpty() || !cv::fs::IsFile(resolvedSource)) {
        Problem(QStringLiteral("File not found: ") + source);
        return Outcome::Failed;
    }
    const QString resolvedTarget = cv::fs::ResolvePath(target);
    // Comes before the question about replacing, so the user is not asked to confirm a save that
    // would be refused anyway.
    if (!resolvedTarget.isEmpty() && SameFile(resolvedSource, resolvedTarget)) {
        Problem(QStringLiteral("An item cannot be saved over its own file."));
        return Outcome::Refused;
    }
    // Asked here on the final name, since the extension added above can turn a new name into that
    // of an existing file.
    if (!resolvedTarget.isEmpty() && QFileInfo::exists(resolvedTarget)
        && cv::Ask(target + QStringLiteral(" already exists.") + kCrLf + QStringLiteral("Do you want to replace it?"),
               cv::PromptButtons::YesNo, cv::PromptIcon::Exclamation, QStringLiteral("Save As..."))
            != cv::PromptAnswer::Yes)
        return Outcome::Cancelled;
    cv::fs::Result copied;
    {
        // The inner block ends the wait cursor before any message about a failed copy appears.
        WaitCursor wait;
        copied = cv::fs::CopyFile(resolvedSource, target);
    }
    if (!copied.ok) {
        Problem(copied.message.isEmpty() ? cv::fs::ErrorDescription(copied.errorNumber) : copied.message);
        return Outcome::Failed;
    }
    return Outcome::Saved;
}

} // namespace ItemOptions
