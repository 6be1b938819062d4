/*
 * Reads RTF into paragraphs of formatted runs, writes such runs back as RTF, and carries them into
 * and out of a QTextDocument. The reader goes over the bytes once: braces save and restore a
 * state, a backslash starts a control word or symbol, and what remains is text. Text from these
 * sources meets in zeichen, where the current destination decides whether it becomes document
 * text, a font name, the end of a colour entry or nothing. Runs are collected until the format or
 * the paragraph changes. The writer numbers fonts and colours first, because their tables stand
 * before the text that refers to them.
 */
#include "texts/rtf.h"

#include "catalogue/cp1252.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace Texte {

namespace {

// The characters of the 256 Windows-1252 bytes, for \'hh and for 8-bit bytes in the text.
const std::array<char16_t, 256> &cp1252Zeichen()
{
    // Built on the first call and kept; the initialisation of a local static is thread-safe.
    static const std::array<char16_t, 256> tabelle = [] {
        std::array<char16_t, 256> t{};
        QByteArray alle(256, Qt::Uninitialized);
        for (int b = 0; b < 256; ++b)
            alle[b] = char(b);
        // The loop below needs one UTF-16 unit for each of the 256 bytes, so the decoder may
        // neither drop nor expand a byte, not even an unassigned one.
        const QString text = Katalog::decodeCp1252(alle);
        for (int b = 0; b < 256; ++b)
            t[b] = text.at(b).unicode();
        return t;
    }();
    return tabelle;
}

// The Windows-1252 byte of a character beyond ASCII, or -1.
int cp1252Byte(char16_t c)
{
    static const QHash<char16_t, int> tabelle = [] {
        QHash<char16_t, int> t;
        const auto &zeichen = cp1252Zeichen();
        for (int b = 0x80; b < 256; ++b)
            t.insert(zeichen[b], b);
        return t;
    }();
    return tabelle.value(c, -1);
}

// Sizes beyond this are typing errors or hostile; they would only make the layout slow.
constexpr int MaxHalbpunkte = 2000;
// Deeper groups than this share the state of the deepest one: a file of nothing but
// opening braces must not claim memory per brace.
constexpr std::size_t MaxTiefe = 1000;
// Longer control words are not RTF; such a word ends where the limit is reached.
constexpr int MaxWortLaenge = 32;
// Far beyond int, yet small enough that one more step of "times 10 plus a digit" cannot overflow
// long long.
constexpr long long GrosseZahl = 1LL << 40;

// Where characters go at the moment: into the document, into a font name, to the colour table, or
// nowhere.
enum class Ziel { Text, Schriften, Farben, Ueberspringen };

// All that a group may change. An opening brace saves a copy and the closing brace brings it back,
// so a setting that must end with its group belongs here and not in Leser.
struct Zustand
{
    Zeichenformat format;
    // -1 stands for no font number; in the font table it also means that no entry is open.
    int schriftNummer = -1;
    int farbNummer = 0;
    int uc = 1; // characters that stand in for a \uN for readers without Unicode
    Ziel ziel = Ziel::Text;
    bool sternchen = false; // "\*" seen: an unknown destination follows
};

// Destinations whose text is not part of the document.
bool ueberspringeZiel(QByteArrayView wort)
{
    // The names are compared whole and with their letter case, as RTF control words are
    // case-sensitive.
    static const QList<QByteArrayView> ziele = {
        "stylesheet",   "info",
        "pict",         "object",
        "header",       "headerl",
        "headerr",      "headerf",
        "footer",       "footerl",
        "footerr",      "footerf",
        "footnote",     "fldinst",
        "listtable",    "listoverridetable",
        "revtbl",       "rsidtbl",
        "generator",    "xmlnstbl",
        "themedata",    "colorschememapping",
        "latentstyles", "datastore",
        "filetbl",      "author",
        "operator",     "title",
        "subject",      "keywords",
        "comment",      "doccomm",
        "nonshppict",   "bkmkstart",
        "bkmkend",      "pgdsctbl",
        "template",     "annotation",
        "atnid",        "atnauthor",
        "txe",          "xe",
        "tc",           "mmathPr",
        "userprops",
    };
    return std::find(ziele.begin(), ziele.end(), wort) != ziele.end();
}

// Works on a view: the bytes must outlive the object. An instance serves for one call of lesen,
// which moves the result out and leaves the position at the end.
class Leser
{
public:
    explicit Leser(QByteArrayView rtf) : m_rtf(rtf) { m_stapel.reserve(16); }

