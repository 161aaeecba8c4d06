/*
 * Builds a small project in its on-disk text form for the viewer's tests. Field and Object turn
 * values into nested records, FoldersText and ItemsText join these into whole files, and Write
 * puts the files under a project path. A test fills folders, by hand or from Tree, before it calls
 * Write.
 */
#pragma once

#include "FileSystem.h"
#include "mdlFileFormat.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QString>

// A small published project written as the main program and publishing
// write one: "Files/folders.knvl", each folder's "Items.knvl" and, when
// asked, the quick-load pack "Files/masteritems.cvx".
struct ViewerFixture {
    struct Item {
        QString title;
        QString fileName;
        QString extra; // more of the record body, as it stands
    };
    struct Folder {
        QString name;
        QString title;
        // Holds the parent's name, which is its key, and not its title; a folder at the top has
        // "(root)".
        QString parent = QStringLiteral("(root)");
        QList<Item> items;
    };
    QList<Folder> folders;

    // The value goes in unescaped, so it must not contain }& itself.
    static QString Field(const QString& name, const QString& value)
    {
        return QLatin1Char('\t') + name + QStringLiteral(" &{") + value + QStringLiteral("}&\r\n");
    }
    // The name both opens and closes the record. The body must be finished fields or objects, each
    // ending its own line; passing another Object as the body nests it.
    static QString Object(const QString& name, const QString& body)
    {
        return QStringLiteral("!~{") + name + QStringLiteral("\r\n") + body + name + QStringLiteral("}~!\r\n");
    }
    // Meant for an item's extra: an outer record with a font, and inside it one label with its
    // text and left edge.
    static QString FaceLabels(const QString& text)
    {
        return Object(QStringLiteral("Face Labels"),
            Field(QStringLiteral("font"), QStringLiteral("Arial"))
                + Object(QStringLiteral("Face Label"),
                    Field(QStringLiteral("text"), text) + Field(QStringLiteral("box left"), QStringLiteral("0.1"))));
    }

    QString FoldersText() const
    {
        QString text;
        for (const Folder& f : folders)
            text += Object(QStringLiteral("Folder"),
                Field(QStringLiteral("name"), f.name) + Field(QStringLiteral("title"), f.title)
                    + Field(QStringLiteral("parent"), f.parent));
        return text;
    }
    static QString ItemsText(const Folder& f)
    {
        QString text;
        for (const Item& i : f.items) {
            // The extension alone decides the kind of record, in either case of letters: "p1.JPG"
            // gives a Picture, "letter.rtf" and "song.wav" give a File.
            const bool picture = i.fileName.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive);
            text += Object(picture ? QStringLiteral("Picture") : QStringLiteral("File"),
                Field(QStringLiteral("title"), i.title) + Field(QStringLiteral("filename"), i.fileName) + i.extra);
        }
        return text;
    }
    static QByteArray PackEntry(const QString& name, const QByteArray& data)
    {
        // Sizes are counted in UTF-8 bytes, not in characters, so an accented letter in a name
        // counts as two.
        const QByteArray n = name.toUtf8();
        return mdlFileFormat::PackEntryHeader(n, 46 + n.size(), data.size()) + data;
    }
    QByteArray Pack() const
    {
        QByteArray pack;
        // Leaves out the same folders as Write does for Items.knvl, those without items and those
        // whose name is not a key, so the pack and the single files agree. Entry names have a
        // backslash and a small "items.knvl", unlike the paths on disk.
        for (const Folder& f : folders)
            if (!f.items.isEmpty() && cv::fs::IsFolderKey(f.name))
                pack += PackEntry(f.name + QStringLiteral("\\items.knvl"), ItemsText(f).toUtf8());
        return pack;
    }

    // Writes the project into project (ending with "/").
    void Write(const QString& project, bool withPack = false) const
    {
        QDir().mkpath(project + QStringLiteral("Files"));
        cv::fs::WriteWholeFile(project + QStringLiteral("Files/folders.knvl"), FoldersText().toUtf8());
        for (const Folder& f : folders) {
            // Such a folder still stands in folders.knvl, but no path is built from its name. A
            // test can thus list a bad name without writing outside the project.
            if (!cv::fs::IsFolderKey(f.name))
                continue;
            QDir().mkpath(project + QStringLiteral("Files/") + f.name);
            // A folder without items gets its directory but no Items.knvl.
            if (!f.items.isEmpty())
                cv::fs::WriteWholeFile(
                    project + QStringLiteral("Files/") + f.name + QStringLiteral("/Items.knvl"), ItemsText(f).toUtf8());
        }
        if (withPack)
            cv::fs::WriteWholeFile(project + QStringLiteral("Files/masteritems.cvx"), Pack());
    }

    // Pads the number with zeros to eight digits: Key(1) is "FILES00000001".
    static QString Key(int n) { return QStringLiteral("FILES%1").arg(n, 8, 10, QLatin1Char('0')); }

    // Folders A (with A1 inside) and B, each with a picture and a story.
    static ViewerFixture Tree()
    {
        ViewerFixture f;
        // Wedding names its parent by key, which makes it the folder inside the first one. The
        // face label and the description go in through extra; the other items have only a title
        // and a file name.
        f.folders = {
            {Key(1), QStringLiteral("Albums & Letters"), QStringLiteral("(root)"),
                {{QStringLiteral("Grandma"), QStringLiteral("Grandma.jpg"), FaceLabels(QStringLiteral("Aunt Ingrid"))},
                    {QStringLiteral("Her letter"), QStringLiteral("letter.rtf"), {}}}},
            {Key(2), QStringLiteral("Wedding"), Key(1),
                {{QStringLiteral("The couple"), QStringLiteral("couple.jpg"), {}}}},
            {Key(3), QStringLiteral("Farm"), QStringLiteral("(root)"),
                {{QStringLiteral("The barn"), QStringLiteral("barn.jpg"),
                     Field(QStringLiteral("description"), QStringLiteral("Built by Olof in 1911"))},
                    {QStringLiteral("Tractor song"), QStringLiteral("song.wav"), {}}}},
        };
        return f;
    }
};
