/*
 * Writes the extra files and text records of a sample project into a working account, then has the
 * whole staged as a disc. Make runs the steps in order, and each helper stops at its first failure
 * and returns false. Files are written below the account's project folder, while the paths noted
 * in Disc are relative to the disc's root, where staging is to put them. Staging comes last
 * because it must find everything in the account. A caller has to look at Disc::staged, since the
 * paths are filled in even when a later step fails.
 */
#include "PlayerSample.h"

#include "PublishedSample.h"
#include "mdlRaredoAutoRunFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace PlayerSample {

namespace {

// The media come from the fixtures of the sound layer (a narration spoken by
// espeak-ng, a movie made by ffmpeg: scripts/make-audio-fixtures.sh) and of
// the family-file viewer.
const QString kSource = QStringLiteral(CV_PLAYER_SAMPLE_SOURCE_DIR);

// Makes the target's folder when needed and replaces a file already there. The source must not be
// the target, which is removed before the copy starts.
bool Copy(const QString& from, const QString& to)
{
    QDir().mkpath(QFileInfo(to).path());
    // QFile::copy refuses to overwrite, so an older copy has to go first. The result doesn't
    // matter: a file that wasn't there is no failure, and one that couldn't be removed makes the
    // copy fail.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    // QFile::copy takes over the source's permissions. A read-only fixture would otherwise give a
    // read-only copy that a later step couldn't change.
    return QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
}

// Adds to the end and creates the file when it is missing, but not its folder. Nothing is
// replaced, so a second call with the same text leaves the records in the file twice.
bool Append(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    return f.write(text) == text.size();
}

// One line of a record: "title" with "Moving Day" gives a tab, title &{Moving Day}& and a line
// end. The value goes in unescaped, so it must not contain the closing }& itself.
QByteArray Field(const char* name, const QString& value)
{
    return QByteArray("\t") + name + " &{" + value.toUtf8() + "}&\r\n";
}

// Fields without a value are still written, as empty ones, so each file record has the same six
// fields.
QByteArray FileRecord(const QString& fileName, const QString& title, const QString& description)
{
    return "!~{File\r\n" + Field("filename", fileName) + Field("title", title) + Field("description", description)
        + Field("date", QString()) + Field("original filename", QString()) + Field("item thumbnail", QString())
        + "File}~!\r\n";
}

QByteArray PictureRecord(const QString& fileName, const QString& title)
{
    return "!~{Picture\r\n" + Field("filename", fileName) + Field("title", title)
        + Field("description", QStringLiteral("One of the many.")) + Field("date", QString()) + "Picture}~!\r\n";
}

// Notes the disc paths first, then writes the files and their records. The records go to the end
// of the first folder's Items.knvl in two batches: the sound, PDF, program and launcher, then the
// movie and the family file.
bool AddMedia(const QString& files, Disc& where)
{
    // A narration for "Family Picnic", found as the viewer looks it up.
    where.narration = QStringLiteral("Files/FILES00000001/Sounds/picnic.jpg.wav");
    // The movie and the family file as items of the first folder.
    where.movie = QStringLiteral("Files/FILES00000001/moving day.mpg");
    where.familyFile = QStringLiteral("Files/FILES00000001/family.ged");
    // A sound item, two more narrations, a PDF, and a program and a launcher
    // that the player must never run.
    where.soundItem = QStringLiteral("Files/FILES00000001/fiddle tune.wav");
    where.narrations[0] = QStringLiteral("Files/FILES00000001/Sounds/wedding.jpg.wav");
    where.narrations[1] = QStringLiteral("Files/FILES00000001/Sounds/moving day.mpg.ogg");
    where.pdf = QStringLiteral("Files/FILES00000001/recipes.pdf");
    where.program = QStringLiteral("Files/FILES00000001/setup");
    where.launcher = QStringLiteral("Files/FILES00000001/start here.desktop");
    const QString first = files + QStringLiteral("FILES00000001/");
    QFile pdf(first + QStringLiteral("recipes.pdf"));
    QFile launcher(first + QStringLiteral("start here.desktop"));
    // Running this launcher would leave a file named "ran" in the working directory, so an
    // unwanted start leaves a trace.
    const QByteArray launcherText = "[Desktop Entry]\nType=Application\nName=Start\nExec=sh -c 'touch ran'\n";
    // The copies stand before the two open calls because Copy makes the folder, which QFile::open
    // doesn't do. The records are appended last, so an item is listed only once its file has been
    // written. The program item is a copy of the host's /bin/true, which therefore has to exist.
    const bool extras = Copy(kSource + QStringLiteral("/platform/audio/tests/data/stereo.wav"),
                            first + QStringLiteral("fiddle tune.wav"))
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/voice.wav"),
            first + QStringLiteral("Sounds/wedding.jpg.wav"))
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/stereo.ogg"),
            first + QStringLiteral("Sounds/moving day.mpg.ogg"))
        && pdf.open(QIODevice::WriteOnly)
        && pdf.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n") > 0
        && Copy(QStringLiteral("/bin/true"), first + QStringLiteral("setup")) && launcher.open(QIODevice::WriteOnly)
        && launcher.write(launcherText) == launcherText.size()
        && Append(first + QStringLiteral("Items.knvl"),
            FileRecord(QStringLiteral("fiddle tune.wav"), QStringLiteral("Grandpa's Fiddle"),
                QStringLiteral("He played it every Sunday."))
                + FileRecord(QStringLiteral("recipes.pdf"), QStringLiteral("Grandma's Recipes"),
                    QStringLiteral("Typed up by Ellen."))
                + FileRecord(QStringLiteral("setup"), QStringLiteral("A Program"), QString())
                + FileRecord(QStringLiteral("start here.desktop"), QStringLiteral("A Launcher"), QString()));
    // Closing writes out what QFile still buffers. It does nothing for a file that was never
    // opened because an earlier step failed.
    pdf.close();
    launcher.close();
    return extras
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/voice.wav"),
            files + QStringLiteral("FILES00000001/Sounds/picnic.jpg.wav"))
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/movie.mpg"),
            files + QStringLiteral("FILES00000001/moving day.mpg"))
        && Copy(kSource + QStringLiteral("/stirpex/ui/tests/data/family.ged"),
            files + QStringLiteral("FILES00000001/family.ged"))
        && Append(files + QStringLiteral("FILES00000001/Items.knvl"),
            FileRecord(QStringLiteral("moving day.mpg"), QStringLiteral("Moving Day"),
                QStringLiteral("The van, the boxes and the dog, filmed by Dad."))
                + FileRecord(QStringLiteral("family.ged"), QStringLiteral("Our Family Tree"),
                    QStringLiteral("Everyone we have found so far.")));
}

