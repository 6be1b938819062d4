#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;
class QLabel;

// The picture viewer: the article's picture enlarged; it grows with the window.
class TBildanzeigeDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TBildanzeigeDlg(QWidget *parent = nullptr);

    // Shows a copy of the picture modally, captioned "Bild".
    void zeigeBild(const QPixmap &bild);
    QPixmap bild() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FormKeyDown(int taste);

    QFrame *Bevel1 = nullptr;
    QLabel *Image1 = nullptr;
};
