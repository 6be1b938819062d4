#pragma once

#include "catalogue/textformen.h"
#include "shoppinglist/kern_einkaufsliste.h"

#include <QString>
#include <QStringList>

// Two small shops for comparing a list: the one the lists are built in, and another with other
// prices and placements, no Wasser, Butter twice (the later line of the file comes first on
// the way through the shop), and names that only look alike.
inline const QString Frischmarkt = QStringLiteral("[Einstellungen]\n"
                                                  "Eingang=1\n"
                                                  "Kasse=20\n"
                                                  "#[01]  Obst\n"
                                                  "[01 G2 re]    Äpfel  #pr EUR         1,99 #Datum:03.10.2024\n"
                                                  "#[05]  Milchprodukte\n"
                                                  "[05]    Milch  #pr EUR         0,89 #Datum:12.03.2006\n"
                                                  "[05]    Butter  #pr EUR         1,19 #Datum:14.03.2006\n"
                                                  "#[07]  Getränke\n"
                                                  "[07]    Wasser  #pr EUR         0,10\n");

inline const QString Bauernhof = QStringLiteral("[Einstellungen]\n"
                                                "Eingang=1\n"
                                                "Kasse=9\n"
                                                "[03]    Wasser  #pr EUR         0,05 #Datum:01.01.2025\n"
                                                "#[02]  Obst\n"
                                                "[02]    Äpfel  #pr EUR         2,49 #Datum:01.02.2025\n"
                                                "[02]    Apfel  #pr EUR         0,49 #Datum:01.02.2025\n"
                                                "[02]    Milchreis  #pr EUR         0,99 #Datum:01.02.2025\n"
                                                "[02]    Vollkorn Brot  #pr EUR         2,10 #Datum:01.02.2025\n"
                                                "[02]    Musli  #pr EUR         3,00 #Datum:01.02.2025\n"
                                                "#[09]  Milch\n"
                                                "[09]    milch   #pr EUR         0,95 #Datum:01.02.2025\n"
                                                "[09 K1]    Butter  #pr EUR         1,05 #Datum:01.02.2025\n"
                                                "#[04]  Kühlregal\n"
                                                "[04]    Butter  #pr EUR         1,15 #Datum:01.02.2025\n");

// The line a double click on the article adds to the list.
inline QString gewaehlt(const QString &artikelZeile)
{
    return Einkauf::einkaufsZeile(Katalog::artikelEintrag(artikelZeile));
}

// The line of a fixture shop that begins so.
inline QString zeileIn(const QString &laden, const QString &anfang)
{
    for (const QString &z : laden.split(u'\n'))
        if (z.startsWith(anfang))
            return z;
    qFatal("fixture line missing: %s", qPrintable(anfang));
}

// Milch twice, Äpfel, Wasser three times and Butter, all chosen in the Frischmarkt.
inline QStringList frischListe()
{
    const QString milch = gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[05]    Milch")));
    const QString wasser = gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[07]    Wasser")));
    return {milch,  gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[01 G2 re]    Äpfel"))), wasser, milch,
            wasser, gewaehlt(zeileIn(Frischmarkt, QStringLiteral("[05]    Butter"))),      wasser};
}
