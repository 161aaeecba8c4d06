#pragma once

#include <QByteArray>
#include <QString>

// How stored bytes become text: files from older installations are
// Windows-1252, files we write are UTF-8.
namespace cv::TextCodec {

bool IsValidUtf8(const QByteArray& bytes);

// UTF-8 when the bytes are valid UTF-8, Windows-1252 otherwise.
QString DecodeStored(const QByteArray& bytes);

QString DecodeWindows1252(const QByteArray& bytes);

// Text as we store it: UTF-8.
QByteArray EncodeStored(const QString& text);

}  // namespace cv::TextCodec
