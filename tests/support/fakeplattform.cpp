/*
 * Plays the desktop for tests: messages, questions and dialogs are recorded or answered from
 * queues that the test fills beforehand. Each answer is taken from the front of its queue, and the
 * open and save dialogs share one queue. An empty queue marks the test as failed and yields a
 * negative or cancelled answer, so the caller can carry on.
 */
#include "support/fakeplattform.h"

#include <QDialog>
#include <QTest>

FakePlattform::FakePlattform()
{
    setzePlattform(this);
}

FakePlattform::~FakePlattform()
{
    setzePlattform(nullptr);
}

QStringList FakePlattform::texte(Art art) const
{
    QStringList aus;
    for (const Nachricht &n : nachrichten)
        if (n.art == art)
            aus << n.text;
    return aus;
}

void FakePlattform::zeige(Art art, const QString &text, const QWidget *eltern)
{
    // Recorded before the hook runs, so the hook already finds this message in the list. Ja merely
    // fills the field here, since a plain message has no default button to choose.
    nachrichten.append({art, text, Vorgabe::Ja, eltern});
    if (waehrendNachricht)
        waehrendNachricht();
}

void FakePlattform::warnung(QWidget *parent, const QString &text)
{
    zeige(Art::Warnung, text, parent);
}

void FakePlattform::information(QWidget *parent, const QString &text)
{
    zeige(Art::Information, text, parent);
}

bool FakePlattform::frage(QWidget *parent, const QString &text, Vorgabe vorgabe)
{
    nachrichten.append({Art::Frage, text, vorgabe, parent});
    // Runs before the queue is checked, so the hook can still supply the answer.
    if (waehrendNachricht)
        waehrendNachricht();
    if (antworten.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
        return false;
    }
    return antworten.dequeue();
}

std::optional<bool> FakePlattform::frageMitAbbrechen(QWidget *, const QString &text)
{
    // Neither the parent window nor the hook takes part here; eltern stays null in the record.
    nachrichten.append({Art::Frage, text});
    if (dreiAntworten.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted question: ") + text), __FILE__, __LINE__);
        return std::nullopt;
    }
    return dreiAntworten.dequeue();
}

void FakePlattform::meldung(QWidget *parent, const QString &text)
{
    zeige(Art::Meldung, text, parent);
}

std::optional<QString> FakePlattform::dateiOeffnen(QWidget *, const QString &titel, const QString &, const QString &)
{
    dateiDialogTitel << titel;
    if (dateiAntworten.isEmpty()) {
        QTest::qFail("unscripted open dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    return dateiAntworten.dequeue();
}

std::optional<QString> FakePlattform::dateiSpeichern(QWidget *, const QString &titel, const QString &, const QString &)
{
    dateiDialogTitel << titel;
    if (dateiAntworten.isEmpty()) {
        QTest::qFail("unscripted save dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    return dateiAntworten.dequeue();
}

std::optional<Plattform::Schrift> FakePlattform::schriftWaehlen(QWidget *parent, const Schrift &)
{
    schriftEltern << parent;
    if (schriftAntworten.isEmpty()) {
        QTest::qFail("unscripted font dialog", __FILE__, __LINE__);
        return std::nullopt;
    }
    return schriftAntworten.dequeue();
}

void FakePlattform::zeigen(QWidget *fenster)
{
    fenster->show();
}

int FakePlattform::ausfuehren(QDialog *dialog)
{
    if (dialogAntworten.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unscripted dialog: ") + dialog->objectName()), __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // The entry leaves the queue before it is called, so a dialog opened from inside it takes the
    // next entry.
    return dialogAntworten.dequeue()(dialog);
}

bool FakePlattform::mitDesktopOeffnen(const QString &pfad)
{
    geoeffneteDateien << pfad;
    return desktopOeffnenGelingt;
}
