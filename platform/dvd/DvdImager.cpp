#include "DvdImager.h"

#include "ButtonOutline.h"
#include "FileSystem.h"
#include "MenuSplice.h"
#include "MessagePump.h"
#include "ProcessRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cv::dvd {

namespace {

constexpr int kFrameWidth = 720;
constexpr int kSteps = 3;

QString Xml(const QString& text) { return text.toHtmlEscaped(); }

QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// The button as spumux takes it: inside the frame, at least two pixels each
// way, with even top and bottom lines (odd ones show badly on TV sets).
QRect SubpictureBox(const QRect& box, int frameHeight)
{
    int x0 = std::clamp(box.left(), 0, kFrameWidth - 2);
    int y0 = std::clamp(box.top(), 0, frameHeight - 2) & ~1;
    int x1 = std::clamp(box.left() + std::max(box.width(), 2), x0 + 2, kFrameWidth);
    int y1 = std::clamp(box.top() + std::max(box.height(), 2), y0 + 2, frameHeight);
    y1 &= ~1;
    if (y1 <= y0)
        y1 = y0 + 2;
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// The programs print several progress reports on one line; the last counts.
QRegularExpressionMatch LastMatch(const QRegularExpression& pattern, const QString& line)
{
    QRegularExpressionMatch last;
    for (const QRegularExpressionMatch& m : pattern.globalMatch(line))
        last = m;
    return last;
}

// Keeps the message of a program's error line.
void KeepError(QString& lastError, const QString& line)
{
    const int err = line.indexOf(QLatin1String("ERR:"));
    if (err >= 0)
        lastError = line.mid(err + 4).trimmed();
}

// A named pipe in place of the menu with its buttons; false where the folder
// cannot hold one.
bool MakePipe(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    return ::mkfifo(name.constData(), 0600) == 0;
}

void RemovePipe(const QString& path)
{
    ::unlink(QFile::encodeName(path).constData());
}

// Writes the file into the pipe once its reader has opened it. False when
// the reader went away before the end, or never came (readerGone turned
// true first), or halt was set.
bool FeedPipe(const QString& file, const QString& pipe, const std::atomic<bool>& readerGone,
    const std::atomic<bool>& halt)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray name = QFile::encodeName(pipe);
    int fd = -1;
    while (fd < 0) {
        // Without a reader the pipe cannot be opened for writing yet.
        fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            break;
        if ((errno != ENXIO && errno != EINTR) || readerGone || halt)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A larger pipe hands the menu over in fewer turns (the kernel may give
    // less; any size works).
    ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    // A reader that dies makes the write fail instead of ending this process.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    bool ok = true;
    QByteArray block(1 << 20, Qt::Uninitialized);
    while (ok && !halt) {
        const qint64 got = in.read(block.data(), block.size());
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        for (qint64 at = 0; ok && at < got;) {
            const ssize_t put = ::write(fd, block.constData() + at, size_t(got - at));
            if (put > 0)
                at += put;
            else if (put < 0 && errno != EINTR)
                ok = false;
        }
    }
    ::close(fd);
    const timespec none {0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) == SIGPIPE) { }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return ok && !halt;
}

} // namespace

struct DvdImager::Shared {
    struct Step {
        float percent;
        int step;
    };
    QMutex mutex;
    std::deque<Step> steps;
    std::atomic<bool> stop {false};
    // Set by a stop and by a failed menu: dvdauthor, which may be waiting
    // for the menu, is ended too.
    std::atomic<bool> halt {false};
    std::atomic<bool> done {false};
    bool ok = false;
    QString error;
    // This build's dvdauthor run: its last error line, whether it succeeded,
    // whether it has ended, and whether the menu step is over (its progress
    // is shown only after that).
    QString authorError;
    bool authorOk = false;
    std::atomic<bool> authorEnded {false};
    std::atomic<bool> menuStepOver {false};

    void Report(float percent, int step)
    {
        QMutexLocker lock(&mutex);
        steps.push_back({std::clamp(percent, 0.0f, 100.0f), step});
    }

