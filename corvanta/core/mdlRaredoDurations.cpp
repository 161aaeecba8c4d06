/*
 * Converts media lengths to time text and typed time text to seconds. Questions go through one
 * shared input box function, which SetTextInputBox must install first; until then each question
 * counts as cancelled.
 */
#include "mdlRaredoDurations.h"

#include "MediaLength.h"
#include "mdlAudio.h"
#include "mdlKNVL.h"

#include <QStringList>

#include <limits>

namespace mdlRaredo {

namespace {
TextInputBox& Box()
{
    static TextInputBox box;
    return box;
}
} // namespace

QString GetMovieDurationText(const QString& path)
{
    const qint64 ms = cv::MediaDurationMs(path);
    // The formatter takes a 32-bit count, so a length above 2147483647 ms (almost 25 days) is
    // treated as unknown.
    if (ms <= 0 || ms > std::numeric_limits<qint32>::max())
        return QString();
    return mdlAudio::MillisecondsToTimeText(qint32(ms), false);
}

void SetTextInputBox(TextInputBox box)
{
    Box() = std::move(box);
}

std::optional<QString> AskTextLine(const QString& prompt, const QString& title, const QString& defaultAnswer)
{
    const TextInputBox& box = Box();
    if (!box)
        return std::nullopt;
    return box(prompt, title, defaultAnswer);
}

qint32 DurationFromAnswer(const QString& answer, qint32 offered)
{
    const QString text = answer.trimmed();
    if (!text.contains(QLatin1Char(':')))
        return mdlKNVL::IntFromDigits(text);
    // Up to three fields, the last being seconds: "1:00:00" is an hour, as
    // the offered text of an hour reads. Further colons join the last field.
    QStringList parts = text.split(QLatin1Char(':'));
    // "1:02:3:4" becomes "1", "02" and "34", which gives 3754 seconds.
    if (parts.size() > 3)
        parts = QStringList {parts[0], parts[1], parts.mid(2).join(QString())};
    qint64 total = 0;
    for (const QString& part : parts) {
        // "1:30" gives 1, then 1 * 60 + 30 = 90. The 64-bit total cannot overflow before the check
        // below, as it enters each round within the 32-bit range.
        total = total * 60 + mdlKNVL::IntFromDigits(part.trimmed());
        if (total > std::numeric_limits<qint32>::max())
            return offered;
    }
    return qint32(total);
}

qint32 InputDuration(qint32 seconds)
{
    const TextInputBox& box = Box();
    if (!box)
        return 0;
    const std::optional<QString> answer = box(QStringLiteral("Enter the period of time (minutes:seconds)"),
        QStringLiteral("Duration"), mdlAudio::SecondsToTimeText(seconds));
    // A blank answer counts as Cancel and gives 0, whereas a sum too large gives back the offered
    // seconds.
    if (!answer || answer->trimmed().isEmpty())
        return 0;
    return DurationFromAnswer(*answer, seconds);
}

} // namespace mdlRaredo
