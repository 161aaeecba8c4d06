/*
 * Builds a small project on disk, loads it into the store, and gives tests helpers to find, select
 * and read rows by file name. Everything is written before the store loads it, so a test starts
 * with folder A's items already in the list.
 */
#pragma once

#include "StoreFixture.h"

#include "FakeEditors.h"

#include <QFileInfo>

// A small project: folders A (FILES00000001, with child C FILES00000003) and
// B (FILES00000002). A holds a picture with its thumbnails, narration and
// image-designer source, a letter that shows the picture as its thumbnail,
// and a slideshow with a prepared movie.
class ProjectFixture : public StoreFixture {
protected:
    static constexpr const char* A = "FILES00000001";
    static constexpr const char* B = "FILES00000002";
    static constexpr const char* C = "FILES00000003";

    void SetUp() override
    {
        StoreFixture::SetUp();
        sources = cv::testing::MakeTempDir("sources") + "/";
        // Records name their parent by key, or "(root)" at the top level; C follows its parent A.
        Write(files + "Folders.knvl",
            (mdlFileFormat::FolderRecordText(A, "Attic", "(root)", true, false)
                + mdlFileFormat::FolderRecordText(C, "Cellar", A, false, false)
                + mdlFileFormat::FolderRecordText(B, "Barn", "(root)", false, false))
                .toUtf8());
        // All three folders get an empty record file first; A's is replaced with real items
        // further down.
        for (const char* key : {A, B, C})
            Write(Folder(key) + "Items.knvl", "");
        WritePicture(Folder(A) + "photo.jpg");
        // Companion files keep the picture's full name, extension included, and add their own:
        // photo.jpg becomes photo.jpg.ogg in Sounds.
        Write(Folder(A) + "Sounds/photo.jpg.ogg", "narration");
        Write(Folder(A) + "ImageDesigner/photo.jpg.fim", "design");
        Write(Folder(A) + "letter.rtf", "{\\rtf1 Dear Ann}");
        Write(Folder(A) + "Show.cslid", "slides");
        Write(Folder(A) + "SlideShowMovies/Show.cslid.dvd.mpg", QByteArray(3000, 'm'));
        // The letter's thumbnail is given as folder key, backslash and file name, so it points at
        // the picture item above it. The order of the records is photo, letter, show.
        Write(Folder(A) + "Items.knvl",
            CrLf("!~{Picture\n\tfilename &{photo.jpg}&\n\ttitle &{Grandma}&\n\tdescription &{On the porch}&\n"
                 "\tdate &{1950}&\n\toriginal filename &{}&\n\titem thumbnail &{}&\n"
                 "Picture}~!\n!~{File\n\tfilename &{letter.rtf}&\n\ttitle &{Letter}&\n\tdescription &{(none)}&\n"
                 "\tdate &{}&\n\toriginal filename &{}&\n\titem thumbnail &{FILES00000001\\photo.jpg}&\nFile}~!\n"
                 "!~{File\n\tfilename &{Show.cslid}&\n\ttitle &{Summer}&\n\tdescription &{(none)}&\n\tdate &{}&\n"
                 "\toriginal filename &{}&\n\titem thumbnail &{}&\nFile}~!\n"));
        // Must come last, since it reads the files written above.
        store->LoadFolders();
    }

    // Returns the list row, counted from 1, or 0 when no row has exactly this file name.
    int RowOf(const QString& file) const
    {
        for (int r = 1; r <= store->lstFiles.RowCount(); ++r)
            if (store->lstFiles.Cell(r, ItemList::colFilename) == file)
                return r;
        return 0;
    }
    // Drops any earlier selection first. The names must be in the list, as a missing one would
    // pass row 0 on.
    void SelectOnly(std::initializer_list<const char*> names)
    {
        auto& list = store->lstFiles;
        for (int r = 1; r <= list.RowCount(); ++r)
            list.SetRowSelected(r, false);
        for (const char* n : names)
            list.SetRowSelected(RowOf(n), true);
    }
    // The result counts from 0, so list row 1 is at index 0.
    QStringList Column(int column) const
    {
        QStringList out;
        for (int r = 1; r <= store->lstFiles.RowCount(); ++r)
            out << store->lstFiles.Cell(r, column);
        return out;
    }
    static bool Exists(const QString& path) { return QFileInfo::exists(path); }
    // Gives 0 for a missing file as well as an empty one; use Exists to tell them apart.
    static qint64 Size(const QString& path) { return QFileInfo(path).size(); }

    QString sources;
};
