#include "AudioError.h"
#include "AudioFile.h"
#include "AudioInfo.h"
#include "MediaLength.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace cv;
using cv::testing::DataPath;

namespace {

struct Fixture {
    QString name;
    qint64 samples;
    int rate;
    int channels;
};

// What ffprobe said of each fixture when the script made it.
QList<Fixture> Fixtures()
{
    QFile file(DataPath(QStringLiteral("fixtures.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QList<Fixture> list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() == 4)
            list.append({QString::fromLatin1(f[0]), f[1].toLongLong(), f[2].toInt(), f[3].toInt()});
    }
    return list;
}

SampleArray ReadAll(AudioFile& file)
{
    SampleArray all;
    for (SampleArray b = file.readFile(4000); !b.isEmpty(); b = file.readFile(4000))
        all.append(b);
    return all;
}

TEST(AudioFile, DecodesEveryFormatWithTheLengthFfprobeReads)
{
    const QList<Fixture> fixtures = Fixtures();
    ASSERT_EQ(fixtures.size(), 9);
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name.toStdString());
        AudioFile file;
        ASSERT_TRUE(file.OpenFile(DataPath(f.name))) << file.LastErrorNum();
        EXPECT_EQ(file.status(), 1);
        EXPECT_EQ(file.ArrayFrequency(), f.rate);
        EXPECT_EQ(file.ArrayChannels(), f.channels);
        // Within one frame of the codec (1152 samples for MPEG audio).
        EXPECT_NEAR(double(file.nSamples()), double(f.samples), 1152.0);
        const SampleArray all = ReadAll(file);
        EXPECT_NEAR(double(all.size() / f.channels), double(file.nSamples()), 2304.0);
        int peak = 0;
        for (qint16 v : all)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(peak, 1000) << "the sound decodes to silence";
        EXPECT_TRUE(file.readFile(100).isEmpty());
        file.CloseFile();
        EXPECT_EQ(file.status(), 0);
    }
}

TEST(AudioFile, MissingTextAndPictureOnlyFilesAreRefused)
{
    struct Case {
        QString path;
        qint32 error;
    };
    const QList<Case> cases {
        {DataPath(QStringLiteral("nosuch.wav")), audio::kCannotReadFile},
        {DataPath(QString()), audio::kCannotReadFile}, // a folder
        {DataPath(QStringLiteral("notasound.txt")), audio::kNotASound},
        {DataPath(QStringLiteral("movie.mpg")), audio::kNotASound}, // no sound in it
        {DataPath(QStringLiteral("rate-302-mhz.wav")), audio::kNotASound}, // a header no recording has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        AudioFile file;
        EXPECT_FALSE(file.OpenFile(c.path));
        EXPECT_EQ(file.LastErrorNum(), c.error);
        EXPECT_EQ(file.status(), 0);
        AudioInfo info;
        EXPECT_FALSE(info.IsValidSoundFile(c.path));
        EXPECT_EQ(info.LengthMs(c.path), 0);
        EXPECT_EQ(info.LastErrorNum(), c.error);
    }
}

TEST(AudioFile, NamesAreFoundWithoutRegardToCase)
{
    AudioFile file;
    EXPECT_TRUE(file.OpenFile(DataPath(QStringLiteral("VOICE.WAV"))));
}

TEST(AudioFile, SeekAnswersThePositionAndReadsFromThere)
{
    AudioFile file;
    ASSERT_TRUE(file.OpenFile(DataPath(QStringLiteral("stereo.wav"))));
    const SampleArray all = ReadAll(file);
    EXPECT_EQ(file.SeekFile(11025), 11025);
    EXPECT_EQ(file.readFile(50), all.mid(11025 * 2, 100));
    EXPECT_EQ(file.SeekFile(1'000'000), file.nSamples());
    EXPECT_TRUE(file.readFile(10).isEmpty());
    EXPECT_EQ(file.SeekFile(0), 0);
    EXPECT_EQ(file.readFile(10), all.first(20));
}

TEST(AudioFile, KnownPcmBlockWritesAByteExactWav)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/block.wav");
    AudioFile file;
    file.SetFormatPCM(22050, 2);
    ASSERT_TRUE(file.CreateFile(path));
    EXPECT_EQ(file.status(), 2);
    const SampleArray block {1, -1, 256, -256, 32767, -32768};
    ASSERT_TRUE(file.WriteFile(block));
    ASSERT_TRUE(file.CloseFile());

