/*
 * Checks the RTF reader and writer on literal byte strings and hand-built models. Small helpers
 * build the expected RichText, and a macro prints both sides run by run when they differ. The read
 * tests go from bytes to the model, then back through the writer and through a QTextDocument; the
 * write tests start from a model and must end at the same one. Broken input must still give a
 * defined plain text and survive being written and read again.
 */
#include "texts/rtf.h"

#include <QTest>
#include <QTextDocument>

using Texte::Absatz;
using Texte::Lauf;
using Texte::RichText;
using Texte::Zeichenformat;

Q_DECLARE_METATYPE(RichText)

namespace {

// Formats written as in a word processor's toolbar: "b", "i", "u", "s" switch on bold,
// italic, underline and strike-through.
Zeichenformat fmt(const char *schalter = "", int halbpunkte = 0, std::optional<QRgb> farbe = {},
                  const QString &schrift = {})
{
    Zeichenformat f;
    const QByteArray s(schalter);
    f.fett = s.contains('b');
    f.kursiv = s.contains('i');
    f.unterstrichen = s.contains('u');
    f.durchgestrichen = s.contains('s');
    // Half points as in \fs, so 28 means 14 pt; 0 means that the text names no size.
    f.halbpunkte = halbpunkte;
    f.farbe = farbe;
    f.schrift = schrift;
    return f;
}

Lauf lauf(const QString &text, const Zeichenformat &f = {})
{
    return Lauf{text, f};
}

// The outer braces list paragraphs and the inner ones runs, so {{lauf("a")}, {}} is a paragraph
// with one run followed by an empty one.
RichText text(const QList<Absatz> &absaetze)
{
    RichText t;
    t.absaetze = absaetze;
    return t;
}

// Shows a failed comparison readably: one line per run.
QString beschreibe(const RichText &t)
{
    QString s;
    for (qsizetype a = 0; a < t.absaetze.size(); ++a) {
        s += QStringLiteral("\n¶%1:").arg(a);
        for (const Lauf &l : t.absaetze[a]) {
            const Zeichenformat &f = l.format;
            // The first arg fills %1 to %5 at once, the later calls take the lowest places left. A
            // bold "b" without size, colour or font prints as [b|b fs0 - ].
            s += QStringLiteral(" [%1|%2%3%4%5 fs%6 %7 %8]")
                     .arg(l.text, f.fett ? "b" : "", f.kursiv ? "i" : "", f.unterstrichen ? "u" : "",
                          f.durchgestrichen ? "s" : "")
                     .arg(f.halbpunkte)
                     .arg(f.farbe ? QString::number(*f.farbe, 16) : QStringLiteral("-"), f.schrift);
        }
    }
    return s;
}

// A macro, because QFAIL returns from the function it stands in; inside a helper function the test
// itself would run on. The copies make sure each argument is evaluated just once.
#define VERGLEICHE_TEXT(ist, soll)                                                                                     \
    do {                                                                                                               \
        const RichText ist_ = (ist);                                                                                   \
        const RichText soll_ = (soll);                                                                                 \
        if (!(ist_ == soll_))                                                                                          \
            QFAIL(qPrintable(QStringLiteral("ist:") + beschreibe(ist_) + QStringLiteral("\nsoll:") +                   \
                             beschreibe(soll_)));                                                                      \
    } while (false)

// Alpha is ff in both; \blue192 in the colour table is c0 here.
constexpr QRgb Rot = 0xffff0000;
constexpr QRgb Blau = 0xff0000c0;

} // namespace

// Qt Test runs the private slots in this order; a slot ending in _data is no test itself but
// supplies the rows for the one named before the ending.
class TstRtf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lesen_data();
    void lesen();
    void schreibenIstSiebenBitUndRtf_data();
    void schreibenIstSiebenBitUndRtf();
    void kaputteEingabe_data();
    void kaputteEingabe();
    void istRtf();
};