// Each label is a name and a box of four numbers, split at single spaces: "0.3 0.2 0.15 0.2" gives
// left 0.3, top 0.2, width 0.15 and height 0.2. A missing number becomes an empty field, and a
// doubled space would shift the numbers after it.
QByteArray FaceLabels(const QList<std::pair<QString, QString>>& labels)
{
    QByteArray text = "!~{Face Labels\r\n" + Field("background color", QStringLiteral("12648447"))
        + Field("font color", QStringLiteral("0")) + Field("font", QStringLiteral("Arial"));
    for (const auto& [name, box] : labels) {
        const QStringList b = box.split(QLatin1Char(' '));
        text += "!~{Face Label\r\n" + Field("text", name) + Field("box left", b.value(0)) + Field("box top", b.value(1))
            + Field("box width", b.value(2)) + Field("box height", b.value(3)) + "Face Label}~!\r\n";
    }
    return text + "Face Labels}~!\r\n";
}

// Puts the labels into the picture's record, before its end.
bool Label(const QString& items, const QString& fileName, const QByteArray& labels)
{
    // The whole file is read, changed in memory and written back. When the picture isn't found the
    // function returns before the file is opened for writing, so its contents stay as they were.
    QFile f(items);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = f.readAll();
    f.close();
    // The closing }& is part of the search, so "wedding.jpg" doesn't match a longer name such as
    // "wedding.jpg.wav".
    const qsizetype at = text.indexOf(QByteArray("filename &{" + fileName.toUtf8() + "}&"));
    // Takes the first picture end after the name without checking which kind of record the name is
    // in. The name must therefore belong to a picture record, or the labels would land in a later
    // one.
    const qsizetype end = at < 0 ? -1 : text.indexOf("Picture}~!", at);
    if (end < 0)
        return false;
    text.insert(end, labels);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text) == text.size();
}

