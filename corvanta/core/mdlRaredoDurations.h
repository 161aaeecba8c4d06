#pragma once

#include <QString>

#include <functional>
#include <optional>

// A movie's length as a time text, and the small box in which a user types
// a duration.
namespace mdlRaredo {

// m:ss (h:mm:ss from an hour on) of the movie's length; "" when unknown.
QString GetMovieDurationText(const QString& path);

// Asks for a line of text: the prompt, the title and the default answer;
// nullopt for Cancel. The program installs its input box; without one every
// question is cancelled.
using TextInputBox = std::function<std::optional<QString>(const QString& prompt, const QString& title,
    const QString& defaultAnswer)>;
void SetTextInputBox(TextInputBox box);
// The installed box's answer; nullopt for Cancel or when none is installed.
std::optional<QString> AskTextLine(const QString& prompt, const QString& title, const QString& defaultAnswer);

// The seconds an answer gives: "m:ss", "h:mm:ss" or plain seconds, digits
// read as by IntFromDigits; 0 for no digits at all; offered when the sum
// does not fit.
qint32 DurationFromAnswer(const QString& answer, qint32 offered);

// Asks "Enter the period of time (minutes:seconds)", offering the seconds
// as a time text; answers the seconds typed, 0 for Cancel or none.
qint32 InputDuration(qint32 seconds);

} // namespace mdlRaredo
