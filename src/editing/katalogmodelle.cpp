/*
 * Feeds list views with the document's group entries and, one column per model, the chosen group's
 * articles. Neither model keeps rows of its own: each count and text is read from the document at
 * the moment a view asks. The document's signals come in pairs around a change, and the models
 * turn each pair into the matching begin and end calls that Qt requires. The document must
 * therefore outlive the models' use of it.
 */
#include "editing/katalogmodelle.h"

#include "editing/katalogdokument.h"

namespace Bearbeitung {

GruppenModell::GruppenModell(const KatalogDokument &dokument, QObject *parent)
    : QAbstractListModel(parent), m_dokument(dokument)
{
    connect(&dokument, &KatalogDokument::gruppenWerdenGeaendert, this, &GruppenModell::beginResetModel);
    connect(&dokument, &KatalogDokument::gruppenGeaendert, this, &GruppenModell::endResetModel);
}

int GruppenModell::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent, which is a row, has no children.
    return parent.isValid() ? 0 : int(m_dokument.gruppenEintraege().size());
}

QVariant GruppenModell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_dokument.gruppenEintraege().size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_dokument.gruppenEintraege().at(index.row());
    return QVariant();
}

ArtikelModell::ArtikelModell(const KatalogDokument &dokument, Spalte spalte, QObject *parent)
    : QAbstractListModel(parent), m_dokument(dokument), m_spalte(spalte)
{
    connect(&dokument, &KatalogDokument::artikelWerdenGeaendert, this, &ArtikelModell::beginResetModel);
    connect(&dokument, &KatalogDokument::artikelGeaendert, this, &ArtikelModell::endResetModel);
    // A command that changed rows of the chosen group: only those rows, so that the views
    // keep their place and lay out nothing else.
    connect(&dokument, &KatalogDokument::artikelZeilenWerdenErsetzt, this, [this](int ab, int alt, int neu) {
        // The surplus or missing rows are taken at the end of the replaced range. With ab 5, alt 3
        // and neu 1, rows 6 to 7 go; with alt 1 and neu 3, rows 6 to 7 come. Equal counts need no
        // begin call.
        if (neu < alt)
            beginRemoveRows(QModelIndex(), ab + neu, ab + alt - 1);
        else if (neu > alt)
            beginInsertRows(QModelIndex(), ab + alt, ab + neu - 1);
    });
    connect(&dokument, &KatalogDokument::artikelZeilenErsetzt, this, [this](int ab, int alt, int neu) {
        // The same comparison as before the change, so that each begin gets its own end.
        if (neu < alt)
            endRemoveRows();
        else if (neu > alt)
            endInsertRows();
        // Rows present before and after kept their place but may hold other text; in both examples
        // that is row 5 alone.
        if (const int gleich = qMin(alt, neu); gleich > 0)
            Q_EMIT dataChanged(index(ab, 0), index(ab + gleich - 1, 0));
    });
}

int ArtikelModell::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dokument.artikelAnzahl();
}

QVariant ArtikelModell::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_dokument.artikelAnzahl())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // This column's text comes only from the callback; without one the cell stays empty.
        if (m_spalte == Spalte::Zusatz)
            return m_zusatz ? m_zusatz(index.row(), role) : QVariant();
        return m_spalte == Spalte::Artikel ? m_dokument.artikelEintrag(index.row())
                                           : m_dokument.preisEintrag(index.row());
    case ZeilenRolle:
        return m_dokument.artikelZeile(index.row());
    default:
        // Other roles go to the callback in every column.
        return m_zusatz ? m_zusatz(index.row(), role) : QVariant();
    }
}

} // namespace Bearbeitung
