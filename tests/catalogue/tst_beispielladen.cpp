#include "catalogue/sortieren.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The example shops ship in the order the program sorts them: sorting is on by default, and
// the first edit of an example must change only what the user changed.
class TstBeispielladen final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sortiert_data();
    void sortiert();
};

void TstBeispielladen::sortiert_data()
{
    QTest::addColumn<QString>("datei");
    const QDir beispiele(QStringLiteral(MARKTBOGEN_BEISPIELE));
    const QStringList dateien = beispiele.entryList({QStringLiteral("*.DAT")}, QDir::Files);
    QVERIFY(!dateien.isEmpty());
    for (const QString &d : dateien)
        QTest::addRow("%s", qPrintable(d)) << beispiele.filePath(d);
}

void TstBeispielladen::sortiert()
{
    QFETCH(QString, datei);
    QFile f(datei);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(Katalog::sortierteDatenbankBytes(bytes), bytes);
}

QTEST_GUILESS_MAIN(TstBeispielladen)
#include "tst_beispielladen.moc"
