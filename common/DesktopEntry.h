#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QByteArray;

// One application's .desktop file, as the desktop's menus and file managers
// read it: the name to show, the command to run and the file types it opens.
namespace cv {

struct DesktopEntry {
    QString id; // desktop file id ("org.example.Writer.desktop")
    QString filePath; // where it was read from
    QString type; // "Application", "Link", ...
    QString name; // in the user's language where the file has it
    QString genericName;
    QString icon;
    QString exec; // the Exec line, unescaped
    QString tryExec;
    QStringList mimeTypes;
    bool noDisplay = false;
    bool hidden = false; // the entry was deleted by the user or the system
    bool terminal = false;

    // An application that can be started: Type=Application with an Exec line.
    bool IsApplication() const;

    // The program and its arguments that open target (a local path or a URL)
    // with this application; empty when the Exec line cannot be split. The
    // target is one argument, whatever characters it holds. An Exec line
    // without a file field code gets the target appended.
    QStringList CommandFor(const QString& target) const;
    // The program and its arguments that start the application with no file.
    QStringList Command() const;

    static std::optional<DesktopEntry> Parse(
        const QByteArray& text, const QString& id = QString(), const QString& filePath = QString());
    static std::optional<DesktopEntry> Load(const QString& path, const QString& id = QString());
};

// Splits an Exec value (already unescaped) into arguments by the desktop
// entry quoting rules: blanks separate, double quotes group, and inside
// quotes a backslash takes the next character literally. False in ok when a
// quote is left open.
QStringList SplitExecLine(const QString& exec, bool* ok = nullptr);

} // namespace cv
