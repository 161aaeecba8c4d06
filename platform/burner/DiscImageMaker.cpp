#include "DiscImageMaker.h"

#include "DiscBurner.h"
#include "ProcessRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>

// The image is read from libisofs' own copy of the data source interface;
// libburn's headers stay with the drive code.
#define LIBISOFS_WITHOUT_LIBBURN
#include <libisofs/libisofs.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace cv {

namespace {

// The data source is read in pieces of whole blocks, never past the image's
// end (a read of more than is left loses the short last piece); each read
// takes a lock and wakes the maker's thread, so the pieces are large.
constexpr int kBlock = 2048;
constexpr int kWriteBlocks = 32;

void InitIsofs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        iso_init();
        iso_set_local_charset(const_cast<char*>("UTF-8"), 0);
        iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                const_cast<char*>("corvanta"));
    });
}

QString IsoError(const char* what, int rc)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(iso_error_to_msg(rc)));
}

IsoDir* FindOrMakeDir(IsoImage* image, IsoDir* root, const QString& folder, int* rc)
{
    IsoDir* dir = root;
    if (folder.isEmpty())
        return dir;
    for (const QString& c : folder.split(QLatin1Char('/'))) {
        IsoNode* node = nullptr;
        const QByteArray name = c.toUtf8();
        if (iso_image_dir_get_node(image, dir, name.constData(), &node, 0) == 1 && iso_node_get_type(node) == LIBISO_DIR) {
            dir = reinterpret_cast<IsoDir*>(node);
            continue;
        }
        IsoDir* made = nullptr;
        *rc = iso_image_add_new_dir(image, dir, name.constData(), &made);
        if (*rc < 0)
            return nullptr;
        iso_node_set_permissions(reinterpret_cast<IsoNode*>(made), 0555);
        dir = made;
    }
    return dir;
}

// "YYYYMMDDhhmmss00", the volume times libisofs writes exactly.
QByteArray VolumeStamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "00";
}

// Runs a tool on this (worker) thread: a stop kills it, and its "NN.NN% done"
// lines are the job's progress.
QString RunTool(const ProcessRequest& request, int timeoutMs, const ImageJob* job = nullptr,
                ProcessOutcome* outcome = nullptr)
{
    RunRequest run;
    run.process = request;
    run.timeoutMs = timeoutMs;
    static const QRegularExpression percent(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)% done"));
    const ProcessOutcome out = CurrentProcessRunner().Run(
        run,
        [job](const QString& line) {
            if (job && job->progress) {
                const QRegularExpressionMatch m = percent.match(line);
                if (m.hasMatch())
                    job->progress(m.captured(1).toFloat());
            }
            return true;
        },
        job ? job->aborted : nullptr);
    if (outcome)
        *outcome = out;
    if (!out.started)
        return QStringLiteral("%1 could not be started.").arg(request.program);
    if (job && job->aborted && job->aborted->load())
        return QStringLiteral("Stopped by the user.");
    if (!out.finished || out.exitCode != 0) {
        // The tool's own words, without its progress lines.
        QStringList said;
        for (const QString& line : QString::fromLocal8Bit(out.errorOutput).split(QRegularExpression(QStringLiteral("[\\r\\n]+"))))
            if (!line.trimmed().isEmpty() && !percent.match(line).hasMatch())
                said << line.trimmed();
        QString text = said.mid(qMax(0, int(said.size()) - 3)).join(QLatin1Char(' '));
        if (text.isEmpty())
            text = QString::fromLocal8Bit(out.output).trimmed();
        if (text.isEmpty())
            text = QStringLiteral("%1 failed.").arg(request.program);
        return text;
    }
    return {};
}

const DiscProject::File* OnlyMovie(const DiscProject& project)
{
    for (const DiscProject::File& f : project.Files())
        if (f.movie)
            return &f;
    return project.Files().isEmpty() ? nullptr : &project.Files().front();
}

} // namespace