    // Steps 2 and 3: dvdauthor writes the titles, then the tables and the
    // menu; titleBytes is the size of the titles' movies.
    void RunAuthor(const QString& output, const QString& script, qint64 titleBytes);
};

void DvdImager::Shared::RunAuthor(const QString& output, const QString& script, qint64 titleBytes)
{
    static const QRegularExpression vobu(QStringLiteral("VOBU \\d+ at (\\d+)MB"));
    static const QRegularExpression fixing(QStringLiteral("\\((\\d+)/(\\d+), (\\d+)%\\)"));
    int step = 2;
    bool tables = false;
    bool reported = false;
    const auto report = [&](float percent, int at) {
        if (!menuStepOver)
            return;
        if (!reported && at == 3)
            Report(100, 2);
        reported = true;
        Report(percent, at);
    };
    RunRequest author;
    author.process = {QStringLiteral("dvdauthor"), {QStringLiteral("-x"), script}, output};
    const double titleMb = std::max(1.0, double(titleBytes) / 1048576.0);
    const ProcessOutcome out = CurrentProcessRunner().Run(
        author,
        [&](const QString& line) {
            KeepError(authorError, line);
            if (line.contains(QLatin1String("table of contents")))
                tables = true;
            if (line.contains(QLatin1String("fixing VOBU")) || tables) {
                // The titles' VOBUs are fixed first, the menu's after the
                // table of contents.
                step = 3;
                if (const QRegularExpressionMatch last = LastMatch(fixing, line); last.hasMatch()) {
                    const float p = last.captured(3).toFloat();
                    report(tables ? 80 + p / 5 : p * 4 / 5, 3);
                }
            } else if (step == 2) {
                if (const QRegularExpressionMatch last = LastMatch(vobu, line); last.hasMatch())
                    report(float(last.captured(1).toDouble() / titleMb * 100.0), 2);
            }
            return !halt;
        },
        &halt);
    authorOk = out.finished && out.exitCode == 0 && !halt;
    authorEnded = true;
}

DvdImager::DvdImager() : m_shared(std::make_shared<Shared>()) { }
DvdImager::~DvdImager() { Stop(); }

void DvdImager::NewJob()
{
    m_job = DvdJob();
    m_output.clear();
    m_menu.clear();
    m_error.clear();
    m_movieMissing = false;
}

void DvdImager::Prepare()
{
    m_shared = std::make_shared<Shared>();
}

bool DvdImager::LoadJob(const QString& jobFile)
{
    m_error.clear();
    if (!DvdJob::Read(jobFile, m_job, &m_error))
        return false;
    if (m_menu.isEmpty())
        m_menu = m_job.menuMovie;
    return true;
}

void DvdImager::SetOutputFolder(const QString& folder) { m_output = WithSlash(folder); }
void DvdImager::SetMenuMovie(const QString& path) { m_menu = path; }

bool DvdImager::Stopped() const { return m_shared->stop.load(); }

void DvdImager::Stop()
{
    m_shared->stop = true;
    m_shared->halt = true;
}

int DvdImager::MenuFrameHeight(const QString& menuMovie)
{
    QFile file(cv::fs::ResolvePath(menuMovie));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // The header comes early; more of the file is read only while it is
    // not found.
    QByteArray head;
    qsizetype at = -1;
    while (head.size() < (1 << 20)) {
        const QByteArray more = file.read(64 << 10);
        if (more.isEmpty())
            break;
        head += more;
        at = head.indexOf(QByteArray("\x00\x00\x01\xB3", 4));
        if (at >= 0 && at + 7 <= head.size())
            break;
    }
    if (at < 0 || at + 7 > head.size())
        return 0;
    const auto b = [&](int i) { return int(uchar(head[at + 4 + i])); };
    return ((b(1) & 0x0F) << 8) | b(2);
}

QString DvdImager::SubpictureScript(const QString& highlightPicture, int frameHeight) const
{
    QString s = QStringLiteral("<subpictures>\n <stream>\n  <spu start=\"00:00:00.00\" force=\"yes\" highlight=\"")
        + Xml(highlightPicture) + QStringLiteral("\" select=\"") + Xml(highlightPicture) + QStringLiteral("\">\n");
    for (int i = 0; i < m_job.sections.size(); ++i) {
        const QRect r = SubpictureBox(m_job.sections[i].box, frameHeight);
        s += QStringLiteral("   <button name=\"b%1\" x0=\"%2\" y0=\"%3\" x1=\"%4\" y1=\"%5\"")
                 .arg(i + 1)
                 .arg(r.left())
                 .arg(r.top())
                 .arg(r.right() + 1)
                 .arg(r.bottom() + 1);
        // The arrow keys go round the buttons in their order.
        const int count = int(m_job.sections.size());
        s += QStringLiteral(" up=\"b%1\" down=\"b%2\" left=\"b%1\" right=\"b%2\"/>\n")
                 .arg((i + count - 1) % count + 1)
                 .arg((i + 1) % count + 1);
    }
    s += QStringLiteral("  </spu>\n </stream>\n</subpictures>\n");
    return s;
}

QString DvdImager::AuthorScript(const QString& menuWithButtons, int frameHeight) const
{
    const QString format = frameHeight == 576 ? QStringLiteral("pal") : QStringLiteral("ntsc");
    const QString video = QStringLiteral("<video format=\"") + format + QStringLiteral("\" aspect=\"4:3\"/>");
    // The menu is the disc's title menu, which dvdauthor writes after the
    // titles: so the titles can be written while the menu's subpicture is
    // still being made. The disc starts with it, each title returns to it,
    // and the remote's Menu key leads to it from a title too.
    const QString toMenu = QStringLiteral("vmgm menu entry title;");
    QString s = QStringLiteral("<dvdauthor dest=\"") + Xml(m_output + QStringLiteral("DVD")) + QStringLiteral("\">\n");
    s += QStringLiteral(" <vmgm>\n  <fpc>jump ") + toMenu + QStringLiteral("</fpc>\n  <menus>\n   ") + video
        + QStringLiteral("\n   <pgc entry=\"title\">\n");
    for (int i = 0; i < m_job.sections.size(); ++i)
        s += QStringLiteral("    <button name=\"b%1\">jump title %1;</button>\n").arg(i + 1);
    // The menu plays again and again until a button is pressed.
    s += QStringLiteral("    <vob file=\"") + Xml(menuWithButtons) + QStringLiteral("\"/>\n");
    s += QStringLiteral("    <post>jump cell 1;</post>\n   </pgc>\n  </menus>\n </vmgm>\n");
    s += QStringLiteral(" <titleset>\n  <menus>\n   ") + video + QStringLiteral("\n   <pgc entry=\"root\"><pre>jump ") + toMenu
        + QStringLiteral("</pre></pgc>\n  </menus>\n  <titles>\n   ") + video + QStringLiteral("\n");
    for (const DvdSection& section : m_job.sections)
        s += QStringLiteral("   <pgc>\n    <vob file=\"") + Xml(cv::fs::ResolvePath(section.movie))
            + QStringLiteral("\"/>\n    <post>call ") + toMenu + QStringLiteral("</post>\n   </pgc>\n");
    s += QStringLiteral("  </titles>\n </titleset>\n</dvdauthor>\n");
    return s;
}

bool DvdImager::Build()
{
    m_error.clear();
    m_movieMissing = false;
    auto shared = m_shared;
    if (shared->stop) {
        m_error = QStringLiteral("The build was stopped.");
        return false;
    }
    const QString menu = cv::fs::ResolvePath(m_menu);
    if (m_output.isEmpty() || !cv::fs::IsFile(menu)) {
        m_error = QStringLiteral("The menu movie is missing: ") + m_menu;
        return false;
    }
    if (m_job.sections.isEmpty()) {
        m_error = QStringLiteral("The DVD menu has no buttons.");
        return false;
    }
    // The titles' size, for dvdauthor's progress through them.
    qint64 titleBytes = 0;
    for (const DvdSection& section : m_job.sections) {
        const cv::fs::Info info = cv::fs::Stat(section.movie);
        if (info.kind != cv::fs::Kind::File) {
            m_movieMissing = true;
            m_error = QStringLiteral("A DVD movie is missing: ") + section.movie;
            return false;
        }
        titleBytes += info.size;
    }
    const QString output = cv::fs::ResolvePath(m_output);
    int height = MenuFrameHeight(menu);
    if (height != 576)
        height = 480;

    const QString subScript = output + QStringLiteral("/menu.xml");
    const QString authorScript = output + QStringLiteral("/dvdauthor.xml");
    const QString menuWithButtons = output + QStringLiteral("/MenuWithButtons.mpg");
    // dvdauthor reads the menu through a pipe where the folder can hold one,
    // so that it writes the titles while the menu is made; else it reads the
    // finished file.
    const QString menuPipe = output + QStringLiteral("/MenuWithButtons.pipe");
    const bool piped = m_menuThroughPipe && MakePipe(menuPipe);
    // Working files of this build, removed after it: written plainly, with
    // no wait for the disk (a build that breaks off writes them again).
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        const QByteArray bytes = text.toUtf8();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
            && file.flush();
    };
    if (!write(authorScript, AuthorScript(piped ? menuPipe : menuWithButtons, height))) {
        m_error = QStringLiteral("The DVD scripts could not be written in ") + output;
        return false;
    }

