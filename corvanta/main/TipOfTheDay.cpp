/*
 * Supplies the tips, turns a random number into a position in them, and decides once after
 * start-up whether a tip is due. StartupTip ties the last part to a timer: Start arms it, its tick
 * disarms it, asks for the current settings, passes them to ShouldShowAtStart and calls the given
 * function if the answer is yes. Choosing and displaying the tip is left to that function. The
 * checks only look at whether certain files exist; they neither read nor remove them.
 */
#include "TipOfTheDay.h"

#include "AppInfo.h"
#include "mdlKNVL.h"

#include <QDir>

#include <exception>

namespace TipOfTheDay {

// Builds the list anew on each call, with the title App::Title() returns at that moment. The order
// matters, because a tip is addressed by its position, counted from 1.
QStringList Tips()
{
    // The numbers are the tips' places in the old list, which had no 19th.
    const QString title = App::Title();
    // The trailing numbers match the positions only up to 18. From there they run one ahead:
    // position 19 holds the tip marked 20, and the last of the 61 positions holds the one marked
    // 62. Use the list's size as the count, not the last number.
    return QStringList{
        QStringLiteral("You can automatically open the last project worked on when starting ") + title, // 1
        QStringLiteral("You can automatically open the details of an item when adding it to your project"), // 2
        QStringLiteral("You can alter the project size guideline to be the size of a CD, DVD, or whatever you like"), // 3
        QStringLiteral("You can automatically check for and download software updates when available, and specify how often to check"), // 4
        QStringLiteral("You can scan pictures directly into your project "), // 5
        QStringLiteral("You can attach a narration or sound to your pictures or other files"), // 6
        QStringLiteral("You can attach a thumbnail to any file.  For example, if you have a document about a person's life, you can attach a picture of that person to the file.  When someone then browses your project, the thumbnail will appear next to that file."), // 7
        QStringLiteral("You can copy or move items from one folder to another."), // 8
        QStringLiteral("You can import an entire folder of pictures or other files at once (even including subfolders)."), // 9
        QStringLiteral("You can design your own attractive menu for your project.  If you burn a CD-ROM, for example, this menu will automatically appear when the disc is inserted into the computer."), // 10
        QStringLiteral("You can always easily re-arrange your files and folders.  Using the \"Move Folder\" buttons, you can make a folder into a subfolder of the one above it, etc."), // 11
        QStringLiteral("When you add a file to your project, it creates a copy -- the original is left alone, even if you delete it from your project."), // 12
        QStringLiteral("You can easily set project size guidelines.  If you are creating a CD-ROM, for example, you may want to set the guideline to be around 650 MB.  You can find this in \"Settings\"."), // 13
        title + QStringLiteral(" can automatically check for the latest updates in the software and its image and sound libraries."), // 14
        QStringLiteral("You can specify a \"maximum picture size\" that you can apply to your pictures when adding them or after the fact.  This can help you save project space."), // 15
        QStringLiteral("You can download free \"file readers\" from the Internet and add them to ") + title + QStringLiteral(" in \"Settings\" (e.g. Adobe Acrobat Reader)."), // 16
        QStringLiteral("You can import ") + title + QStringLiteral(" projects made from another computer.  Simply insert the CD-ROM or DVD-ROM into your computer and select \"Import\"."), // 17
        QStringLiteral("You can easily duplicate projects."), // 18
        QStringLiteral("Right-clicking on items in the Project Builder and menu/disc label designers bring up convenient menus."), // 20
        QStringLiteral("Using your keyboard arrow keys in the image designer will move the selected item one pixel at a time.  Hold down Ctrl to move 10 pixels at a time."), // 21
        QStringLiteral("The image designer has a \"grid\" feature which makes it easy to line things up and space them equally."), // 22
        QStringLiteral("When designing menus, buttons have special right-click menus that help you make them look the same and line them up."), // 23
        QStringLiteral("You can make text-only buttons in your menus, similar to Internet links."), // 24
        QStringLiteral("You can have your auto-run Corvanta Presentation menu fill the entire screen of the computer running it with the color of your choice."), // 25
        QStringLiteral("Any menu or image made with the Image Designer can be saved as a jpeg."), // 26
        QStringLiteral("You can save your menu or image from the Image Designer into a special format so that it can be edited by someone else.  It contains all objects, even sounds."), // 27
        QStringLiteral("You can add background music to your DVD or Corvanta Presentation menus."), // 28
        QStringLiteral("You can add a \"Welcome Sound\" to your menus.  (When someone runs your presentation, after the menu appears it could be your voice saying \"Welcome to my Project\", etc.)"), // 29
        QStringLiteral("You can rotate any object (text, shape, picture, button) in the image designer."), // 30
        QStringLiteral("You can add special effects to any object in the image designer -- shadows, glow effects, transparency, etc."), // 31
        QStringLiteral("When selecting colors, an \"eye dropper\" icon is usually available.  Click and drag the eye dropper over the color you wish to select."), // 32
        QStringLiteral("In the image designer, if you have a shape or background that's faded from one color to another, you can easily swap the colors by clicking the word \"to\" between the colors."), // 33
        QStringLiteral("You can use the high-quality image designer for more things than just your project.  It can be used to create web graphics for example."), // 34
        QStringLiteral("You can add sounds for when someone moves the mouse over or clicks a button in your Corvanta Presentation menu."), // 35
        QStringLiteral("You can add a \"search\" button to your Corvanta Presentation menu.  It will bring up a window that allows them to enter text or a phrase and search your project."), // 36
        QStringLiteral("You can have Corvanta Presentation menu buttons link directly to web sites or e-mail addresses."), // 37
        QStringLiteral("You can save or print a picture with the title, caption, and face labels embedded with it."), // 38
        QStringLiteral("You can easily grab music tracks from audio CD's to use in your project for background music or whatever."), // 39
        QStringLiteral("If you sell the presentations you make with our software, and if you include music, you may need to look into royalty issues.  The music that comes with ") + title + QStringLiteral(", however, may be used freely."), // 40
        title + QStringLiteral(" has a library of menu templates to help give you ideas.  You can load one of those, modify it a little with your own information, and save it."), // 41
        title + QStringLiteral(" has a nice library of button and background images to use in your menus and images made with the Image Designer."), // 42
        QStringLiteral("You can edit your photos in ") + title + QStringLiteral("."), // 43
        QStringLiteral("You can remove red-eye from your photos."), // 44
        QStringLiteral("You can crop your pictures."), // 45
        QStringLiteral("You can adjust brightness, contrast, and other things with your pictures."), // 46
        QStringLiteral("You can create slideshows playable in regular DVD players with just a CD burner!"), // 47
        QStringLiteral("You can create a real video DVD with menus that link to movie slideshows created with ") + title + QStringLiteral("."), // 48
        QStringLiteral("You can select from 97 fun transitions in your ") + title + QStringLiteral(" slideshows."), // 49
        title + QStringLiteral(" slideshows can play both background music and narrations at the same time."), // 50
        QStringLiteral("Slideshows can have \"Text Slides\" where you enter some text and choose background and font colors."), // 51
        QStringLiteral("Slideshows can be very customizable -- you can set the exact time to show each picture and text slide, and how long for each background song to play."), // 52
        title + QStringLiteral(" can automatically make your slideshow so that the slides end when the music ends."), // 53
        QStringLiteral("In the Project Builder, you can click on the CD in the upper-right-hand corner to adjust your project size guideline."), // 54
        QStringLiteral("You can create documents (RichText) directly from within ") + title + QStringLiteral(".  They will be viewable right inside your Corvanta Presentation."), // 55
        QStringLiteral("You can import projects from PAF, Fennick, Brinmoor, and Lindmark.  It will retain the titles and captions from your pictures and other files."), // 56
        QStringLiteral("When in the image designer (whether designing menus or anything else) you can click on the CD icon to display a CD label guide."), // 57
        QStringLiteral("In the Project Builder, you can change the item title without going into \"Details\".  Just click on the title in the list and start typing."), // 58
        title + QStringLiteral(" has an \"Update from Original\" feature.  If, for example, you added a document to your project and that document later changed, choose this option to get the ") + title + QStringLiteral(" copy up-to-date."), // 59
        QStringLiteral("The ") + title + QStringLiteral(" menu and image designer works well with PNG objects.  It comes with 4 that you can freely use.  Look under \"Objects\" in the image library."), // 60
        QStringLiteral("If you want more flexibility with text slides in your slideshow, simply use the built-in Image Designer!"), // 61
        QStringLiteral("You can copy folders and files from one project to another.  Just right-click a folder in the project builder and choose \"Copy to Other Corvanta Project\"."), // 62
    };
}

// Cuts the range of r into count equal parts and numbers them from 1. With 61 tips, r = 0 gives 1,
// r = 0.5 gives 30.5, cut to 30, plus 1 = 31, and r = 0.999 gives 60.9, cut to 60, plus 1 = 61.
int PositionFor(double r, int count)
{
    // An empty list has no valid position; 0 tells the caller so, since real positions start at 1.
    if (count <= 0)
        return 0;
    const int position = static_cast<int>(r * count) + 1;
    // Keeps the result in range when r is outside [0, 1). With a count of 61, r = 1.0 would give
    // 62 and becomes 61; r = -0.1 would give -5 and becomes 1.
    return position < 1 ? 1 : (position > count ? count : position);
}

// Works through reasons not to show a tip and answers yes only when none applies. The cheap tests
// on the arguments come first, so with tips turned off or a command line given, the disk is not
// touched.
bool ShouldShowAtStart(bool showTips, const QString& commandLine, const QString& programFolder,
                       const QString& dataFolder)
{
    try {
        // Whatever the command line holds rules the tip out; its content is not examined.
        if (!showTips || !commandLine.isEmpty())
            return false;
        // QDir::filePath puts in the separator where it is needed, so the folders may come with or
        // without a closing "/".
        auto in = [](const QString& folder, const char* name) {
            return mdlKNVL::FileExists(QDir(folder).filePath(QString::fromLatin1(name)));
        };
        // The hand-off of an import started elsewhere goes first.
        if (in(programFolder, "Import.Brinmoor") || in(dataFolder, "Import.Brinmoor"))
            return false;
        // These two are looked for in the data folder only, unlike the file above, which counts in
        // either folder. One of them is enough to hold the tip back.
        return !in(dataFolder, "launchCVImport.dat") && !in(dataFolder, "launchWRFImport.dat");
    } catch (const std::exception&) {
        // The tip is optional, so an error while looking must not disturb the start of the
        // program.
        return false;
    }
}

// Only prepares the timer; no tick is asked for until Start. The timer comes from
// cv::CurrentClock(), so the clock current at construction is the one that drives it. Both
// arguments are taken by value and moved into the object, which then owns its copies of the
// callbacks.
StartupTip::StartupTip(Inputs inputs, std::function<void()> show)
    : m_inputs(std::move(inputs)), m_show(std::move(show)), m_timer(cv::CurrentClock().CreateTimer())
{
    m_timer->SetInterval(500);
    // The handler holds a plain pointer to this object, so the object must stay where it was built
    // and must not be moved. m_timer is the last member declared and is therefore destroyed first,
    // before the callbacks that Tick uses.
    m_timer->OnTick([this] { Tick(); });
}

// Calling this again after the tick arms the timer once more and leads to a second check, so the
// main window should call it once.
void StartupTip::Start() { m_timer->SetEnabled(true); }

// True from Start until the tick begins; by the time the tip is on screen it is already false.
bool StartupTip::Enabled() const { return m_timer->Enabled(); }

// Stops the timer, decides, then shows. The stop has to come first: show opens a modal window,
// whose event loop keeps delivering timer ticks, and with the timer still running another tip
// could open on top every 500 ms.
void StartupTip::Tick()
{
    // Once per run of the program.
    m_timer->SetEnabled(false);
    // Stays false unless the check finishes and says yes.
    bool show = false;
    try {
        // The two callbacks are asked here and not at construction, so a setting loaded or changed
        // before the tick still counts; the two folders were fixed when the object was built. An
        // unset showTips means tips are off, and an unset commandLine means an empty one. The
        // command line is fetched even when tips are off, because both are arguments of the same
        // call.
        show = ShouldShowAtStart(m_inputs.showTips && m_inputs.showTips(),
                                 m_inputs.commandLine ? m_inputs.commandLine() : QString(), m_inputs.programFolder,
                                 m_inputs.dataFolder);
    } catch (const std::exception&) {
        // Reached when one of the callbacks throws; ShouldShowAtStart handles such exceptions of
        // its own.
        show = false;
    }
    // Called outside the try block, so an exception from the tip window goes on to whoever
    // delivered the tick instead of being taken for a failed check. An unset function is skipped.
    if (show && m_show)
        m_show();
}

} // namespace TipOfTheDay
