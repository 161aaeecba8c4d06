#pragma once

#include <QString>

// The published sample of the player's tests: the shipped sample project
// with its menu page, given narrations, a movie, a sound, a family file,
// face labels on two pictures, a letter in RTF, a PDF, a program and a
// launcher as items, and a slideshow with its movie, staged
// into a folder as the publish wizard stages a disc (quick-load packs,
// autorun files, the player in "PrjFiles", the readers in "Readers").
namespace PlayerSample {

struct Options {
    // The player copied into "PrjFiles/Playdeck" and the family-file viewer
    // copied into "Readers/StirpexLite": empty puts stub scripts there.
    QString playerPath;
    QString readerPath;
    // An installation's program folder: its player and run-time set go into
    // "PrjFiles" as the start-up copies them into the per-user folder, and
    // its genealogy viewer into "Readers" (unless readerPath names another).
    QString programFolder;
    // More pictures, in folders of 1,000 under "Places We Lived", for the
    // benchmarks (0: none).
    int extraItems = 0;
    // A 6000 x 4000 JPEG ("big picture.jpg") in the first folder.
    bool bigPicture = false;
};

// What is where on the staged disc.
struct Disc {
    bool staged = false;
    QString root; // the disc, ending with "/"
    QString prjFiles; // root + "PrjFiles/"
    QString narration; // the narration of "Family Picnic"
    QString movie; // the movie item
    QString familyFile; // the family file item
    QString letter; // an RTF document
    QString slideshow; // a slideshow item
    QString slideshowMovie; // its prepared movie
    QString slideshowMusic; // its music track
    QString bigPicture; // when asked for
    QString soundItem; // a sound in the project's own format
    QString narrations[2]; // of "Grandparents' Wedding" and of the movie
    QString pdf; // a document only another program reads
    QString program; // a program given as an item (never to be run)
    QString launcher; // a desktop launcher given as an item (never to be run)
};

// Builds the account in workFolder and stages it into disc (made when
// missing). Nothing of workFolder is needed afterwards.
Disc Make(const QString& disc, const QString& workFolder, const Options& options = {});

} // namespace PlayerSample