    shared->done = false;
    shared->ok = false;
    shared->halt = shared->stop.load();
    shared->authorError.clear();
    shared->authorOk = false;
    shared->authorEnded = false;
    shared->menuStepOver = false;
    std::thread author;
    if (piped)
        author = std::thread([shared, output, authorScript, titleBytes] { shared->RunAuthor(output, authorScript, titleBytes); });
    // What goes wrong before spumux runs ends dvdauthor too.
    const auto failEarly = [&](const QString& error) {
        m_error = error;
        shared->halt = true;
        if (author.joinable())
            author.join();
        if (piped)
            RemovePipe(menuPipe);
        return false;
    };

    // The highlight: the prepared picture beside the menu movie, else each
    // button's outline.
    QString highlight = cv::fs::ResolvePath(QFileInfo(menu).absolutePath() + QStringLiteral("/ButtonHighlight.png"));
    QImage picture;
    if (!cv::fs::IsFile(highlight) || !picture.load(highlight) || picture.size() != QSize(kFrameWidth, height)) {
        QList<QRect> boxes;
        for (const DvdSection& section : m_job.sections)
            boxes.append(SubpictureBox(section.box, height));
        highlight = output + QStringLiteral("/ButtonOutline.png");
        if (!ButtonOutline::Write(boxes, QSize(kFrameWidth, height), highlight))
            return failEarly(QStringLiteral("The button outline could not be written: ") + highlight);
    }
    if (!write(subScript, SubpictureScript(highlight, height)))
        return failEarly(QStringLiteral("The DVD scripts could not be written in ") + output);

