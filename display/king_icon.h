// The program's icon: the King's picture in the white side's light green on
// a dark square inside a black frame, drawn from the game's own piece table.
#pragma once

#include "platform/icon.h"

namespace chess {

// The icon's own picture, 32x32: the frame one pixel wide, the 28x28 King
// two pixels in from each edge. Every size of the icon is this picture
// scaled (platform/icon.h's ScaleIcon), so every size keeps its margin.
IconPicture KingIconPicture();

}  // namespace chess
