#include "shoppinglist/kern_vergleich.h"

#include "catalogue/cp1252.h"
#include "catalogue/kollation.h"
#include "catalogue/textdatei.h"
#include "catalogue/textformen.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>

namespace Einkauf {

namespace {

bool istBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.isSpace();
}

// The article name of a database line: what stands between its first "]" and "#pr".
QStringView nameDerDatenbankZeile(QStringView zeile)
{
    const qsizetype klammer = zeile.indexOf(u']');
    QStringView rest = klammer >= 0 ? zeile.mid(klammer + 1) : zeile;
    const qsizetype pr = rest.indexOf(QLatin1StringView("#pr"));
    if (pr >= 0)
        rest = rest.left(pr);
    return rest;
}

QStringView klammerDerDatenbankZeile(QStringView zeile)
{
    const qsizetype klammer = zeile.indexOf(u']');
    return klammer >= 0 ? zeile.left(klammer) : QStringView();
}

// The file's identity as far as a reader can tell without reading it.
QByteArray identitaetVon(const QString &datei)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(datei).constData(), &st) != 0)
        return {};
    QByteArray id;
    id.append(reinterpret_cast<const char *>(&st.st_size), sizeof st.st_size);
    id.append(reinterpret_cast<const char *>(&st.st_mtim), sizeof st.st_mtim);
    id.append(reinterpret_cast<const char *>(&st.st_ino), sizeof st.st_ino);
    id.append(reinterpret_cast<const char *>(&st.st_dev), sizeof st.st_dev);
    return id;
}

} // namespace

QString vergleichsSchluessel(QStringView name)
{
    QString schluessel;
    schluessel.reserve(name.size());
    bool blank = false;
    for (const QChar c : name) {
        if (istBlank(c)) {
            blank = !schluessel.isEmpty();
            continue;
        }
        if (blank)
            schluessel += u' ';
        blank = false;
        schluessel += c.toLower();
    }
    return schluessel;
}

