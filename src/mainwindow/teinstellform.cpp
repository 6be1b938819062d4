/*
 * Builds the settings dialog at fixed positions and carries its values to and from the settings
 * store of the session. Each showing fills the controls from the store and runs the dialog; after
 * OK, the controls are compared with the store and only those that differ are written. Writing
 * goes through small methods that read their own control and warn when the store reports a
 * failure. Alphabetical sorting is handled last and also sends a signal, so that the open database
 * can be sorted.
 */
#include "mainwindow/teinstellform.h"

#include "platform/plattform.h"
#include "platform/sitzung.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <utility>

namespace {

QFont boxSchrift()
{
    // The list of installed families is searched on the first call only; a font installed while
    // the program runs is not noticed until the next start.
    static const bool vorhanden = QFontDatabase::families().contains(QStringLiteral("Arial Unicode MS"));
    QFont f;
    f.setFamilies({vorhanden ? QStringLiteral("Arial Unicode MS") : QStringLiteral("Arial")});
    f.setPixelSize(13);
    return f;
}

QFrame *rahmen(QWidget *parent, const char *name, const QRect &ort)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setGeometry(ort);
    return f;
}

QCheckBox *box(QWidget *parent, const char *name, const QString &text, const QRect &ort)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFont(boxSchrift());
    b->setGeometry(ort);
    return b;
}

} // namespace

TEinstellForm::TEinstellForm(Sitzung &sitzung, QWidget *parent) : QDialog(parent), m_sitzung(sitzung)
{
    setObjectName(QStringLiteral("EinstellForm"));
    setWindowTitle(QStringLiteral("Einstellungen"));
    setModal(true);
    QFont standard = font();
    standard.setPixelSize(11);
    setFont(standard);
    // No layout manages the controls, so the size is fixed to fit their coordinates: the buttons,
    // lowest of all, end at 278 + 25 = 303 of 312 pixels.
    setFixedSize(384, 312);

    // Each frame is created before the controls that lie on it. They are siblings, and Qt stacks
    // later ones on top; a frame created afterwards would lie over the boxes and catch their
    // clicks.
    rahmen(this, "Bevel1", {2, 14, 377, 55});
    AlsGrafikSpeichernCheckBox = box(this, "AlsGrafikSpeichernCheckBox",
                                     QStringLiteral("Den Marktbogen als Grafik speichern"), {13, 22, 327, 17});
    // Offered to the user: otherwise the switch could only be changed in the settings file.
    CheckBox_AlphabetischSort =
        box(this, "CheckBox_AlphabetischSort", QStringLiteral("Artikel alphabetisch sortieren"), {13, 44, 327, 17});
    rahmen(this, "Bevel2", {2, 84, 377, 55});
    PositionsangabeRegaleWeglassenCheckbox =
        box(this, "PositionsangabeRegaleWeglassenCheckbox",
            QStringLiteral("Beim Drucken die Positionsangabe der Regale weglassen"), {14, 92, 360, 17});
    QrCodeAufAusdruckCheckBox = box(this, "QrCodeAufAusdruckCheckBox",
                                    QStringLiteral("Einen QR-Code fürs Handy mitdrucken"), {14, 114, 360, 17});

    rahmen(this, "Bevel3", {2, 154, 377, 45});
    auto *vorAlter = new QLabel(QStringLiteral("Preise älter als"), this);
    vorAlter->setFont(boxSchrift());
    vorAlter->setGeometry(14, 166, 110, 21);
    PreisAlterSpinEdit = new QSpinBox(this);
    PreisAlterSpinEdit->setObjectName(QStringLiteral("PreisAlterSpinEdit"));
    PreisAlterSpinEdit->setRange(0, 240);
    // Shown in place of the number at the minimum of the range, which is 0 here; the value itself
    // stays 0.
    PreisAlterSpinEdit->setSpecialValueText(QStringLiteral("0 (aus)"));
    PreisAlterSpinEdit->setGeometry(124, 164, 80, 24);
    vorAlter->setBuddy(PreisAlterSpinEdit);
    auto *nachAlter = new QLabel(QStringLiteral("Monate kennzeichnen"), this);
    nachAlter->setFont(boxSchrift());
    nachAlter->setGeometry(212, 166, 160, 21);
    // The sentence is split into a label before and a label after the field, so a screen reader
    // gets it whole from here.
    PreisAlterSpinEdit->setAccessibleName(QStringLiteral("Preise älter als N Monate kennzeichnen"));

    // The price per kg, l or piece, read from the pack size in an article's name.
    rahmen(this, "Bevel4", {2, 210, 377, 55});
    GrundpreisSpalteCheckBox =
        box(this, "GrundpreisSpalteCheckBox", QStringLiteral("Grundpreis (€/kg, €/l, €/Stück) in der Artikelliste"),
            {13, 218, 360, 17});
    GrundpreisDruckenCheckBox = box(this, "GrundpreisDruckenCheckBox",
                                    QStringLiteral("Grundpreis beim Drucken als eigene Spalte"), {13, 240, 360, 17});

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setGeometry(78, 278, 75, 25);
    ok->setDefault(true);
    auto *abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("Button2"));
    abbrechen->setGeometry(240, 278, 75, 25);
    // Buttons in a dialog are auto-default, so this one would become the default on getting the
    // focus. Switched off, OK stays the default button wherever the focus is.
    abbrechen->setAutoDefault(false);

    // The boxes take effect on OK only: Abbrechen and Escape leave every setting as it was.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

TEinstellForm::~TEinstellForm() = default;

