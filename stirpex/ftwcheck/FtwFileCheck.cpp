/*
 * Opens a path as a compound file and lets the first test that fails decide the verdict: the
 * layout, the presence of the three streams, whether each can be read, and last the person count.
 * DamagedText turns the damage found into a sentence for the user.
 */
#include "FtwFileCheck.h"

#include "CompoundStorage.h"

#include <QtEndian>

#include <optional>

namespace ftw {

namespace {

constexpr int kPersonCountAt = 620;
constexpr int kPersonSize = 128;

FileCheck Damaged(Damage damage)
{
    return {Verdict::Damaged, damage, 0};
}

} // namespace

FileCheck CheckFile(const QString& localPath)
{
    compound::OpenError error = compound::OpenError::None;
    const std::unique_ptr<compound::Storage> root = compound::Storage::OpenLocalRoot(localPath, &error);
    // The signature is there but the directory cannot be read: a compound
    // file cut short or with its allocation tables broken.
    if (error == compound::OpenError::Damaged)
        return Damaged(Damage::Layout);
    if (!root)
        return {Verdict::NotRaredoTreeMaker, Damage::None, 0};
    const char* names[] = {"GENERAL.DB", "IND.DB", "AUX.DB"};
    const Damage parts[] = {Damage::FileInformation, Damage::People, Damage::FamiliesAndScrapbooks};
    std::optional<QByteArray> streams[3];
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        // Presence and readability are asked separately. A stream that is listed but cannot be
        // read still sets any, so the file is reported as damaged and not as another program's.
        any = any || root->StreamSize(QLatin1String(names[i])).has_value();
        streams[i] = root->ReadStream(QLatin1String(names[i]));
    }
    // Another program's compound file (a document, a spreadsheet).
    if (!any)
        return {Verdict::NotRaredoTreeMaker, Damage::None, 0};
    for (int i = 0; i < 3; ++i)
        if (!streams[i])
            return Damaged(parts[i]);
    const QByteArray& general = *streams[0];
    if (general.size() < kPersonCountAt + 4)
        return Damaged(Damage::FileInformation);
    const qint32 count = qFromLittleEndian<qint32>(general.constData() + kPersonCountAt);
    // Dividing rounds down, so a partial last record holds no one, and it avoids the overflow that
    // multiplying a huge count could cause. With 1280 bytes a count of 10 passes and 11 does not.
    if (count < 0 || count > streams[1]->size() / kPersonSize)
        return Damaged(Damage::PeopleCount);
    return {Verdict::Whole, Damage::None, count};
}

QString DamagedText(const QString& fileName, Damage damage)
{
    QString what;
    switch (damage) {
    case Damage::Layout:
        what = QStringLiteral("it is cut short or its layout is broken");
        break;
    case Damage::FileInformation:
        what = QStringLiteral("its file information (GENERAL.DB) cannot be read");
        break;
    case Damage::People:
        what = QStringLiteral("its list of people (IND.DB) cannot be read");
        break;
    case Damage::PeopleCount:
        what = QStringLiteral("its file information (GENERAL.DB) counts more people than its list of people "
                              "(IND.DB) holds");
        break;
    case Damage::FamiliesAndScrapbooks:
        what = QStringLiteral("its families and scrapbooks (AUX.DB) cannot be read");
        break;
    case Damage::None:
        return QString();
    }
    // Passing both texts to one arg call keeps a "%2" inside a file name from being replaced.
    return QStringLiteral("The Raredo Tree Maker file %1 is damaged: %2.").arg(fileName, what);
}

} // namespace ftw