QDate eingabeDatumVon(QStringView zeile)
{
    const QString text = Katalog::eingabeDatum(zeile);
    return text.isEmpty() ? QDate() : QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

bool preisIstAlt(const QDate &datum, const QDate &heute, int monate)
{
    if (monate <= 0 || !datum.isValid() || !heute.isValid())
        return false;
    return datum.addMonths(monate) < heute;
}

QString altFussnote(int monate)
{
    return QStringLiteral("* Preis älter als %1 Monate").arg(monate);
}

// ---- One shop ------------------------------------------------------------------------------

std::shared_ptr<const LadenIndex> LadenIndex::lesen(const QString &datei)
{
    auto index = std::make_shared<LadenIndex>();
    index->datei = datei;
    index->name = QFileInfo(datei).completeBaseName();
    QByteArray bytes;
    QString ursache;
    // A pipe or a device in place of the file would stall the reader.
    const QFileInfo info(datei);
    if (!info.exists()) {
        index->ursache = QStringLiteral("Die Datei %1 wurde nicht gefunden.").arg(datei);
        return index;
    }
    if (!info.isFile()) {
        index->ursache = QStringLiteral("%1 ist keine Datei, die gelesen werden kann.").arg(datei);
        return index;
    }
    if (!Katalog::leseBytes(datei, bytes, ursache)) {
        index->ursache = QStringLiteral("Die Datei %1 konnte nicht gelesen werden: %2").arg(datei, ursache);
        return index;
    }
    const QStringList zeilen = Katalog::zerlegeZeilen(Katalog::dekodiereDatei(bytes));
    index->m_zeilen.reserve(std::size_t(zeilen.size()));
    index->m_naechster.reserve(std::size_t(zeilen.size()));
    index->m_erster.reserve(zeilen.size());
    QHash<QString, qsizetype> letzter;
    letzter.reserve(zeilen.size());
    bool inGruppe = false;
    // The articles the main window would show: lines with "#pr " under a group line.
    for (const QString &ganz : zeilen) {
        const QStringView zeile = QStringView(ganz).left(Katalog::MaxTextLaenge);
        if (zeile.startsWith(u'#')) {
            inGruppe = true;
            continue;
        }
        if (!inGruppe || !zeile.contains(QLatin1StringView("#pr ")))
            continue;
        QString schluessel = vergleichsSchluessel(nameDerDatenbankZeile(zeile));
        if (schluessel.isEmpty())
            continue;
        const qsizetype i = qsizetype(index->m_zeilen.size());
        index->m_zeilen.push_back(zeile.toString());
        index->m_naechster.push_back(-1);
        const auto vorher = letzter.find(schluessel);
        if (vorher == letzter.end()) {
            index->m_erster.insert(schluessel, i);
            letzter.insert(std::move(schluessel), i);
        } else {
            index->m_naechster[std::size_t(*vorher)] = i;
            *vorher = i;
        }
    }
    return index;
}

LadenTreffer LadenIndex::treffer(qsizetype index, bool mehrfach) const
{
    const QString &zeile = m_zeilen[std::size_t(index)];
    LadenTreffer t;
    t.gefunden = true;
    t.mehrfach = mehrfach;
    t.listenZeile = einkaufsZeile(Katalog::artikelEintrag(zeile));
    if (const std::optional<QString> betrag = einzelBetrag(t.listenZeile))
        t.einzelpreis = Dezimal::ausText(*betrag);
    t.datum = eingabeDatumVon(zeile);
    return t;
}

LadenTreffer LadenIndex::finde(const QString &schluessel) const
{
    const auto it = m_erster.constFind(schluessel);
    if (it == m_erster.cend())
        return {};
    qsizetype beste = *it;
    bool mehrfach = false;
    for (qsizetype i = m_naechster[std::size_t(beste)]; i >= 0; i = m_naechster[std::size_t(i)]) {
        mehrfach = true;
        if (Katalog::vergleiche(klammerDerDatenbankZeile(m_zeilen[std::size_t(i)]),
                                klammerDerDatenbankZeile(m_zeilen[std::size_t(beste)])) < 0)
            beste = i;
    }
    return treffer(beste, mehrfach);
}

LadenTreffer LadenIndex::findeZeile(const QString &listenZeile) const
{
    const QString schluessel = vergleichsSchluessel(postenAus(listenZeile).name);
    const auto it = m_erster.constFind(schluessel);
    if (it == m_erster.cend())
        return {};
    if (m_naechster[std::size_t(*it)] >= 0) {
        for (qsizetype i = *it; i >= 0; i = m_naechster[std::size_t(i)]) {
            if (einkaufsZeile(Katalog::artikelEintrag(m_zeilen[std::size_t(i)])) == listenZeile)
                return treffer(i, true);
        }
    }
    return finde(schluessel);
}

std::shared_ptr<const LadenIndex> LadenSpeicher::laden(const QString &datei)
{
    const QByteArray identitaet = identitaetVon(datei);
    const auto it = m_eintraege.constFind(datei);
    if (!identitaet.isEmpty() && it != m_eintraege.cend() && it->identitaet == identitaet)
        return it->index;
    ++m_gelesen;
    std::shared_ptr<const LadenIndex> index = LadenIndex::lesen(datei);
    // A file that changed while it was read is read again next time.
    if (index->lesbar() && !identitaet.isEmpty() && identitaetVon(datei) == identitaet)
        m_eintraege.insert(datei, {identitaet, index});
    else
        m_eintraege.remove(datei);
    return index;
}

QStringList datenbankDateien(const QString &ordner, const QString &zuerst)
{
    const QFileInfoList eintraege = QDir(ordner).entryInfoList(QDir::Files | QDir::System);
    QList<QFileInfo> dateien;
    for (const QFileInfo &info : eintraege) {
        if (info.suffix().compare(QLatin1StringView("dat"), Qt::CaseInsensitive) == 0 &&
            !info.completeBaseName().isEmpty() && !info.fileName().startsWith(u'.'))
            dateien.append(info);
    }
    std::stable_sort(dateien.begin(), dateien.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int v = Katalog::vergleiche(a.completeBaseName(), b.completeBaseName());
        return v != 0 ? v < 0 : a.fileName() < b.fileName();
    });
    QStringList pfade;
    const QString erster = zuerst.isEmpty() ? QString() : QFileInfo(zuerst).absoluteFilePath();
    for (const QFileInfo &info : dateien) {
        if (!erster.isEmpty() && info.absoluteFilePath() == erster)
            pfade.prepend(info.absoluteFilePath());
        else
            pfade.append(info.absoluteFilePath());
    }
    return pfade;
}

// ---- Comparison ------------------------------------------------------------------------------

QString zweiStellen(const Dezimal &betrag)
{
    return Katalog::kommaErgaenzt(betrag.text());
}

QString Preisvergleich::gefundenText(qsizetype spalte) const
{
    return QStringLiteral("%1 von %2 gefunden").arg(spalten[spalte].gefunden).arg(zeilen.size());
}

void Preisvergleich::sortiere(int spalte, bool absteigend)
{
    const auto vorArtikel = [](const VergleichsZeile &a, const VergleichsZeile &b) {
        return Katalog::vergleiche(a.name, b.name) < 0;
    };
    if (spalte < 0 || spalte >= spalten.size()) {
        std::stable_sort(zeilen.begin(), zeilen.end(), [&](const VergleichsZeile &a, const VergleichsZeile &b) {
            return absteigend ? vorArtikel(b, a) : vorArtikel(a, b);
        });
        return;
    }
    std::stable_sort(zeilen.begin(), zeilen.end(), [&](const VergleichsZeile &a, const VergleichsZeile &b) {
        const VergleichsZelle &za = a.zellen[spalte];
        const VergleichsZelle &zb = b.zellen[spalte];
        // Missing articles stay at the end in both directions: they are what the user
        // looks for separately.
        if (za.gefunden != zb.gefunden)
            return za.gefunden;
        if (!za.gefunden)
            return vorArtikel(a, b);
        const Dezimal unterschied = za.betrag - zb.betrag;
        if (unterschied.istNull())
            return vorArtikel(a, b);
        return absteigend ? !unterschied.istNegativ() : unterschied.istNegativ();
    });
}

