#pragma once

#include <functional>

// The viewer's icon bar without pixels: zoom, face labels, narration and
// background music, each with a normal, hovered, pressed and disabled
// picture; the narration and music buttons show a stop symbol while their
// sound plays and a play symbol when not.
class IconBar final {
public:
    enum class Look { Normal, Hovered, Pressed, Disabled };
    // Which of the four pictures (0 magnifier, 1 person, 2 play, 3 stop) in
    // which look.
    struct Picture {
        int index = 0;
        Look look = Look::Normal;
        bool operator==(const Picture&) const = default;
    };

    IconBar();

    // 1 enabled, anything else disabled.
    int State[4] = {1, 1, 1, 1};
    // The hovered button and the one last clicked, or -1.
    int HoverIcon = -1;
    int SelectedIcon = -1;
    Picture Shown[4];

    // What the sound buttons show; by default nothing plays and there is
    // no narration.
    std::function<bool()> NarrationPlaying;
    std::function<bool()> MusicPlaying;
    std::function<bool()> HasNarration;

    // Sets the state and, when it changes, the enabled or disabled picture.
    // True when the state changed (the tooltip changes with it).
    bool SetEnabled(int index, bool enabled);

    // The picture number of a button: its own for 0 and 1, the stop symbol
    // for 2 and 3 while their sound plays, else the play symbol.
    int PictureIndex(int index) const;
    Picture Resting(int index) const;

    void MouseMove(int index);
    void MouseDown(int index);
    void MouseUp(int index);
    // The selection moves to the button; true when its state lets it act.
    bool Click(int index);
    void UnHighlightIcon();
    void unselectOtherIcons(int index);
    // The narration button shows what its sound does now.
    void RefreshNarration();

private:
    bool SoundButtonKeepsPicture(int index) const;
};