    const QByteArray expected = QByteArray("RIFF") + QByteArray::fromHex("30000000") + "WAVEfmt "
        + QByteArray::fromHex("10000000" "0100" "0200" "22560000" "88580100" "0400" "1000")
        + "data" + QByteArray::fromHex("0c000000" "0100" "ffff" "0001" "00ff" "ff7f" "0080");
    EXPECT_EQ(cv::testing::ReadBytes(path).toHex(), expected.toHex());
}

// 16-bit WAVs at the rate and channels handed out are read without the
// resampler: every value comes back as written, in blocks that do not match
// the file's packets, after a seek too, and a delivery format other than the
// file's still goes through the resampler.
TEST(AudioFile, WavSamplesReadBackAsWritten)
{
    const struct {
        int rate, channels;
    } formats[] = {{44100, 2}, {22050, 1}};
    for (const auto& format : formats) {
        SCOPED_TRACE(::testing::Message() << format.rate << " Hz, " << format.channels << " channels");
        const QString path = cv::testing::MakeTempDir() + QStringLiteral("/known.wav");
        SampleArray written;
        quint32 noise = 7;
        for (int i = 0; i < (format.rate * 3 / 2) * format.channels; ++i) {
            noise = noise * 1664525u + 1013904223u;
            written << qint16(noise >> 16);
        }
        AudioFile out;
        out.SetFormatPCM(format.rate, format.channels);
        ASSERT_TRUE(out.CreateFile(path));
        ASSERT_TRUE(out.WriteFile(written));
        ASSERT_TRUE(out.CloseFile());

        AudioFile in;
        ASSERT_TRUE(in.OpenFile(path));
        SampleArray read;
        for (SampleArray b = in.readFile(1001); !b.isEmpty(); b = in.readFile(1001))
            read.append(b);
        EXPECT_TRUE(read == written);
        EXPECT_EQ(in.SeekFile(12345), 12345);
        EXPECT_TRUE(in.readFile(500) == written.mid(12345 * format.channels, 500 * format.channels));

        AudioFile spread;
        spread.SetDeliveryFormat(format.rate, 2);
        ASSERT_TRUE(spread.OpenFile(path));
        const SampleArray both = ReadAll(spread);
        ASSERT_EQ(both.size(), written.size() / format.channels * 2);
        if (format.channels == 1) {
            // Spread to two channels: close to the one, at a resampler's gain.
            for (qsizetype i = 0; i < written.size(); i += 997)
                EXPECT_NEAR(both[2 * i], written[i] * M_SQRT1_2, 2.0) << i;
        } else {
            EXPECT_TRUE(both == written);
        }
    }
}

TEST(AudioFile, OggAt22050StereoReopensSo)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/voice.ogg");
    AudioFile source;
    ASSERT_TRUE(source.OpenFile(DataPath(QStringLiteral("voice.wav"))));
    AudioFile target;
    target.SetFormatOggVorbis(22050, 2);
    target.SetArrayFormat(source.ArrayFrequency(), source.ArrayChannels());
    ASSERT_TRUE(target.CreateFile(path));
    for (SampleArray b = source.readFile(22050); !b.isEmpty(); b = source.readFile(22050))
        ASSERT_TRUE(target.WriteFile(b));
    ASSERT_TRUE(target.CloseFile());

    AudioFile back;
    ASSERT_TRUE(back.OpenFile(path));
    EXPECT_EQ(back.ArrayFrequency(), 22050);
    EXPECT_EQ(back.ArrayChannels(), 2);
    EXPECT_NEAR(double(back.LengthMs()), double(source.LengthMs()), 20.0);
}

