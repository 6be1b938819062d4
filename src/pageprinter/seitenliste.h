#pragma once

#include "pageprinter/seitenzuege.h"

#include <QPicture>

#include <memory>
#include <vector>

// The finished pages of a document, page 1 first, each as its picture and the strokes the
// page printer drew on it. The list owns them.
class TPageList final
{
public:
    int count() const { return static_cast<int>(m_seiten.size()); }
    bool isEmpty() const { return m_seiten.empty(); }
    // n counts from 0 here; the page printer's pages count from 1.
    QPicture &at(int n) { return m_seiten.at(static_cast<size_t>(n))->bild; }
    const QPicture &at(int n) const { return m_seiten.at(static_cast<size_t>(n))->bild; }
    Seitenzuege &zuege(int n) { return m_seiten.at(static_cast<size_t>(n))->zuege; }
    const Seitenzuege &zuege(int n) const { return m_seiten.at(static_cast<size_t>(n))->zuege; }
    QPicture &anhaengen()
    {
        m_seiten.push_back(std::make_unique<Seite>());
        return m_seiten.back()->bild;
    }
    void clear() { m_seiten.clear(); }

private:
    struct Seite
    {
        QPicture bild;
        Seitenzuege zuege;
    };
    std::vector<std::unique_ptr<Seite>> m_seiten;
};