void TstRtf::lesen_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<RichText>("erwartet");

    QTest::addRow("paragraphs") << QByteArray("{\\rtf1\\ansi Hallo\\par Welt}")
                                << text({{lauf("Hallo")}, {lauf("Welt")}});
    QTest::addRow("final par leaves an empty paragraph")
        << QByteArray("{\\rtf1 Milch\\par\r\n}") << text({{lauf("Milch")}, {}});
    // A closing brace brings back the format from before its group, while \b0 switches off bold
    // alone and leaves "h" italic.
    QTest::addRow("bold italic underline strike")
        << QByteArray("{\\rtf1 a{\\b b}{\\i c}{\\ul d\\ulnone e}{\\strike f}\\b\\i g\\b0 h}")
        << text({{lauf("a"), lauf("b", fmt("b")), lauf("c", fmt("i")), lauf("d", fmt("u")), lauf("e"),
                  lauf("f", fmt("s")), lauf("g", fmt("bi")), lauf("h", fmt("i"))}});
    // The colour table opens with an empty entry, so \cf1 is red and \cf0 means no colour. The
    // nested panose group must not leak into the font name, and after the group with \cf2\f0 font
    // 1 is in force again.
    QTest::addRow("tables give size colour font")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fmodern{\\*\\panose 02}Courier New;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue192;}"
                      "\\f1\\fs28\\cf1 rot {\\cf2\\f0 blau}\\cf0 auto}")
        << text({{lauf("rot ", fmt("", 28, Rot, "Courier New")), lauf("blau", fmt("", 28, Blau, "Arial")),
                  lauf("auto", fmt("", 28, {}, "Courier New"))}});
    QTest::addRow("unicode font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fnil \\u24494?\\u-28817?\\u-26939?\\u-24879?;}{\\f1\\uc2\\u321??odz;}}"
                      "\\f0 x\\f1 y}")
        << text({{lauf("x", fmt("", 0, {}, QStringLiteral("微软雅黑"))),
                  lauf("y", fmt("", 0, {}, QStringLiteral("Łodz")))}});
    QTest::addRow("symbol as a font name")
        << QByteArray("{\\fonttbl\\f0\\_}\\f0a") << text({{lauf("a", fmt("", 0, {}, QStringLiteral("\u2011")))}});
    QTest::addRow("control characters in a font name")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari\tal\x01;}}\\f0 x}") << text({{lauf("x", fmt("", 0, {}, "Arial"))}});
    QTest::addRow("plain resets the format")
        << QByteArray("{\\rtf1{\\colortbl ;\\red255\\green0\\blue0;}\\b\\cf1\\fs30 a\\plain b}")
        << text({{lauf("a", fmt("b", 30, Rot)), lauf("b")}});
    QTest::addRow("Windows-1252 escapes")
        << QByteArray("{\\rtf1 K\\'e4se \\'80 \\'84x\\'93}") << text({{lauf(QStringLiteral("Käse € „x“"))}});
    QTest::addRow("raw 8-bit bytes are Windows-1252")
        << QByteArray("{\\rtf1 \xe4\x80}") << text({{lauf(QStringLiteral("ä€"))}});
    QTest::addRow("unicode skips its fallback")
        << QByteArray("{\\rtf1 \\u8364?x\\u937\\'3f y{\\uc2\\u8211??}z\\u-3913?}")
        << text({{lauf(QStringLiteral("€xΩ y–z\uF0B7"))}});
    QTest::addRow("unicode without fallback count")
        << QByteArray("{\\rtf1\\uc0\\u8364 x}") << text({{lauf(QStringLiteral("€x"))}});
    // \bin3 takes the three braces as raw data; counted as groups they would swallow "Text".
    QTest::addRow("skipped destinations")
        << QByteArray("{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title Titel}{\\author A}}"
                      "{\\stylesheet{\\s0 Normal;}}{\\*\\unbekannt {\\b x}}{\\pict\\bin3 {{{}Text}")
        << text({{lauf("Text")}});
    QTest::addRow("line tab and symbols") << QByteArray("{\\rtf1 a\\line b\\tab c\\{\\}\\\\\\~d\\emdash}")
                                          << text({{lauf(QStringLiteral("a\u2028b\tc{}\\\u00A0d—"))}});
    QTest::addRow("unknown words and line ends are not text")
        << QByteArray("{\\rtf1\\pard\\sa200\\sl276\\slmult1\\lang7 Ei\r\ner\\par\n}") << text({{lauf("Eier")}, {}});
    QTest::addRow("escaped line end is a paragraph")
        << QByteArray("{\\rtf1 a\\\r\nb}") << text({{lauf("a")}, {lauf("b")}});
}

// Read as expected, and what is written of it reads back the same, in the model and in a
// QTextDocument as the editor holds it.
void TstRtf::lesen()
{
    QFETCH(QByteArray, rtf);
    QFETCH(RichText, erwartet);

    const RichText gelesen = Texte::rtfLesen(rtf);
    VERGLEICHE_TEXT(gelesen, erwartet);
    // Models are compared, not bytes, since the writer may word the same text differently from the
    // input.
    VERGLEICHE_TEXT(Texte::rtfLesen(Texte::rtfSchreiben(gelesen)), gelesen);

    QTextDocument dokument;
    Texte::inDokument(gelesen, dokument);
    VERGLEICHE_TEXT(Texte::ausDokument(dokument), gelesen);
}

