#include "bilder/programmsymbol.h"

#include <QDir>

namespace Bilder {

QIcon programmSymbol()
{
    QIcon symbol;
    const QDir bilder(QStringLiteral(":/bilder"));
    for (const QString &name : bilder.entryList({QStringLiteral("marktbogen-*.png")}, QDir::Files))
        symbol.addFile(bilder.filePath(name));
    return symbol;
}

} // namespace Bilder
