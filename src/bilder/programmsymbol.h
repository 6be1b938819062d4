#pragma once

#include <QIcon>

namespace Bilder {

// The program icon at 128 × 128 pixels, for the about box and the help document.
inline constexpr auto programmSymbol128 = ":/bilder/marktbogen-128.png";

// The program icon in every drawn size, so window titles and task bars pick a sharp one.
// Making it reads no picture: they are decoded when the icon is first drawn.
QIcon programmSymbol();

} // namespace Bilder
