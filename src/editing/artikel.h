#pragma once

#include <QString>
#include <QStringView>

namespace Bearbeitung {

// The article text as it is written: the blanks after every "]" removed, then exactly four
// blanks after the first "]" (at the start when there is none). At most 255 characters.
QString artikelTextNormalisieren(QStringView text);

} // namespace Bearbeitung
