#pragma once

#include <QString>
#include <QStringList>

// The procedures of mdlKNVL that hand work to the desktop: starting a
// program, opening a file with the application of its type or one the user
// chooses, naming that application, and the component and codec checks.
namespace mdlKNVL {

// Starts a program with the arguments (each reaches it as one argument), or
// opens a document, folder or address with the desktop's application for it
// (the arguments are then not used). True when something was started; False
// for a missing file, a document whose type no application opens, or a
// refused question. A program outside the program folder and the trusted
// folders (cv::TrustProgramFolder), and any other file that opening would
// run, is asked about first. Does not wait.
bool RunFile(const QString& file, const QStringList& parameters = {}, bool minimized = false);

// What RunFile did, for a caller that tells a failure: a No to the question
// before running is the user's choice, not a failure.
enum class RunOutcome { Started, Declined, NotStarted };
RunOutcome RunFileOutcome(const QString& file, const QStringList& parameters = {}, bool minimized = false);

// Opens the file with the application of its type or, when openWith is True
// or no application opens the type, offers the "Open With" choice. A missing
// file shows "Couldn't find file: " and the name. A file that opening would
// run (a program, a script, a launcher file) is asked about first and never
// run without a Yes. The desktop has no other verbs than "open": any verb
// opens the file.
void OpenDocument(const QString& file, bool openWith, const QString& verb = QStringLiteral("open"));

// Nothing needs registering on this desktop: True, and nothing is started.
bool RegisterComponent(const QString& fileName);

// The name of the application that opens files of the name's extension;
// "Default Application" when none does or the extension is unknown, "" when
// the name has no extension.
QString GetFriendlyAppName(const QString& fileName);

// True when MPEG-4 movie making lacks packages that the user can install
// (the packages are then named by TryToInstallMPEG4Codec).
bool CanWeInstallMPEG4Codec();
// Tells the user which packages to install; downloads and runs nothing.
void TryToInstallMPEG4Codec();

} // namespace mdlKNVL
