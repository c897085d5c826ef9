#include "pdf_reader_screen.h"

#include "full_screen_bars.h"
#include "hint_strip.h"
#include "reader_body.h"
#include "reader_jumps.h"
#include "reader_keys_sheet.h"
#include "reader_toolbar.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/book/book_link_source.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/pages/page_labels.h"
#include "screens/reading/pages/search_results.h"
#include "screens/common/open_external.h"
#include "screens/reading/view/page_links.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_look.h"
#include "screens/reading/view/reader_tool_button.h"
#include "service/premium_api.h"
#include "ui/announcer.h"
#include "ui/buttons.h"
#include "ui/elided_label.h"
#include "ui/icons.h"
#include "ui/page_stack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QLabel>
#include <QToolButton>

namespace velira {

PdfReaderScreen::PdfReaderScreen(PremiumApi &api, PremiumBook book, PdfFetchLimits limits, QWidget *parent)
    : QWidget(parent)
    , m_book(std::move(book))
{
    setObjectName(QStringLiteral("pdfReaderScreen"));
    // Said by the page stack when the reader opens.
    setAccessibleName(m_book.title.isEmpty() ? QStringLiteral("Leitor VELIRA protegido") : m_book.title);
    setAutoFillBackground(true);

    m_bar = new TitleBar(QString(), this);
    auto *heading = new QWidget(m_bar);
    m_title = new ElidedLabel(m_book.title, heading);
    m_title->setObjectName(QStringLiteral("readerTitle"));
    setTypeRole(m_title, TypeRole::Lead);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);
    auto *subtitle = new QLabel(QStringLiteral("Leitor VELIRA protegido"), heading);
    subtitle->setObjectName(QStringLiteral("readerSubtitle"));
    setTypeRole(subtitle, TypeRole::Hint);
    QPalette dimmed = subtitle->palette();
    dimmed.setColor(QPalette::WindowText, QColor::fromRgba(Theme::dimmedWhite));
    subtitle->setPalette(dimmed);
    auto *lines = new QVBoxLayout(heading);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(0);
    lines->addStretch();
    lines->addWidget(m_title);
    lines->addWidget(subtitle);
    lines->addStretch();
    m_bar->setTitleWidget(heading);
    connect(m_bar, &TitleBar::backRequested, this, &PdfReaderScreen::requestClose);

    const ReaderLook look = readerLook(false);
    m_modeButton
        = makeIconButton(look.modeIcon, look.modeTooltip, QColor::fromRgba(Theme::accentGold), m_bar);
    m_modeButton->setObjectName(QStringLiteral("readerModeButton"));
    connect(m_modeButton, &QToolButton::clicked, this, [this] { setFocusMode(!m_focusMode); });
    m_bar->addTrailingWidget(m_modeButton);

    m_strip = new HintStrip(this);
    // Read again at every build of the view; the view keeps its document
    // for as long as its address stays the same.
    m_view = new ReaderBody(api, api.readerUri(m_book.id), api.authHeaders(), limits, this);

    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addWidget(m_bar);
    m_column->addWidget(m_strip);
    m_column->addWidget(m_view, 1);

    m_bars = new FullScreenBars([this] { return barsInUse(); }, this);
    connect(m_bars, &FullScreenBars::shownChanged, this, &PdfReaderScreen::showBars);

    m_fullScreenButton = readerToolButton(u"fullscreen", QString(), QStringLiteral("readerFullScreen"), this);
    connect(m_fullScreenButton, &QToolButton::clicked, this, [this] { setFullScreen(!m_fullScreen); });
    // Left out of a narrow bar, where F11 still works.
    m_view->toolbar()->addTrailingWidget(m_fullScreenButton, ReaderToolbar::FullScreenButton);
    m_keysButton = readerToolButton(u"keyboard", withKeysOf(QStringLiteral("Atalhos do teclado"), ReaderAction::KeysSheet),
                                    QStringLiteral("readerKeysButton"), this);
    m_keysButton->setAccessibleName(QStringLiteral("Atalhos do teclado"));
    connect(m_keysButton, &QToolButton::clicked, this, &PdfReaderScreen::showKeys);
    m_view->toolbar()->addTrailingWidget(m_keysButton, ReaderToolbar::KeysSheetButton);

