#include "cClipFiles.h"

#include "ClipboardFileList.h"
#include "ErrorReport.h"
#include "Prompt.h"
#include "RaisedError.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The classic number of "this key is already in the collection".
constexpr long kErrDuplicateKey = 457;

QString Key(const QString& path)
{
    return path.toCaseFolded();
}

} // namespace

bool cClipFiles::GetClipboardFiles()
{
    Clear();
    // Only a program with windows has the desktop's clipboard.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    try {
        return GetFilesFrom(QGuiApplication::clipboard()->mimeData());
    } catch (const cv::RaisedError& e) {
        cv::ShowMessage(QStringLiteral("Error Number %1\r\n").arg(e.number()) + e.description());
    } catch (const std::exception& e) {
        cv::ShowMessage(
            QStringLiteral("Error Number %1\r\n").arg(int(cv::ErrInvalidProcedureCall)) + QString::fromUtf8(e.what()));
    }
    return false;
}

bool cClipFiles::GetFilesFrom(const QMimeData* data)
{
    Clear();
    const std::optional<QStringList> paths = cv::FileListFromMimeData(data);
    if (!paths)
        return false;
    for (const QString& path : *paths)
        AddFile(path);
    return true;
}

void cClipFiles::Clear()
{
    m_files.clear();
    m_keys.clear();
}

void cClipFiles::AddFile(const QString& path)
{
    if (path.isEmpty())
        return;
    try {
        // A case-twin names the same file wherever names are found without
        // regard to case, so it is a duplicate whether or not it exists as typed.
        if (m_keys.contains(Key(path)))
            throw cv::RaisedError(kErrDuplicateKey, QStringLiteral("cClipFiles"),
                QStringLiteral("The list already holds this file: ") + path);
        cFileInfo info;
        info.SetName(path);
        m_keys.insert(Key(path));
        m_files.append(info);
    } catch (const cv::RaisedError& e) {
        cv::ShowMessage(QStringLiteral("Error %1\r\n").arg(e.number()) + e.description(), cv::PromptIcon::Information);
    }
}