Preisvergleich vergleiche(const QList<Listenzeile> &zeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden,
                          const QDate &heute, int monate)
{
    Preisvergleich v;
    for (const auto &laden : laeden)
        v.spalten.append({laden->name, laden->datei, laden->ursache, {}, QString(), 0});
    for (const Listenzeile &zeile : zeilen) {
        if (zeile.quellen.isEmpty())
            continue;
        VergleichsZeile z;
        z.name = postenAus(zeile.quellen.first()).name;
        z.menge = zeile.menge;
        z.artikel = QStringLiteral("%1 x %2").arg(z.menge).arg(z.name);
        const QString schluessel = vergleichsSchluessel(z.name);
        std::optional<Dezimal> billigste;
        for (const auto &laden : laeden) {
            VergleichsZelle zelle;
            if (laden->lesbar()) {
                const LadenTreffer t = laden->finde(schluessel);
                if (t.gefunden && t.einzelpreis) {
                    zelle.gefunden = true;
                    zelle.mehrfach = t.mehrfach;
                    zelle.betrag = *t.einzelpreis * z.menge;
                    zelle.betragText = zweiStellen(zelle.betrag);
                    zelle.datum = t.datum;
                    zelle.alt = preisIstAlt(t.datum, heute, monate);
                    if (!billigste || (zelle.betrag - *billigste).istNegativ())
                        billigste = zelle.betrag;
                }
            }
            z.zellen.append(zelle);
        }
        for (qsizetype s = 0; s < z.zellen.size(); ++s) {
            VergleichsZelle &zelle = z.zellen[s];
            if (!zelle.gefunden)
                continue;
            zelle.billigste = (zelle.betrag - *billigste).istNull();
            v.spalten[s].summe += zelle.betrag;
            ++v.spalten[s].gefunden;
        }
        v.zeilen.append(std::move(z));
    }
    for (VergleichsSpalte &s : v.spalten)
        s.summeText = s.ursache.isEmpty() ? zweiStellen(s.summe) : QString();
    return v;
}

// ---- Moving a list -------------------------------------------------------------------------------

Uebernahme uebernehmen(const QStringList &gewaehlteZeilen, const LadenIndex &laden)
{
    Uebernahme u;
    u.zeilen.reserve(gewaehlteZeilen.size());
    // A list holds an article many times over: each is looked up once.
    QHash<QString, QString> schonGesucht;
    for (const QString &zeile : gewaehlteZeilen) {
        const QString name = postenAus(zeile).name;
        const QString schluessel = vergleichsSchluessel(name);
        auto it = schonGesucht.constFind(schluessel);
        if (it == schonGesucht.cend()) {
            const LadenTreffer t = laden.finde(schluessel);
            it = schonGesucht.insert(schluessel, t.gefunden ? t.listenZeile : QString());
        }
        if (it->isEmpty()) {
            u.zeilen.append(fehlendZeile(name, laden.name));
            ++u.fehlend;
        } else {
            u.zeilen.append(*it);
            ++u.gefunden;
        }
    }
    return u;
}

QString herkunftsLaden(const QStringList &gewaehlteZeilen, const QList<std::shared_ptr<const LadenIndex>> &laeden)
{
    QString bester;
    qsizetype meiste = 0;
    for (const auto &laden : laeden) {
        if (!laden->lesbar())
            continue;
        qsizetype gleich = 0;
        for (const QString &zeile : gewaehlteZeilen) {
            const LadenTreffer t = laden->findeZeile(zeile);
            if (t.gefunden && t.listenZeile == zeile)
                ++gleich;
        }
        if (gleich > meiste) {
            meiste = gleich;
            bester = laden->datei;
        }
    }
    return bester;
}

QList<bool> alteZeilen(const QList<Listenzeile> &zeilen, const LadenIndex &laden, const QDate &heute, int monate)
{
    QList<bool> alt;
    alt.reserve(zeilen.size());
    for (const Listenzeile &zeile : zeilen) {
        bool istAlt = false;
        if (monate > 0 && laden.lesbar() && !zeile.quellen.isEmpty() && !istFehlend(zeile.anzeige))
            istAlt = preisIstAlt(laden.findeZeile(zeile.quellen.first()).datum, heute, monate);
        alt.append(istAlt);
    }
    return alt;
}

} // namespace Einkauf
