/*
 * Turns the menu's button list into the imager's job file and drives the imager through one build
 * in numbered steps. Run loads ButtonInfo.knvl, has IniText write it as ini sections, hands the
 * saved file to the imager, clears the work folder, builds and then writes the stamp. m_step is
 * set ahead of each piece of work, so after a failure it still names the step that was under way.
 * Cancel sets a flag that Run reads around the build and also stops the imager. Progress reports
 * pass through StepPercent and StepText on their way to the caller.
 */
#include "VideoDvdAuthoring.h"

#include "DvdImager.h"
#include "FileSystem.h"
#include "mdlFileFormat.h"
#include "mdlKNVL.h"

#include <algorithm>
#include <limits>

namespace {

// A coordinate of the button list: the whole number before any ".", with
// its sign; a number that does not fit is taken at the nearest end.
qint64 Coordinate(const QString& text, qint64 fallback)
{
    const QString t = text.trimmed();
    QString digits;
    bool negative = false;
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    // Other characters before the point are skipped, not treated as an end: "12.7" gives 12,
    // "1,200" gives 1200 and "abc" gives 0. The fallback is only for blank text.
    for (; i < t.size() && t[i] != QLatin1Char('.'); ++i)
        if (t[i].isDigit())
            digits += t[i];
    if (digits.isEmpty())
        return t.isEmpty() ? fallback : 0;
    bool ok = false;
    // Twelve digits fit easily in 64 bits, so a very long number cannot overflow; it stays far
    // outside the frame and the caller's clamp brings it to an edge.
    qint64 v = digits.left(12).toLongLong(&ok);
    if (!ok)
        v = 0;
    return negative ? -v : v;
}

QString Slashed(QString folder)
{
    // An empty folder stays empty, since a slash added to it would name the root of the file
    // system.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString VideoDvdAuthoring::IniText(const QString& buttonInfo, const QString& menuMovie, const QString& filesFolder,
    int frameHeight)
{
    const ParsedRecord list = mdlFileFormat::ParseRecord(buttonInfo);
    QString s = QStringLiteral("[Infos]\r\nSelections=") + QString::number(list.ObjectCount)
        + QStringLiteral("\r\nmenu=") + menuMovie + QStringLiteral("\r\n\r\n");
    QList<ParsedRecord> buttons;
    QList<int> numbers;
    for (qsizetype i = 0; i < list.ObjectCount; ++i) {
        buttons.append(mdlFileFormat::ParseRecord(list.ObjectBodies[i]));
        const qint64 n = Coordinate(mdlFileFormat::GetField(buttons.last(), QStringLiteral("dvd movie number"), QStringLiteral("1")), 1);
        // The clamp comes before the narrowing to int, and it keeps every button in the output:
        // the loop below visits only 1 to 9, so a button numbered 12 is written as 9 and one
        // numbered 0 as 1.
        numbers.append(int(std::clamp<qint64>(n, 1, 9)));
    }
    const qint64 frameWidth = 720;
    // Sections are written in order of movie number, and buttons with equal numbers keep their
    // list order.
    for (int n = 1; n <= 9; ++n) {
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            if (numbers[i] != n)
                continue;
            const ParsedRecord& b = buttons[i];
            const auto field = [&](const char* name) {
                return Coordinate(mdlFileFormat::GetField(b, QLatin1String(name), QStringLiteral("100")), 100);
            };
            // Each rectangle is held inside the frame, two pixels clear of its
            // right and bottom edges.
            const qint64 width = std::clamp<qint64>(field("width"), 0, frameWidth - 2);
            const qint64 height = std::clamp<qint64>(field("height"), 0, frameHeight - 2);
            // The size is limited first because the room left for the position depends on it, and
            // a width of at most 718 keeps this upper bound from going below 0. For example left
            // 700 with width 100 becomes left 618, and the right edge lands on 718.
            const qint64 left = std::clamp<qint64>(field("left"), 0, frameWidth - 2 - width);
            const qint64 top = std::clamp<qint64>(field("top"), 0, frameHeight - 2 - height);
            s += QStringLiteral("[%1]\r\n").arg(n - 1);
            s += QStringLiteral("TopLeft=%1,%2\r\n").arg(left).arg(top);
            s += QStringLiteral("RightBottom=%1,%2\r\n").arg(left + width).arg(top + height);
            s += QStringLiteral("Width=%1\r\n").arg(width);
            s += QStringLiteral("Height=%1\r\n").arg(height);
            s += QStringLiteral("file=") + filesFolder
                + mdlFileFormat::GetField(b, QStringLiteral("filename"), QString()).replace(QLatin1Char('\\'), QLatin1Char('/'))
                + QStringLiteral("\r\n");
            s += QStringLiteral("LineWidth=0\r\n\r\n");
        }
    }
    // Saving adds one more line end.
    s.chop(2);
    return s;
}

float VideoDvdAuthoring::StepPercent(float current, float stepPercent, int step, int stepCount)
{
    if (stepCount <= 0)
        return current;
    // The two extra shares keep the bar short of its end while the imager reports. With 8 steps,
    // step 3 at 50 percent gives 20 + 5 = 25, and step 8 at 100 percent gives 70 + 10 = 80.
    return float(step - 1) / float(stepCount + 2) * 100.0f + stepPercent / float(stepCount + 2);
}

QString VideoDvdAuthoring::StepText(int step)
{
    return QStringLiteral("Please wait...Preparing DVD (Step ") + QString::number(step) + QStringLiteral(")");
}

