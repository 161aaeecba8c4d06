/*
 * Makes sound files of many shapes in a temporary folder and checks that the length read from
 * their headers agrees with the one a full open finds. The files come from bytes laid out by hand,
 * from AudioFile, and from ffmpeg and oggenc run as programs, so both must be installed. In the
 * first test a full open gives the reference, and each case states whether the headers alone
 * should answer or the slower way is needed. The second test damages headers on purpose and
 * expects no answer from them.
 */
#include "AudioFile.h"
#include "AudioInfo.h"
#include "SoundHeaderLength.h"
#include "TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <ogg/ogg.h>

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

using namespace cv;

namespace {

// The assertion needs a void function and leaves only this one when it fails; the caller goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns a value, so it can only use EXPECT; a file that won't open gives an empty array after
// the recorded failure.
QByteArray Read(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QByteArray Le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray Le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}
// The size field leaves out the eight bytes of tag and size and the padding that brings an odd
// body to an even length. A body of 33 bytes states 33 and takes 8 + 33 + 1 = 42. A claimed size
// of zero or more replaces the true one in the field only; the body stays as it is.
QByteArray Chunk(const char* tag, const QByteArray& body, qint64 claimed = -1)
{
    QByteArray c = QByteArray(tag, 4) + Le32(quint32(claimed >= 0 ? claimed : body.size())) + body;
    if (body.size() % 2)
        c += '\0';
    return c;
}

// A WAV file of the given sample format written byte by byte: extensible,
// with chunks before and after the data, with a data chunk of a size that
// is no whole number of frames or one that claims more than is there.
struct WavShape {
    int code = 1; // 1 integer, 3 float
    int channels = 2;
    int rate = 44100;
    int bits = 16;
    // One second at the default shape: 44100 frames of 2 channels with 2 bytes each.
    qint64 dataBytes = 44100 * 4;
    bool extensible = false;
    bool chunksAround = false;
    qint64 claimedData = -1;
};
QByteArray Wav(const WavShape& s)
{
    // Bytes in a frame, one sample for each channel: 2 channels of 16 bits make 4, 6 channels of
    // 32 bits make 24.
    const int align = s.channels * s.bits / 8;
    // An extensible header carries the marker 0xFFFE here, and the real format code moves to the
    // extension.
    QByteArray fmt = Le16(s.extensible ? 0xFFFE : s.code) + Le16(s.channels) + Le32(quint32(s.rate))
        + Le32(quint32(s.rate * align)) + Le16(align) + Le16(s.bits);
    // The 22 bytes announced are 2 of valid bits, 4 of channel mask and a 16-byte subformat, whose
    // first 4 bytes hold the format code. The explicit length of 12 is needed since the literal
    // contains zero bytes.
    if (s.extensible)
        fmt += Le16(22) + Le16(s.bits) + Le32(3) + Le32(quint32(s.code))
            + QByteArray("\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 12);
    QByteArray data(s.dataBytes, '\0');
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7919) >> 3);
    QByteArray body = "WAVE" + Chunk("fmt ", fmt);
    if (s.chunksAround)
        body += Chunk("LIST", "INFOISFT\x05\0\0\0ours\0", -1);
    body += Chunk("data", data, s.claimedData);
    if (s.chunksAround)
        body += Chunk("id3 ", QByteArray(33, 'x'));
    // The outer size counts "WAVE" and the chunks as they really are, even when the data chunk
    // claims more.
    return "RIFF" + Le32(quint32(body.size())) + body;
}

// Some seconds of a tone with noise.
SampleArray Tone(int rate, int channels, double seconds)
{
    SampleArray samples;
    // A fixed seed gives the same samples on each run. The top byte less 128 lies in -128 to 127,
    // so with the tone's 7000 the sum stays well inside 16 bits.
    quint32 noise = 7;
    for (qint64 i = 0; i < qint64(rate * seconds); ++i) {
        noise = noise * 1664525u + 1013904223u;
        for (int c = 0; c < channels; ++c)
            samples << qint16(7000 * std::sin(double(i) * (0.031 + 0.01 * c)) + int(noise >> 24) - 128);
    }
    return samples;
}

