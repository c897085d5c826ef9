/*
 * Builds the home column once, with empty slots where the content varies, and refills those slots
 * as new content arrives. Each call to setContent stores the content, asks the home rules which
 * band belongs in each slot, and has a builder make a new widget only if the slot's content
 * differs from what is shown. replaceBand then swaps the widget in and retires the old one. Taps
 * mostly go out through HomeActions; library tiles open the reader directly, and the site card
 * opens a web address. The builders read m_content, so it must be stored before they run.
 */
#include "home_page.h"

#include "empty_shelf.h"
#include "home_hero.h"
#include "library_login_card.h"
#include "list_row_card.h"
#include "screens/common/open_external.h"
#include "screens/common/section_title.h"
#include "screens/reading/reader/open_reader.h"
#include "service/settings.h"
#include "shelf_book.h"
#include "shortcut.h"
#include "ui/horizontal_shelf.h"
#include "ui/spinner.h"
#include "ui/tab_order.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace velira {

namespace {

void call(const std::function<void()> &action)
{
    if (action)
        action();
}

// An empty nested layout holds a fixed place in the column, so a band can be exchanged later
// without knowing its index. With no margins or spacing, the slot adds no space of its own.
QVBoxLayout *addSlot(QVBoxLayout *column)
{
    auto *slot = new QVBoxLayout;
    slot->setContentsMargins(0, 0, 0, 0);
    slot->setSpacing(0);
    column->addLayout(slot);
    return slot;
}

// The spinner holders and the tile shelves share this height, so what lies below does not jump
// when books take the place of a spinner.
int shelfHeight()
{
    return ShelfBook::tileHeight + 18;
}

} // namespace

// The API is held by reference and used when a library tile is tapped, so it must outlive the
// page.
HomePage::HomePage(PremiumApi &api, HomeActions actions, QWidget *parent)
    : ScrollingColumn(parent, columnWidth)
    , m_api(api)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("homePage"));
    setAccessibleName(QStringLiteral("Início"));
    // The hero's shadow reaches into the column's margin, so its panel
    // lines up with everything below it.
    QVBoxLayout *outer = column();
    const QMargins margins = outer->contentsMargins();
    outer->setContentsMargins(margins.left() - HomeHero::shadowPad, margins.top() - HomeHero::shadowPad,
                              margins.right() - HomeHero::shadowPad, margins.bottom());
    outer->setSpacing(6);
    // The callbacks are copied, not moved: the page's own headings, cards and shortcuts still call
    // the ones in m_actions.
    m_hero = new HomeHero({.onOpenLogin = m_actions.onOpenLogin,
                           .onOpenLibrary = m_actions.onOpenLibrary,
                           .onOpenShowcase = m_actions.onOpenShowcase,
                           .onRefreshLibrary = m_actions.onRefreshLibrary});
    outer->addWidget(m_hero);
    auto *page = new QVBoxLayout;
    // Gives back the pad taken from the outer margins. With an original side margin of 24, the
    // outer layout has 14 and this one adds 10, so the cards start at 24, exactly where the hero's
    // panel does.
    page->setContentsMargins(HomeHero::shadowPad, 0, HomeHero::shadowPad, 0);
    page->setSpacing(14);
    outer->addLayout(page);

    auto *showcaseSection = new SectionTitle(QStringLiteral("Vitrine VELIRA"), QStringLiteral("Ver todas"),
                                             [this] { call(m_actions.onOpenShowcase); });
    showcaseSection->setObjectName(QStringLiteral("showcaseSection"));
    page->addWidget(showcaseSection);
    m_showcaseSlot = addSlot(page);
    page->addSpacing(6);

    // The heading and the band have separate slots because they change at different times: a new
    // list of books can replace the shelf while the heading stays.
    m_librarySectionSlot = addSlot(page);
    m_librarySlot = addSlot(page);
    page->addSpacing(6);

    auto *discover = new SectionTitle(QStringLiteral("Descubra mais"));
    discover->setObjectName(QStringLiteral("discoverSection"));
    page->addWidget(discover);
    auto *shortcuts = new QHBoxLayout;
    shortcuts->setSpacing(12);
    auto *read = new Shortcut(QStringLiteral("auto_stories_outline"), QStringLiteral("Leia no app"),
                              QStringLiteral("Leitor protegido"),
                              [this] { call(m_actions.onOpenLibrary); });
    read->setObjectName(QStringLiteral("shortcutRead"));
    auto *offers = new Shortcut(QStringLiteral("local_offer_outline"), QStringLiteral("Ofertas"),
                                QStringLiteral("VELIRA + Amazon"),
                                [this] { call(m_actions.onOpenShowcase); });
    offers->setObjectName(QStringLiteral("shortcutOffers"));
    shortcuts->addWidget(read, 1);
    shortcuts->addWidget(offers, 1);
    page->addLayout(shortcuts);
    page->addSpacing(6);

    // The title shows just the host name; the click opens the whole service address with a slash
    // added.
    const QString host = QUrl(serviceSite()).host();
    auto *site = new ListRowCard(QStringLiteral("public"), QStringLiteral("Acesse também ") + host,
                                 QStringLiteral("Conteúdo, novidades, serviços e todas as obras VELIRA."),
                                 QStringLiteral("open_in_new"), CardTone::Panel);
    site->setObjectName(QStringLiteral("siteCard"));
    connect(site, &QAbstractButton::clicked, this,
            [site] { openExternal(site, serviceSite() + QStringLiteral("/")); });
    page->addWidget(site);

    // Fills the slots straight away with a visitor's empty content, so the accessors have a
    // heading and bands to return before the first real content arrives.
    setContent({});
}