    RichText lesen()
    {
        m_zustand = Zustand{};
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            switch (c) {
            case '{':
                gruppeAuf();
                break;
            case '}':
                gruppeZu();
                break;
            case '\\':
                steuerung();
                break;
            // Line ends in the source only wrap it; a paragraph comes from \par or from a
            // backslash before the line end.
            case '\r':
            case '\n':
                break;
            case '\t':
                zeichen(u'\t');
                break;
            default:
                // Without the cast a byte such as 0xE4 would be negative where char is signed, and
                // would index before the table.
                if (static_cast<unsigned char>(c) >= 0x20)
                    zeichen(cp1252Zeichen()[static_cast<unsigned char>(c)]);
                break;
            }
        }
        // Nothing follows the last run that would close it, so without this call the text after
        // the last \par would be lost. Groups still open at the end do no harm.
        laufSchliessen();
        return std::move(m_text);
    }

private:
    void gruppeAuf()
    {
        m_ueberspringen = 0;
        if (m_stapel.size() >= MaxTiefe) {
            // Counted so that braces still pair up: with 1000 states saved and 5 groups more, the
            // next 5 closing braces only lower this counter and the sixth restores a state.
            ++m_zuTief;
            return;
        }
        // Saved before the changes below, so the outer group gets its state back untouched.
        m_stapel.push_back(m_zustand);
        m_zustand.sternchen = false;
        // Inside the font table every entry is a group of its own.
        if (m_zustand.ziel == Ziel::Schriften)
            m_zustand.schriftNummer = -1;
    }

    void gruppeZu()
    {
        m_ueberspringen = 0;
        if (m_zuTief > 0) {
            --m_zuTief;
            return;
        }
        // A closing brace too many ends nothing.
        if (m_stapel.empty())
            return;
        // An entry whose ";" is missing is still stored here, while the font number of the group
        // is known. No run is closed at a brace: zeichen compares formats, so "a{b}c" stays one
        // run.
        if (m_zustand.ziel == Ziel::Schriften)
            schriftEintragSchliessen();
        m_zustand = m_stapel.back();
        m_stapel.pop_back();
    }

