#pragma once

#include <QDialog>

// The about box "Info": the program's picture and name, the version of this build, what
// the program does and its licence.
class TAboutBox final : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    ~TAboutBox() override;

    // Shows the box modally.
    void zeige();
};