void HomePage::setContent(HomeContent content)
{
    // The new content goes in first because the builders read m_content; the old one is kept aside
    // to find out what changed.
    const HomeContent previous = std::exchange(m_content, std::move(content));
    const HomeContent &now = m_content;
    const qsizetype count = now.libraryBooks.size();
    m_hero->showFor(now.loggedIn, count);
    showLibrarySection(librarySectionAction(now.loggedIn, count));

    // A band is built again only when what it shows has changed, so a
    // redraw for the other band keeps this one's scroll and focus.
    const ShelfBand showcase = showcaseBand(now.catalog);
    // m_drawn forces the first build. The "shown" fields start as Loading, so a first content that
    // is also loading would otherwise look unchanged and leave the slot empty.
    if (!m_drawn || showcase != m_showcaseShown || !(now.catalog == previous.catalog)) {
        m_showcaseShown = showcase;
        m_showcaseBand = buildShowcaseBand(showcase);
        replaceBand(m_showcaseSlot, m_showcaseBand);
    }
    const ShelfBand library = libraryBand(now.library, now.loggedIn, now.libraryBooks);
    const bool sameBooks = now.libraryBooks == previous.libraryBooks;
    // The books are compared as well as the band, since one list may follow another while the band
    // stays Books. A reload that is passed in while loading and again when done replaces the shelf
    // twice, even if the books are the same.
    if (!m_drawn || library != m_libraryShown || now.loggedIn != previous.loggedIn || !sameBooks) {
        m_libraryShown = library;
        m_libraryBand = buildLibraryBand(library);
        replaceBand(m_librarySlot, m_libraryBand);
    }
    m_drawn = true;
    // New bands would otherwise be reached last, after the cards below them.
    orderTabStops(this);
}

void HomePage::showLibrarySection(LibrarySectionAction action)
{
    // The heading is kept while its action stays the same, for example when the count goes from 1
    // to 5 and both mean Open. The pointer test covers the first call, when the None in
    // m_sectionAction does not yet describe any heading.
    if (m_librarySection && action == m_sectionAction)
        return;
    m_sectionAction = action;
    // For None both the label and the callback stay empty, so the heading is given no action.
    QString label;
    std::function<void()> onAction;
    if (action == LibrarySectionAction::Open) {
        label = QStringLiteral("Abrir");
        onAction = [this] { call(m_actions.onOpenLibrary); };
    } else if (action == LibrarySectionAction::Login) {
        label = QStringLiteral("Entrar");
        onAction = [this] { call(m_actions.onOpenLogin); };
    }
    auto *section = new SectionTitle(QStringLiteral("Minha biblioteca"), label, std::move(onAction));
    section->setObjectName(QStringLiteral("librarySection"));
    replaceBand(m_librarySectionSlot, section);
    // A plain pointer, unlike the bands' QPointers, so it has to be renewed each time the slot is
    // refilled: the former heading is about to be deleted.
    m_librarySection = section;
}