    // Takes a control word apart after its backslash: letters, an optional number, one blank.
    // "\fs24 x" gives the word "fs" with 24, the blank is swallowed and "x" is the next text.
    void steuerung()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char c = m_rtf[m_pos];
        if (!istBuchstabe(c)) {
            ++m_pos;
            symbol(c);
            return;
        }
        const qsizetype anfang = m_pos;
        while (m_pos < m_rtf.size() && istBuchstabe(m_rtf[m_pos]) && m_pos - anfang < MaxWortLaenge)
            ++m_pos;
        const QByteArrayView wort = m_rtf.sliced(anfang, m_pos - anfang);
        bool hatZahl = false;
        bool negativ = false;
        long long zahl = 0;
        // A minus belongs to the word only if a digit follows; in "\b-x" it is text.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-' && m_pos + 1 < m_rtf.size() && istZiffer(m_rtf[m_pos + 1])) {
            negativ = true;
            ++m_pos;
        }
        // Every digit belongs to the parameter; a value beyond int stops growing.
        while (m_pos < m_rtf.size() && istZiffer(m_rtf[m_pos])) {
            // Only the value stops growing; the digits are still consumed, or the rest of the
            // number would appear as text.
            if (zahl < GrosseZahl)
                zahl = zahl * 10 + (m_rtf[m_pos] - '0');
            ++m_pos;
            hatZahl = true;
        }
        // The blank that ends a control word belongs to it.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;
        // The sign is applied before the range is cut, so the conversion to int below cannot
        // overflow.
        zahl = std::clamp<long long>(negativ ? -zahl : zahl, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
        wortAusfuehren(wort, hatZahl, int(zahl));
    }

    void symbol(char c)
    {
        switch (c) {
        // Two hex digits name one Windows-1252 byte: \'e4 is 14 * 16 + 4 = 228, the letter "ä".
        case '\'': {
            int wert = 0;
            for (int i = 0; i < 2; ++i) {
                if (m_pos >= m_rtf.size())
                    return;
                // A character that is no hex digit stays unread. If it is a closing brace, it
                // still closes its group.
                const int z = hexWert(m_rtf[m_pos]);
                if (z < 0)
                    return;
                wert = wert * 16 + z;
                ++m_pos;
            }
            zeichen(cp1252Zeichen()[wert]);
            break;
        }
        case '\\':
        case '{':
        case '}':
            zeichen(char16_t(c));
            break;
        case '~':
            // The no-break space; the next case gives the no-break hyphen.
            zeichen(u'\u00A0');
            break;
        case '_':
            zeichen(u'\u2011');
            break;
        case '*':
            // Only noted here; the next control word in this state turns the rest of the group
            // into a skipped destination.
            m_zustand.sternchen = true;
            break;
        case '\r':
        case '\n':
            absatz();
            break;
        default: // "\-" (optional hyphen), "\:" and others show nothing
            break;
        }
    }

    // The order of the checks matters: \bin must act inside skipped groups too, and the font and
    // colour tables take their words before the formatting words are tried, since \f means
    // something else in a font table.
    void wortAusfuehren(QByteArrayView wort, bool hatZahl, int zahl)
    {
        Zustand &z = m_zustand;
        if (z.sternchen) {
            z.sternchen = false;
            z.ziel = Ziel::Ueberspringen;
            return;
        }
        // Raw bytes may contain braces and backslashes. Read as RTF they would upset the group
        // nesting, so they are jumped over even in a group that is skipped.
        if (wort == "bin") {
            // Binary data: skipped whole, however large it claims to be.
            if (hatZahl && zahl > 0)
                m_pos += std::min<qsizetype>(zahl, m_rtf.size() - m_pos);
            return;
        }
        if (z.ziel == Ziel::Ueberspringen)
            return;
        if (wort == "fonttbl") {
            z.ziel = Ziel::Schriften;
            z.schriftNummer = -1;
            return;
        }
        if (wort == "colortbl") {
            z.ziel = Ziel::Farben;
            m_farbe = Farbe{};
            return;
        }
        // Unicode characters count in the font table as well: a family name outside
        // Windows-1252 is written as \uN.
        if (wort == "u" && hatZahl) {
            zeichen(char16_t(static_cast<unsigned short>(zahl)));
            m_ueberspringen = z.uc;
            return;
        }
        if (wort == "uc") {
            // The limit keeps a wrong number from swallowing long stretches of text. The value
            // ends with the group, like a format.
            z.uc = std::clamp(zahl, 0, 16);
            m_ueberspringen = 0;
            return;
        }
        if (z.ziel == Ziel::Schriften) {
            // A new number starts a new entry, so what was collected of a name before it is
            // dropped.
            if (wort == "f" && hatZahl) {
                z.schriftNummer = zahl;
                m_schriftName.clear();
            }
            return;
        }
        if (z.ziel == Ziel::Farben) {
            // Components outside 0 to 255 are cut to the range: \red300 counts as 255.
            const int wert = std::clamp(zahl, 0, 255);
            int *anteil = wort == "red"     ? &m_farbe.rot
                          : wort == "green" ? &m_farbe.gruen
                          : wort == "blue"  ? &m_farbe.blau
                                            : nullptr;
            if (anteil) {
                *anteil = wert;
                // Tells black given as three zeros from an entry without components, which means
                // the default colour.
                m_farbe.gesetzt = true;
            }
            return;
        }

        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool an = !hatZahl || zahl != 0;
        Zeichenformat &f = z.format;
        if (wort == "par") {
            absatz();
        } else if (wort == "line") {
            zeichen(QChar::LineSeparator);
        } else if (wort == "tab") {
            zeichen(u'\t');
        } else if (wort == "b") {
            f.fett = an;
        } else if (wort == "i") {
            f.kursiv = an;
        } else if (wort == "ul") {
            f.unterstrichen = an;
        } else if (wort == "ulnone") {
            f.unterstrichen = false;
        } else if (wort == "strike") {
            f.durchgestrichen = an;
        } else if (wort == "fs") {
            // A number is kept within 1 and the maximum; without one the size falls back to 0, the
            // widget's own.
            f.halbpunkte = hatZahl ? std::clamp(zahl, 1, MaxHalbpunkte) : 0;
        } else if (wort == "cf") {
            z.farbNummer = hatZahl ? zahl : 0;
            // Looked up at once and stored as a colour, so the table must come before the text
            // that uses it. An unknown number gives no colour.
            f.farbe = farbeZu(z.farbNummer);
        } else if (wort == "f") {
            z.schriftNummer = hatZahl ? zahl : -1;
            // A number missing from the table gives an empty family, thus the widget's font.
            f.schrift = m_schriften.value(z.schriftNummer);
        } else if (wort == "plain") {
            f = Zeichenformat{};
            z.farbNummer = 0;
            z.schriftNummer = -1;
        } else if (wort == "emdash") {
            zeichen(u'\u2014');
        } else if (wort == "endash") {
            zeichen(u'\u2013');
        } else if (wort == "bullet") {
            zeichen(u'\u2022');
        } else if (wort == "lquote") {
            zeichen(u'\u2018');
        } else if (wort == "rquote") {
            zeichen(u'\u2019');
        } else if (wort == "ldblquote") {
            zeichen(u'\u201C');
        } else if (wort == "rdblquote") {
            // A word that matches nothing in this chain has no effect, and the text in its group
            // is still read. A destination with text of its own must therefore be listed in
            // ueberspringeZiel, unless it is marked with "\*".
            zeichen(u'\u201D');
        } else if (ueberspringeZiel(wort)) {
            z.ziel = Ziel::Ueberspringen;
            return;
        }
        // A control word ends the fallback characters of a \uN as well.
        m_ueberspringen = 0;
    }

    void zeichen(char16_t c)
    {
        if (m_ueberspringen > 0) {
            --m_ueberspringen;
            return;
        }
        switch (m_zustand.ziel) {
        case Ziel::Text:
            // A run starts only when a character arrives. Switching a format on and off with
            // nothing between leaves no empty run.
            if (m_laufText.isEmpty() || m_laufFormat != m_zustand.format) {
                laufSchliessen();
                m_laufFormat = m_zustand.format;
            }
            m_laufText.append(QChar(c));
            break;
        case Ziel::Schriften:
            // The ";" ends the entry and is no part of the name. The length limit keeps a table
            // without ";" from collecting the whole file.
            if (c == u';')
                schriftEintragSchliessen();
            else if (c >= u' ' && m_schriftName.size() < 256) // a family name holds no TAB or control byte
                m_schriftName.append(QChar(c));
            break;
        case Ziel::Farben:
            // Only the ";" matters here, and each one adds an entry. In "{\colortbl
            // ;\red255\green0\blue0;}" entry 0 has no colour and \cf1 is red.
            if (c == u';') {
                m_farben.append(m_farbe.gesetzt ? std::optional<QRgb>(qRgb(m_farbe.rot, m_farbe.gruen, m_farbe.blau))
                                                : std::nullopt);
                m_farbe = Farbe{};
            }
            break;
        case Ziel::Ueberspringen:
            break;
        }
    }

    void schriftEintragSchliessen()
    {
        // An entry without number or name is dropped; a number that comes twice keeps the later
        // name.
        if (m_zustand.schriftNummer >= 0 && !m_schriftName.trimmed().isEmpty())
            m_schriften.insert(m_zustand.schriftNummer, m_schriftName.trimmed());
        m_schriftName.clear();
        m_zustand.schriftNummer = -1;
    }

    std::optional<QRgb> farbeZu(int nummer) const
    {
        if (nummer < 0 || nummer >= m_farben.size())
            return std::nullopt;
        return m_farben.at(nummer);
    }

    void absatz()
    {
        // A line end in a table or a skipped group makes no paragraph in the document.
        if (m_zustand.ziel != Ziel::Text)
            return;
        m_ueberspringen = 0;
        // Must come before the append: laufSchliessen writes into the last paragraph, and the run
        // belongs to the one that ends here.
        laufSchliessen();
        m_text.absaetze.append(Absatz{});
    }

    void laufSchliessen()
    {
        if (m_laufText.isEmpty())
            return;
        // last() needs a paragraph to be there: RichText starts with an empty one, and the reader
        // only ever adds more.
        m_text.absaetze.last().append(Lauf{m_laufText, m_laufFormat});
        m_laufText.clear();
    }

    static bool istBuchstabe(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool istZiffer(char c) { return c >= '0' && c <= '9'; }
    static int hexWert(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    struct Farbe
    {
        int rot = 0, gruen = 0, blau = 0;
        bool gesetzt = false;
    };

    QByteArrayView m_rtf;
    // The next byte to read. It never passes the end, since \bin is limited to the bytes that are
    // left.
    qsizetype m_pos = 0;
    Zustand m_zustand;
    std::vector<Zustand> m_stapel;
    std::size_t m_zuTief = 0;
    int m_ueberspringen = 0;

    QHash<int, QString> m_schriften;
    QString m_schriftName;
    // The position in this list is the number that \cf uses, so entries without a colour have to
    // be kept.
    QList<std::optional<QRgb>> m_farben;
    Farbe m_farbe;

    RichText m_text;
    // The run being collected, with its format below; both reach m_text only through
    // laufSchliessen.
    QString m_laufText;
    Zeichenformat m_laufFormat;
};

// Escapes text so that the result is pure ASCII and reads back as the same characters.
void schreibeText(QByteArray &aus, QStringView text)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        switch (c) {
        case u'\\':
            aus += "\\\\";
            continue;
        case u'{':
            aus += "\\{";
            continue;
        case u'}':
            aus += "\\}";
            continue;
        case u'\t':
            // The blank ends the control word; without it, a tab before "le" would read as the
            // word "table".
            aus += "\\tab ";
            continue;
        case QChar::LineSeparator:
            aus += "\\line ";
            continue;
        default:
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            aus += char(c);
            continue;
        }
        // Control characters and 0x7F keep their own value and go out as \'hh, as do the
        // Windows-1252 characters: "ä" is 0xE4 and becomes \'e4.
        const int b = c < 0x80 ? int(c) : cp1252Byte(c);
        if (b >= 0) {
            static const char hex[] = "0123456789abcdef";
            aus += "\\'";
            aus += hex[b >> 4];
            aus += hex[b & 15];
        } else {
            // RTF's \u takes a signed 16-bit number; "?" stands in for readers without it.
            aus += "\\u";
            aus += QByteArray::number(int(static_cast<short>(c)));
            aus += '?';
        }
    }
}

} // namespace

