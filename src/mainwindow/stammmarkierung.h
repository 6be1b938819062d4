#pragma once

#include <QString>

class QWidget;

namespace Bearbeitung {
class KatalogDokument;
}

// "Als Stammartikel …" of the Artikel menu and the context menu: asks for the interval in
// days and the quantity ("alle 14 Tage, 2 Stück"), or whether the article is a staple no
// more, and writes the shop's side file. The database file is not touched; the change goes
// onto the open database's history (dokument), so that undo takes it back.
namespace Stammmarkierung {

// artikelEintrag: the selected article's entry of the article list; empty when none is.
void markieren(QWidget *parent, const QString &datenbankdatei, const QString &artikelEintrag,
               Bearbeitung::KatalogDokument *dokument = nullptr);

} // namespace Stammmarkierung