// The format is set before the file is created, and closing is checked too, since a file left
// unfinished would spoil the comparison.
void Ours(const QString& path, bool ogg, int rate, int channels, double seconds)
{
    AudioFile file;
    if (ogg)
        file.SetFormatOggVorbis(rate, channels);
    else
        file.SetFormatPCM(rate, channels);
    ASSERT_TRUE(file.CreateFile(path));
    ASSERT_TRUE(file.WriteFile(Tone(rate, channels, seconds)));
    ASSERT_TRUE(file.CloseFile());
}

// False as well when the program can't be started, crashes or runs for more than two minutes.
bool RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// An outside encoder's file from a WAV of ours.
void Encoded(const QString& path, const QString& wav, const QStringList& ffmpegOptions)
{
    // The options stand between input and output, so ffmpeg applies them to the output; -y lets it
    // replace an existing file.
    ASSERT_TRUE(RunProgram(QStringLiteral("ffmpeg"), QStringList {"-v", "error", "-y", "-i", wav} + ffmpegOptions + QStringList {path}))
        << path.toStdString();
}

// The MPEG audio frames of a file without tags, each of the same size: a
// first frame made to carry a VBRI header that counts them.
QByteArray WithVbri(const QByteArray& cbr)
{
    // The first four bytes must be a frame header, so a tag in front would make all the values
    // below meaningless.
    const quint32 h = qFromBigEndian<quint32>(cbr.constData());
    // Kilobits per second for MPEG-1 Layer III, picked by the header's four-bit index: 9 gives
    // 128. Index 15 has no entry and must not occur.
    const int bitRate = QList<int> {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}[(h >> 12) & 15];
    // For 128 kbit/s, 144000 * 128 / 44100 is 417 in whole numbers, plus one byte if the padding
    // bit is set. The rate is fixed, so the input must be at 44100 Hz.
    const int frameBytes = 144000 * bitRate / 44100 + int((h >> 9) & 1);
    QByteArray out = cbr;
    QByteArray vbri = "VBRI" + QByteArray("\x00\x01\x00\x00\x00\x50", 6);
    QByteArray n(8, '\0');
    qToBigEndian<quint32>(quint32(cbr.size()), n.data());
    qToBigEndian<quint32>(quint32(cbr.size() / frameBytes), n.data() + 4);
    // A VBRI header sits 32 bytes after the 4-byte frame header, hence 36. The 4 + 6 + 8 = 18
    // bytes replace as many, so the file keeps its size and later frames don't move.
    out.replace(36, vbri.size() + n.size(), QByteArray(vbri + n));
    return out;
}

