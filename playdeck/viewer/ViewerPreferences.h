#pragma once

// The player's own viewing preferences, kept per user under "Corvanta
// Presentation Viewer", "Preferences". Each is a number; not 0 is on. A value
// that is missing or not a number takes the default, on.
struct ViewerPreferences {
    bool fadePictures = true;
    bool playNarrations = true;
    bool whiteBorder = true;

    static ViewerPreferences Read();
};