TEST(AudioFile, ArraysAreConvertedToTheFilesFormat)
{
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/up.wav");
    AudioFile source;
    ASSERT_TRUE(source.OpenFile(DataPath(QStringLiteral("voice.wav")))); // 22050 mono
    AudioFile target;
    target.SetFormatPCM(44100, 2);
    target.SetArrayFormat(22050, 1);
    ASSERT_TRUE(target.CreateFile(path));
    ASSERT_TRUE(target.WriteFile(ReadAll(source)));
    ASSERT_TRUE(target.CloseFile());
    AudioFile back;
    ASSERT_TRUE(back.OpenFile(path));
    EXPECT_EQ(back.ArrayFrequency(), 44100);
    EXPECT_EQ(back.ArrayChannels(), 2);
    EXPECT_NEAR(double(back.nSamples()), 44100.0, 64.0);
}

TEST(AudioFile, CreateInAMissingFolderFailsCleanly)
{
    AudioFile file;
    file.SetFormatOggVorbis(44100, 2, 128);
    EXPECT_FALSE(file.CreateFile(cv::testing::MakeTempDir() + QStringLiteral("/no/such/x.ogg")));
    EXPECT_LT(file.LastErrorNum(), 0);
    EXPECT_EQ(file.status(), 0);
    EXPECT_FALSE(file.WriteFile({1, 2}));
}

