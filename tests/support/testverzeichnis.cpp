/*
 * Gives a test its own temporary directory and moves raw bytes in and out of it. File names are
 * resolved through datei(), relative to that directory.
 */
#include "support/testverzeichnis.h"

#include "catalogue/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTest>

Testverzeichnis::Testverzeichnis()
{
    QVERIFY2(m_dir.isValid(), "cannot create a temporary directory");
}

QString Testverzeichnis::pfad() const
{
    return m_dir.path() + u'/';
}

void Testverzeichnis::schreibe(const QString &name, const QByteArray &inhalt) const
{
    QFile f(datei(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write fixture ") + name), __FILE__, __LINE__);
}

QByteArray Testverzeichnis::lies(const QString &name) const
{
    QFile f(datei(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // An empty result can also mean a file that could not be opened; existiert() tells a missing
    // file apart.
    return f.readAll();
}

bool Testverzeichnis::existiert(const QString &name) const
{
    return QFile::exists(datei(name));
}

QStringList Testverzeichnis::dateien() const
{
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray cp1252Zeilen(const QString &text)
{
    QString mitCrLf = text;
    mitCrLf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // Text that cannot be encoded gives an empty array.
    return Katalog::encodeCp1252(mitCrLf).value_or(QByteArray());
}
