/*
 * Small helpers for several windows: opening the manual, presetting and showing the save-or-print
 * window, and telling the user which media packages are missing. The save-or-print window itself
 * is reached only through a function that SetSaveOrPrintWindow stores; SaveOrPrintImage builds a
 * request from the picture's texts and the stored box states and passes it to that function. The
 * manual and media helpers first look at what the computer has and explain in a message what is
 * lacking.
 */
#include "mdlRaredoUtilities.h"

#include "AppInfo.h"
#include "CodecPackages.h"
#include "DesktopApplications.h"
#include "ErrorReport.h"
#include "FileSystem.h"
#include "Module3.h"
#include "Prompt.h"
#include "SettingsStore.h"
#include "mdlKNVL.h"
#include "mdlKNVLShell.h"
#include "mdlRaredoErrorLog.h"

#include <exception>

namespace mdlRaredo {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The installed window function, empty until SetSaveOrPrintWindow has run. As a function-local
// static it is built at the first call, so installing it does not depend on the order in which
// globals of other files are set up.
SaveOrPrintWindow& Window()
{
    static SaveOrPrintWindow window;
    return window;
}

// A text worth printing: not empty and not "(none)".
bool HasText(const QString& text)
{
    return !text.isEmpty() && text.compare(QLatin1String("(none)"), Qt::CaseInsensitive) != 0;
}

// The state of one box. Without a text it is unticked and disabled, and the settings are not
// asked; with one it is enabled, and ticked when the stored value is "1" or missing. A stored "0"
// leaves it unticked but still open to the user.
SaveOrPrintRequest::Check CheckFor(const QString& text, const QString& key)
{
    if (!HasText(text))
        return SaveOrPrintRequest::Check {false, false};
    const QString stored
        = cv::Settings().read(App::Title(), QStringLiteral("Print or Save Images"), key).value_or(QStringLiteral("1"));
    return SaveOrPrintRequest::Check {stored.trimmed() == QLatin1String("1"), true};
}

// The names a and b come out as "a", "b" with their quotes; an empty list gives an empty text.
QString Quoted(const QStringList& names)
{
    QStringList q;
    for (const QString& n : names)
        q.append(QLatin1Char('"') + n + QLatin1Char('"'));
    return q.join(QStringLiteral(", "));
}
} // namespace

bool IsRTF(const QString& fileName)
{
    // Only the last four characters count, so ".rtf" alone passes and "rtf" does not.
    return fileName.size() >= 4 && fileName.right(4).toUpper() == QLatin1String(".RTF");
}

QString ManualWebAddress()
{
    return QStringLiteral("https://www.corvanta.com/manual");
}

QString PdfReaderWebAddress()
{
    return QStringLiteral("https://wiki.gnome.org/Apps/Evince");
}

void ViewManual()
{
    const QString manual = cv::fs::ResolvePath(cv::ProgramFolder() + QStringLiteral("Manual.pdf"));
    if (!mdlKNVL::FileExists(manual)) {
        cv::ShowMessage(QStringLiteral("Manual not found!  View manual on ") + ManualWebAddress() + QStringLiteral("."),
            cv::PromptIcon::Exclamation);
        return;
    }
    // The handler for the file's type is looked up before opening, so a missing reader leads to
    // this advice instead of an attempt to open the file.
    if (!cv::DefaultApplicationForType(cv::MimeTypeForFile(manual))) {
        cv::ShowMessage(QStringLiteral("This manual requires a PDF reader to open.  No PDF reader ") + kCrLf
                + QStringLiteral("is found on this computer.  Visit ") + PdfReaderWebAddress()
                + QStringLiteral(" to download") + kCrLf
                + QStringLiteral("the latest Document Viewer, if you like, and then try ") + kCrLf
                + QStringLiteral("to view the manual again."),
            cv::PromptIcon::Exclamation);
        return;
    }
    mdlKNVL::RunFile(manual);
}

