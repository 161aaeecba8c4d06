#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Texts of a TMG project: table values and memos are in the Windows code
// page; several values pack their parts with the separator "$!&".
namespace sx {

QString TmgText(QByteArrayView bytes);
QStringList TmgPieces(const QString& text);

} // namespace sx
