/*
 * Turns the text of a .desktop file into a DesktopEntry, and the entry's Exec line into a list of
 * program arguments. Load reads the file and passes its bytes to Parse, which first collects the
 * raw keys of the main group and then decodes them field by field. CommandFor works on the stored
 * Exec value in a fixed order: SplitExecLine cuts it into arguments, and only then are the field
 * codes replaced. A target with blanks or quotes in it therefore stays inside one argument.
 */
#include "DesktopEntry.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QUrl>

namespace cv {

namespace {

// The escapes of a string value: \s \n \t \r \\. Any other backslash stays,
// for the Exec quoting rules to read.
QString UnescapeValue(const QString& raw)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has no character to pair with and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 == raw.size()) {
            out.append(c);
            continue;
        }
        const QChar n = raw.at(i + 1);
        switch (n.unicode()) {
        case 's':
            out.append(QLatin1Char(' '));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        // Both characters are kept, so \" reaches SplitExecLine intact. Four backslashes in the
        // file become two here and, inside quotes, one in the final argument.
        default:
            out.append(c);
            out.append(n);
            break;
        }
        ++i;
    }
    return out;
}

// Cuts a raw value at its semicolons, with \; standing for a literal one. Items are trimmed and
// empty ones dropped, so "text/plain;image/png;" gives two items despite the closing semicolon.
QStringList SplitList(const QString& raw)
{
    QStringList items;
    QString current;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        if (c == QLatin1Char('\\') && i + 1 < raw.size() && raw.at(i + 1) == QLatin1Char(';')) {
            current.append(QLatin1Char(';'));
            ++i;
        } else if (c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                items.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.trimmed().isEmpty())
        items.append(current.trimmed());
    return items;
}

// Keys of the user's language, best first: Name[de_DE], Name[de], Name.
QStringList LocalizedKeys(const QString& key)
{
    const QString locale = QLocale::system().name(); // "de_DE", "C"
    QStringList keys;
    if (locale.contains(QLatin1Char('_')))
        keys << key + QLatin1Char('[') + locale + QLatin1Char(']');
    // Under the "C" locale neither bracketed form is added and only the plain key is looked up.
    const QString language = locale.section(QLatin1Char('_'), 0, 0);
    if (!language.isEmpty() && language != QLatin1String("C"))
        keys << key + QLatin1Char('[') + language + QLatin1Char(']');
    keys << key;
    return keys;
}

// The single codes (f, u) and the list codes (F, U) are treated alike, because CommandFor has just
// one target to give.
bool IsFileCode(QChar c)
{
    return c == QLatin1Char('f') || c == QLatin1Char('F') || c == QLatin1Char('u') || c == QLatin1Char('U');
}

} // namespace

bool DesktopEntry::IsApplication() const
{
    return type == QLatin1String("Application") && !exec.trimmed().isEmpty();
}

// Walks the text once with two states: quoted is true between double quotes, and inArg tells that
// an argument has begun even if it has no characters yet. Quotes may open in the middle of an
// argument: --title="a b" gives the single argument --title=a b.
QStringList SplitExecLine(const QString& exec, bool* ok)
{
    QStringList args;
    QString current;
    bool inArg = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current.append(exec.at(++i));
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current.append(c);
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            // Set by the quote itself, so that "" yields an empty argument instead of vanishing.
            inArg = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            if (inArg)
                args.append(current);
            current.clear();
            inArg = false;
        } else {
            current.append(c);
            inArg = true;
        }
    }
    if (inArg)
        args.append(current);
    // An open quote discards the arguments found so far, so no caller runs half a command.
    if (ok)
        *ok = !quoted;
    return quoted ? QStringList() : args;
}

