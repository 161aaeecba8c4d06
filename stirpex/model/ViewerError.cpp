/*
 * Builds the message texts that go with file and index errors, putting the file name or index into
 * a fixed wording.
 */
#include "ViewerError.h"

namespace sx {

QString FileErrorText(const QString& fileName)
{
    return QStringLiteral("Error using the file %1\r\nPlease check that this file is not being used by another "
                          "application.")
        .arg(fileName);
}

QString InvalidIndexText(qint64 index)
{
    return QStringLiteral("Error: In valid index value = %1").arg(index);
}

} // namespace sx