    // spumux gets the menu's first packs only when the rest can be copied
    // after its output with the same result (see MenuSplice).
    const QString menuHead = output + QStringLiteral("/MenuHead.mpg");
    qint64 headLength = MenuSplice::HeadLength(menu);
    if (headLength > 0) {
        QFile from(menu);
        QFile to(menuHead);
        const QByteArray head = from.open(QIODevice::ReadOnly) ? from.read(headLength) : QByteArray();
        if (head.size() != headLength || !to.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || to.write(head) != headLength || !to.flush())
            headLength = 0;
    }

    std::thread worker([shared, output, menu, menuHead, headLength, subScript, authorScript, menuWithButtons,
                           menuPipe, piped, titleBytes, author = std::move(author)]() mutable {
        // Step 1: the highlight as the menu's subpicture.
        shared->Report(0, 1);
        QString spumuxError;
        static const QRegularExpression time(QStringLiteral("STAT: (\\d+):(\\d+):(\\d+)"));
        const auto runSpumux = [&](const QString& input) {
            RunRequest spumux;
            spumux.process = {QStringLiteral("spumux"), {QStringLiteral("-m"), QStringLiteral("dvd"), subScript}, output};
            spumux.inputFile = input;
            spumux.outputFile = menuWithButtons;
            const ProcessOutcome done = CurrentProcessRunner().Run(
                spumux,
                [&](const QString& line) {
                    KeepError(spumuxError, line);
                    if (const QRegularExpressionMatch last = LastMatch(time, line); last.hasMatch()) {
                        const int s = last.captured(1).toInt() * 3600 + last.captured(2).toInt() * 60
                            + last.captured(3).toInt();
                        shared->Report(float(s) / 30.0f * 100.0f, 1);
                    }
                    return !shared->stop;
                },
                &shared->stop);
            return done.finished && done.exitCode == 0 && !shared->stop;
        };
        bool menuOk = runSpumux(headLength > 0 ? menuHead : menu);
        // Where the head could not be finished the same way, spumux reads
        // the whole menu after all.
        if (menuOk && headLength > 0 && !MenuSplice::AppendRest(menu, headLength, menuWithButtons))
            menuOk = runSpumux(menu);
        if (menuOk) {
            shared->Report(100, 1);
            shared->menuStepOver = true;
        } else {
            // dvdauthor may be waiting for the menu: it is ended.
            shared->halt = true;
        }
        bool fed = true;
        if (piped) {
            if (menuOk)
                fed = FeedPipe(menuWithButtons, menuPipe, shared->authorEnded, shared->halt);
            if (!fed)
                shared->halt = true;
            author.join();
        } else if (menuOk) {
            shared->RunAuthor(output, authorScript, titleBytes);
        }

        const bool ok = menuOk && fed && shared->authorOk;
        if (ok)
            shared->Report(100, 3);
        QMutexLocker lock(&shared->mutex);
        if (shared->stop)
            shared->error = QStringLiteral("The build was stopped.");
        else if (!menuOk)
            shared->error = QStringLiteral("spumux failed: ") + spumuxError;
        else if (!ok)
            shared->error = QStringLiteral("dvdauthor failed: ")
                + (shared->authorError.isEmpty() && !fed ? QStringLiteral("it did not read the whole menu")
                                                         : shared->authorError);
        shared->ok = ok;
        shared->done = true;
    });

