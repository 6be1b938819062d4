#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <exception>

namespace Einkauf {

// Money is never held in binary floating point: 0,10 + 0,80 must show 0,90, not
// 0,8999999. This is a signed decimal of 18 significant digits below 10^64, the
// precision the shopping list's amounts have always been computed in.
class DezimalFehler final : public std::exception
{
public:
    explicit DezimalFehler(QString meldung) : m_meldung(std::move(meldung)), m_utf8(m_meldung.toUtf8()) {}
    // "Bad BCD format" or "BCD larger than 10**64": the texts users know from the total.
    const QString &meldung() const { return m_meldung; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_meldung;
    QByteArray m_utf8;
};

class Dezimal final
{
public:
    static inline const QString FormatFehler = QStringLiteral("Bad BCD format");
    static inline const QString GroessenFehler = QStringLiteral("BCD larger than 10**64");

    Dezimal() = default; // zero
    explicit Dezimal(std::int64_t ganzzahl);

    // Reads a price as the lists write it: leading blanks, optional sign, digits and/or a
    // decimal comma (never a point: "1.99" typed by hand is refused, not misread as 199),
    // optional exponent "E"/"e" with sign and digits, nothing after it, not even a blank.
    // Digits past the eighteenth are rounded half up (away from zero).
    // Throws DezimalFehler with FormatFehler or GroessenFehler.
    static Dezimal ausText(QStringView text);
    // The same without exceptions: true when ausText would accept the text.
    static bool istZahl(QStringView text);

    // Exact within 18 significant digits, the last one rounded half up; a result of
    // 10^64 or more throws DezimalFehler(GroessenFehler).
    Dezimal operator+(const Dezimal &andere) const;
    Dezimal operator-(const Dezimal &andere) const;
    Dezimal operator*(const Dezimal &andere) const;
    Dezimal operator*(std::int64_t faktor) const;
    Dezimal &operator+=(const Dezimal &andere) { return *this = *this + andere; }
    Dezimal operator-() const;

    // "0" for zero; otherwise optional "-", the integer digits ("0" below 1) and, only when
    // the fraction is not zero, a comma and the fraction without trailing zeros. Always
    // positional, never with an exponent, so every text reads back to the same value.
    QString text() const;

    bool istNull() const { return m_koeffizient == 0; }
    bool istNegativ() const { return m_negativ; }
    friend bool operator==(const Dezimal &a, const Dezimal &b)
    {
        return a.m_koeffizient == b.m_koeffizient && a.m_exponent == b.m_exponent && a.m_negativ == b.m_negativ;
    }

private:
    // value = (negative ? -1 : 1) * koeffizient * 10^exponent; koeffizient has no trailing
    // zeros (so equal values have one form) and at most 18 digits.
    static Dezimal ausBetrag(bool negativ, unsigned __int128 betrag, int exponent);

    std::uint64_t m_koeffizient = 0;
    int m_exponent = 0;
    bool m_negativ = false;
};

} // namespace Einkauf