// Adds the letter, the slideshow with its movie and music, and the face labels. The records of
// wedding.jpg and picnic.jpg must already be in the first folder's Items.knvl, because Label only
// extends existing ones.
bool AddDocuments(const QString& files, Disc& where)
{
    const QString first = files + QStringLiteral("FILES00000001/");
    where.letter = QStringLiteral("Files/FILES00000001/letter from ellen.rtf");
    where.slideshow = QStringLiteral("Files/FILES00000001/portraits.kslid");
    where.slideshowMovie = QStringLiteral("Files/FILES00000001/SlideShowMovies/portraits.kslid.1.mpg");
    where.slideshowMusic = QStringLiteral("Files/FILES00000001/theme.ogg");
    // This also makes the first folder itself, which the two files opened below need.
    QDir().mkpath(first + QStringLiteral("SlideShowMovies"));
    QFile rtf(first + QStringLiteral("letter from ellen.rtf"));
    QFile show(first + QStringLiteral("portraits.kslid"));
    // Titled and timed pictures (the wedding with its face labels, the
    // picnic, both with narrations), a text slide, music and a silence.
    const QByteArray showText = "!~{Settings\r\n" + Field("title", QStringLiteral("Portraits"))
        + Field("defaultSlideDuration", QStringLiteral("4")) + Field("displayTitles", QStringLiteral("Yes"))
        + Field("autoplaysounds", QStringLiteral("Yes")) + "Settings}~!\r\n" + "!~{Pictures\r\n!~{Picture\r\n"
        + Field("folderFilename", QStringLiteral("FILES00000001\\wedding.jpg"))
        + Field("title", QStringLiteral("Grandparents' Wedding")) + Field("duration", QStringLiteral("2.5"))
        + Field("facelabels", QStringLiteral("1")) + Field("displayTitleColor", QStringLiteral("12648447"))
        + "Picture}~!\r\n!~{Picture\r\n" + Field("folderFilename", QStringLiteral("FILES00000001\\picnic.jpg"))
        + Field("duration", QStringLiteral("5")) + "Picture}~!\r\n!~{Text Slide\r\n"
        + Field("duration", QStringLiteral("3")) + "!~{Text Slide Data\r\n"
        + Field("text", QStringLiteral("The End\r\nThank you for watching")) + Field("font", QStringLiteral("Arial"))
        + Field("font size", QStringLiteral("-1")) + Field("font color", QStringLiteral("16777215"))
        + Field("background color", QStringLiteral("4210752")) + Field("border lines", QStringLiteral("1"))
        + Field("drop shadow", QStringLiteral("1")) + "Text Slide Data}~!\r\nText Slide}~!\r\nPictures}~!\r\n"
        + "!~{Music\r\n!~{Music File\r\n" + Field("folderFilename", QStringLiteral("FILES00000001\\theme.ogg"))
        + Field("title", QStringLiteral("Theme")) + Field("seconds", QStringLiteral("20"))
        + "Music File}~!\r\n!~{Silence\r\n" + Field("seconds", QStringLiteral("3")) + "Silence}~!\r\nMusic}~!\r\n";
    // Both files stay open until the function returns; their destructors then write out the rest,
    // before Make goes on to staging. The slideshow names theme.ogg and the two pictures by folder
    // and file name, so those names have to match the files in the first folder.
    return rtf.open(QIODevice::WriteOnly)
        && rtf.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Dear Ann,\\par The photographs arrived "
                     "safely. \\b Thank you!\\b0\\par Ellen\\par}")
        > 0
        && show.open(QIODevice::WriteOnly) && show.write(showText) == showText.size()
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/movie.mpg"),
            first + QStringLiteral("SlideShowMovies/portraits.kslid.1.mpg"))
        && Copy(kSource + QStringLiteral("/platform/audio/tests/data/tone1s.ogg"), first + QStringLiteral("theme.ogg"))
        && Label(first + QStringLiteral("Items.knvl"), QStringLiteral("wedding.jpg"),
            FaceLabels({{QStringLiteral("Ellen"), QStringLiteral("0.3 0.2 0.15 0.2")},
                {QStringLiteral("Thomas & his hat"), QStringLiteral("0.55 0.15 0.15 0.22")}}))
        && Label(first + QStringLiteral("Items.knvl"), QStringLiteral("picnic.jpg"),
            FaceLabels({{QStringLiteral("Ann"), QStringLiteral("0.4 0.5 0.1 0.15")}}))
        && Append(first + QStringLiteral("Items.knvl"),
            FileRecord(QStringLiteral("letter from ellen.rtf"), QStringLiteral("A Letter from Ellen"),
                QStringLiteral("Written after the wedding pictures came."))
                + FileRecord(QStringLiteral("portraits.kslid"), QStringLiteral("Portraits"),
                    QStringLiteral("The portraits one after the other.")));
}

