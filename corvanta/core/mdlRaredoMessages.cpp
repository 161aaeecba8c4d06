/*
 * Shows numbered advisory messages and remembers, per number, whether the user ticked the box
 * against seeing one again. DisplayMessage drives it all: it checks the number, reads the stored
 * mark, and if the message is still wanted puts its text, kind and box setting into a request for
 * the current advisory window. The answer becomes the return value and the tick goes back to the
 * settings store. The number is also the storage key, so renumbering a message would attach an old
 * tick to a different text. Errors are logged and not passed on.
 */
#include "mdlRaredoMessages.h"

#include "AppInfo.h"
#include "RaisedError.h"
#include "SettingsStore.h"
#include "mdlRaredoErrorLog.h"

#include <Qt>

namespace mdlRaredo {

namespace {

// One blank line between paragraphs; kBreak3 leaves two and separates whole sections.
const QString kBreak2 = QStringLiteral("\r\n\r\n");
const QString kBreak3 = QStringLiteral("\r\n\r\n\r\n");

// Guards DisplayMessage against numbers outside the table. A new message needs the count raised as
// well as a case in AdvisoryMessageText, or it is refused here.
bool IsMessage(int n)
{
    return n >= 0 && n < kAdvisoryMessageCount;
}

// Reading and writing the mark both go through this key, so the two cannot drift apart.
QString SkipKey(int n)
{
    return QString::number(n);
}

// The stored value as a number; a text that is no number is an error of the
// store's contents. Missing means "0".
double SkipValue(int n)
{
    const QString app = App::Title();
    // Tells a failed read from a missing value: both may come without a text, but only the failure
    // is an error.
    bool ok = true;
    const std::optional<QString> stored = cv::Settings().read(app, QStringLiteral("Messages"), SkipKey(n), &ok);
    if (!ok)
        throw cv::RaisedError(5, QStringLiteral("DisplayMessage"), QStringLiteral("The settings could not be read."));
    if (!stored)
        return 0;
    bool number = false;
    // Surrounding blanks are tolerated, and "1.0" counts the same as "1". An empty stored text is
    // no number and raises the mismatch, unlike a missing one.
    const double value = stored->trimmed().toDouble(&number);
    if (!number)
        throw cv::RaisedError(13, QStringLiteral("DisplayMessage"), QStringLiteral("Type mismatch"));
    return value;
}

} // namespace

// Builds the text anew on each call, because several messages insert the program's current title.
// A number without a case gives an empty text, not an error.
QString AdvisoryMessageText(int n)
{
    const QString title = App::Title();
    switch (n) {
    case 0:
        return QStringLiteral("By default, ") + title
            + QStringLiteral(" recovers when its index doesn't match what files are really in this folder.  It will "
                             "adjust its index accordingly if unexpected files are found, or vice versa.  (Under "
                             "normal circumstances, unexpected items should never be found.  It can occur with a bad "
                             "shutdown or if someone plays with the data behind the scenes.)  This option can be "
                             "useful, for instance, if you want to add web pages to your project, complete with "
                             "images and supporting files -- you may only want the index HTML file to be visible in "
                             "your ")
            + title + QStringLiteral(" Project.") + kBreak2 + QStringLiteral("Continue?");
    case 1:
        return QStringLiteral("Enabling automatic folder indexing again will cause it to search the physical folder "
                              "on your hard drive, and make sure that all items found there are added to the index.  "
                              "(This is how ")
            + title + QStringLiteral(" works normally.)") + kBreak2 + QStringLiteral("Continue?");
    case 2:
        return QStringLiteral("This option is available because automatic folder indexing is disabled for this "
                              "folder.  If you continue, a file manager window will open where the files in this "
                              "folder are stored.  Be careful what you do here.  The \"Items.knvl\" file is needed "
                              "for ")
            + title
            + QStringLiteral(" to index what is in the folder.  You may add files and subfolders from the file "
                             "manager, but they won't appear in the ")
            + title + QStringLiteral(" Project Builder.") + kBreak2 + QStringLiteral("Continue?");
    case 3:
        return QStringLiteral("These slideshow transitions only apply when your slideshow is made into a \"movie\".")
            + kBreak2
            + QStringLiteral("If this slideshow is intended to be played in a DVD player (viewable on a television) "
                             "then you'll need to create a movie anyway.  If you're creating an auto-run project "
                             "(CD-ROM or DVD-ROM) then you can still create a movie -- the person running your "
                             "presentation will then have the option of whether to launch the movie or view the "
                             "slideshow normally.  If normally, then a \"fade\" transition will be used between all "
                             "pictures.");
    case 4:
        // The movie type and movie size sections are set apart by the wider break, while the
        // points within each use the normal one.
        return QStringLiteral("Movie Type") + kBreak2
            + QStringLiteral("    - AVI is very high quality and is great for playing on computers.  You can also "
                             "create an AVI to bring into other DVD-authoring software, for example.  (AVI uses "
                             "mpeg-4 encoding.)")
            + kBreak2 + QStringLiteral("    - MPEG is necessary for ") + title
            + QStringLiteral(" to burn to a Video DVD or VCD.  It is a more compressed format.") + kBreak3
            + QStringLiteral("Movie Size") + kBreak2
            + QStringLiteral("    - If you're burning to Video DVD or VCD, pick one of the top three movie sizes.  "
                             "Otherwise, any size is acceptable.");
    case 5:
        return QStringLiteral("FYI:  This movie won't be able to be burned directly to a DVD or other disc directly "
                              "playable in your DVD player -- only MPEG files of a standard size (VCD, SVCD, or DVD).")
            + kBreak2
            + QStringLiteral("(If you're going to save this slideshow to disk and use your own DVD-burning software, "
                             "though, that will probably work with these movie settings.)")
            + kBreak2 + QStringLiteral("Continue?");
    case 6:
        // Close to message 10 in wording but with its own number, so a tick on one does not
        // silence the other.
        return QStringLiteral("You are adding a Raredo Tree Maker file.  Would you like to automatically extract the "
                              "pictures to be used in your project?");
    case 7:
        return QStringLiteral("Video DVD's created with Corvanta do not work in all DVD players, especially some "
                              "older models.  You may want to do a small test first, just in case.")
            + kBreak2
            + QStringLiteral("However, even if this is the case, you can still create and save slideshow movies "
                             "(mpg, avi) to use with other video DVD burning software.");
    case 8:
        return QStringLiteral("You are adding a Brinmoor file.  Would you like Corvanta to automatically extract any "
                              "pictures, sound, and video to be used in your project?")
            + kBreak2 + QStringLiteral("(This can also be accomplished by the \"Import\" function.)");
    case 9:
        return QStringLiteral("You are adding a Wrenfield file.  Would you like Corvanta to automatically extract the "
                              "pictures to be used in your project?")
            + kBreak2 + QStringLiteral("(This can also be accomplished by the \"Import\" function.)");
    case 10:
        return QStringLiteral("You are adding a Raredo Tree Maker file.  Would you like Corvanta to automatically "
                              "extract the pictures to be used in your project?")
            + kBreak2 + QStringLiteral("(This can also be accomplished by the \"Import\" function.)");
    case 11:
        return QStringLiteral("It's tempting to add as many pictures as possible to your slideshow, but it will be "
                              "more interesting to watch if each slideshow only runs a few minutes.  Video DVD's "
                              "created with Corvanta can have multiple slideshows.")
            + kBreak2
            + QStringLiteral("Depending on your computer, you may also run into difficulties creating a slideshow "
                             "movie of more than 10 minutes in length.");
    case 12:
        return QStringLiteral("This slideshow movie is quite large.  Your computer may have difficulty creating the "
                              "movie or burning to DVD.  It's recommended that you split up large slideshows into "
                              "smaller ones (which also helps keep it interesting to the viewer.)")
            + kBreak2 + QStringLiteral("Continue?");
    default:
        return QString();
    }
}

// The four numbers listed have texts that only inform; the others end in or contain a question the
// user must answer. A new message is a question unless it is added to the list.
AdvisoryKind AdvisoryMessageKind(int n)
{
    switch (n) {
    case 3:
    case 4:
    case 7:
    case 11:
        return AdvisoryKind::Note;
    default:
        return AdvisoryKind::Question;
    }
}

// Messages 4 and 12 offer no box, so DisplayMessage stores "0" for them after each showing and
// they keep coming back.
bool AdvisoryMessageBoxShown(int n)
{
    return n != 4 && n != 12;
}

bool DisplayMessage(int n)
{
    AdvisoryWindow& window = CurrentAdvisoryWindow();
    // Taken before the try so that both handlers can put the same pointer back, wherever the
    // failure happened.
    const int remembered = window.Pointer();
    // The value returned when something fails before the user has answered: a bad number or an
    // unreadable setting is logged, and the caller goes on as if the answer were yes.
    bool result = true;
    try {
        if (!IsMessage(n))
            throw cv::RaisedError(5, QStringLiteral("DisplayMessage"),
                QStringLiteral("There is no message number %1.").arg(n));
        // Only the value 1 suppresses the message; 0 or 2 shows it. The mark does not record which
        // answer came with the tick, so a silenced message returns true from then on, even if the
        // user had said no.
        if (SkipValue(n) == 1)
            return true;
        // The caller may have a busy pointer showing; the arrow is set while the user reads and
        // answers, and the earlier pointer returns as soon as the window is done.
        window.SetPointer(Qt::ArrowCursor);
        const AdvisoryRequest request {AdvisoryMessageText(n), AdvisoryMessageKind(n), AdvisoryMessageBoxShown(n)};
        const AdvisoryAnswer answer = window.Show(request);
        window.SetPointer(remembered);
        // Set before the mark is stored, so if that write fails the user's real answer is still
        // what the caller gets.
        result = !answer.no;
        // A tick counts only if the box was offered, whatever the window reports for a message
        // without one.
        const bool ticked = request.boxShown && answer.boxTicked;
        const QString app = App::Title();
        // An unticked box is stored too, as "0", so each completed showing leaves a definite value
        // under the number. The title and section name must match those in SkipValue, or the mark
        // would never be found.
        if (!cv::Settings().write(app, QStringLiteral("Messages"), SkipKey(n),
                ticked ? QStringLiteral("1") : QStringLiteral("0")))
            throw cv::RaisedError(5, QStringLiteral("DisplayMessage"), QStringLiteral("The settings could not be written."));
        return result;
    } catch (const cv::RaisedError& e) {
        window.SetPointer(remembered);
        LogError(qint32(e.number()), e.description(), QStringLiteral("DisplayMessage"), QString(), false);
    } catch (const std::exception& e) {
        window.SetPointer(remembered);
        // A general exception has no number, so 0 is logged along with its text.
        LogError(0, QString::fromLocal8Bit(e.what()), QStringLiteral("DisplayMessage"), QString(), false);
    }
    return result;
}

} // namespace mdlRaredo
