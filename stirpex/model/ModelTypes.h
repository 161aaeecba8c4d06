#pragma once

#include <QtGlobal>

// Codes shared by every reader and view.
namespace sx {

// The kind of family file a collection reads.
enum FileKindCode : quint8 {
    NoFileKind = 0,
    GedcomFile = 1,
    PafFile = 2,
    BrinmoorFile = 3,
    RaredoTreeMakerFile = 4,
    TmgFile = 5,
};

// How a collection converts the texts of its file.
enum TextEncodingCode : quint8 {
    NoEncoding = 0,
    AnselEncoding = 1,
    Utf8Encoding = 2,
    Ibm437Encoding = 3,
    // Named in the file as a Windows code page (or a name we don't know).
    Windows1252Encoding = 4,
};

// Event types of individuals and families.
enum EventTypeCode : quint8 {
    BirthEvent = 1,
    DeathEvent = 2,
    ChristeningEvent = 3,
    BurialEvent = 4,
    BaptismEvent = 5,
    OtherEvent = 6,
    LdsBaptismEvent = 7,
    LdsEndowmentEvent = 8,
    LdsSealedToParentsEvent = 9,
    LdsSealedToSpouseEvent = 10,
};

// Relation of a parent to a child, as an index into the relationship names.
enum RelationCode : quint8 {
    UnknownRelation = 0,
    FatherRelation = 1,
    MotherRelation = 7,
};

} // namespace sx