TEST(AudioInfo, TheHeaderLengthIsTheLengthOfAFullOpen)
{
    // Every fixture, the refused files, and WAVs whose data chunk claims
    // more than the file holds or was written by us, where the headers
    // cannot be taken at their word or come from another writer.
    const QString dir = cv::testing::MakeTempDir();
    QFile whole(DataPath(QStringLiteral("stereo.wav")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(dir + QStringLiteral("/cut.wav"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.readAll().left(int(whole.size() / 3)));
    cut.close();
    AudioFile made;
    made.SetFormatPCM(22050, 1);
    ASSERT_TRUE(made.CreateFile(dir + QStringLiteral("/made.wav")));
    made.WriteFile(SampleArray(22050 * 3 / 2, 100));
    made.CloseFile();
    QStringList paths {dir + QStringLiteral("/cut.wav"), dir + QStringLiteral("/made.wav"),
        DataPath(QStringLiteral("nosuch.wav")), DataPath(QStringLiteral("notasound.txt")),
        DataPath(QStringLiteral("movie.mpg"))};
    for (const Fixture& f : Fixtures())
        paths << DataPath(f.name);
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        AudioInfo full;
        AudioInfo header;
        const qint64 length = full.LengthMs(path);
        EXPECT_EQ(header.HeaderLengthMs(path), length);
        EXPECT_EQ(header.LastErrorNum(), full.LastErrorNum());
    }
    AudioInfo info;
    EXPECT_EQ(info.HeaderLengthMs(dir + QStringLiteral("/made.wav")), 1500);
}

namespace {

QByteArray Le(quint64 v, int bytes)
{
    QByteArray b;
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// A 100-byte RF64 WAV of ten 16-bit samples at 8 kHz whose 64-bit sizes
// claim a data chunk and a sample count no file can hold.
QByteArray HugeRf64()
{
    const QByteArray fmt = Le(1, 2) + Le(1, 2) + Le(8000, 4) + Le(16000, 4) + Le(2, 2) + Le(16, 2);
    const QByteArray ds64 = Le(0x7FFFFFFFFFFFFFF0ull, 8) + Le(0x7FFFFFFFFFFFFFF0ull, 8)
        + Le(0x0123456789ABCDEFull, 8) + Le(0, 4);
    QByteArray samples;
    for (int i = 0; i < 10; ++i)
        samples += Le(quint16(i * 3000), 2);
    return "RF64" + Le(0xFFFFFFFFu, 4) + "WAVE" + "ds64" + Le(28, 4) + ds64 + "fmt " + Le(16, 4) + fmt + "data"
        + Le(0xFFFFFFFFu, 4) + samples;
}

// Ogg's page checksum: CRC-32, polynomial 0x04C11DB7, unreflected, over the
// page with its checksum field zero.
quint32 OggCrc(const QByteArray& page)
{
    quint32 crc = 0;
    for (char c : page) {
        crc ^= quint32(quint8(c)) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// A second of our own Ogg Vorbis whose last page's granule position (the
// sound's end, as the demuxer takes it) is beyond any length.
QByteArray OggWithHugeLastGranule(const QString& dir)
{
    const QString path = dir + QStringLiteral("/made.ogg");
    AudioFile made;
    made.SetFormatOggVorbis(22050, 1);
    made.SetArrayFormat(22050, 1);
    if (!made.CreateFile(path))
        return {};
    SampleArray tone(22050);
    for (qsizetype i = 0; i < tone.size(); ++i)
        tone[i] = qint16(8000 * std::sin(double(i) * 0.05));
    made.WriteFile(tone);
    made.CloseFile();
    QByteArray bytes = cv::testing::ReadBytes(path);
    const qsizetype last = bytes.lastIndexOf("OggS");
    if (last < 0)
        return {};
    QByteArray page = bytes.mid(last);
    page.replace(6, 8, Le(0x7FFFFFFFFFFFFF00ull, 8));
    page.replace(22, 4, Le(0, 4));
    page.replace(22, 4, Le(OggCrc(page), 4));
    return bytes.left(last) + page;
}

} // namespace

TEST(AudioFile, ALengthIsBoundedByWhatTheFileCanHold)
{
    // Headers that give lengths beyond their files: the sound is measured
    // by what it holds, in the sound library's header reader too.
    const QString dir = cv::testing::MakeTempDir();
    const struct {
        const char* name;
        QByteArray bytes;
        double ms; // what the file holds
        double within;
    } cases[] = {
        {"huge.wav", HugeRf64(), 1, 1},
        {"huge.ogg", OggWithHugeLastGranule(dir), 1000, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.isEmpty());
        const QString path = dir + QLatin1Char('/') + QString::fromLatin1(c.name);
        cv::testing::WriteBytes(path, c.bytes);
        AudioFile file;
        ASSERT_TRUE(file.OpenFile(path));
        EXPECT_NEAR(double(file.LengthMs()), c.ms, c.within);
        EXPECT_NEAR(double(AudioInfo().LengthMs(path)), c.ms, c.within);
        EXPECT_NEAR(double(AudioInfo().HeaderLengthMs(path)), c.ms, c.within);
    }
    // Samples and milliseconds at any count: whole seconds and the rest.
    const qint64 most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(AudioFile::SamplesToSec(most - most % 8000, 8000), (most - most % 8000) / 8000 * 1000);
    EXPECT_EQ(AudioFile::SamplesToSec(12345, 8000), 1543);
    EXPECT_EQ(AudioFile::SamplesToSec(-12345, 8000), -1543);
}

TEST(MediaLength, MovieAndSoundLengthsAndRefusals)
{
    EXPECT_NEAR(double(MediaDurationMs(DataPath(QStringLiteral("movie.mpg")))), 2000.0, 100.0);
    EXPECT_NEAR(double(MediaDurationMs(DataPath(QStringLiteral("stereo.avi")))), 500.0, 20.0);
    EXPECT_EQ(MediaDurationMs(DataPath(QStringLiteral("notasound.txt"))), 0);
    EXPECT_EQ(MediaDurationMs(DataPath(QStringLiteral("nosuch.avi"))), 0);
}

} // namespace

// The Ogg file must decode to exactly what FFmpeg's own libvorbis encoder
// makes of the same samples at the same settings: the encoder is set up the
// same way and fed the same floats in the same 64-sample frames, counted
// from the start and not from each block written, the short last frame
// included. Arrays at the file's format go to the encoder directly, others
// through the resampler as FFmpeg would resample them.
TEST(AudioFile, OggDecodesExactlyAsLibvorbisMakesTheSameSamples)
{
    struct Case {
        const char* name;
        int arrayRate, arrayChannels; // of the arrays written and the WAV given to FFmpeg
        int fileRate, fileChannels;
        int nominal, min, max; // kbit/s; a nominal 0: quality 0.5
        QStringList ffmpegRate;
    };
    const Case cases[] = {
        {"nominal rate, stereo", 44100, 2, 44100, 2, 128, 0, 0, {"-b:a", "128k"}},
        {"nominal rate within limits", 44100, 2, 44100, 2, 128, 96, 160,
            {"-b:a", "128k", "-minrate", "96k", "-maxrate", "160k"}},
        {"quality, mono", 44100, 1, 44100, 1, 0, 0, 0, {"-q:a", "5"}},
        {"resampled and spread", 22050, 1, 44100, 2, 128, 0, 0, {"-b:a", "128k", "-ar", "44100", "-ac", "2"}},
    };
    QTemporaryDir dir;
    const auto decoded = [](const QString& path) {
        QProcess p;
        p.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", path, "-f", "s16le", "-"});
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.readAllStandardOutput();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int frames = c.arrayRate * 2 + 1000; // not a whole number of frames
        SampleArray samples;
        quint32 noise = 1;
        for (int i = 0; i < frames; ++i) {
            noise = noise * 1664525u + 1013904223u;
            samples << qint16(8000 * std::sin(i * 0.0627) + int(noise >> 25) - 64);
            if (c.arrayChannels == 2)
                samples << qint16(6000 * std::sin(i * 0.0791) + int(noise >> 25) - 64);
        }
        const QString wav = dir.filePath(QStringLiteral("tone.wav"));
        AudioFile pcm;
        pcm.SetFormatPCM(c.arrayRate, c.arrayChannels);
        ASSERT_TRUE(pcm.CreateFile(wav));
        ASSERT_TRUE(pcm.WriteFile(samples));
        ASSERT_TRUE(pcm.CloseFile());

        // Blocks of a second, as a conversion writes them, and an odd one.
        const QString ours = dir.filePath(QStringLiteral("ours.ogg"));
        AudioFile out;
        out.SetFormatOggVorbis(c.fileRate, c.fileChannels, c.nominal, c.min, c.max, true);
        out.SetArrayFormat(c.arrayRate, c.arrayChannels);
        ASSERT_TRUE(out.CreateFile(ours));
        for (qsizetype at = 0, size = 777; at < samples.size(); at += size * c.arrayChannels, size = c.arrayRate)
            ASSERT_TRUE(out.WriteFile(samples.mid(at, size * c.arrayChannels)));
        ASSERT_TRUE(out.CloseFile());

        const QString theirs = dir.filePath(QStringLiteral("theirs.ogg"));
        ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                      QStringList {"-v", "error", "-y", "-i", wav, "-c:a", "libvorbis"} + c.ffmpegRate
                          + QStringList {theirs}),
            0);
        const QByteArray a = decoded(ours);
        const QByteArray b = decoded(theirs);
        EXPECT_NEAR(double(a.size()) / (2 * c.fileChannels), double(frames) * c.fileRate / c.arrayRate, 1.0);
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "the Ogg file decodes differently";

        AudioFile back;
        ASSERT_TRUE(back.OpenFile(ours));
        EXPECT_EQ(back.ArrayFrequency(), c.fileRate);
        EXPECT_EQ(back.ArrayChannels(), c.fileChannels);
        EXPECT_EQ(back.nSamples() * 2 * c.fileChannels, a.size());
    }
}

// A disk that takes nothing: the Ogg file fails when it is closed, if not
// before, and says so.
TEST(AudioFile, OggOnAFullDiskFails)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    AudioFile out;
    out.SetFormatOggVorbis(44100, 2, 128);
    ASSERT_TRUE(out.CreateFile(QStringLiteral("/dev/full")) || out.LastErrorNum() == audio::kWriteFailed);
    if (out.status() != 2)
        return;
    bool written = true;
    for (int second = 0; second < 3 && written; ++second)
        written = out.WriteFile(SampleArray(88200, 3000));
    EXPECT_FALSE(written && out.CloseFile());
    EXPECT_EQ(out.LastErrorNum(), audio::kWriteFailed);
    EXPECT_EQ(out.status(), 0);
}
