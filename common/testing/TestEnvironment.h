#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

namespace cv::testing {

// The fresh folder that the test main made HOME and every XDG folder point
// into. Tests never see the real home folder.
QString TestHome();

// A new empty folder below the test home, removed with it at exit.
QString MakeTempDir(const QString& hint = QStringLiteral("t"));

// Reads and writes whole files for fixtures.
QByteArray ReadBytes(const QString& path);
void WriteBytes(const QString& path, const QByteArray& bytes);

#ifdef CV_TEST_DATA_DIR
// Path of a fixture in the test's own tests/data folder.
inline QString DataPath(const QString& name)
{
    return QStringLiteral(CV_TEST_DATA_DIR "/") + name;
}
#endif

}  // namespace cv::testing

// Readable test output for Qt texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) { *os << '"' << b.toStdString() << '"'; }