QString RichText::klartext() const
{
    QString text;
    for (qsizetype i = 0; i < absaetze.size(); ++i) {
        // Breaks stand between paragraphs only: three paragraphs give two, and an empty one gives
        // an empty line. Soft breaks stay U+2028.
        if (i > 0)
            text += u'\n';
        for (const Lauf &lauf : absaetze[i])
            text += lauf.text;
    }
    return text;
}

RichText rtfLesen(QByteArrayView rtf)
{
    // The bytes are not checked for an RTF start: plain text goes through as text, with its line
    // ends dropped.
    return Leser(rtf).lesen();
}

QByteArray rtfSchreiben(const RichText &text)
{
    // Kept in order of first use. The position is the number written in the table and again in
    // each run, so neither list may change after this loop.
    QList<QString> schriften;
    QList<QRgb> farben;
    for (const Absatz &absatz : text.absaetze) {
        for (const Lauf &lauf : absatz) {
            if (!lauf.format.schrift.isEmpty() && !schriften.contains(lauf.format.schrift))
                schriften.append(lauf.format.schrift);
            if (lauf.format.farbe && !farben.contains(*lauf.format.farbe))
                farben.append(*lauf.format.farbe);
        }
    }

    QByteArray aus = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl";
    if (schriften.isEmpty()) {
        // Word processors want a font table; f0 is not named by any run.
        aus += "{\\f0\\fnil Arial;}";
    }
    for (qsizetype i = 0; i < schriften.size(); ++i) {
        aus += "{\\f" + QByteArray::number(i) + "\\fnil ";
        // A ";" would end the entry early, and control characters are no part of a family
        // name: the reader drops them.
        QString name = schriften[i];
        name.remove(u';');
        name.removeIf([](QChar c) { return c.unicode() < u' '; });
        schreibeText(aus, name);
        aus += ";}";
    }
    // The ";" right after the word makes entry 0 the default colour. The listed colours therefore
    // count from 1, hence the + 1 where a run names its colour.
    aus += "}\r\n{\\colortbl ;";
    for (const QRgb f : farben) {
        aus += "\\red" + QByteArray::number(qRed(f)) + "\\green" + QByteArray::number(qGreen(f)) + "\\blue" +
               QByteArray::number(qBlue(f)) + ';';
    }
    aus += "}\r\n";

    for (qsizetype a = 0; a < text.absaetze.size(); ++a) {
        // Written between paragraphs, not after the last, since the reader would make an
        // additional empty paragraph of a closing \par.
        if (a > 0)
            aus += "\\par\r\n";
        for (const Lauf &lauf : text.absaetze[a]) {
            const Zeichenformat &f = lauf.format;
            // Each run in a group of its own: its format ends with it.
            aus += '{';
            // Shows afterwards whether any control word was written; a run without a format gets
            // no blank, which would be read as text.
            const qsizetype anfang = aus.size();
            if (!f.schrift.isEmpty())
                aus += "\\f" + QByteArray::number(schriften.indexOf(f.schrift));
            if (f.halbpunkte > 0)
                aus += "\\fs" + QByteArray::number(f.halbpunkte);
            if (f.farbe)
                aus += "\\cf" + QByteArray::number(farben.indexOf(*f.farbe) + 1);
            if (f.fett)
                aus += "\\b";
            if (f.kursiv)
                aus += "\\i";
            if (f.unterstrichen)
                aus += "\\ul";
            if (f.durchgestrichen)
                aus += "\\strike";
            // The blank ends the last control word; without one it would be text.
            if (aus.size() > anfang)
                aus += ' ';
            schreibeText(aus, lauf.text);
            aus += '}';
        }
    }
    aus += "}\r\n";
    return aus;
}