// Fills the controls anew on every call, because after Abbrechen they still hold the choices that
// were dropped. Nothing is written before the dialog returns Accepted.
void TEinstellForm::zeige()
{
    {
        // Showing the switches changes nothing.
        const QSignalBlocker b1(AlsGrafikSpeichernCheckBox);
        const QSignalBlocker b2(CheckBox_AlphabetischSort);
        const QSignalBlocker b3(PositionsangabeRegaleWeglassenCheckbox);
        const QSignalBlocker b4(PreisAlterSpinEdit);
        QrCodeAufAusdruckCheckBox->setChecked(m_sitzung.einstellungen.schalter(Einstellung::QrCodeAufAusdruck));
        AlsGrafikSpeichernCheckBox->setChecked(m_sitzung.einstellungen.schalter(Einstellung::AlsGrafikSpeichern));
        CheckBox_AlphabetischSort->setChecked(m_sitzung.einstellungen.schalter(Einstellung::AlphabetischeSortierung));
        PositionsangabeRegaleWeglassenCheckbox->setChecked(
            m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen));
        // Read with the same call that uebernehmen compares against, so a number left alone is not
        // taken for a change when only the default stands behind it.
        PreisAlterSpinEdit->setValue(m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate));
        GrundpreisSpalteCheckBox->setChecked(m_sitzung.einstellungen.schalter(Einstellung::GrundpreisSpalte));
        GrundpreisDruckenCheckBox->setChecked(m_sitzung.einstellungen.schalter(Einstellung::GrundpreisDrucken));
    }
    // Placed by the desktop's modal run: centred on the main window, above the list window.
    if (plattform().ausfuehren(this) == QDialog::Accepted)
        uebernehmen();
}

// An empty ursache means success. A failure is reported but not returned, so uebernehmen goes on
// with the remaining settings and each one that fails brings its own warning. Both texts go into a
// single arg call, so a percent sign in the path is not taken for a placeholder.
void TEinstellForm::speichere(Einstellung einstellung, bool an)
{
    const QString ursache = m_sitzung.einstellungen.setzeSchalter(einstellung, an);
    if (!ursache.isEmpty())
        plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                      .arg(m_sitzung.einstellungen.pfad(), ursache));
}

// Compares each control with the store and writes just the differences: with 6 months stored, a
// field still at 6 writes nothing, while 12 is stored as the text "12". The methods called here
// read their control again themselves, so the controls must not be altered in between.
void TEinstellForm::uebernehmen()
{
    if (AlsGrafikSpeichernCheckBox->isChecked() != m_sitzung.einstellungen.schalter(Einstellung::AlsGrafikSpeichern))
        AlsGrafikSpeichernCheckBoxClick();
    if (PositionsangabeRegaleWeglassenCheckbox->isChecked() !=
        m_sitzung.einstellungen.schalter(Einstellung::PositionsangabeRegaleWeglassen))
        PositionsangabeRegaleWeglassenCheckboxClick();
    if (PreisAlterSpinEdit->value() != m_sitzung.einstellungen.zahlOderStandard(Einstellung::PreiseAelterAlsMonate))
        PreisAlterSpinEditChange();
    // The windows that show a unit price or the code follow the store's change signal.
    for (const auto &[box, einstellung] : {std::pair{GrundpreisSpalteCheckBox, Einstellung::GrundpreisSpalte},
                                           std::pair{GrundpreisDruckenCheckBox, Einstellung::GrundpreisDrucken},
                                           std::pair{QrCodeAufAusdruckCheckBox, Einstellung::QrCodeAufAusdruck}})
        if (box->isChecked() != m_sitzung.einstellungen.schalter(einstellung))
            speichere(einstellung, box->isChecked());
    // Last: switching sorting on sorts the open database, after the dialog's other settings.
    if (CheckBox_AlphabetischSort->isChecked() !=
        m_sitzung.einstellungen.schalter(Einstellung::AlphabetischeSortierung))
        CheckBox_AlphabetischSortClick();
}

void TEinstellForm::AlsGrafikSpeichernCheckBoxClick()
{
    // Kept for the next start as well: a user who switched it off does not want it back.
    const bool an = AlsGrafikSpeichernCheckBox->isChecked();
    speichere(Einstellung::AlsGrafikSpeichern, an);
}
void TEinstellForm::CheckBox_AlphabetischSortClick()
{
    const bool an = CheckBox_AlphabetischSort->isChecked();
    // Stored before the signal goes out: TMainForm::DatenbankSortieren returns at once while the
    // stored switch is off, so a receiver relying on it needs the new value in place.
    speichere(Einstellung::AlphabetischeSortierung, an);
    // Switching off sends nothing; a database already sorted keeps its order.
    if (an)
        Q_EMIT sortierungEingeschaltet();
}

void TEinstellForm::PositionsangabeRegaleWeglassenCheckboxClick()
{
    const bool an = PositionsangabeRegaleWeglassenCheckbox->isChecked();
    speichere(Einstellung::PositionsangabeRegaleWeglassen, an);
}

// The age is a number and is stored as text, so it cannot go through speichere, which takes a
// bool; the check for a failed write is therefore repeated here with the same message.
void TEinstellForm::PreisAlterSpinEditChange()
{
    const QString ursache =
        m_sitzung.einstellungen.setze(Einstellung::PreiseAelterAlsMonate, QString::number(PreisAlterSpinEdit->value()));
    if (!ursache.isEmpty())
        plattform().warnung(this, QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert werden: %2")
                                      .arg(m_sitzung.einstellungen.pfad(), ursache));
}
