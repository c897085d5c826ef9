#pragma once

#include "home_rules.h"
#include "service/catalog_payload.h"
#include "service/pending_request.h"
#include "ui/scrolling_column.h"

#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace velira {

class HomeHero;
class HorizontalShelf;
class PremiumApi;
class SectionTitle;

struct HomeActions
{
    std::function<void()> onOpenLogin;
    std::function<void()> onOpenLibrary;
    std::function<void()> onOpenShowcase;
    std::function<void()> onRefreshLibrary;
};

// What the shell gives the home page at each redraw.
struct HomeContent
{
    PendingRequest<BookList> library;
    PendingRequest<BookList> catalog;
    // The books of the last successful library answer (the shell's rule).
    BookList libraryBooks;
    bool loggedIn = false;
};

// The "Início" destination: the hero, a preview of the showcase, the
// reader's shelf or an invitation to log in, two shortcuts and a card that
// opens the publisher's site. It keeps nothing: the shell hands it its
// content again whenever that changes.
class HomePage : public ScrollingColumn
{
    Q_OBJECT

public:
    static constexpr int columnWidth = 980;

    HomePage(PremiumApi &api, HomeActions actions, QWidget *parent = nullptr);

    void setContent(HomeContent content);

    HomeHero *hero() const { return m_hero; }
    SectionTitle *librarySection() const { return m_librarySection; }
    ShelfBand showcaseBandShown() const { return m_showcaseShown; }
    ShelfBand libraryBandShown() const { return m_libraryShown; }
    // The row of tiles of a band, when it shows one.
    HorizontalShelf *showcaseShelf() const;
    HorizontalShelf *libraryShelf() const;
    QWidget *showcaseBandWidget() const { return m_showcaseBand; }
    QWidget *libraryBandWidget() const { return m_libraryBand; }

private:
    QWidget *buildShowcaseBand(ShelfBand band);
    QWidget *buildLibraryBand(ShelfBand band);
    HorizontalShelf *buildShelf(const BookList &books, const QString &objectName,
                                const std::function<std::function<void()>(const PremiumBook &)> &tap);
    void replaceBand(QVBoxLayout *slot, QWidget *band);
    void showLibrarySection(LibrarySectionAction action);

    PremiumApi &m_api;
    HomeActions m_actions;
    HomeContent m_content;
    bool m_drawn = false;

    HomeHero *m_hero = nullptr;
    QVBoxLayout *m_showcaseSlot = nullptr;
    QVBoxLayout *m_librarySectionSlot = nullptr;
    QVBoxLayout *m_librarySlot = nullptr;
    QPointer<QWidget> m_showcaseBand;
    QPointer<QWidget> m_libraryBand;
    SectionTitle *m_librarySection = nullptr;
    LibrarySectionAction m_sectionAction = LibrarySectionAction::None;
    ShelfBand m_showcaseShown = ShelfBand::Loading;
    ShelfBand m_libraryShown = ShelfBand::Loading;
};

} // namespace velira
