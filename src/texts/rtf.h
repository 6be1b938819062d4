#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

class QTextDocument;

// Rich info texts: a small RTF reader and writer of our own. It knows what an info text
// needs — paragraphs, line breaks, tabs, bold, italic, underline, strike-through, size,
// colour and font — and skips the rest of what word processors write.
namespace Texte {

struct Zeichenformat
{
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
    bool durchgestrichen = false;
    int halbpunkte = 0;        // size in half points; 0 = the showing widget's size
    std::optional<QRgb> farbe; // nothing = the showing widget's text colour
    QString schrift;           // font family; empty = the showing widget's font
    bool operator==(const Zeichenformat &) const = default;
};

// A piece of one paragraph in one format. The text holds no paragraph end; a line break
// within the paragraph is QChar::LineSeparator, a tab is '\t'.
struct Lauf
{
    QString text;
    Zeichenformat format;
    bool operator==(const Lauf &) const = default;
};

using Absatz = QList<Lauf>;

// A rich text: at least one paragraph; an empty paragraph has no runs.
struct RichText
{
    QList<Absatz> absaetze{Absatz{}};
    // The characters alone, paragraphs joined by '\n'.
    QString klartext() const;
    bool operator==(const RichText &) const = default;
};

// Anything is read: broken or hostile input gives what could be understood, never a crash,
// a hang or memory beyond a small multiple of its size.
RichText rtfLesen(QByteArrayView rtf);

// RTF in 7-bit ASCII: Windows-1252 characters as \'hh, all others as \uN with "?" for
// readers that do not know \u. rtfLesen gives back the same paragraphs and runs.
QByteArray rtfSchreiben(const RichText &text);

// Between the model and what a QTextEdit shows and edits.
void inDokument(const RichText &text, QTextDocument &dokument);
RichText ausDokument(const QTextDocument &dokument);

// An info text is rich text when it holds the RTF start anywhere.
bool istRtf(QStringView text);
bool istRtf(QByteArrayView bytes);

} // namespace Texte
