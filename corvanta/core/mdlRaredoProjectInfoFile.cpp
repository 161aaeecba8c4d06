/*
 * Reads the old file completely, picks three values out of its lines and passes them to
 * WriteProjectRecord in a single call. Nothing is written until reading has succeeded, and both
 * kinds of failure leave through the same lambda, which logs and answers false.
 */
#include "mdlRaredoProjectInfoFile.h"

#include "ErrorReport.h"
#include "FileSystem.h"
#include "RaisedError.h"
#include "TextCodec.h"
#include "mdlKNVL.h"
#include "mdlRaredoErrorLog.h"
#include "mdlRaredoProject.h"

#include <exception>

namespace mdlRaredo {

bool ConvertProjectInfoFile(const QString& projectFolder)
{
    QString folder = projectFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    auto fail = [](int number, const QString& description) {
        LogError(number, description, QStringLiteral("ConvertProjectInfoFile"), QString(), false);
        return false;
    };
    const QString oldPath = folder + QStringLiteral("project.kvb");
    QByteArray bytes;
    const cv::fs::Result read = cv::fs::ReadWholeFile(oldPath, bytes);
    if (!read.ok)
        return fail(read.errorNumber, read.message + QStringLiteral(": ") + oldPath);

    QString title;
    QString author;
    QString notes;
    for (QString line : cv::TextCodec::DecodeStored(bytes).split(QLatin1Char('\n'))) {
        // Splitting at "\n" leaves the "\r" of a CR LF line end on the line; without this cut it
        // would become the last character of the title.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.contains(QLatin1Char('=')))
            continue;
        // Upper-casing the key lets "Title=" and "title=" match as well; the value keeps its
        // letter case.
        const QString key = mdlKNVL::TextBefore(line, QStringLiteral("=")).toUpper();
        const QString value = mdlKNVL::TextAfter(line, QStringLiteral("="));
        if (key == QLatin1String("TITLE"))
            title = value;
        else if (key == QLatin1String("AUTHOR"))
            author = value;
        else if (key == QLatin1String("NOTES"))
            notes = mdlKNVL::TildeBreaksToCrLf(value);
    }
    try {
        // WriteProjectRecord reports failure by throwing, while callers here expect a bool, so the
        // error is turned into a log entry and false.
        WriteProjectRecord(folder + QStringLiteral("project.knvl"), title, author, notes);
    } catch (const cv::RaisedError& e) {
        return fail(static_cast<int>(e.number()), e.description());
    }
    return true;
}

} // namespace mdlRaredo
