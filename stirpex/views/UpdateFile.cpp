/*
 * Reads a downloaded text of "name=value" lines and answers questions about versions and links
 * from it. SplitLines turns the raw bytes into lines, and the object keeps them unparsed. Value
 * searches them from the top on each call, and VersionMessage and Headings are built on it.
 */
#include "UpdateFile.h"

#include "LinkOpener.h"
#include "TextHelpers.h"

#include <QStringDecoder>

namespace sx {

namespace {
constexpr int kMaxAddress = 128;
constexpr int kMaxIndex = 99;

int PictureOf(const QString& address)
{
    // Only the text after the last dot counts: "setup.ZIP" gets the zip picture, while
    // "setup.zip?x=1" has the extension "zip?x=1" and stays a plain link.
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : address.mid(dot + 1);
    if (extension.compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
        return UpdateLink::ZipPicture;
    if (extension.compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0)
        return UpdateLink::ProgramPicture;
    return UpdateLink::LinkPicture;
}
} // namespace

QStringList UpdateFile::SplitLines(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes an error too, so such input also
    // falls back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = FromWindows1252(bytes);
    // A byte order mark left in place would become part of the first line's name, and Value would
    // not find it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    }
    // A final line break leaves one empty string after the split; only that one is dropped, and
    // empty lines further up stay.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

QString UpdateFile::Value(const QString& name) const
{
    for (const QString& line : m_lines) {
        // Splitting at the first "=" lets the value hold more of them, as in an address with a
        // query.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && QStringView(line).left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString UpdateFile::VersionMessage(const QString& key, const QString& currentVersion, const QString& product) const
{
    const QString latest = Value(key);
    if (latest.isEmpty())
        return {};
    // The texts are compared for equality, not order: any difference from the current version
    // gives the new-version text.
    if (latest != currentVersion)
        return QStringLiteral("New Version ") + latest + QStringLiteral(" of ") + product
            + QStringLiteral(" is available");
    return QStringLiteral("You have the latest version of Stirpex");
}

QList<UpdateHeading> UpdateFile::Headings() const
{
    QList<UpdateHeading> headings;
    for (int i = 0; i <= kMaxIndex; ++i) {
        const QString text = Value(QStringLiteral("item") + QString::number(i));
        // A gap in the numbering doesn't end the search, so item0 and item5 alone give two
        // headings. Links of a number without a heading text are not looked up.
        if (text.isEmpty())
            continue;
        UpdateHeading heading;
        heading.text = text;
        for (int j = 0; j <= kMaxIndex; ++j) {
            const QString value
                = Value(QStringLiteral("subitem") + QString::number(i) + QLatin1Char('-') + QString::number(j));
            const qsizetype bar = value.indexOf(QLatin1Char('|'));
            if (value.isEmpty() || bar < 0)
                continue;
            UpdateLink link;
            link.caption = value.left(bar).trimmed();
            // The cut comes after trimming, so blanks don't use up the limit. Picture and openable
            // are then worked out from the shortened address, the one that is kept.
            link.address = value.mid(bar + 1).trimmed().left(kMaxAddress);
            link.picture = PictureOf(link.address);
            link.openable = IsWebAddress(link.address);
            heading.links.append(link);
        }
        headings.append(heading);
    }
    return headings;
}

bool IsNotFoundAnswer(const QStringList& lines)
{
    return !lines.isEmpty() && lines.first().contains(QLatin1String("404"));
}

} // namespace sx
