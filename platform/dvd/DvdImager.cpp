#include "DvdImager.h"

#include "FileSystem.h"
#include "MessagePump.h"
#include "ProcessRunner.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <deque>
#include <thread>

namespace cv::dvd {

namespace {

constexpr int kFrameWidth = 720;
constexpr int kSteps = 3;
const QColor kHighlight(255, 220, 0);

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

} // namespace

struct DvdImager::Shared {
    struct Step {
        float percent;
        int step;
    };
    QMutex mutex;
    std::deque<Step> steps;
    std::atomic<bool> stop {false};
    std::atomic<bool> done {false};
    bool ok = false;
    bool movieMissing = false;
    QString error;

    void Report(float percent, int step)
    {
        QMutexLocker lock(&mutex);
        steps.push_back({std::clamp(percent, 0.0f, 100.0f), step});
    }
};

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
}

int DvdImager::MenuFrameHeight(const QString& menuMovie)
{
    QFile file(cv::fs::ResolvePath(menuMovie));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(1 << 20);
    const int at = head.indexOf(QByteArray("\x00\x00\x01\xB3", 4));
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
    QString s = QStringLiteral("<dvdauthor dest=\"") + Xml(m_output + QStringLiteral("DVD")) + QStringLiteral("\">\n");
    s += QStringLiteral(" <vmgm>\n  <fpc>jump titleset 1 menu;</fpc>\n  <menus>") + video
        + QStringLiteral("</menus>\n </vmgm>\n");
    s += QStringLiteral(" <titleset>\n  <menus>\n   ") + video + QStringLiteral("\n   <pgc entry=\"root\">\n");
    for (int i = 0; i < m_job.sections.size(); ++i)
        s += QStringLiteral("    <button name=\"b%1\">jump title %1;</button>\n").arg(i + 1);
    // The menu plays again and again until a button is pressed.
    s += QStringLiteral("    <vob file=\"") + Xml(menuWithButtons) + QStringLiteral("\"/>\n");
    s += QStringLiteral("    <post>jump cell 1;</post>\n   </pgc>\n  </menus>\n  <titles>\n   ") + video
        + QStringLiteral("\n");
    for (const DvdSection& section : m_job.sections)
        s += QStringLiteral("   <pgc>\n    <vob file=\"") + Xml(cv::fs::ResolvePath(section.movie))
            + QStringLiteral("\"/>\n    <post>call menu;</post>\n   </pgc>\n");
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
    qint64 totalBytes = cv::fs::Stat(menu).size;
    for (const DvdSection& section : m_job.sections) {
        const cv::fs::Info info = cv::fs::Stat(section.movie);
        if (info.kind != cv::fs::Kind::File) {
            m_movieMissing = true;
            m_error = QStringLiteral("A DVD movie is missing: ") + section.movie;
            return false;
        }
        totalBytes += info.size;
    }
    const QString output = cv::fs::ResolvePath(m_output);
    int height = MenuFrameHeight(menu);
    if (height != 576)
        height = 480;

    // The highlight: the prepared picture beside the menu movie, else each
    // button's outline.
    QString highlight = cv::fs::ResolvePath(QFileInfo(menu).absolutePath() + QStringLiteral("/ButtonHighlight.png"));
    QImage picture;
    if (!cv::fs::IsFile(highlight) || !picture.load(highlight) || picture.size() != QSize(kFrameWidth, height)) {
        QImage outline(kFrameWidth, height, QImage::Format_ARGB32);
        outline.fill(Qt::transparent);
        QPainter p(&outline);
        p.setPen(QPen(kHighlight, 2));
        for (const DvdSection& section : m_job.sections) {
            const QRect r = SubpictureBox(section.box, height);
            p.drawRect(r.adjusted(1, 1, -1, -1));
        }
        p.end();
        highlight = output + QStringLiteral("/ButtonOutline.png");
        if (!outline.save(highlight, "PNG")) {
            m_error = QStringLiteral("The button outline could not be written: ") + highlight;
            return false;
        }
    }
    const QString subScript = output + QStringLiteral("/menu.xml");
    const QString authorScript = output + QStringLiteral("/dvdauthor.xml");
    const QString menuWithButtons = output + QStringLiteral("/MenuWithButtons.mpg");
    // Working files of this build, removed after it: written plainly, with
    // no wait for the disk (a build that breaks off writes them again).
    const auto write = [](const QString& path, const QString& text) {
        QFile file(path);
        const QByteArray bytes = text.toUtf8();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
            && file.flush();
    };
    if (!write(subScript, SubpictureScript(highlight, height))
        || !write(authorScript, AuthorScript(menuWithButtons, height))) {
        m_error = QStringLiteral("The DVD scripts could not be written in ") + output;
        return false;
    }

    shared->done = false;
    shared->ok = false;
    std::thread worker([shared, output, menu, subScript, authorScript, menuWithButtons, totalBytes] {
        // Only the programs run here; the files are looked at on the caller's
        // thread.
        ProcessRunner& runner = CurrentProcessRunner();
        QString lastError;
        const auto keep = [&lastError](const QString& line) {
            const int err = line.indexOf(QLatin1String("ERR:"));
            if (err >= 0)
                lastError = line.mid(err + 4).trimmed();
        };
        // Step 1: the highlight as the menu's subpicture.
        shared->Report(0, 1);
        static const QRegularExpression time(QStringLiteral("STAT: (\\d+):(\\d+):(\\d+)"));
        RunRequest spumux;
        spumux.process = {QStringLiteral("spumux"), {QStringLiteral("-m"), QStringLiteral("dvd"), subScript}, output};
        spumux.inputFile = menu;
        spumux.outputFile = menuWithButtons;
        ProcessOutcome out = runner.Run(
            spumux,
            [&](const QString& line) {
                keep(line);
                if (const QRegularExpressionMatch last = LastMatch(time, line); last.hasMatch()) {
                    const int s = last.captured(1).toInt() * 3600 + last.captured(2).toInt() * 60
                        + last.captured(3).toInt();
                    shared->Report(float(s) / 30.0f * 100.0f, 1);
                }
                return !shared->stop;
            },
            &shared->stop);
        bool ok = out.finished && out.exitCode == 0 && !shared->stop;
        if (!ok) {
            QMutexLocker lock(&shared->mutex);
            shared->error = shared->stop ? QStringLiteral("The build was stopped.")
                                         : QStringLiteral("spumux failed: ") + lastError;
        }
        // Steps 2 and 3: the file set, then its tables.
        if (ok) {
            shared->Report(0, 2);
            static const QRegularExpression vobu(QStringLiteral("VOBU \\d+ at (\\d+)MB"));
            static const QRegularExpression fixing(QStringLiteral("\\((\\d+)/(\\d+), (\\d+)%\\)"));
            int step = 2;
            RunRequest author;
            author.process = {QStringLiteral("dvdauthor"), {QStringLiteral("-x"), authorScript}, output};
            const double totalMb = std::max(1.0, double(totalBytes) / 1048576.0);
            out = runner.Run(
                author,
                [&](const QString& line) {
                    keep(line);
                    if (line.contains(QLatin1String("fixing VOBU")) || line.contains(QLatin1String("table of contents"))) {
                        if (step == 2)
                            shared->Report(100, 2);
                        step = 3;
                        const QRegularExpressionMatch last = LastMatch(fixing, line);
                        shared->Report(last.hasMatch() ? last.captured(3).toFloat() : 0, 3);
                    } else if (step == 2) {
                        if (const QRegularExpressionMatch last = LastMatch(vobu, line); last.hasMatch())
                            shared->Report(float(last.captured(1).toDouble() / totalMb * 100.0), 2);
                    }
                    return !shared->stop;
                },
                &shared->stop);
            ok = out.finished && out.exitCode == 0 && !shared->stop;
            if (ok) {
                shared->Report(100, 3);
            } else {
                QMutexLocker lock(&shared->mutex);
                shared->error = shared->stop ? QStringLiteral("The build was stopped.")
                                             : QStringLiteral("dvdauthor failed: ") + lastError;
            }
        }
        {
            QMutexLocker lock(&shared->mutex);
            shared->ok = ok;
        }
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
        CurrentMessagePump().Wait(10);
        deliver();
    }
    worker.join();
    deliver();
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
    for (const char* name : {"menu.xml", "dvdauthor.xml", "MenuWithButtons.mpg", "ButtonOutline.png"}) {
        const QString path = output + QLatin1Char('/') + QLatin1String(name);
        if (cv::fs::IsFile(path))
            cv::fs::RemoveFile(path);
    }
}

} // namespace cv::dvd
