// A small window to look at the page printer's preview by eye (not run by the tests):
// builds a two-page shopping list and saves the preview at 40 % and 100 % as
// /tmp/vorschau40.png and /tmp/vorschau100.png, then stays open unless "--beenden".
#include "pageprinter/tmyprinter.h"
#include "platform/qtplattform.h"

#include <QApplication>
#include <QTimer>

// The QApplication has to exist before the printer, which is a widget. The platform is registered
// before the printer is built.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // setzePlattform receives only the address. As a local declared ahead of the printer, this
    // object is destroyed after it.
    QtPlattform plattform;
    setzePlattform(&plattform);

    TMyPrinter p;
    p.setWindowTitle(QStringLiteral("Vorschau"));
    p.setMasseinheit(muMillimeters);
    p.setRandTop(20);
    p.setRandBottom(20);
    p.setRandLeft(15);
    p.setRandRight(15);
    p.setTitle(QStringLiteral("Wochenmarkt"));
    p.setFutKopf(QStringLiteral("&lMarktbogen &i&c&d&rSeite &p"));
    p.setFutFuss(QStringLiteral("&cEingang 1 - Kasse 25"));
    p.setPageBorders(pbTop | pbBottom);
    p.setPageBorderOffset(4);
    // Three columns split by "|"; the rows written below hold three cells split the same way.
    p.setTableFormat(QStringLiteral("<120|^-20|>40"));
    p.setTableGrid(true);

    p.DokumentStarten();
    p.setAlignment(taCenter);
    p.ZeileSchreiben(QStringLiteral("Einkaufsliste für den Wochenmarkt"));
    p.ZeileSchreiben(QStringLiteral(" "));
    // Every seventh row gets the long name. For i = 7 the row reads "[7 G2 re] Vollkornbrot
    // ...|4|7,07 EUR": 7 % 4 + 1 = 4, 7 % 9 = 7, and 7 % 100 padded to two digits.
    for (int i = 1; i <= 80; ++i) {
        const QString name = i % 7 == 0
                                 ? QStringLiteral("[%1 G2 re] Vollkornbrot mit Sonnenblumenkernen und Leinsamen").arg(i)
                                 : QStringLiteral("[%1 K1 li] Milch und Butter").arg(i);
        p.TabellenZeileSchreiben(QStringLiteral("%1|%2|%3,%4 EUR")
                                     .arg(name)
                                     .arg(i % 4 + 1)
                                     .arg(i % 9)
                                     .arg(i % 100, 2, 10, QLatin1Char('0')));
    }
    p.setTableGrid(false);
    // The empty middle cell keeps the amount in the third column. The amount is fixed text, not a
    // sum of the rows.
    p.TabellenZeileSchreiben(QStringLiteral("Gesamt EUR:||123,45"));
    p.DokumentBeenden();

    p.setZoomPercent(40);
    p.resize(520, 374);
    p.show();
    // The event loop must run between show or resize and the grab, so each picture waits 300 ms.
    // The references stay valid because exec() returns before main's locals go.
    QTimer::singleShot(300, &p, [&] {
        p.grab().save(QStringLiteral("/tmp/vorschau40.png"));
        p.setZoomPercent(100);
        p.resize(800, 1130);
        QTimer::singleShot(300, &p, [&] {
            p.grab().save(QStringLiteral("/tmp/vorschau100.png"));
            if (app.arguments().contains(QStringLiteral("--beenden")))
                app.quit();
        });
    });
    return app.exec();
}
