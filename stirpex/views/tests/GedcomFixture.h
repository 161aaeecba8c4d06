#pragma once

#include "IniFile.h"
#include "WABSCollection.h"
#include "WGEDCollection.h"
#include "WOptions.h"

#include "TestEnvironment.h"

#include <QFile>

#include <memory>

// A loaded GEDCOM file made from the text, with the options back at their
// defaults.
inline std::unique_ptr<WABSCollection> OpenGedcom(const QByteArray& text)
{
    WOptions::Forget();
    sx::FreeIniFile();
    QFile::remove(sx::IniFilePath());
    const QString path = cv::testing::MakeTempDir() + QStringLiteral("/family.ged");
    cv::testing::WriteBytes(path, "0 HEAD\n1 CHAR UTF-8\n" + text + "0 TRLR\n");
    auto c = std::make_unique<WGEDCollection>(path);
    if (!c->Load())
        return nullptr;
    c->AfterLoad();
    return c;
}

// "0 @I<n>@ INDI" records with a name each.
inline QByteArray People(int count)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME Person" + QByteArray::number(i) + " /Test/\n";
    return text;
}