void TstRtf::schreibenIstSiebenBitUndRtf_data()
{
    QTest::addColumn<RichText>("original");
    QTest::addRow("characters beyond Windows-1252")
        << text({{lauf(QStringLiteral("Ω 𝄞 Łódź"), fmt("b")), lauf(QStringLiteral("ä€"))}});
    QTest::addRow("braces and backslash in text and font name")
        << text({{lauf(QStringLiteral("{a}\\b"), fmt("", 0, {}, QStringLiteral("My{Font}")))}});
    // A reader takes one blank after a control word as its end, so the writer has to keep a run's
    // own blank apart from it.
    QTest::addRow("leading blank of a run") << text({{lauf(" a"), lauf(" b", fmt("i"))}, {lauf(" ")}});
    QTest::addRow("empty text") << text({{}});
    QTest::addRow("control characters") << text({{lauf(QStringLiteral("a\x01\x7f"))}});
}

void TstRtf::schreibenIstSiebenBitUndRtf()
{
    QFETCH(RichText, original);
    const QByteArray rtf = Texte::rtfSchreiben(original);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    // The cast matters where char is signed: a byte such as 0xe4 would be negative there and pass
    // the comparison.
    for (const char c : rtf)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, rtf.constData());
    VERGLEICHE_TEXT(Texte::rtfLesen(rtf), original);
}

void TstRtf::kaputteEingabe_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("klartext");

    QTest::addRow("closing braces too many") << QByteArray("}}a}{b") << QStringLiteral("ab");
    // Deep nesting could exhaust the call stack of a reader that recursed for each group; the "y"
    // shows that text after the last brace still counts.
    QTest::addRow("100000 nested groups")
        << (QByteArray(100000, '{') + "\\b x" + QByteArray(100000, '}') + "y") << QStringLiteral("xy");
    QTest::addRow("unclosed groups") << (QByteArray(100000, '{') + "x") << QStringLiteral("x");
    QTest::addRow("bin with a huge count") << QByteArray("{\\rtf1 a\\bin999999999999 bcd}") << QStringLiteral("a");
    QTest::addRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
    QTest::addRow("cut hex escape") << QByteArray("ab\\'") << QStringLiteral("ab");
    QTest::addRow("half hex escape") << QByteArray("ab\\'4") << QStringLiteral("ab");
    QTest::addRow("bad hex escape") << QByteArray("ab\\'zz") << QStringLiteral("abzz");
    QTest::addRow("cut unicode") << QByteArray("ab\\u") << QStringLiteral("ab");
    QTest::addRow("cut unicode number") << QByteArray("ab\\u-") << QStringLiteral("ab-");
    QTest::addRow("huge numbers") << QByteArray("\\fs999999999999999999 \\cf99999999 \\uc99999999 \\f-9 x")
                                  << QStringLiteral("x");
    // A control word ends after 32 letters and the rest is text, here 99968 letters. The blank
    // then follows text and is kept.
    QTest::addRow("endless control word")
        << (QByteArray("\\") + QByteArray(100000, 'a') + " x") << QString(100000 - 32, u'a') + QStringLiteral(" x");
    QTest::addRow("lone backslash at the end") << QByteArray("x\\") << QStringLiteral("x");
}

void TstRtf::kaputteEingabe()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, klartext);
    const RichText gelesen = Texte::rtfLesen(rtf);
    QCOMPARE(gelesen.klartext(), klartext);
    VERGLEICHE_TEXT(Texte::rtfLesen(Texte::rtfSchreiben(gelesen)), gelesen);
}

void TstRtf::istRtf()
{
    // The string form finds the marker behind other text and minds its case; the byte form allows
    // blanks before it.
    QVERIFY(Texte::istRtf(QStringLiteral("x{\\rtf1 a}")));
    QVERIFY(!Texte::istRtf(QStringLiteral("{\\RTF1 a}")));
    QVERIFY(Texte::istRtf(QByteArrayView("  {\\rtf")));
    QVERIFY(!Texte::istRtf(QByteArrayView("\\rtf1")));
}

QTEST_GUILESS_MAIN(TstRtf)
#include "tst_rtf.moc"