QString WriteIsoImage(const DiscProject& project, const ImageJob& job, const QString& imagePath)
{
    InitIsofs();
    const QByteArray label = job.volumeLabel.toUtf8();
    IsoImage* image = nullptr;
    int rc = iso_image_new(label.constData(), &image);
    if (rc < 0)
        return IsoError("iso_image_new", rc);
    struct ImageRef {
        IsoImage* p;
        ~ImageRef() { iso_image_unref(p); }
    } imageRef{image};
    iso_tree_set_follow_symlinks(image, 1);
    iso_image_set_ignore_aclea(image, 3);
    iso_image_set_truncate_mode(image, 1, 255);
    IsoDir* root = iso_image_get_root(image);
    const time_t stamp = job.time.isValid() ? time_t(job.time.toSecsSinceEpoch()) : time_t(0);
    iso_node_set_permissions(reinterpret_cast<IsoNode*>(root), 0555);

    // Each folder is looked up once, not once per file: a folder's lookup
    // walks its siblings.
    QHash<QString, IsoDir*> dirs;
    const auto dirOf = [&](const QString& folder) {
        IsoDir*& dir = dirs[folder];
        if (!dir)
            dir = FindOrMakeDir(image, root, folder, &rc);
        return dir;
    };
    for (const QString& folder : project.Folders()) {
        if (!dirOf(folder))
            return IsoError("folder", rc) + QStringLiteral(" (%1)").arg(folder);
    }
    for (const DiscProject::File& f : project.Files()) {
        IsoDir* dir = dirOf(f.folder);
        if (!dir)
            return IsoError("folder", rc) + QStringLiteral(" (%1)").arg(f.folder);
        // libisofs looks at the file as it adds it: that look is the only one.
        IsoNode* node = nullptr;
        const QByteArray name = f.name.toUtf8();
        const QByteArray source = QFile::encodeName(f.source);
        rc = iso_tree_add_new_node(image, dir, name.constData(), source.constData(), &node);
        if (rc == int(ISO_FILE_DOESNT_EXIST) || (rc >= 0 && iso_node_get_type(node) != LIBISO_FILE))
            return QStringLiteral("The file %1 is missing.").arg(f.source);
        if (rc < 0)
            return IsoError("file", rc) + QStringLiteral(" (%1)").arg(f.source);
    }

    IsoWriteOpts* opts = nullptr;
    rc = iso_write_opts_new(&opts, 0);
    if (rc < 0)
        return IsoError("iso_write_opts_new", rc);
    struct OptsRef {
        IsoWriteOpts* p;
        ~OptsRef() { iso_write_opts_free(p); }
    } optsRef{opts};
    iso_write_opts_set_iso_level(opts, 3);
    iso_write_opts_set_rockridge(opts, 1);
    iso_write_opts_set_joliet(opts, job.joliet ? 1 : 0);
    iso_write_opts_set_joliet_longer_paths(opts, 1);
    iso_write_opts_set_joliet_long_names(opts, 1);
    // Joliet names exactly as on disk: no ";1", no dot added to a name
    // without an extension.
    iso_write_opts_set_omit_version_numbers(opts, 2);
    iso_write_opts_set_no_force_dots(opts, 2);
    iso_write_opts_set_allow_deep_paths(opts, 1);
    // No file serial numbers: libisofs numbers directories in the order of
    // their memory addresses, so the same project would give other bytes on
    // each run. Without them (Rock Ridge 1.10 PX entries, as mkisofs writes)
    // a reader numbers the files by where their records stand, which the
    // project alone decides.
    iso_write_opts_set_hardlinks(opts, 0);
    iso_write_opts_set_rrip_version_1_10(opts, 1);
    iso_write_opts_set_rrip_1_10_px_ino(opts, 0);
    iso_write_opts_set_aaip(opts, 0);
    iso_write_opts_set_always_gmt(opts, 1);
    // Modes as on disk, owners root; every time is the job's time.
    iso_write_opts_set_replace_mode(opts, 0, 0, 2, 2);
    iso_write_opts_set_default_uid(opts, 0);
    iso_write_opts_set_default_gid(opts, 0);
    iso_write_opts_set_replace_timestamps(opts, 2);
    iso_write_opts_set_default_timestamp(opts, stamp);
    iso_write_opts_set_dir_rec_mtime(opts, 1);
    iso_write_opts_set_fifo_size(opts, 2048); // 4 MiB between the maker and the writer
    QByteArray uuid = VolumeStamp(job.time.isValid() ? job.time : QDateTime::fromSecsSinceEpoch(0));
    iso_write_opts_set_pvd_times(opts, stamp, stamp, 0, stamp, uuid.data());

    burn_source* src = nullptr;
    rc = iso_image_create_burn_source(image, opts, &src);
    if (rc < 0)
        return IsoError("image", rc);
    struct SourceRef {
        burn_source* p;
        bool done = false;
        ~SourceRef()
        {
            if (!done)
                p->cancel(p);
            p->free_data(p);
            free(p);
        }
    } srcRef{src};

    const QString temp = imagePath + QStringLiteral(".part");
    QFile out(temp);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return QStringLiteral("The image file %1 cannot be written: %2").arg(imagePath, out.errorString());
    const qint64 total = qint64(src->get_size(src));
    qint64 written = 0;
    int lastPercent = -1;
    std::vector<unsigned char> storage(size_t(kBlock) * kWriteBlocks);
    qsizetype filled = 0;
    const auto flush = [&]() {
        if (filled == 0)
            return true;
        const bool ok = out.write(reinterpret_cast<const char*>(storage.data()), filled) == filled;
        filled = 0;
        return ok;
    };
    const auto fail = [&](const QString& why) {
        out.close();
        QFile::remove(temp);
        return why;
    };
    for (;;) {
        if (job.aborted && job.aborted->load())
            return fail(QStringLiteral("Stopped by the user."));
        unsigned char* buffer = storage.data() + filled;
        const int piece = int(qMin<qint64>(qsizetype(storage.size()) - filled, qMax<qint64>(total - written, kBlock)));
        const int n = src->read_xt ? src->read_xt(src, buffer, piece) : src->read(src, buffer, piece);
        if (n < 0)
            return fail(QStringLiteral("The image could not be made (a file may have changed or gone)."));
        if (n == 0)
            break;
        filled += n;
        written += n;
        if (filled + kBlock > qsizetype(storage.size()) && !flush())
            return fail(QStringLiteral("The image file %1 cannot be written: %2").arg(imagePath, out.errorString()));
        const int percent = total > 0 ? int(written * 100 / total) : 100;
        if (percent != lastPercent && job.progress) {
            lastPercent = percent;
            job.progress(float(qMin(percent, 100)));
        }
    }
    if (!flush())
        return fail(QStringLiteral("The image file %1 cannot be written: %2").arg(imagePath, out.errorString()));
    srcRef.done = true;
    if (!out.flush() || (out.close(), out.error() != QFileDevice::NoError)) {
        QFile::remove(temp);
        return QStringLiteral("The image file %1 cannot be written.").arg(imagePath);
    }
    QFile::remove(imagePath);
    if (!QFile::rename(temp, imagePath)) {
        QFile::remove(temp);
        return QStringLiteral("The image file %1 cannot be written.").arg(imagePath);
    }
    return {};
}

