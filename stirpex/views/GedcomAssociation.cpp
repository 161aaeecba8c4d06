/*
 * Makes the viewer the desktop's default program for .ged files and tells whether it already is.
 * Registration finds the MIME type for the extension, defining one if the system has none, then
 * writes a desktop entry and last the user's mimeapps.list. That order keeps the list from naming
 * a desktop entry that was not written. Both the check and the registration find the type through
 * TypeForExtension, so they look under the same key.
 */
#include "GedcomAssociation.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace sx {

namespace {

// WriteOwnType spells this name out again in its XML, so the two must change together.
const QString kOwnType = QStringLiteral("text/x-gedcom");
const QString kDefaults = QStringLiteral("Default Applications");
const QString kAdded = QStringLiteral("Added Associations");

QString DataHome()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString MimeAppsPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/mimeapps.list");
}

QString DesktopFilePath()
{
    return DataHome() + QStringLiteral("/applications/") + ViewerDesktopFileName();
}

bool KnownType(const QString& type)
{
    // application/octet-stream is what QMimeDatabase answers when nothing matches.
    return !type.isEmpty() && type != QLatin1String("application/octet-stream");
}

QString TypeForExtension(const QString& extension)
{
    QMimeDatabase db;
    // Only the name is looked at, so "x.ged" need not exist.
    return db.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension).name();
}

// "a.desktop;b.desktop;" -> its first entry.
QString FirstEntry(const QString& list)
{
    return list.section(QLatin1Char(';'), 0, 0).trimmed();
}

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile does not create directories. It writes to a temporary file that replaces the
    // target on commit, so a failed write leaves the old file as it was.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("Could not write ") + path;
    return false;
}

// A list that exists but cannot be read must not be replaced by one that
// holds only our lines.
bool Unreadable(const QString& path)
{
    // A missing list is fine, since a new one can be created.
    QFileInfo info(path);
    return info.exists() && !info.isReadable();
}

// The PAF program's file type, when the user has a default application for
// it: the viewer is offered for it too, without becoming its default.
QString InstalledPafType(const IniFile& mimeApps)
{
    const QString type = TypeForExtension(QStringLiteral("paf"));
    if (!KnownType(type))
        return {};
    return mimeApps.ReadString(kDefaults, type, QString()).isEmpty() ? QString() : type;
}

bool WriteOwnType(QString* error)
{
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                           "  <mime-type type=\"text/x-gedcom\">\n"
                           "    <comment>GEDCOM genealogy file</comment>\n"
                           "    <glob pattern=\"*.ged\"/>\n"
                           "  </mime-type>\n"
                           "</mime-info>\n";
    const QString mime = DataHome() + QStringLiteral("/mime");
    if (!WriteWhole(mime + QStringLiteral("/packages/stirpexlite-gedcom.xml"), xml, error))
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // The tool takes the directory above "packages". If it is missing or fails, the type's file is
    // still in place and the result stays true.
    if (!tool.isEmpty())
        QProcess::execute(tool, {mime});
    return true;
}

} // namespace

QString ViewerDesktopFileName()
{
    return QStringLiteral("stirpexlite.desktop");
}

QString GedcomMimeType()
{
    const QString type = TypeForExtension(QStringLiteral("ged"));
    return KnownType(type) ? type : kOwnType;
}

bool IsDefaultGedcomViewer()
{
    const IniFile mimeApps(MimeAppsPath());
    // Only the first entry counts as the default: "other.desktop;stirpexlite.desktop;" gives
    // false.
    return FirstEntry(mimeApps.ReadString(kDefaults, GedcomMimeType(), QString())) == ViewerDesktopFileName();
}

QString DesktopExecLine(const QString& programPath)
{
    // A line break would end the Exec line and start another key, so such a path gives an empty
    // result, which RegisterGedcomViewer reports as an error.
    if (programPath.isEmpty() || programPath.contains(QLatin1Char('\n')) || programPath.contains(QLatin1Char('\r')))
        return {};
    QString quoted;
    for (const QChar c : programPath) {
        // Inside quotes these four are escaped with a backslash; the value
        // itself then doubles every backslash, and "%" stands for a field code.
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += QStringLiteral("\\\\") + c;
        else if (c == u'\\')
            quoted += QStringLiteral("\\\\\\\\");
        else if (c == u'%')
            quoted += QStringLiteral("%%");
        else
            quoted += c;
    }
    // The quotes keep a path with spaces as one argument; %f stays outside them for the launcher
    // to replace with the file. For example, /opt/50% a$b becomes "/opt/50%% a\\$b" %f.
    return QLatin1Char('"') + quoted + QStringLiteral("\" %f");
}

bool RegisterGedcomViewer(const QString& programPath, QString* error)
{
    const QString exec = DesktopExecLine(programPath);
    if (exec.isEmpty()) {
        if (error)
            *error = QStringLiteral("The program's own path is not known.");
        return false;
    }
    // Checked before the list is loaded, because Save below writes it back as a whole.
    if (Unreadable(MimeAppsPath())) {
        if (error)
            *error = QStringLiteral("Could not read ") + MimeAppsPath();
        return false;
    }
    IniFile mimeApps(MimeAppsPath());

    const QString gedType = TypeForExtension(QStringLiteral("ged"));
    if (!KnownType(gedType) && !WriteOwnType(error))
        return false;
    // A type defined just now is not looked up again; its known name is used directly.
    const QString type = KnownType(gedType) ? gedType : kOwnType;

    QStringList types {type};
    const QString pafType = InstalledPafType(mimeApps);
    if (!pafType.isEmpty())
        types << pafType;
    const QByteArray desktop = QByteArray("[Desktop Entry]\n"
                                          "Type=Application\n"
                                          "Name=Stirpex Lite\n"
                                          "Comment=View genealogy files\n"
                                          "Exec=")
        + exec.toUtf8() + "\nMimeType=" + types.join(QLatin1Char(';')).toUtf8()
        + ";\nTerminal=false\nCategories=Utility;Viewer;\n";
    if (!WriteWhole(DesktopFilePath(), desktop, error))
        return false;

    // This replaces the whole default entry for the type, so any earlier default programs are
    // dropped from it.
    mimeApps.WriteString(kDefaults, type, ViewerDesktopFileName() + QLatin1Char(';'));
    QString added = mimeApps.ReadString(kAdded, type, QString());
    // Whole entries are compared, so registering twice adds no duplicate. The viewer goes in
    // front: "a.desktop;" becomes "stirpexlite.desktop;a.desktop;".
    if (!added.split(QLatin1Char(';')).contains(ViewerDesktopFileName()))
        mimeApps.WriteString(kAdded, type, ViewerDesktopFileName() + QLatin1Char(';') + added);
    // For PAF files the viewer goes behind the programs already listed, and the default entry is
    // not touched.
    if (!pafType.isEmpty()) {
        added = mimeApps.ReadString(kAdded, pafType, QString());
        if (!added.split(QLatin1Char(';')).contains(ViewerDesktopFileName()))
            mimeApps.WriteString(kAdded, pafType, added + ViewerDesktopFileName() + QLatin1Char(';'));
    }
    // If this fails, the desktop entry written above remains, and the caller gets false with the
    // path in the error text.
    if (!mimeApps.Save()) {
        if (error)
            *error = QStringLiteral("Could not write ") + MimeAppsPath();
        return false;
    }
    return true;
}

} // namespace sx
