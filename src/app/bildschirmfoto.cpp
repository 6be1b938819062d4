#include "app/bildschirmfoto.h"

#include "platform/sitzung.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void ausgeben(const QString &zeile)
{
    std::fputs((zeile + u'\n').toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

void bildschirmfotoVormerken(const QString &datei, const Sitzung &sitzung, QWidget *const &hauptfenster)
{
    // A repeating timer, because the first message box may come up inside the main window's
    // constructor, before the event loop runs: the box's own loop runs the timer.
    auto *uhr = new QTimer(qApp);
    uhr->setInterval(200);
    QObject::connect(uhr, &QTimer::timeout, qApp, [uhr, datei, &sitzung, &hauptfenster] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ausgeben(box->windowTitle() + QStringLiteral(": ") + box->text());
            box->done(QMessageBox::Ok);
            return;
        }
        if (!hauptfenster || !hauptfenster->isVisible())
            return;
        uhr->stop();
        const bool gespeichert = hauptfenster->grab().save(datei);
        ausgeben(QStringLiteral("Startverzeichnis: ") + sitzung.Startverzeichnis);
        ausgeben(QStringLiteral("Datenbank: ") + sitzung.Datenbankdatei);
        if (!gespeichert)
            ausgeben(QStringLiteral("Fehler: Das Bild ") + datei + QStringLiteral(" konnte nicht gespeichert werden."));
        QApplication::exit(gespeichert ? 0 : 1);
    });
    uhr->start();
}
