#pragma once

#include <QAbstractListModel>

#include <functional>

namespace Bearbeitung {

class KatalogDokument;

// The group entries of the open database, for the group selector.
class GruppenModell final : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit GruppenModell(const KatalogDokument &dokument, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const KatalogDokument &m_dokument;
};

// The chosen group's articles: their entries (the article list) or their prices (the price
// column), same row for the same article. A row's text is made when a view asks for it, so a
// group of 100,000 articles costs what the visible rows cost. ZeilenRolle gives the
// article's file line, its key.
class ArtikelModell final : public QAbstractListModel
{
    Q_OBJECT
public:
    // Zusatz: a column whose text the window gives for each row through setzeZusatz.
    enum class Spalte { Artikel, Preis, Zusatz };
    static constexpr int ZeilenRolle = Qt::UserRole + 1;

    ArtikelModell(const KatalogDokument &dokument, Spalte spalte, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // Roles the catalogue knows nothing of (a colour, a tooltip), answered by the window for
    // a row. In the model itself rather than a proxy: a view lays out every row through
    // index(), and a proxy doubles that cost for a group of 100,000 articles.
    using Zusatz = std::function<QVariant(int zeile, int rolle)>;
    void setzeZusatz(Zusatz zusatz) { m_zusatz = std::move(zusatz); }

private:
    const KatalogDokument &m_dokument;
    Spalte m_spalte;
    Zusatz m_zusatz;
};

} // namespace Bearbeitung