SaveOrPrintRequest MakeSaveOrPrintRequest(const QString& imageFile, bool printMode, const QString& faceLabelsText,
    const QString& title, const QString& caption, const QString& date)
{
    SaveOrPrintRequest r;
    r.imageFilename = imageFile;
    r.theCaption = caption.trimmed();
    r.theTitle = title.trimmed();
    r.faceLabelsObjectContentsString = faceLabelsText;
    r.theDate = date.trimmed();
    r.printMode = printMode;
    r.caption = printMode ? QStringLiteral("Print Picture") : QStringLiteral("Save Picture As...");
    r.okCaption = printMode ? QStringLiteral("&Print...") : QStringLiteral("&Save As...");
    r.previewBackground = 0x3D5E6D; // red 61, green 94, blue 109
    // Title, caption and date are tested after trimming, so one made of blanks alone disables its
    // box. The face labels are tested as given, and blanks there count as text.
    r.chkTitle = CheckFor(r.theTitle, QStringLiteral("Title"));
    r.chkCaption = CheckFor(r.theCaption, QStringLiteral("Caption"));
    r.chkDate = CheckFor(r.theDate, QStringLiteral("Date"));
    r.chkFaceLabels = CheckFor(faceLabelsText, QStringLiteral("Face Labels"));
    return r;
}

void SetSaveOrPrintWindow(SaveOrPrintWindow window)
{
    // Replaces the function installed before; an empty one makes SaveOrPrintImage log an error
    // instead of showing a window.
    Window() = std::move(window);
}

void SaveOrPrintImage(const QString& imageFile, bool printMode, const QString& faceLabelsText, const QString& title,
    const QString& caption, const QString& date)
{
    try {
        // Tested before the window, so a missing picture ends quietly even when no window is
        // installed.
        if (!mdlKNVL::FileExists(imageFile))
            return;
        const SaveOrPrintRequest request
            = MakeSaveOrPrintRequest(imageFile, printMode, faceLabelsText, title, caption, date);
        // Calling an empty std::function would throw std::bad_function_call; this test logs a
        // clearer message instead.
        if (!Window()) {
            LogError(cv::ErrInvalidProcedureCall, QStringLiteral("The picture save and print window is not available."),
                QStringLiteral("SaveOrPrintImage"), QString(), false);
            return;
        }
        Window()(request);
    } catch (const std::exception& e) {
        LogError(cv::ErrInvalidProcedureCall, QString::fromLocal8Bit(e.what()), QStringLiteral("SaveOrPrintImage"),
            QString(), false);
    }
}

QStringList MediaRuntimePackages()
{
    // These exact names go to the package query and into the messages. The digits are part of the
    // names, so a package with another number needs a new entry here.
    return {QStringLiteral("libavcodec59"), QStringLiteral("libavformat59"), QStringLiteral("libswresample4"),
        QStringLiteral("libqt6multimedia6")};
}

void OfferWindowsMediaUpdate()
{
    try {
        const QStringList packages = MediaRuntimePackages();
        QString error;
        // Three results are told apart: no value when the packages could not be checked, an empty
        // list when nothing is missing, otherwise the missing names. The first case must be
        // handled first, because the code after it dereferences missing.
        const std::optional<QStringList> missing = cv::MissingPackages(packages, &error);
        const QString app = App::Title();
        if (!missing) {
            // The installed packages cannot be told: name them all.
            cv::ShowMessage(QStringLiteral("There are packages (") + Quoted(packages)
                    + QStringLiteral(") that you may need to install.") + kCrLf
                    + QStringLiteral("They should be installed with ") + app
                    + QStringLiteral(", but couldn't be checked.  Install them and your problem should be "
                                     "fixed."),
                cv::PromptIcon::Exclamation);
            return;
        }
        if (missing->isEmpty())
            return;
        if (cv::Ask(QStringLiteral("A media update may need to be installed to access this feature.  Install now?"),
                cv::PromptButtons::YesNo, cv::PromptIcon::Information)
            != cv::PromptAnswer::Yes)
            return;
        // The names appear twice, separated by blanks as arguments of the command and by commas
        // for reading: with a and b missing, "sudo apt install a b" and then "a, b".
        cv::ShowMessage(QStringLiteral("Install these packages with the system's package manager (for example "
                                       "\"sudo apt install ")
                + missing->join(QLatin1Char(' ')) + QStringLiteral("\"), then start ") + app
                + QStringLiteral(" again: ") + missing->join(QStringLiteral(", ")) + QStringLiteral("."),
            cv::PromptIcon::Information);
    } catch (const std::exception&) {
        // Ends silently.
    }
}

} // namespace mdlRaredo
