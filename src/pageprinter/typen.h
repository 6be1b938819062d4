#pragma once

#include <QFlags>

#include <exception>

#include <QByteArray>
#include <QString>

// Value types of the page printer, shared by its geometry and layout code and the widget.

enum TMasseinheit { muInches, muMillimeters };
enum TZeilenAbstand { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum TPageBorder { pbTop = 0x1, pbBottom = 0x2, pbLeft = 0x4, pbRight = 0x8 };
Q_DECLARE_FLAGS(TPageBorders, TPageBorder)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPageBorders)
enum TZoomLocation { zlTopLeft, zlTopCenter, zlCenter };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Misuse of the page printer while a document is open, or a page number out of range.
class EPagePrinter : public std::exception
{
public:
    explicit EPagePrinter(const QString &meldung) : m_meldung(meldung), m_utf8(meldung.toUtf8()) {}
    const char *what() const noexcept override { return m_utf8.constData(); }
    const QString &meldung() const noexcept { return m_meldung; }

private:
    QString m_meldung;
    QByteArray m_utf8;
};

// Raised inside printing when the user asked to cancel; Drucken turns it into false.
class ECancelPrinting : public EPagePrinter
{
public:
    ECancelPrinting() : EPagePrinter(QStringLiteral("Printing Cancelled")) {}
};