// Draws the picture instead of shipping a large fixture, and gives it a record of its own in the
// first folder.
bool AddBigPicture(const QString& files, Disc& where)
{
    where.bigPicture = QStringLiteral("Files/FILES00000001/big picture.jpg");
    // At four bytes a pixel this takes 6000 x 4000 x 4 = 96,000,000 bytes of memory while the
    // function runs. The pixels start out undefined; the gradient below covers them all.
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(40, 90, 160));
    g.setColorAt(1, QColor(230, 200, 120));
    p.fillRect(image.rect(), g);
    // The painter would otherwise stay active on the image until the function returns, which is
    // after the save.
    p.end();
    return image.save(files + QStringLiteral("FILES00000001/big picture.jpg"), "JPG", 85)
        && Append(files + QStringLiteral("FILES00000001/Items.knvl"),
            PictureRecord(QStringLiteral("big picture.jpg"), QStringLiteral("The Whole Valley")));
}

// Spreads count copies of one picture over folders of at most 1,000. For 2,500 it makes
// FILES00000100 and FILES00000101 with 1,000 pictures each and FILES00000102 with 500.
bool AddExtraItems(const QString& files, int count)
{
    const QString picture = files + QStringLiteral("FILES00000002/farm.jpg");
    QByteArray folders;
    for (int folder = 0; folder * 1000 < count; ++folder) {
        // Numbering from 100 keeps the new folders apart from FILES00000001 and FILES00000002,
        // which this sample already uses.
        const QString key = QStringLiteral("FILES%1").arg(100 + folder, 8, 10, QLatin1Char('0'));
        folders += "!~{Folder\r\n" + Field("name", key) + Field("title", QStringLiteral("Album %1").arg(folder + 1))
            + Field("parent", QStringLiteral("FILES00000002")) + Field("default opened", QStringLiteral("False"))
            + Field("free", QStringLiteral("False")) + "Folder}~!\r\n";
        QByteArray items;
        QDir().mkpath(files + key);
        // The number runs on from folder to folder, so file names and titles are unique in the
        // whole sample: the second folder starts with IMG_01000.jpg.
        for (int i = folder * 1000; i < std::min(count, (folder + 1) * 1000); ++i) {
            const QString name = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            if (!Copy(picture, files + key + QLatin1Char('/') + name))
                return false;
            items += PictureRecord(name, QStringLiteral("Summer at the lake, picture %1").arg(i));
        }
        // The folder's records are gathered first and written in one go; a list already there is
        // replaced.
        QFile f(files + key + QStringLiteral("/Items.knvl"));
        if (!f.open(QIODevice::WriteOnly) || f.write(items) != items.size())
            return false;
    }
    // The folders are listed only after all their pictures are in place, so a failed copy leaves
    // Folders.knvl unchanged.
    return Append(files + QStringLiteral("Folders.knvl"), folders);
}

} // namespace

