#pragma once

// The sound panel's "Add this sound to Sound Library...": stops what the
// panel plays or records and opens "Add to sound library" for its sound.
namespace Module2 {

void AS_AddToSoundLibrary();

} // namespace Module2
