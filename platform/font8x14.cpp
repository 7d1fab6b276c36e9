// placeholder: replaced by the generated font
#include "platform/font8x14.h"
namespace chess {
const std::array<Glyph8x14, 256> kFont8x14{};
}
