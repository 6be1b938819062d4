#pragma once

#include <QMap>
#include <QString>

// The settings store: string values under one key, kept in an INI file in the user's
// configuration folder (~/.config/Tannwerk/Marktbogen.ini). Every write replaces the
// file through the safe write, so a full disk never leaves a cut settings file; QSettings
// reports success in that case and truncates the file.
class Einstellungsspeicher
{
public:
    // The path the program uses for the current user.
    static QString standardPfad();

    explicit Einstellungsspeicher(QString iniPfad);

    // A missing file or value reads as empty. The file is read on every call, so a value
    // changed by another window or by hand is seen at once.
    QString LeseRegKey(const QString &name) const;
    // Creates the file and its folder when needed. Returns the cause on failure, else empty.
    QString SchreibeRegKey(const QString &name, const QString &text);

    // The first run is recognised by "Datendatei" reading as empty: then all nine values
    // are written with their defaults, in this order, whatever they held before. Returns
    // true when that happened.
    bool standardwerteBeiErstemStart();

    const QString &pfad() const { return m_pfad; }

    // A switch value counts as on when it holds "1" anywhere, off when it is not empty
    // and holds no "1"; an empty value leaves the switch as it was.
    static void schalterLesen(const QString &wert, bool &schalter);

private:
    QMap<QString, QString> lesen() const;
    QString schreiben(const QMap<QString, QString> &werte);

    QString m_pfad;
};
