/*
 * Tracks which picture and look each of the four buttons shows as the mouse, the sounds and the
 * enabled states change. Mouse calls give a button a hovered or pressed look and record it in
 * HoverIcon; UnHighlightIcon then puts that button back to a resting picture worked out from what
 * plays at that moment. A button whose State is not 1 takes no hovered or pressed look, yet Click
 * still moves the selection to it.
 */
#include "IconBar.h"

#include "PlaydeckGlobals.h"

IconBar::IconBar()
{
    for (int i = 0; i < 4; ++i)
        Shown[i] = {i < 2 ? i : 2, Look::Normal};
}

bool IconBar::SetEnabled(int index, bool enabled)
{
    if (index < 0 || index > 3)
        return false;
    const int want = enabled ? 1 : 2;
    if (State[index] == want)
        return false;
    State[index] = want;
    Shown[index] = {index < 2 ? index : (index == 3 ? PictureIndex(3) : 2), enabled ? Look::Normal : Look::Disabled};
    return true;
}

int IconBar::PictureIndex(int index) const
{
    if (index < 2)
        return index;
    const std::function<bool()>& playing = index == 2 ? NarrationPlaying : MusicPlaying;
    return playing && playing() ? 3 : 2;
}

IconBar::Picture IconBar::Resting(int index) const
{
    switch (index) {
    case 0:
    case 1:
        return {index, Look::Normal};
    case 2:
        // A missing HasNarration callback counts as no narration, so the button rests disabled.
        if (Playdeck::NoMultimedia || !HasNarration || !HasNarration())
            return {2, Look::Disabled};
        return {PictureIndex(2), Look::Normal};
    case 3:
        if (Playdeck::NoMultimedia)
            return Shown[3];
        return {PictureIndex(3), Look::Normal};
    default:
        return {};
    }
}

bool IconBar::SoundButtonKeepsPicture(int index) const
{
    return Playdeck::NoMultimedia && (index == 2 || index == 3);
}

void IconBar::MouseMove(int index)
{
    // A move within the same button ends here, so the pressed look set by MouseDown stays until
    // the button is released.
    if (index < 0 || index > 3 || HoverIcon == index)
        return;
    // The previous button is restored even when the new one is disabled and takes no hover itself.
    UnHighlightIcon();
    if (State[index] != 1)
        return;
    HoverIcon = index;
    if (!SoundButtonKeepsPicture(index))
        Shown[index] = {PictureIndex(index), Look::Hovered};
}

void IconBar::MouseDown(int index)
{
    if (index < 0 || index > 3 || State[index] != 1)
        return;
    HoverIcon = index;
    if (!SoundButtonKeepsPicture(index))
        Shown[index] = {PictureIndex(index), Look::Pressed};
}

void IconBar::MouseUp(int index)
{
    if (index < 0 || index > 3 || State[index] != 1)
        return;
    HoverIcon = index;
    if (!SoundButtonKeepsPicture(index))
        Shown[index] = {PictureIndex(index), Look::Hovered};
}

bool IconBar::Click(int index)
{
    if (index < 0 || index > 3)
        return false;
    unselectOtherIcons(index);
    SelectedIcon = index;
    return State[index] == 1;
}

void IconBar::unselectOtherIcons(int index)
{
    if (SelectedIcon < 0 || SelectedIcon == index)
        return;
    // The picture of its own index, whatever its sound does.
    Shown[SelectedIcon] = {SelectedIcon, State[SelectedIcon] == 1 ? Look::Normal : Look::Disabled};
}

void IconBar::UnHighlightIcon()
{
    if (HoverIcon < 0)
        return;
    // Resting may read the picture now shown, so it must run before anything else overwrites it.
    Shown[HoverIcon] = Resting(HoverIcon);
    HoverIcon = -1;
}

void IconBar::RefreshNarration()
{
    // Posing as the hovered button makes UnHighlightIcon work out the narration picture afresh.
    HoverIcon = 2;
    UnHighlightIcon();
}