VideoDvdAuthoring::VideoDvdAuthoring(cv::dvd::DvdImager& imager) : m_imager(imager) { }

void VideoDvdAuthoring::Cancel()
{
    // The flag is set before the imager is stopped, so that a build ended by this Stop is reported
    // by Run as cancelled and not as failed. Run clears the flag when it starts, so a press before
    // that has no effect.
    m_cancelPressed = true;
    m_imager.Stop();
}

VideoDvdAuthoring::Outcome VideoDvdAuthoring::Run(const Folders& f, bool pal, const Callbacks& callbacks)
{
    m_error.clear();
    float percent = 0;
    // Leaves m_step alone, so FailedStep and ErrorText describe the same failure.
    const auto fail = [this](Outcome o, const QString& text) {
        m_error = text;
        return o;
    };
    // Steps 1 to 4.
    m_step = 1;
    m_cancelPressed = false;
    m_step = 2;
    m_imager.OnStep([&](float stepPercent, int step, int count) {
        percent = StepPercent(percent, stepPercent, step, count);
        if (callbacks.progress)
            callbacks.progress(percent, StepText(step));
    });
    m_step = 3;
    m_imager.NewJob();
    m_step = 4;
    m_imager.Prepare();
    // Step 5: the job file.
    m_step = 5;
    const QString movieFolder = Slashed(f.movie);
    const QString menuMovie = movieFolder + QStringLiteral("DVDMenu.mpg");
    const QString ini = Slashed(f.temp) + QStringLiteral("dvd.ini");
    mdlKNVL::DeleteFiles(Slashed(f.temp), QStringLiteral("dvd.ini"));
    const QString buttonInfo = mdlFileFormat::LoadFile(movieFolder + QStringLiteral("ButtonInfo.knvl"));
    // Empty text counts as a failure, so a list without buttons does not reach the imager either.
    if (buttonInfo.isEmpty())
        return fail(Outcome::OtherError, QStringLiteral("The DVD menu's button list could not be read."));
    cv::fs::MakeFolders(f.temp);
    if (!mdlFileFormat::SaveFile(ini, IniText(buttonInfo, menuMovie, Slashed(f.files), pal ? 576 : 480)))
        return fail(Outcome::OtherError, QStringLiteral("The DVD job file could not be written: ") + ini);
    // Step 6.
    m_step = 6;
    if (!m_imager.LoadJob(ini))
        return fail(Outcome::OtherError, m_imager.LastError());
    // Step 7: the old file set and its stamp go.
    m_step = 7;
    const QString work = Slashed(f.work);
    const QString stamp = Slashed(f.data) + QStringLiteral("DVDBurned.stamp");
    if (cv::fs::IsFile(stamp) && !cv::fs::RemoveFile(stamp).ok)
        return fail(Outcome::WorkFolderFailed, QStringLiteral("The stamp could not be removed: ") + stamp);
    // Only files are removed, folder by folder; the folders themselves stay. By now the stamp is
    // gone, so stopping halfway leaves no stamp beside an incomplete file set.
    for (const char* below : {"", "DVD/", "DVD/AUDIO_TS/", "DVD/VIDEO_TS/"}) {
        const QString folder = work + QLatin1String(below);
        const cv::fs::Listing files = cv::fs::List(folder, QStringLiteral("*.*"), cv::fs::ListFlag::Files);
        for (const cv::fs::Entry& e : files.entries)
            if (!cv::fs::RemoveFile(folder + e.name).ok)
                return fail(Outcome::WorkFolderFailed, QStringLiteral("Could not delete ") + folder + e.name);
    }
    // Step 8.
    m_step = 8;
    if (!cv::fs::MakeFolders(work).ok)
        return fail(Outcome::WorkFolderFailed, QStringLiteral("The DVD work folder could not be made: ") + work);
    // Steps 9 and 10.
    m_step = 9;
    m_imager.SetOutputFolder(work);
    m_step = 10;
    m_imager.SetMenuMovie(menuMovie);
    // Step 11: the build.
    m_step = 11;
    // A cancel pressed during the earlier steps is caught here, and Build is then not called at
    // all.
    const bool built = !m_cancelPressed && m_imager.Build();
    if (!built) {
        // The error text is copied before Stop, so it does not depend on what Stop does to the
        // imager's state. A cancel takes precedence over a missing movie in the outcome below.
        m_error = m_imager.LastError();
        m_imager.Stop();
        if (m_cancelPressed)
            return Outcome::Cancelled;
        return m_imager.MovieMissing() ? Outcome::MovieMissing : Outcome::BuildFailed;
    }
    // Steps 12 to 15.
    m_step = 12;
    m_imager.FinishBuild();
    m_step = 13;
    m_imager.Stop();
    // A cancel that arrives while the build is being finished still counts: Run returns without a
    // stamp, although the files may all be there.
    if (m_cancelPressed)
        return Outcome::Cancelled;
    m_step = 14;
    m_step = 15;
    if (callbacks.progress)
        callbacks.progress(0, QStringLiteral("Please wait..."));
    // Step 16: the stamp names the project whose file set is now there.
    m_step = 16;
    // The project path is stored in upper case with a line end, so whoever compares the stamp must
    // bring its own path to the same form.
    if (!cv::fs::WriteWholeFile(stamp, (f.project.toUpper() + QStringLiteral("\r\n")).toUtf8()).ok)
        return fail(Outcome::WorkFolderFailed, QStringLiteral("The stamp could not be written: ") + stamp);
    return Outcome::Ready;
}
