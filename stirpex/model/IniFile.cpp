/*
 * Keeps an ini file in memory as a list of text lines, so that an edit touches one line and
 * comments and order survive a save. The constructor loads and decodes the lines, reads and writes
 * find their line through FindSection and then FindKey, and Save joins the whole list again. The
 * free functions below work on one shared IniFile, created at the first access and dropped by
 * FreeIniFile. A write through them saves at once unless g_batch shows an open batch; the end of
 * the outermost batch then saves once.
 */
#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

#include <memory>

namespace sx {

namespace {

// Stateless makes a sequence cut off at the end count as an error too, so hasError covers the
// whole file. One bad byte therefore sends all of the text to the code page.
QString DecodeIni(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Files written on Windows are in its ANSI code page.
    QStringDecoder ansi("windows-1252");
    // Not every Qt build knows this code page by name; Latin-1 then differs from it only for the
    // bytes 0x80 to 0x9F.
    return ansi.isValid() ? ansi.decode(bytes) : QString::fromLatin1(bytes);
}

// Trims before it looks for quotes, never after, so blanks inside the quotes survive. The size
// test keeps a value that is a single quote mark from being taken for a pair.
QString Unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QString OneLine(const QString& value)
{
    QString v = value;
    // The pair goes first; otherwise it would turn into two blanks.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// The bracket need not be last, so a header with a remark after it still counts.
bool IsSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.contains(u']');
}

// Needs a line that IsSectionLine accepted. In "[Main]" the closing bracket is at 5, so 4
// characters are taken from position 1.
QString SectionName(const QString& trimmed)
{
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

} // namespace

// A file that cannot be opened leaves no lines: reads give their defaults, and the first write
// starts a new file.
IniFile::IniFile(QString path) : m_path(std::move(path))
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    // One such pair anywhere makes Save end every line this way.
    if (bytes.contains("\r\n"))
        m_lineEnd = QStringLiteral("\r\n");
    QString text = DecodeIni(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Without this each line would keep a carriage return at its end, and Save would write it a
    // second time.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    m_lines = text.split(u'\n');
    // A final line break leaves one empty piece; Save writes it back.
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast();
}

int IniFile::FindSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (IsSectionLine(t) && SectionName(t).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Looks from the line after the header up to the next header; the first match wins. Answers the
// line's index or -1, and value may be null.
int IniFile::FindKey(int sectionLine, const QString& key, QString* value) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (IsSectionLine(t))
            break;
        if (t.startsWith(u';'))
            continue;
        const qsizetype eq = t.indexOf(u'=');
        // Skips lines without an equals sign and lines with nothing before it. The first sign
        // splits the line, so "a=b=c" is key a with value "b=c".
        if (eq <= 0)
            continue;
        if (t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = Unquote(t.mid(eq + 1));
            return i;
        }
    }
    return -1;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int s = FindSection(section);
    if (s < 0)
        return defaultValue;
    QString value;
    return FindKey(s, key, &value) >= 0 ? value : defaultValue;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    const QString v = OneLine(value);
    const QString line = key + QLatin1Char('=') + v;
    int s = FindSection(section);
    if (s < 0) {
        // Sets the new section off from the text above with a blank line, unless one is there
        // already.
        if (!m_lines.isEmpty() && !m_lines.back().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        m_lines.append(line);
        m_changed = true;
        return;
    }
    QString old;
    const int k = FindKey(s, key, &old);
    if (k >= 0) {
        // The old value comes without its quotes, so writing the same text again leaves a quoted
        // line as it is and causes no save.
        if (old != v) {
            m_lines[k] = line;
            m_changed = true;
        }
        return;
    }
    // After the section's last non-empty line.
    int at = s + 1;
    // With a header at 0, a key at 1, a blank at 2 and the next header at 3, the new line goes in
    // at 2, before the blank.
    for (int i = s + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (IsSectionLine(t))
            break;
        if (!t.isEmpty())
            at = i + 1;
    }
    m_lines.insert(at, line);
    m_changed = true;
}

bool IniFile::Save()
{
    if (!m_changed)
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const QString& l : std::as_const(m_lines))
        text += l + m_lineEnd;
    // The output is UTF-8 even when the file was read as Windows-1252.
    f.write(text.toUtf8());
    // QSaveFile remembers a failed write and reports it here. m_changed then stays set, so the
    // next Save tries again.
    if (!f.commit())
        return false;
    m_changed = false;
    return true;
}

QString IniFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/stirpexlite.ini");
}

namespace {
std::unique_ptr<IniFile>& Shared()
{
    static std::unique_ptr<IniFile> ini;
    return ini;
}
int g_batch = 0;

IniFile& Ini()
{
    if (!Shared())
        Shared() = std::make_unique<IniFile>(IniFilePath());
    return *Shared();
}
} // namespace

QString IniReadString(const QString& section, const QString& key, const QString& defaultValue)
{
    return Ini().ReadString(section, key, defaultValue);
}

void IniWriteString(const QString& section, const QString& key, const QString& value)
{
    Ini().WriteString(section, key, value);
    if (g_batch == 0)
        Ini().Save();
}

// A missing key and a text that is not a whole int, such as "12px", both give the default.
int IniReadInteger(const QString& section, const QString& key, int defaultValue)
{
    bool ok = false;
    const int v = IniReadString(section, key, QString()).toInt(&ok);
    return ok ? v : defaultValue;
}

void IniWriteInteger(const QString& section, const QString& key, int value)
{
    IniWriteString(section, key, QString::number(value));
}

void IniBeginBatch()
{
    ++g_batch;
}

void IniEndBatch()
{
    // Batches nest, and only the last end saves. An end without a begin is ignored, and no file is
    // read just to save nothing.
    if (g_batch > 0 && --g_batch == 0 && Shared())
        Shared()->Save();
}

void FreeIniFile()
{
    // Changes not yet saved, such as those of an open batch, are lost with the object.
    Shared().reset();
}

} // namespace sx