TEST(SoundHeaderLength, IsTheLengthOfAFullOpenThroughFfmpeg)
{
    QTemporaryDir dir;
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    const QString sourceWav = at("source.wav");
    Ours(sourceWav, false, 44100, 2, 2.3);
    const QString monoWav = at("mono.wav");
    Ours(monoWav, false, 22050, 1, 1.7);

    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool fromHeaders; // answered without FFmpeg
    };
    // The shape is copied into the maker, which runs later, in the loop below.
    const auto wav = [](WavShape s) { return [s](const QString& p) { Write(p, Wav(s)); }; };
    // Source and options are captured by copy because they are parameters, gone by the time the
    // maker runs.
    const auto ffmpeg = [&](const QString& source, QStringList options) {
        return [&, source, options](const QString& p) { Encoded(p, source, options); };
    };
    // Some data sizes end in a partial frame: s24.wav has 6-byte frames and 5 bytes left over,
    // chunks-around.wav half a 4-byte frame. claims-more.wav holds one second but states ten, so
    // its header must not be believed.
    const Case cases[] = {
        {"ours.wav", [](const QString& p) { Ours(p, false, 44100, 2, 3.01); }, true},
        {"ours-mono-8k.wav", [](const QString& p) { Ours(p, false, 8000, 1, 0.5); }, true},
        {"u8.wav", wav({1, 1, 11025, 8, 11025 * 3 + 1}), true},
        {"s24.wav", wav({1, 2, 48000, 24, 48000 * 6 + 5}), true},
        {"s32.wav", wav({1, 6, 96000, 32, 96000 * 24}), true},
        {"float.wav", wav({3, 2, 44100, 32, 44100 * 8}), true},
        {"double.wav", wav({3, 1, 44100, 64, 44100 * 8 * 2}), true},
        {"extensible.wav", wav({1, 2, 44100, 16, 44100 * 4 * 2, true}), true},
        {"chunks-around.wav", wav({1, 2, 22050, 16, 22050 * 4 + 2, false, true}), true},
        {"claims-more.wav", wav({1, 2, 22050, 16, 22050 * 4, false, false, 22050 * 40}), false},
        {"ffmpeg.wav", ffmpeg(sourceWav, {"-c:a", "pcm_s16le", "-metadata", "title=Song"}), true},
        {"adpcm.wav", ffmpeg(sourceWav, {"-c:a", "adpcm_ms"}), false},
        {"ours.ogg", [](const QString& p) { Ours(p, true, 44100, 2, 3.01); }, true},
        {"ours-mono-22k.ogg", [](const QString& p) { Ours(p, true, 22050, 1, 2.5); }, true},
        {"ffmpeg-q2.ogg", ffmpeg(sourceWav, {"-c:a", "libvorbis", "-q:a", "2"}), true},
        {"ffmpeg-mono.ogg", ffmpeg(monoWav, {"-c:a", "libvorbis", "-b:a", "48k"}), true},
        {"oggenc.ogg",
            [&](const QString& p) {
                ASSERT_TRUE(RunProgram(QStringLiteral("oggenc"), {"-Q", "-q", "3", "-o", p, sourceWav}));
            },
            true},
        {"cut.ogg",
            [&](const QString& p) {
                // The last third, and with it the end of the final page, is missing. The headers
                // must still give what a full open finds in the remainder, not the four seconds
                // first written.
                Ours(p + ".whole", true, 44100, 2, 4.0);
                const QByteArray whole = Read(p + ".whole");
                Write(p, whole.left(whole.size() * 2 / 3));
            },
            true},
        {"short.ogg", [](const QString& p) { Ours(p, true, 22050, 1, 0.05); }, false},
        {"chained.ogg",
            [&](const QString& p) {
                // Two complete streams in a row: the position on the last page speaks only for the
                // second, 1.2 of about 2.2 seconds, so the headers must decline.
                Ours(p + ".1", true, 44100, 2, 1.0);
                Ours(p + ".2", true, 44100, 2, 1.2);
                Write(p, Read(p + ".1") + Read(p + ".2"));
            },
            false},
        {"opus.ogg", ffmpeg(sourceWav, {"-c:a", "libopus", "-f", "ogg"}), false},
        {"cbr-info.mp3", ffmpeg(sourceWav, {"-c:a", "libmp3lame", "-b:a", "128k"}), true},
        {"cbr.mp3", ffmpeg(sourceWav, {"-c:a", "libmp3lame", "-b:a", "160k", "-write_xing", "0"}), true},
        {"cbr-id3v1.mp3",
            ffmpeg(sourceWav, {"-c:a", "libmp3lame", "-b:a", "96k", "-write_xing", "0", "-write_id3v1", "1",
                                  "-metadata", "title=Song"}),
            true},
        {"vbr.mp3", ffmpeg(sourceWav, {"-c:a", "libmp3lame", "-q:a", "2"}), true},
        {"vbr-mono-22k.mp3", ffmpeg(monoWav, {"-c:a", "libmp3lame", "-q:a", "6"}), true},
        {"cbr-8k.mp3", ffmpeg(monoWav, {"-c:a", "libmp3lame", "-ar", "8000", "-b:a", "16k", "-write_xing", "0"}),
            true},
        {"vbr-no-header.mp3", ffmpeg(sourceWav, {"-c:a", "libmp3lame", "-q:a", "0", "-write_xing", "0"}), false},
        {"vbri.mp3",
            [&](const QString& p) {
                // Without Xing header and ID3v2 tag the file starts right at an audio frame, as
                // WithVbri needs. The format is named since ".cbr" tells ffmpeg nothing.
                Encoded(p + ".cbr", sourceWav,
                    {"-c:a", "libmp3lame", "-b:a", "128k", "-write_xing", "0", "-id3v2_version", "0", "-f", "mp3"});
                Write(p, WithVbri(Read(p + ".cbr")));
            },
            true},
        {"layer2.mp2", ffmpeg(sourceWav, {"-c:a", "mp2", "-b:a", "192k"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = at(c.name);
        c.make(path);
        // A failed assertion inside a maker leaves only the maker, so this stops the test if no
        // file came of it.
        ASSERT_TRUE(QFile::exists(path));
        AudioInfo full;
        const qint64 length = full.LengthMs(path);
        // Without this, two failures that both give 0 would pass as agreement.
        ASSERT_GT(length, 0);
        const std::optional<audio::HeaderLength> header = audio::ReadHeaderLength(path);
        // Checked both ways: an answer where none is expected fails as much as a missing one.
        EXPECT_EQ(header.has_value(), c.fromHeaders);
        if (header) {
            // Compared directly with the result of LengthMs, so both must be in the same unit,
            // whatever the name says.
            EXPECT_EQ(AudioFile::SamplesToSec(header->frames, header->rate), length);
        }
        // A fresh object, so nothing kept from the full open can help. The length must also match
        // in the cases whose headers gave no answer.
        AudioInfo info;
        EXPECT_EQ(info.HeaderLengthMs(path), length);
        EXPECT_EQ(info.LastErrorNum(), 0);
    }
}

// Files that are no sound, or damaged ones, get no answer from the headers:
// FFmpeg's word on them stands.
TEST(SoundHeaderLength, DamagedHeadersAreLeftToFfmpeg)
{
    QTemporaryDir dir;
    const QString ogg = dir.filePath(QStringLiteral("whole.ogg"));
    Ours(ogg, true, 44100, 2, 2.0);
    const QByteArray bytes = Read(ogg);
    // The last page's position, beyond anything the file could hold, its
    // check sum made to match again.
    QByteArray lastGranule = bytes;
    // The last page runs from its "OggS" mark to the end of the file.
    const qsizetype lastPage = bytes.lastIndexOf("OggS");
    // The position is a 64-bit little-endian number 6 bytes into the page header.
    qToLittleEndian<qint64>(Q_INT64_C(1) << 60, lastGranule.data() + lastPage + 6);
    ogg_page page {};
    // The page only points into lastGranule, so the new sum is written straight into those bytes.
    // The header is 27 bytes plus one for each segment, whose count is in byte 26.
    page.header = reinterpret_cast<unsigned char*>(lastGranule.data() + lastPage);
    page.header_len = 27 + uchar(lastGranule[lastPage + 26]);
    page.body = page.header + page.header_len;
    page.body_len = long(lastGranule.size() - lastPage - page.header_len);
    ogg_page_checksum_set(&page);
    QByteArray wavNoFormat = Wav({});
    // The tag of the first chunk follows "RIFF", the size and "WAVE", 4 bytes each.
    wavNoFormat.replace(12, 4, "junk");
    QByteArray wavHugeRate = Wav({});
    // The rate is at 24: 12 to the chunk, 8 for its tag and size, 4 for format code and channels.
    wavHugeRate.replace(24, 4, Le32(302000000));
    // Some inputs look right at first: text.mp3 opens with the mark of an ID3 tag, and noise.mp3
    // has the sync bits of an MPEG frame at every place.
    const struct {
        const char* name;
        QByteArray bytes;
        bool likeFfmpeg; // FFmpeg's headers answer as a full open does
    } cases[] = {
        {"headless.ogg", bytes.mid(200), true},
        {"bad-granule.ogg", lastGranule, false},
        {"no-format.wav", wavNoFormat, true},
        {"huge-rate.wav", wavHugeRate, false},
        {"empty.mp3", QByteArray(), true},
        {"text.mp3", "ID3 not really\r\n", true},
        {"noise.mp3", QByteArray(5000, char(0xFF)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        Write(path, c.bytes);
        const std::optional<audio::HeaderLength> header = audio::ReadHeaderLength(path);
        // The frame count is evaluated only when the check fails, which is when there is a value
        // to read.
        EXPECT_FALSE(header.has_value()) << header->frames;
        if (!c.likeFfmpeg)
            continue;
        AudioInfo full;
        AudioInfo info;
        // Agreement includes the error number, so a file that can't be opened must fail the same
        // way by both routes.
        EXPECT_EQ(info.HeaderLengthMs(path), full.LengthMs(path));
        EXPECT_EQ(info.LastErrorNum(), full.LastErrorNum());
    }
    // A missing file and a folder must give no answer either.
    EXPECT_FALSE(audio::ReadHeaderLength(dir.filePath(QStringLiteral("nosuch.wav"))).has_value());
    EXPECT_FALSE(audio::ReadHeaderLength(dir.path()).has_value());
}

} // namespace
