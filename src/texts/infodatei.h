#pragma once

#include "texts/rtf.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Which of an article's files the info panel shows, and reading and writing info texts.
// An article's files lie in the database folder under its article key: ".jpg" or ".bmp"
// pictures, ".txt" or ".rtf" texts, ".htm" or ".html" pages.
namespace Texte {

struct InfoWahl
{
    QString bild;      // the picture to show; empty: the panel keeps what it shows
    QString infodatei; // the text or page; empty when there is none
    bool html = false; // infodatei is a page, announced instead of shown
};

// The path of the file that is there under this name, or empty. Files copied from Windows
// or a camera often carry ".JPG" or ".Txt"; the name is matched in any letter case.
using DateiFinden = std::function<QString(const QString &pfad)>;

// Of several texts and pages the later in the order ".txt", ".rtf", ".htm", ".html" wins.
// The picture is key + ".jpg", else key + ".bmp", else "wagen.jpg" in the start-up
// directory, if there.
InfoWahl infoWaehlen(const QString &startverzeichnis, const QString &datenbankordner, const QString &schluessel,
                     const DateiFinden &finden);

// Finds files on disk: the exact name first, then the folder's names in any letter case.
// The folder is listed at most once per instance.
class Dateisuche
{
public:
    QString operator()(const QString &pfad);

private:
    QString m_ordner;
    QHash<QString, QString> m_namen; // lower-case name -> name on disk
};

// "wagen.jpg" in the start-up directory, shown when no article is selected.
QString standardBild(const QString &startverzeichnis);

// A page that a click opens in the browser: ".htm" or ".html" in any letter case.
bool istHtmlSeite(const QString &pfad);

// The lines that stand in the panel instead of a page.
QStringList htmlHinweis(const QString &seite);

// An info text as read from its file.
struct InfoText
{
    bool ok = false;
    QString ursache;   // why it could not be read, for the message
    bool rtf = false;  // the file holds "{\rtf"
    QString klartext;  // a plain text (Windows-1252, line ends as '\n')
    RichText richText; // a rich text
    // The panel reads only a long text's beginning: then gekuerzt is set and dateiGroesse
    // says how large the whole file is.
    bool gekuerzt = false;
    qint64 dateiGroesse = 0;
};

// Info texts larger than this are refused: nobody types them, and the panel would freeze
// while it lays them out.
inline constexpr qint64 MaxInfoTextBytes = 64 * 1024 * 1024;

// alsKlartext: the text as it is, even if it holds "{\rtf" (the source of a page).
InfoText infoTextLesen(const QString &pfad, bool alsKlartext = false);

// How much of an info text the panel shows. Laying out megabytes in the panel takes seconds
// and hundreds of megabytes of memory, and nobody reads that much beside an article.
inline constexpr qint64 InfoAnzeigeGrenze = 256 * 1024;

// The text as the panel shows it: a file of up to grenze bytes whole, a larger one (of any
// size) by its first grenze bytes. Whether it is rich text is still decided by the whole
// file, so that a cut text is not shown as its RTF source.
InfoText infoTextAnfangLesen(const QString &pfad, qint64 grenze = InfoAnzeigeGrenze);

// The line that stands above a cut text in the panel.
QString kuerzungsHinweis(qint64 dateiGroesse, qint64 grenze = InfoAnzeigeGrenze);

// The bytes of an info text as the program writes it. A plain text is Windows-1252 with
// CR LF; a character it cannot hold gives nothing and the cause naming it.
std::optional<QByteArray> klartextBytes(const QString &text, QString &ursache);

} // namespace Texte

namespace Texte {

// What the info text editor is asked to do, gathered by the main window.
struct InfotextAuftrag
{
    bool neu = false;     // write a new text instead of editing the shown one
    QString infodatei;    // the file the panel shows (edit)
    bool infoLeer = true; // the panel shows no text (edit)
    QString vorschlag;    // the proposed file name (new)
};

} // namespace Texte
