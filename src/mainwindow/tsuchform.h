#pragma once

#include "catalogue/suche.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

// The search window "Suchen": every article of the open database with its group, a text
// field that finds articles by name or by group, and the way to a found article in the
// main window. It lives for the whole run, so the text field, the result label and the
// two search positions keep their values between openings.
class TSuchForm final : public QDialog
{
    Q_OBJECT
public:
    explicit TSuchForm(QWidget *parent = nullptr);
    ~TSuchForm() override;

    // Fills the list with the index entries (article name, TAB, group heading) and shows
    // the window modally.
    void zeige(const QStringList &artikelSuchListe);

    // The list as shown and the selected row (-1 when none); for the main window's tests.
    const QStringList &eintraege() const { return m_eintraege; }
    int ausgewaehlt() const;

public Q_SLOTS:
    void ArtikelsucheBitBtnClick();
    void BereichsucheBitBtnClick();
    void ListBox1DblClick();
    void Button1Click();

Q_SIGNALS:
    // The user wants to see this index entry's article in the main window.
    void artikelGehen(const QString &eintrag);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fuellen(const QStringList &artikelSuchListe);
    void suchen(bool gruppe, bool nachAenderung);
    void Edit1Change();
    void zumArtikel();

    QStringList m_eintraege;
    Katalog::Suchlauf m_artikelSuche;
    Katalog::Suchlauf m_gruppenSuche;

    QPushButton *ArtikelsucheBitBtn = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *BereichsucheBitBtn = nullptr;
    QListView *ListBox1 = nullptr;
    QStringListModel *m_modell = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
