/*
 * Turns INI-style job text into a DvdJob. Read opens the file, decodes its bytes and hands the
 * text to Parse, which walks the lines once and remembers which section header came last. Parse
 * has no failure result: it passes over unknown keys and malformed lines, and only Read rejects a
 * job.
 */
#include "DvdJob.h"

#include "FileSystem.h"
#include "TextCodec.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace cv::dvd {
namespace {

// Text that is no integer gives 0, and the clamp to a million either way keeps the narrowing to
// int from overflowing.
int Number(const QString& text)
{
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return 0;
    return int(std::clamp<qint64>(v, -1000000, 1000000));
}

// A missing half counts as 0, as value() gives an empty string past the end: "418,-20" becomes
// (418, -20) and "418" becomes (418, 0).
QPoint Pair(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    return QPoint(Number(parts.value(0)), Number(parts.value(1)));
}

} // namespace

DvdJob DvdJob::Parse(const QString& text)
{
    DvdJob job;
    static const QRegularExpression header(QStringLiteral("^\\[(.*)\\]$"));
    DvdSection* current = nullptr;
    bool inInfos = false;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            const QString name = m.captured(1).trimmed();
            inInfos = name.compare(QLatin1String("Infos"), Qt::CaseInsensitive) == 0;
            // A header ends the section before it, so keys under a name that is neither Infos nor
            // a number are dropped.
            current = nullptr;
            if (!inInfos) {
                bool ok = false;
                const int n = name.toInt(&ok);
                if (ok) {
                    job.sections.append(DvdSection {n, QRect(), QString()});
                    // An append may move the list's storage, so the pointer is taken afresh after
                    // each one.
                    current = &job.sections.last();
                }
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1);
        if (inInfos) {
            if (key == QLatin1String("selections"))
                job.selections = Number(value);
            else if (key == QLatin1String("menu"))
                job.menuMovie = value.trimmed();
        } else if (current) {
            // Moving the corner keeps the size and the two setters keep the corner, so the three
            // keys may come in any order.
            if (key == QLatin1String("topleft"))
                current->box.moveTopLeft(Pair(value));
            else if (key == QLatin1String("width"))
                current->box.setWidth(Number(value));
            else if (key == QLatin1String("height"))
                current->box.setHeight(Number(value));
            else if (key == QLatin1String("file"))
                current->movie = value.trimmed();
        }
    }
    return job;
}

bool DvdJob::Read(const QString& path, DvdJob& job, QString* error)
{
    QFile file(cv::fs::ResolvePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("The DVD job file could not be read: ") + path;
        return false;
    }
    // From here on job is overwritten, even when the menu check below returns false.
    job = Parse(cv::TextCodec::DecodeStored(file.readAll()));
    if (job.menuMovie.isEmpty()) {
        if (error)
            *error = QStringLiteral("The DVD job file names no menu movie.");
        return false;
    }
    return true;
}

} // namespace cv::dvd