void HomePage::replaceBand(QVBoxLayout *slot, QWidget *band)
{
    while (QLayoutItem *item = slot->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // Later: the old band may be the one whose button is being
            // pressed right now.
            old->hide();
            // Takes the old band out of the page's tree at once; the deletion itself waits for the
            // event loop.
            old->setParent(nullptr);
            old->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting it does not delete the widget it
        // held, which is why the widget is dealt with separately above.
        delete item;
    }
    slot->addWidget(band);
    // Shown now rather than on the layout's next turn, so the page never
    // stands without its band.
    band->show();
}

QWidget *HomePage::buildShowcaseBand(ShelfBand band)
{
    if (band == ShelfBand::Loading) {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("showcaseLoading"));
        holder->setFixedHeight(shelfHeight());
        auto *box = new QVBoxLayout(holder);
        box->addWidget(new Spinner, 0, Qt::AlignCenter);
        holder->setAccessibleName(QStringLiteral("Carregando a vitrine"));
        return holder;
    }
    // The catalog's value is read only here, and showcaseBand answers Books only for a finished
    // request with at least one book.
    if (band == ShelfBand::Books) {
        return buildShelf(shelfPreview(m_content.catalog.value()), QStringLiteral("showcaseShelf"),
                          [this](const PremiumBook &) {
                              // The tapped book is ignored: each showcase tile opens the whole
                              // showcase.
                              return [this] { call(m_actions.onOpenShowcase); };
                          });
    }
    auto *card = new ListRowCard(QStringLiteral("storefront_outline"),
                                 QStringLiteral("Conheça as obras VELIRA"),
                                 QStringLiteral("A vitrine completa está disponível no menu Loja."),
                                 QStringLiteral("chevron_right"), CardTone::Surface,
                                 ListRowCard::IconBackdrop::None);
    card->setObjectName(QStringLiteral("showcaseCard"));
    connect(card, &QAbstractButton::clicked, this, [this] { call(m_actions.onOpenShowcase); });
    return card;
}

// Returns a widget without a parent for any band; adding it to the slot's layout gives it to the
// page.
QWidget *HomePage::buildLibraryBand(ShelfBand band)
{
    switch (band) {
    case ShelfBand::Loading: {
        auto *holder = new QWidget;
        holder->setObjectName(QStringLiteral("libraryLoading"));
        holder->setFixedHeight(shelfHeight());
        auto *box = new QVBoxLayout(holder);
        box->addWidget(new Spinner, 0, Qt::AlignCenter);
        holder->setAccessibleName(QStringLiteral("Carregando a biblioteca"));
        return holder;
    }
    case ShelfBand::Login:
        return new LibraryLoginCard([this] { call(m_actions.onOpenLogin); });
    case ShelfBand::Books:
        return buildShelf(shelfPreview(m_content.libraryBooks), QStringLiteral("libraryShelf"),
                          [this](const PremiumBook &book) -> std::function<void()> {
                              // The handler keeps its own copy of the book, because the preview
                              // list is a temporary and m_content may be replaced before the tap.
                              return [this, book] { openReader(this, m_api, book); };
                          });
    // libraryBand does not return Showcase; it shares the empty shelf so that each value of the
    // enum still yields a widget.
    case ShelfBand::Empty:
    case ShelfBand::Showcase:
        break;
    }
    return new EmptyShelf;
}

// `tap` runs once per book while the shelf is built and returns the handler that the tile keeps.
// It is not itself the tap handler, so work placed directly in it would happen at build time.
HorizontalShelf *HomePage::buildShelf(
    const BookList &books, const QString &objectName,
    const std::function<std::function<void()>(const PremiumBook &)> &tap)
{
    auto *shelf = new HorizontalShelf;
    shelf->setObjectName(objectName);
    shelf->setFixedHeight(shelfHeight());
    for (const PremiumBook &book : books)
        shelf->addItem(new ShelfBook(book, tap(book)));
    return shelf;
}

// The cast gives null when the slot holds the spinner or the card, so callers have to check the
// result.
HorizontalShelf *HomePage::showcaseShelf() const
{
    return qobject_cast<HorizontalShelf *>(m_showcaseBand.data());
}

HorizontalShelf *HomePage::libraryShelf() const
{
    return qobject_cast<HorizontalShelf *>(m_libraryBand.data());
}

} // namespace velira
