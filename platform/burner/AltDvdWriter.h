#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <thread>

// The second way of writing an authored Video DVD: growisofs writes the
// VIDEO_TS folder's parent as a DVD-Video disc (genisoimage -dvd-video under
// it). Devices and the disc in them come from the disc burner's drive scan;
// the write runs on a worker thread through the process runner, and what
// growisofs says becomes status codes and percentages, sent as messages
// (Message) queued to the thread that owns the writer.
namespace cv {

class DiscBurner;

class AltDvdWriter final : public QObject {
    Q_OBJECT
public:
    // The two messages: wParam a status code, lParam the progress in percent.
    static constexpr int StatusMessage = 305;
    static constexpr int ProgressMessage = 306;
    static constexpr int MaxDevices = 8;

    explicit AltDvdWriter(DiscBurner& burner, QObject* parent = nullptr);
    ~AltDvdWriter() override; // a running write is killed and waited for

    // Fills the eight device buffers with the drives' names ("E: vendor
    // product"), a blank buffer where there is none; extra gets the number
    // of drives found.
    void GetDevice(QStringList& buffers, QString& extra);
    // A text about the disc in the device named by its text.
    QString GetDiscStatus(const QString& device);
    // The VIDEO_TS folder to write.
    void Obj_Input(int reserved, const QString& folder);
    // Starts writing the input to the device; volumeId, publisher and
    // preparer go into the disc's volume descriptor. mode and reserved are
    // kept for the callers' argument lists. A second call while a write runs
    // is refused (false).
    bool Write(int reserved, const QString& device, int mode, const QString& unused, const QString& volumeId,
        const QString& publisher, const QString& preparer);
    // Stops a running write (growisofs is killed); "Aborting ..." is sent.
    void Abort();
    bool Writing() const { return m_writing; }

    // What growisofs's words mean: a status code (0: none), or a percentage.
    struct LineMeaning {
        int code = 0;
        int percent = -1;
        bool failure = false;
    };
    // writingCode is the code of the writing phase for the disc's type.
    static LineMeaning Interpret(const QString& line, int writingCode);
    // The writing phase's code for a medium type ("DVD+RW" 7380, "DVD+R"
    // 7410, else 7330).
    static int WritingCode(const QString& mediumType);

Q_SIGNALS:
    void Message(int message, int wParam, int lParam);
    // After the last message of a write.
    void WriteDone();

private:
    // The device named by its text ("E: vendor product") becomes the
    // burner's chosen one; its letter, "" for an empty text.
    QString ChooseDevice(const QString& device);
    void Post(int message, int wParam, int lParam);
    void Join();

    DiscBurner& m_burner;
    QString m_input;
    std::thread m_thread;
    std::atomic<bool> m_writing {false};
    std::atomic<bool> m_stop {false};
    QMutex m_sendMutex; // one message at a time; none once stopped
};

} // namespace cv