// Replaces what the document holds. Size, colour and font are set only where the run has them; the
// others are left to the widget.
void inDokument(const RichText &text, QTextDocument &dokument)
{
    dokument.clear();
    QTextCursor cursor(&dokument);
    cursor.beginEditBlock();
    for (qsizetype a = 0; a < text.absaetze.size(); ++a) {
        // A cleared document still has one empty block, which takes the first paragraph.
        if (a > 0)
            cursor.insertBlock();
        for (const Lauf &lauf : text.absaetze[a]) {
            const Zeichenformat &f = lauf.format;
            QTextCharFormat format;
            // Every property is set, so that the widget's own bold font does not show through.
            format.setFontWeight(f.fett ? QFont::Bold : QFont::Normal);
            format.setFontItalic(f.kursiv);
            format.setFontUnderline(f.unterstrichen);
            format.setFontStrikeOut(f.durchgestrichen);
            // Half points allow sizes such as 17 for 8.5 pt.
            if (f.halbpunkte > 0)
                format.setFontPointSize(f.halbpunkte / 2.0);
            if (f.farbe)
                format.setForeground(QColor::fromRgb(*f.farbe));
            if (!f.schrift.isEmpty())
                format.setFontFamilies(QStringList{f.schrift});
            cursor.insertText(lauf.text, format);
        }
    }
    cursor.endEditBlock();
}