QString ProbeVideoCdMovie(const QString& moviePath, int type)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return QStringLiteral("No room for a work folder.");
    ProcessRequest request;
    request.program = QStringLiteral("vcdimager");
    request.arguments = {QStringLiteral("--type=%1").arg(type == ProjectSuperVideoCd ? QStringLiteral("svcd")
                                                                                     : QStringLiteral("vcd2")),
                         QStringLiteral("--quiet"), QStringLiteral("--cue-file=probe.cue"),
                         QStringLiteral("--bin-file=probe.bin"), moviePath};
    request.workingFolder = dir.path();
    ProcessOutcome said;
    const QString refusal = RunTool(request, 10 * 60 * 1000, nullptr, &said);
    if (!refusal.isEmpty())
        return refusal;
    // vcdimager makes an image of a stream of the other kind, or with sound
    // at a rate the disc does not have, and only warns; a player then shows
    // nothing or plays no sound. Those warnings are a refusal.
    static const QRegularExpression wrongStream(
        QStringLiteral("should not contain MPEG\\d streams|has sampling frequency \\d+ Hz \\(should be"));
    QStringList reasons;
    for (const QString& line : QString::fromLocal8Bit(said.errorOutput + said.output).split(QLatin1Char('\n'))) {
        const QString text = line.trimmed().remove(QRegularExpression(QStringLiteral("^\\+\\+ WARN:\\s*")));
        if (wrongStream.match(text).hasMatch() && !reasons.contains(text))
            reasons << text;
    }
    if (reasons.isEmpty())
        return {};
    return (type == ProjectSuperVideoCd ? QStringLiteral("The movie is not a Super Video CD movie: ")
                                        : QStringLiteral("The movie is not a Video CD movie: "))
        + reasons.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QString WriteVideoCdImage(const DiscProject& project, const ImageJob& job, const QString& base)
{
    const DiscProject::File* movie = OnlyMovie(project);
    if (!movie)
        return QStringLiteral("The project holds no movie.");
    const QFileInfo target(base);
    ProcessRequest request;
    request.program = QStringLiteral("vcdimager");
    request.arguments = {QStringLiteral("--type=%1").arg(project.Type() == ProjectSuperVideoCd ? QStringLiteral("svcd")
                                                                                               : QStringLiteral("vcd2")),
                         QStringLiteral("--quiet"),
                         QStringLiteral("--iso-volume-label=%1").arg(job.volumeLabel.isEmpty() ? QStringLiteral("VIDEOCD")
                                                                                               : job.volumeLabel),
                         QStringLiteral("--cue-file=%1.cue").arg(target.fileName()),
                         QStringLiteral("--bin-file=%1.bin").arg(target.fileName())};
    if (job.time.isValid())
        request.arguments << QStringLiteral("--create-time=%1").arg(job.time.toUTC().toString(Qt::ISODate));
    request.arguments << movie->source;
    request.workingFolder = target.absolutePath();
    if (job.progress)
        job.progress(0);
    const QString error = RunTool(request, 60 * 60 * 1000, &job);
    if (!error.isEmpty()) {
        QFile::remove(base + QStringLiteral(".bin"));
        QFile::remove(base + QStringLiteral(".cue"));
        return error;
    }
    if (job.progress)
        job.progress(100);
    return {};
}