QStringList DesktopEntry::CommandFor(const QString& target) const
{
    bool ok = false;
    const QStringList parts = SplitExecLine(exec, &ok);
    if (!ok || parts.isEmpty())
        return {};

    const bool isUrl = target.contains(QLatin1String("://")) || target.startsWith(QLatin1String("mailto:"));
    const QString asPath = target;
    const QString asUrl = isUrl ? target : QString::fromUtf8(QUrl::fromLocalFile(target).toEncoded());

    QStringList command;
    bool usedTarget = false;
    for (const QString& part : parts) {
        // A field code standing alone is replaced by whole arguments.
        if (part.size() == 2 && part.at(0) == QLatin1Char('%')) {
            const QChar code = part.at(1);
            if (IsFileCode(code)) {
                // Without a target the code leaves no argument at all, not an empty one; "writer
                // %U" then gives just "writer".
                if (!target.isEmpty())
                    command << ((code == QLatin1Char('u') || code == QLatin1Char('U')) ? asUrl : asPath);
                usedTarget = true;
                continue;
            }
            // %i stands for two arguments, the option and the icon name, or for none when the
            // entry has no icon.
            if (code == QLatin1Char('i')) {
                if (!icon.isEmpty())
                    command << QStringLiteral("--icon") << icon;
                continue;
            }
            // Deprecated and unknown codes standing alone leave no argument.
            if (code != QLatin1Char('c') && code != QLatin1Char('k') && code != QLatin1Char('%'))
                continue;
        }
        QString expanded;
        // Codes inside a longer argument are expanded in place: "--file=%f" with "/tmp/a" gives
        // "--file=/tmp/a". The loop reads only the Exec text, so a percent sign within the
        // inserted target is not taken for a code. A lone % at the end is kept.
        for (qsizetype i = 0; i < part.size(); ++i) {
            const QChar c = part.at(i);
            if (c != QLatin1Char('%') || i + 1 == part.size()) {
                expanded.append(c);
                continue;
            }
            const QChar code = part.at(++i);
            if (code == QLatin1Char('%'))
                expanded.append(QLatin1Char('%'));
            else if (IsFileCode(code)) {
                expanded.append((code == QLatin1Char('u') || code == QLatin1Char('U')) ? asUrl : asPath);
                usedTarget = true;
            } else if (code == QLatin1Char('c'))
                expanded.append(name);
            else if (code == QLatin1Char('k'))
                expanded.append(filePath);
            // Other codes are deprecated or unknown and drop out.
        }
        command << expanded;
    }
    // An Exec line without a file code still receives the target, as its last argument.
    if (!usedTarget && !target.isEmpty())
        command << asPath;
    // The first argument is the program; without one there is nothing to start.
    if (command.isEmpty() || command.first().isEmpty())
        return {};
    return command;
}

QStringList DesktopEntry::Command() const
{
    return CommandFor(QString());
}

// Gives nothing when the text has no [Desktop Entry] group. A group with missing keys still gives
// an entry, with empty strings and false flags, so callers check IsApplication before starting it.
std::optional<DesktopEntry> DesktopEntry::Parse(const QByteArray& text, const QString& id, const QString& filePath)
{
    QHash<QString, QString> values;
    bool inMain = false;
    bool sawMain = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header switches collecting off, so a Name or Exec in a later group
            // cannot replace the application's own.
            inMain = line == QLatin1String("[Desktop Entry]");
            sawMain = sawMain || inMain;
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first of several equal keys wins.
        if (!values.contains(key))
            values.insert(key, line.mid(eq + 1).trimmed());
    }
    if (!sawMain)
        return std::nullopt;

    // Takes the best language key that is present, even if its value is empty; the plain key is
    // the last choice.
    auto localized = [&](const QString& key) {
        for (const QString& k : LocalizedKeys(key)) {
            if (values.contains(k))
                return UnescapeValue(values.value(k));
        }
        return QString();
    };
    auto flag = [&](const char* key) { return values.value(QLatin1String(key)).trimmed() == QLatin1String("true"); };

    DesktopEntry entry;
    entry.id = id;
    entry.filePath = filePath;
    entry.type = UnescapeValue(values.value(QStringLiteral("Type")));
    entry.name = localized(QStringLiteral("Name"));
    entry.genericName = localized(QStringLiteral("GenericName"));
    entry.icon = localized(QStringLiteral("Icon"));
    entry.exec = UnescapeValue(values.value(QStringLiteral("Exec")));
    entry.tryExec = UnescapeValue(values.value(QStringLiteral("TryExec")));
    // Split from the raw value, because the \; escapes must still be there for SplitList to see.
    entry.mimeTypes = SplitList(values.value(QStringLiteral("MimeType")));
    entry.noDisplay = flag("NoDisplay");
    entry.hidden = flag("Hidden");
    entry.terminal = flag("Terminal");
    return entry;
}

// An unreadable file, one above 1 MiB and one without the main group all give the same empty
// result.
std::optional<DesktopEntry> DesktopEntry::Load(const QString& path, const QString& id)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A desktop file is a few hundred bytes; anything huge is not one.
    if (file.size() > 1024 * 1024)
        return std::nullopt;
    return Parse(file.readAll(), id, path);
}

} // namespace cv
