#pragma once

#include <QString>
#include <QStringList>

namespace sx {

// A small reader and writer of ini files with the usual private-profile
// rules: sections and keys are found without regard to case, values are
// trimmed and lose one pair of surrounding quotes. Writing a key changes only
// its own line (or adds it to its section); every other line, comment and
// order stays as it was. The file is replaced atomically when saved.
class IniFile final {
public:
    explicit IniFile(QString path);

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value holds one line: line breaks become blanks.
    void WriteString(const QString& section, const QString& key, const QString& value);
    bool IsChanged() const { return m_changed; }
    // Writes the file when something was changed; false when it cannot be
    // written (the old file then stays as it was).
    bool Save();
    const QString& Path() const { return m_path; }

private:
    int FindSection(const QString& section) const;
    int FindKey(int sectionLine, const QString& key, QString* value) const;

    QString m_path;
    QStringList m_lines;
    QString m_lineEnd = QStringLiteral("\n");
    bool m_changed = false;
};

// The viewer's ini file, "stirpexlite.ini" in the user's config folder.
QString IniFilePath();

// Ini access of the viewer; each opens the shared ini-file object first when
// it is not open. Writes go to disk at once, except inside a batch, which
// writes once at its end.
QString IniReadString(const QString& section, const QString& key, const QString& defaultValue);
void IniWriteString(const QString& section, const QString& key, const QString& value);
int IniReadInteger(const QString& section, const QString& key, int defaultValue);
void IniWriteInteger(const QString& section, const QString& key, int value);
void IniBeginBatch();
void IniEndBatch();
// Releases the shared object; the next access reads the file again.
void FreeIniFile();

} // namespace sx