    // Escape first leaves the search's field (closing the search, as the
    // field says), the page field or a side panel, then full screen, then
    // closes the search; it never closes the book. Alt+Left goes back
    // across the jumps, and closes the reader only when there is nowhere
    // to go back to: the page stack leaves the key to it.
    PageStack::leaveBackKeyTo(this);
    bindReaderKeys(this, this,
                   { { ReaderAction::FullScreen, [this] { setFullScreen(!m_fullScreen); } },
                     { ReaderAction::KeysSheet, [this] { showKeys(); } },
                     { ReaderAction::Leave, [this] {
                          if (m_view->returnToPages())
                              return;
                          if (m_fullScreen) {
                              setFullScreen(false);
                              return;
                          }
                          // Without a book (it failed to come) there is nothing to read here.
                          if (!m_view->closeSearch() && m_view->download().state() != BookDownload::State::Ready)
                              requestClose();
                      } },
                     { ReaderAction::GoBack, [this] { goBack(); } },
                     { ReaderAction::GoForward, [this] { m_view->jumps()->forward(); } } });
    // The book's web links open in the browser, never here.
    auto *links = new PageLinks(*m_view->pages());
    connect(links, &PageLinks::webLinkChosen, this, [this](const QString &address) { openExternal(this, address); });
    // The book's printed page numbers, once read after its first page.
    BookLinkSource *found = m_view->book()->links();
    connect(found, &BookLinkSource::labelsRead, m_view->toolbar(), &ReaderToolbar::setPageLabels);
    connect(found, &BookLinkSource::labelsRead, m_view->jumps(), &ReaderJumps::setLabels);
    connect(found, &BookLinkSource::labelsRead, this, [this](const QStringList &labels) {
        m_view->search()->results().setPageName([labels](int page) { return pageName(labels, page); });
    });
    applyLook();
    setFullScreen(false); // the button's icon and names
    setFocusProxy(m_view);
}

PdfReaderScreen::~PdfReaderScreen()
{
    // The body lets go of its book as it goes, after this screen's own part:
    // what that tells must not reach this screen any more.
    disconnect(m_view->book()->links(), nullptr, this, nullptr);
    if (m_titledWindow)
        m_titledWindow->setWindowTitle(m_titleBefore);
    if (m_fullScreen)
        setFullScreen(false); // the window outlives the reader
}

void PdfReaderScreen::showBars(bool shown)
{
    if (!m_fullScreen)
        return;
    m_strip->setVisible(shown);
    m_view->showBars(shown);
    placeStrip();
}

void PdfReaderScreen::placeStrip()
{
    if (!m_fullScreen)
        return;
    m_strip->setGeometry(0, 0, width(), m_strip->height());
    m_strip->raise();
}

bool PdfReaderScreen::barsInUse() const
{
    return m_view->barsInUse() || QApplication::activePopupWidget() || m_pointerOnBars;
}

void PdfReaderScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeStrip();
}