// Every early return hands back a Disc whose staged flag is still false; only the last step can
// set it. The work folder and the disc folder may hold part of the sample by then.
Disc Make(const QString& disc, const QString& workFolder, const Options& options)
{
    Disc where;
    where.root = QDir(disc).absolutePath() + QLatin1Char('/');
    where.prjFiles = where.root + QStringLiteral("PrjFiles/");
    QDir().mkpath(where.root);
    // The helpers below add to files of this account, so it has to be made before them.
    const PublishedSample::Account account = PublishedSample::MakeSampleAccount(workFolder, options.playerPath);
    const QString files = account.projectFolder + QStringLiteral("Files/");
    if (!AddMedia(files, where) || !AddDocuments(files, where))
        return where;
    if (options.bigPicture && !AddBigPicture(files, where))
        return where;
    if (options.extraItems > 0 && !AddExtraItems(files, options.extraItems))
        return where;
    // The installation's player and its run-time files, as the start-up
    // lists and copies them.
    QString readerPath = options.readerPath;
    if (!options.programFolder.isEmpty()) {
        const QString program = QDir(options.programFolder).absolutePath() + QLatin1Char('/');
        // The loop takes the names from mdlRaredo::AutoRunFilesList, not from a return value, so
        // nothing may rebuild that list in between. The names are separated by "~!~", and empty
        // pieces are skipped.
        mdlRaredo::BuildAutoRunFilesList(program, mdlRaredo::PlayerRunTimeFileNames(program), false);
        for (const QString& name : mdlRaredo::AutoRunFilesList.split(QStringLiteral("~!~"), Qt::SkipEmptyParts)) {
            // Copy replaces a file of the same name, so the installation's files win over those
            // the account already has.
            if (!Copy(mdlRaredo::RunTimeFileSource(program, name), account.localDataFolder + QStringLiteral("prjFiles/") + name))
                return where;
        }
        // A reader named in the options goes before the installation's own.
        if (readerPath.isEmpty())
            readerPath = mdlRaredo::ReaderProgramSource(program, QStringLiteral("StirpexLite"));
    }
    // The family-file viewer as the genealogy reader.
    const QString readers = account.localDataFolder + QStringLiteral("Readers/");
    // A reader that can't be copied isn't an error: the stub takes its place, so a mistyped
    // readerPath still gives a staged disc. With an empty path Copy isn't called and makes no
    // folder, so the account must already have "Readers".
    if (readerPath.isEmpty() || !Copy(readerPath, readers + QStringLiteral("StirpexLite"))) {
        QFile stub(readers + QStringLiteral("StirpexLite"));
        if (!stub.open(QIODevice::WriteOnly) || stub.write("#!/bin/sh\necho StirpexLite stub\n") < 0)
            return where;
    }
    // A newly written stub isn't executable. Both the stub and a real viewer get read and execute
    // for everyone and write for the owner only (0755).
    QFile::setPermissions(readers + QStringLiteral("StirpexLite"),
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::ExeOther);
    // This record ties the reader's file name to the extension "ged". The name has to stay the
    // same as that of the file put into "Readers" above.
    if (!Append(readers + QStringLiteral("readers.knvl"),
            "!~{Reader\r\n" + Field("filename", QStringLiteral("StirpexLite"))
                + Field("short description", QStringLiteral("Family file viewer"))
                + Field("extensions", QStringLiteral("ged")) + Field("use", QStringLiteral("1")) + "Reader}~!\r\n"))
        return where;
    where.staged = PublishedSample::StageProject(account, where.root, QStringLiteral("Sample Project"));
    return where;
}

} // namespace PlayerSample
