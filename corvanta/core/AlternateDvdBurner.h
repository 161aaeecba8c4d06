#pragma once

// The second way of burning a Video DVD folder writes it with growisofs; it
// is offered only where that program is installed.
namespace mdlRaredo {

// True when "growisofs" is found on the program search path.
bool AlternateDvdBurnerInstalled();

} // namespace mdlRaredo