bool PdfReaderScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Input anywhere in this window, while in full screen.
    const auto inWindow = [&] {
        return watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == window();
    };
    switch (event->type()) {
    case QEvent::MouseMove:
        if (inWindow()) {
            const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            m_pointerOnBars = m_view->barsUnder(global)
                || (m_strip->isVisible() && m_strip->rect().contains(m_strip->mapFromGlobal(global)));
            m_bars->pointerMoved(mapFromGlobal(global).y() <= revealEdge);
        }
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        if (inWindow())
            m_bars->keyPressed();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (inWindow())
            m_bars->otherInput();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PdfReaderScreen::setFullScreen(bool on)
{
    QWidget *top = window();
    if (on && top == this)
        return; // not in a window of its own to fill
    if (on != m_fullScreen) {
        m_fullScreen = on;
        if (on) {
            m_windowBefore = top->windowState();
            top->setWindowState((m_windowBefore & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
            // The page has the screen; the strip and the bars lie over it
            // when they show.
            m_column->removeWidget(m_strip);
            m_view->setBarsOverPages(true, m_strip->height());
            placeStrip();
            QCoreApplication::instance()->installEventFilter(this);
        } else {
            top->setWindowState(m_windowBefore & ~Qt::WindowFullScreen);
            QCoreApplication::instance()->removeEventFilter(this);
            m_column->insertWidget(1, m_strip);
            m_strip->show();
            m_view->setBarsOverPages(false);
        }
        m_bars->setActive(on);
        announce(this, on ? QStringLiteral("Tela cheia: F11 ou Esc para sair")
                          : QStringLiteral("Tela cheia desativada"));
    }
    m_bar->setVisible(!on);
    m_strip->setFullScreen(on);
    const QString name = on ? QStringLiteral("Sair da tela cheia (F11 ou Esc)")
                            : withKeysOf(QStringLiteral("Tela cheia"), ReaderAction::FullScreen);
    m_fullScreenButton->setIcon(icon(on ? u"fullscreen_exit" : u"fullscreen", QColor::fromRgba(Theme::accentGold)));
    m_fullScreenButton->setToolTip(name);
    m_fullScreenButton->setAccessibleName(name);
}

ReaderKeysSheet *PdfReaderScreen::keysSheet() const
{
    return m_keysSheet;
}

void PdfReaderScreen::showKeys()
{
    if (!m_keysSheet) {
        m_keysSheet = new ReaderKeysSheet(this);
        // Closed by Escape, "Fechar" or the window's button alike.
        connect(m_keysSheet, &QDialog::finished, m_keysSheet, &QObject::deleteLater);
    }
    m_keysSheet->show();
    m_keysSheet->raise();
    m_keysSheet->activateWindow();
}

void PdfReaderScreen::setFocusMode(bool on)
{
    if (on == m_focusMode)
        return;
    m_focusMode = on;
    applyLook();
}

QColor PdfReaderScreen::pageColour() const
{
    return palette().color(QPalette::Window);
}

void PdfReaderScreen::applyLook()
{
    const ReaderLook look = readerLook(m_focusMode);
    QPalette page = palette();
    page.setColor(QPalette::Window, look.page);
    setPalette(page);
    m_strip->setLook(look.strip, look.hintText, look.stripHeight);
    m_view->setBackdrop(look.page);
    m_modeButton->setIcon(icon(look.modeIcon, QColor::fromRgba(Theme::accentGold)));
    m_modeButton->setToolTip(look.modeTooltip);
    m_modeButton->setAccessibleName(look.modeTooltip);
}

void PdfReaderScreen::goBack()
{
    if (!m_view->jumps()->back())
        requestClose();
}

void PdfReaderScreen::mousePressEvent(QMouseEvent *event)
{
    // The mouse's side buttons, as Alt+Left and Alt+Right.
    if (event->button() == Qt::BackButton)
        goBack();
    else if (event->button() == Qt::ForwardButton)
        m_view->jumps()->forward();
    else
        QWidget::mousePressEvent(event);
}

void PdfReaderScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window names the book while it is open.
    if (m_titledWindow || window() == this)
        return;
    m_titledWindow = window();
    m_titleBefore = m_titledWindow->windowTitle();
    m_titledWindow->setWindowTitle(m_book.title + QStringLiteral(" — VELIRA Leitor"));
}

void PdfReaderScreen::requestClose()
{
    setFullScreen(false);
    m_view->stopReading(); // at once, not when the page's deletion comes round
    Q_EMIT closeRequested();
    PageStack::close(this);
}

} // namespace velira
