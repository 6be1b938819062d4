#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh start-up directory for one test, with helpers to put files in it and read
// them back as bytes (tests compare files byte for byte).
class Testverzeichnis
{
public:
    Testverzeichnis();

    // The directory with a trailing "/", as Startverzeichnis holds it.
    QString pfad() const;
    QString datei(const QString &name) const { return pfad() + name; }

    // Writes raw bytes (tests write Windows-1252 and CR LF themselves).
    void schreibe(const QString &name, const QByteArray &inhalt) const;
    QByteArray lies(const QString &name) const;
    bool existiert(const QString &name) const;
    QStringList dateien() const; // names of the files in the directory, sorted

    // A settings file inside the directory that the test owns.
    QString einstellungsdatei() const { return datei(QStringLiteral("einstellungen.ini")); }

private:
    QTemporaryDir m_dir;
};

// Windows-1252 bytes of text written with "\n" line ends, each turned into CR LF.
QByteArray cp1252Zeilen(const QString &text);
