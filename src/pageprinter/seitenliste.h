#pragma once

#include <QPicture>

#include <memory>
#include <vector>

// The finished pages of a document, page 1 first. The list owns its pictures.
class TPageList final
{
public:
    int count() const { return static_cast<int>(m_seiten.size()); }
    bool isEmpty() const { return m_seiten.empty(); }
    // n counts from 0 here; the page printer's pages count from 1.
    QPicture &at(int n) { return *m_seiten.at(static_cast<size_t>(n)); }
    const QPicture &at(int n) const { return *m_seiten.at(static_cast<size_t>(n)); }
    QPicture &anhaengen()
    {
        m_seiten.push_back(std::make_unique<QPicture>());
        return *m_seiten.back();
    }
    void clear() { m_seiten.clear(); }

private:
    std::vector<std::unique_ptr<QPicture>> m_seiten;
};