    const auto deliver = [this, shared] {
        std::deque<Shared::Step> steps;
        {
            QMutexLocker lock(&shared->mutex);
            steps.swap(shared->steps);
        }
        for (const Shared::Step& s : steps)
            if (m_onStep)
                m_onStep(s.percent, s.step, kSteps);
    };
    // The caller's windows go on working while the programs run.
    while (!shared->done) {
        CurrentMessagePump().Wait(2);
        deliver();
    }
    worker.join();
    deliver();
    if (piped)
        RemovePipe(menuPipe);
    QMutexLocker lock(&shared->mutex);
    m_error = shared->error;
    // The file set is there only when dvdauthor wrote its table of contents.
    if (shared->ok && !cv::fs::IsFile(output + QStringLiteral("/DVD/VIDEO_TS/VIDEO_TS.IFO"))) {
        m_error = QStringLiteral("dvdauthor wrote no VIDEO_TS.IFO in ") + output;
        return false;
    }
    return shared->ok;
}

void DvdImager::FinishBuild()
{
    if (m_output.isEmpty())
        return;
    const QString output = cv::fs::ResolvePath(m_output);
    for (const char* name : {"menu.xml", "dvdauthor.xml", "MenuHead.mpg", "MenuWithButtons.mpg", "ButtonOutline.png"}) {
        const QString path = output + QLatin1Char('/') + QLatin1String(name);
        if (cv::fs::IsFile(path))
            cv::fs::RemoveFile(path);
    }
}

} // namespace cv::dvd