RichText ausDokument(const QTextDocument &dokument)
{
    RichText text;
    // Every block appends a paragraph of its own; the one RichText starts with would stand in
    // front as an empty line.
    text.absaetze.clear();
    const QFont basis = dokument.defaultFont();
    for (QTextBlock block = dokument.begin(); block.isValid(); block = block.next()) {
        Absatz absatz;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            const QTextCharFormat cf = fragment.charFormat();
            Zeichenformat f;
            // What the text was typed in without a format of its own is the editor's font.
            f.fett = (cf.hasProperty(QTextFormat::FontWeight) ? cf.fontWeight() : basis.weight()) >= QFont::DemiBold;
            f.kursiv = cf.hasProperty(QTextFormat::FontItalic) ? cf.fontItalic() : basis.italic();
            // An underline can be stored under either of two properties; the editor's font decides
            // only if both are missing.
            f.unterstrichen =
                cf.hasProperty(QTextFormat::FontUnderline) || cf.hasProperty(QTextFormat::TextUnderlineStyle)
                    ? cf.fontUnderline()
                    : basis.underline();
            f.durchgestrichen = cf.hasProperty(QTextFormat::FontStrikeOut) ? cf.fontStrikeOut() : basis.strikeOut();
            // Rounded to the nearest half point: 8.3 pt is 16.6 and becomes 17. Without a point
            // size the value stays 0.
            if (cf.hasProperty(QTextFormat::FontPointSize) && cf.fontPointSize() > 0)
                f.halbpunkte = std::clamp(int(std::lround(cf.fontPointSize() * 2)), 1, MaxHalbpunkte);
            // rgb() gives an opaque value, as qRgb does in the reader, so equal colours compare
            // equal.
            if (cf.hasProperty(QTextFormat::ForegroundBrush) && cf.foreground().style() != Qt::NoBrush)
                f.farbe = cf.foreground().color().rgb();
            const QStringList familien = cf.fontFamilies().toStringList();
            if (!familien.isEmpty())
                f.schrift = familien.first();
            QString stueck = fragment.text();
            // The document keeps soft line breaks as U+2028 already; anything else that
            // ends a line inside a block is one too.
            stueck.replace(QChar::ParagraphSeparator, QChar::LineSeparator);
            // Neighbouring fragments may differ in properties the model does not keep; they are
            // joined, so that two runs in a row always differ in format.
            if (!absatz.isEmpty() && absatz.last().format == f)
                absatz.last().text += stueck;
            else
                absatz.append(Lauf{stueck, f});
        }
        text.absaetze.append(absatz);
    }
    // Keeps the rule that a RichText has at least one paragraph, on which others rely when they
    // call last().
    if (text.absaetze.isEmpty())
        text.absaetze.append(Absatz{});
    return text;
}

// Letter case counts, so "{\RTF" is not recognised.
bool istRtf(QStringView text)
{
    return text.contains(u"{\\rtf");
}

bool istRtf(QByteArrayView bytes)
{
    return bytes.indexOf(QByteArrayView("{\\rtf")) >= 0;
}

} // namespace Texte
