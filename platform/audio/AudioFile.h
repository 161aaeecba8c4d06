#pragma once

#include <QList>
#include <QString>

#include <memory>

// The audio-file object: decodes a sound file into blocks of 16-bit samples,
// and writes PCM WAV or Ogg Vorbis files from such blocks. A sample is one
// frame (one value per channel); arrays hold the channels interleaved.
namespace cv {

using SampleArray = QList<qint16>;

class AudioFile {
public:
    AudioFile();
    AudioFile(const AudioFile&) = delete;
    AudioFile& operator=(const AudioFile&) = delete;
    virtual ~AudioFile();

    // --- Reading -------------------------------------------------------------
    // Opens a sound for reading (WAV, Ogg Vorbis, MP3, MP1/MP2, WMA, Musepack,
    // the sound of an AVI, raw .g721). Only local files, and only the sound
    // formats' own demuxers: no playlists, no network. A file already open
    // is closed first.
    bool OpenFile(const QString& path);
    // The rate and channels in which the files opened from now on deliver
    // their samples, whatever they hold (resampled, mixed down or spread);
    // 0, 0 (the default) delivers each file's own. Kept across opens.
    void SetDeliveryFormat(int sampleRate, int channels);
    // The next block of at most count samples; empty at the end.
    SampleArray readFile(qint64 count);
    // Moves the read position; answers the position reached.
    qint64 SeekFile(qint64 position);

    // --- Writing -------------------------------------------------------------
    // The format of the next file to create.
    void SetFormatPCM(int sampleRate, int channels);
    // Ogg Vorbis at a nominal bit rate (kbit/s), with optional lower and upper
    // limits (0: none); a nominal rate of 0 or less encodes at quality 0.5.
    void SetFormatOggVorbis(int sampleRate, int channels, int nominalKbps = 0, int minKbps = 0, int maxKbps = 0,
        bool variableBitrate = true);
    // The format of the arrays WriteFile will get; the file keeps its own
    // format (set above) and the blocks are converted. Defaults to it.
    void SetArrayFormat(int sampleRate, int channels);
    bool CreateFile(const QString& path);
    // Appends a block (interleaved at the array format).
    virtual bool WriteFile(const SampleArray& samples);

    // Closes the open file; a written file is complete only after this. False
    // when finishing a written file failed.
    bool CloseFile();

    // --- State ---------------------------------------------------------------
    // 0 no file, 1 open for reading, 2 open for writing.
    int status() const;
    // 0 after a call that worked; below 0 after one that failed (AudioError.h).
    qint32 LastErrorNum() const { return m_lastError; }
    // Length of the open sound in samples.
    qint64 nSamples() const;
    // Length of the open sound in milliseconds.
    qint64 LengthMs() const;
    // Sample rate and channels of the arrays read or written.
    int ArrayFrequency() const { return m_arrayRate; }
    int ArrayChannels() const { return m_arrayChannels; }
    // What the open file itself holds (the source's rate and channel count
    // for reading; the format set for writing).
    int FileFrequency() const { return m_fileRate; }
    int FileChannels() const { return m_fileChannels; }
    // Path of the open file.
    QString FileName() const { return m_path; }

    // Milliseconds and samples at a rate.
    static qint64 SecToSamples(qint64 milliseconds, int sampleRate);
    static qint64 SamplesToSec(qint64 samples, int sampleRate);
    // The most frames a sound file of fileBytes can hold: bitsPerSample bits
    // for each sample of each channel, or for a compressed sound
    // (bitsPerSample 0) no more than 65536 frames a byte, far more than any
    // codec packs. A length a file's headers give beyond it is not the
    // sound's.
    static qint64 MostFramesIn(qint64 fileBytes, int bitsPerSample, int channels);

protected:
    void SetLastError(qint32 number) { m_lastError = number; }

private:
    struct Reader;
    struct Writer;
    std::unique_ptr<Reader> m_reader;
    std::unique_ptr<Writer> m_writer;
    qint32 m_lastError = 0;
    int m_arrayRate = 0;
    int m_arrayChannels = 0;
    int m_fileRate = 0;
    int m_fileChannels = 0;
    bool m_formatOgg = false;
    int m_formatRate = 44100;
    int m_formatChannels = 2;
    int m_oggNominalKbps = 0;
    int m_oggMinKbps = 0;
    int m_oggMaxKbps = 0;
    bool m_arrayFormatSet = false;
    int m_deliveryRate = 0;
    int m_deliveryChannels = 0;
    QString m_path;
};

} // namespace cv