QString WriteUdfImage(const DiscProject& project, const ImageJob& job, const QString& imagePath)
{
    // genisoimage reads a folder tree: the project is laid out as one of
    // folders and links to the sources.
    QTemporaryDir stage;
    if (!stage.isValid())
        return QStringLiteral("No room for a work folder.");
    const QString top = stage.path() + QStringLiteral("/disc");
    QDir().mkpath(top);
    for (const QString& folder : project.Folders())
        QDir().mkpath(top + QLatin1Char('/') + folder);
    bool videoTs = false;
    for (const DiscProject::File& f : project.Files()) {
        const QString folder = top + (f.folder.isEmpty() ? QString() : QLatin1Char('/') + f.folder);
        QDir().mkpath(folder);
        if (!QFile::link(f.source, folder + QLatin1Char('/') + f.name))
            return QStringLiteral("The file %1 cannot be staged.").arg(f.source);
        if (f.folder.compare(QLatin1String("VIDEO_TS"), Qt::CaseInsensitive) == 0)
            videoTs = true;
    }
    ProcessRequest request;
    request.program = QStringLiteral("genisoimage");
    // The staged names are UTF-8 whatever the locale: without the character
    // set genisoimage takes the locale's, and a C locale garbles the Joliet
    // and UDF names.
    request.arguments = {QStringLiteral("-input-charset"), QStringLiteral("utf-8"), QStringLiteral("-f"),
                         QStringLiteral("-udf"), QStringLiteral("-J"), QStringLiteral("-r")};
    if (videoTs)
        request.arguments << QStringLiteral("-dvd-video");
    request.arguments << QStringLiteral("-V") << (job.volumeLabel.isEmpty() ? QStringLiteral("CORVANTA") : job.volumeLabel)
                      << QStringLiteral("-o") << imagePath + QStringLiteral(".part") << top;
    if (job.progress)
        job.progress(0);
    const QString error = RunTool(request, 60 * 60 * 1000, &job);
    if (!error.isEmpty()) {
        QFile::remove(imagePath + QStringLiteral(".part"));
        return error;
    }
    QFile::remove(imagePath);
    if (!QFile::rename(imagePath + QStringLiteral(".part"), imagePath))
        return QStringLiteral("The image file %1 cannot be written.").arg(imagePath);
    if (job.progress)
        job.progress(100);
    return {};
}

QString FileSystemCaption(int projectType)
{
    return projectType == ProjectUdf || projectType == ProjectUdfIso ? QStringLiteral("UDF/ISO") : QString();
}

} // namespace cv
