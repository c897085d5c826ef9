/*
 * Builds the reader's three panels (loading, failure, pages) in one stack and shows the one that
 * fits the state of the ReaderDocument. State changes arrive in showState; when the document is
 * ready, documentReady hands it to the outline, the page view and the search model. After that the
 * page view holds the current page, zoom and current hit, and the toolbar reflects them through
 * its signals. The search model is shared: the field feeds it, the page view draws its hits, and
 * stepHit walks through them.
 */
#include "pdf_document_view.h"

#include "buttons.h"
#include "icons.h"
#include "pdf_page_view.h"
#include "reader_document.h"
#include "spinner.h"
#include "theme.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfSearchModel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>

namespace velira {

namespace {

const QColor gold = QColor::fromRgba(Theme::accentGold);

QToolButton *toolButton(QStringView iconName, const QString &tooltip, const QString &objectName,
                        QWidget *parent)
{
    QToolButton *button = makeIconButton(iconName, tooltip, gold, parent, 22);
    button->setObjectName(objectName);
    return button;
}

// The shortcut works only while the focus is in `owner` or one of its children, so keys pressed in
// other parts of the window are left alone.
void addShortcut(QWidget *owner, const QKeySequence &keys, const std::function<void()> &action)
{
    auto *shortcut = new QShortcut(keys, owner);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, owner, action);
}

} // namespace

PdfDocumentView::PdfDocumentView(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits,
                                 QWidget *parent)
    : QWidget(parent)
    , m_source(new ReaderDocument(api, std::move(url), std::move(headers), limits, this))
{
    setObjectName(QStringLiteral("pdfDocumentView"));
    // Lets the palette colour set by setBackdrop show behind the loading and failure panels.
    setAutoFillBackground(true);
    m_states = new QStackedWidget(this);
    // The order gives the indexes showState uses: 0 loading, 1 failure, 2 pages. The source must
    // already exist here, because buildFailure connects its retry button to it.
    m_states->addWidget(buildLoading());
    m_states->addWidget(buildFailure());
    m_states->addWidget(buildReading());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);

    connect(m_source, &ReaderDocument::stateChanged, this, &PdfDocumentView::showState);
    connect(m_source, &ReaderDocument::progressChanged, this, &PdfDocumentView::showProgress);
    // Needs m_pages, so it has to come after buildReading.
    setBackdrop(QColor::fromRgba(0xFF181818));
    showState();
    // Started last, when the panels and connections stand, so that no state change is missed.
    m_source->load();
}

// The source was made before the other children, and QWidget would delete it first if this were
// left to it. The explicit deletes set the order, and a deleted child leaves its parent's list, so
// nothing is deleted twice. The search model lets go before m_pages is deleted because its signals
// lead to updateSearchCount, which can read m_pages.
PdfDocumentView::~PdfDocumentView()
{
    // Everything that reads the document lets go of it before it is wiped.
    m_search->setDocument(nullptr);
    m_bookmarks->setDocument(nullptr);
    delete m_pages;
    m_pages = nullptr;
    delete m_source;
}

const QUrl &PdfDocumentView::url() const
{
    return m_source->url();
}

QWidget *PdfDocumentView::buildLoading()
{
    // Made without a parent; the stack takes ownership when the constructor adds it. The other two
    // panels work the same way.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("readerLoading"));
    m_spinner = new Spinner(36, panel);
    m_spinner->setColor(gold);
    auto *title = new QLabel(QStringLiteral("Abrindo o livro com segurança…"), panel);
    title->setProperty("textRole", QStringLiteral("bodyStrong"));
    title->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(panel);
    m_progress->setObjectName(QStringLiteral("readerProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progresso do download do livro"));
    // The amount is written in m_amount below the bar, so the bar carries no text of its own.
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setMaximumWidth(360);
    m_amount = new QLabel(panel);
    m_amount->setObjectName(QStringLiteral("readerAmount"));
    m_amount->setProperty("textRole", QStringLiteral("mutedSmall"));
    m_amount->setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addStretch();
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addWidget(m_amount);
    column->addStretch();
    m_progress->setMinimumWidth(220);
    return panel;
}

QWidget *PdfDocumentView::buildFailure()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("readerFailure"));
    auto *picture = new QLabel(panel);
    picture->setPixmap(iconPixmap(u"cloud_off_outline", gold, 56, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(QStringLiteral("Não foi possível abrir o livro"), panel);
    title->setProperty("textRole", QStringLiteral("gold"));
    title->setAlignment(Qt::AlignCenter);
    m_failureText = new QLabel(panel);
    m_failureText->setObjectName(QStringLiteral("readerFailureText"));
    m_failureText->setProperty("textRole", QStringLiteral("muted"));
    m_failureText->setAlignment(Qt::AlignCenter);
    m_failureText->setWordWrap(true);
    m_failureText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_retry = makeButton(ButtonVariant::Outlined, QStringLiteral("Tentar novamente"), u"refresh", panel);
    m_retry->setObjectName(QStringLiteral("readerRetry"));
    m_retry->setToolTip(QStringLiteral("Baixar o livro outra vez"));
    m_retry->setAccessibleName(QStringLiteral("Tentar novamente"));
    // The click goes straight to the source. The panel changes only when the source reports a new
    // state.
    connect(m_retry, &QPushButton::clicked, m_source, &ReaderDocument::load);

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(picture);
    column->addWidget(title);
    // Centred by stretches, not by alignment, so the wrapped text gets its full height.
    auto *textRow = new QHBoxLayout;
    textRow->addStretch(1);
    // Stretches of 1, 4 and 1 give the text about two thirds of the width.
    textRow->addWidget(m_failureText, 4);
    textRow->addStretch(1);
    column->addLayout(textRow);
    column->addSpacing(6);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
    return panel;
}

// Makes the toolbar, the search bar and the splitter with outline and pages, then wires them
// together. No document is set yet: documentReady does that, and until then the page field and the
// zoom text have nothing to show.
QWidget *PdfDocumentView::buildReading()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("readerPages"));

    m_toolbar = new QWidget(panel);
    m_toolbar->setObjectName(QStringLiteral("readerToolbar"));
    m_outlineToggle
        = toolButton(u"toc", QStringLiteral("Sumário"), QStringLiteral("readerOutlineToggle"), m_toolbar);
    m_outlineToggle->setCheckable(true);
    // documentReady also reaches setOutlineShown this way, by checking the button. The slot uses
    // m_outline and m_split, which are made further down, so the button must not be toggled before
    // they exist.
    connect(m_outlineToggle, &QToolButton::toggled, this, &PdfDocumentView::setOutlineShown);

    m_pageField = new QSpinBox(m_toolbar);
    m_pageField->setObjectName(QStringLiteral("readerPageField"));
    m_pageField->setPrefix(QStringLiteral("Página "));
    // Without this, typing 120 would visit pages 1 and 12 on the way. The value now counts on
    // Enter or when the field loses focus.
    m_pageField->setKeyboardTracking(false);
    m_pageField->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageField->setAlignment(Qt::AlignCenter);
    m_pageField->setToolTip(QStringLiteral("Ir para a página: digite o número e tecle Enter"));
    m_pageField->setAccessibleName(QStringLiteral("Ir para a página"));
    // The field counts from 1 and the page view from 0. The other methods block the field's
    // signals while they set it, so this runs for changes made in the field itself, and the focus
    // then returns to the pages for the scrolling keys.
    connect(m_pageField, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_pages->currentPage() != value - 1)
            m_pages->goToPage(value - 1);
        m_pages->setFocus();
    });

    QToolButton *zoomOut = toolButton(u"zoom_out", QStringLiteral("Reduzir (Ctrl+-)"),
                                      QStringLiteral("readerZoomOut"), m_toolbar);
    QToolButton *zoomIn = toolButton(u"zoom_in", QStringLiteral("Ampliar (Ctrl++)"),
                                     QStringLiteral("readerZoomIn"), m_toolbar);
    m_zoomText = new QLabel(m_toolbar);
    m_zoomText->setObjectName(QStringLiteral("readerZoomText"));
    m_zoomText->setProperty("textRole", QStringLiteral("mutedSmall"));
    m_zoomText->setMinimumWidth(44);
    m_zoomText->setAlignment(Qt::AlignCenter);
    QToolButton *fitWidth = toolButton(u"swap_horiz", QStringLiteral("Ajustar à largura (Ctrl+0)"),
                                       QStringLiteral("readerFitWidth"), m_toolbar);
    QToolButton *fitPage = toolButton(u"swap_vert", QStringLiteral("Página inteira"),
                                      QStringLiteral("readerFitPage"), m_toolbar);
    QToolButton *search = toolButton(u"search", QStringLiteral("Buscar no livro (Ctrl+F)"),
                                     QStringLiteral("readerSearchToggle"), m_toolbar);

    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(2);
    row->addWidget(m_outlineToggle);
    row->addStretch();
    row->addWidget(m_pageField);
    row->addSpacing(8);
    row->addWidget(zoomOut);
    row->addWidget(m_zoomText);
    row->addWidget(zoomIn);
    row->addWidget(fitWidth);
    row->addWidget(fitPage);
    row->addStretch();
    row->addWidget(search);

    m_searchBar = new QWidget(panel);
    m_searchBar->setObjectName(QStringLiteral("readerSearchBar"));
    m_searchField = new QLineEdit(m_searchBar);
    m_searchField->setObjectName(QStringLiteral("readerSearchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Buscar no livro"));
    m_searchField->setAccessibleName(QStringLiteral("Buscar no livro"));
    m_searchField->setToolTip(
        QStringLiteral("Enter: próximo resultado • Shift+Enter: anterior • Esc: fechar"));
    m_searchField->setClearButtonEnabled(true);
    m_searchCount = new QLabel(m_searchBar);
    m_searchCount->setObjectName(QStringLiteral("readerSearchCount"));
    m_searchCount->setProperty("textRole", QStringLiteral("mutedSmall"));
    QToolButton *previous = toolButton(u"expand_less", QStringLiteral("Resultado anterior (Shift+Enter)"),
                                       QStringLiteral("readerSearchPrevious"), m_searchBar);
    QToolButton *next = toolButton(u"expand_more", QStringLiteral("Próximo resultado (Enter)"),
                                   QStringLiteral("readerSearchNext"), m_searchBar);
    QToolButton *close = toolButton(u"close", QStringLiteral("Fechar a busca (Esc)"),
                                    QStringLiteral("readerSearchClose"), m_searchBar);
    auto *searchRow = new QHBoxLayout(m_searchBar);
    searchRow->setContentsMargins(8, 4, 8, 6);
    searchRow->setSpacing(4);
    searchRow->addWidget(m_searchField, 1);
    searchRow->addWidget(m_searchCount);
    searchRow->addWidget(previous);
    searchRow->addWidget(next);
    searchRow->addWidget(close);
    m_searchBar->hide();

    m_outline = new QTreeView(panel);
    m_outline->setObjectName(QStringLiteral("readerOutline"));
    m_outline->setAccessibleName(QStringLiteral("Sumário do livro"));
    m_outline->setHeaderHidden(true);
    // Spares the tree from measuring each row, which helps with a long outline.
    m_outline->setUniformRowHeights(true);
    m_outline->setMinimumWidth(180);
    m_bookmarks = new QPdfBookmarkModel(this);
    m_outline->setModel(m_bookmarks);
    // Activation covers the keyboard and clicking covers the mouse. Where a style activates on a
    // single click both may fire, and the second jump goes to the same page.
    connect(m_outline, &QTreeView::activated, this, &PdfDocumentView::goToOutlineEntry);
    connect(m_outline, &QTreeView::clicked, this, &PdfDocumentView::goToOutlineEntry);

    m_pages = new PdfPageView(panel);
    m_search = new QPdfSearchModel(this);
    // Connected here before updateSearchCount is connected below. Slots run in connection order,
    // so on a model reset the page view has already dropped its current hit when the count is
    // written.
    m_pages->setSearchModel(m_search);
    m_split = new QSplitter(Qt::Horizontal, panel);
    // Stops a drag of the handle from squeezing the outline or the pages to nothing.
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(m_outline);
    m_split->addWidget(m_pages);
    // Extra width on a resize goes to the pages, not to the outline.
    m_split->setStretchFactor(1, 1);
    m_outline->hide();

    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    column->addWidget(m_searchBar);
    column->addWidget(m_split, 1);

    connect(m_pages, &PdfPageView::currentPageChanged, this, &PdfDocumentView::updatePageField);
    connect(m_pages, &PdfPageView::zoomChanged, this, &PdfDocumentView::updateZoomText);
    connect(zoomIn, &QToolButton::clicked, m_pages, &PdfPageView::zoomIn);
    connect(zoomOut, &QToolButton::clicked, m_pages, &PdfPageView::zoomOut);
    connect(fitWidth, &QToolButton::clicked, m_pages, &PdfPageView::fitWidth);
    connect(fitPage, &QToolButton::clicked, m_pages, &PdfPageView::fitPage);
    connect(search, &QToolButton::clicked, this, &PdfDocumentView::openSearch);
    connect(close, &QToolButton::clicked, this, &PdfDocumentView::closeSearch);
    connect(next, &QToolButton::clicked, this, [this] { stepHit(1); });
    connect(previous, &QToolButton::clicked, this, [this] { stepHit(-1); });
    // Typing searches at once. The hits arrive as inserted rows, and the count follows them
    // through the two model signals below.
    connect(m_searchField, &QLineEdit::textChanged, m_search, &QPdfSearchModel::setSearchString);
    // returnPressed carries no modifiers, so Shift is read from the keyboard state to choose the
    // direction.
    connect(m_searchField, &QLineEdit::returnPressed, this,
            [this] { stepHit(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier ? -1 : 1); });
    connect(m_search, &QAbstractItemModel::rowsInserted, this, &PdfDocumentView::updateSearchCount);
    connect(m_search, &QAbstractItemModel::modelReset, this, &PdfDocumentView::updateSearchCount);

    addShortcut(panel, QKeySequence::ZoomIn, [this] { m_pages->zoomIn(); });
    // On many keyboards the plus sign needs Shift, so Ctrl with the equals key zooms in as well.
    addShortcut(panel, QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { m_pages->zoomIn(); });
    addShortcut(panel, QKeySequence::ZoomOut, [this] { m_pages->zoomOut(); });
    addShortcut(panel, QKeySequence(Qt::CTRL | Qt::Key_0), [this] { m_pages->fitWidth(); });
    addShortcut(panel, QKeySequence::Find, [this] { openSearch(); });
    addShortcut(panel, QKeySequence::FindNext, [this] { stepHit(1); });
    addShortcut(panel, QKeySequence::FindPrevious, [this] { stepHit(-1); });
    return panel;
}

void PdfDocumentView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On a narrow window the zoom buttons say enough.
    m_zoomText->setVisible(width() >= 520);
}

// The colour is set twice because the page view paints its own background and does not take it
// from this palette.
void PdfDocumentView::setBackdrop(const QColor &colour)
{
    QPalette look = palette();
    look.setColor(QPalette::Window, colour);
    setPalette(look);
    m_pages->setBackdrop(colour);
}

// Also called once from the constructor, before loading starts, which is why Idle shares the
// loading panel.
void PdfDocumentView::showState()
{
    switch (m_source->state()) {
    case ReaderDocument::State::Idle:
    case ReaderDocument::State::Downloading:
        // Fills the panel with the current figures at once instead of waiting for the next
        // progress signal.
        showProgress(m_source->received(), m_source->total());
        m_states->setCurrentIndex(0);
        break;
    case ReaderDocument::State::Failed:
        m_failureText->setText(m_source->failureText());
        m_states->setCurrentIndex(1);
        // Puts the keyboard on the retry button, so it can be pressed without the mouse.
        m_retry->setFocus();
        break;
    case ReaderDocument::State::Ready:
        // Shown first, so the pages are laid out once, at their real width.
        m_states->setCurrentIndex(2);
        documentReady();
        m_pages->setFocus();
        break;
    }
}

// A total of zero or less means the size is unknown: the spinner shows and the bar runs without an
// end. Otherwise the bar counts in thousandths, so 3,000,000 of 12,000,000 bytes gives 250.
void PdfDocumentView::showProgress(qint64 received, qint64 total)
{
    const bool known = total > 0;
    m_spinner->setVisible(!known);
    if (known) {
        m_progress->setRange(0, 1000);
        // The bar takes an int, which large byte counts could overflow, so the sum is done in 64
        // bits and scaled first. The cap holds if more arrives than was announced.
        m_progress->setValue(int(std::min<qint64>(1000, received * 1000 / total)));
    } else {
        m_progress->setRange(0, 0); // busy
    }
    m_amount->setText(received > 0 || known ? ReaderDocument::amountText(received, total)
                                            : QStringLiteral("Conectando ao serviço VELIRA…"));
}

// The order matters: the field gets its range, the outline takes its room, and only then do the
// pages receive the document and fit themselves to the width that is left.
void PdfDocumentView::documentReady()
{
    QPdfDocument *document = m_source->document();
    // Changing the range can change the value, which would send the page view to a page before it
    // has the document.
    m_pageField->blockSignals(true);
    // A document without pages still gets a valid range, 1 to 1.
    m_pageField->setRange(1, std::max(1, document->pageCount()));
    m_pageField->setSuffix(QStringLiteral(" de %1").arg(document->pageCount()));
    // The longest text the field can show, such as "Página 350 de 350", sets its minimum width, so
    // it is not cut off while the reader moves through the book.
    const QString widest
        = m_pageField->prefix() + QString::number(document->pageCount()) + m_pageField->suffix();
    m_pageField->setMinimumWidth(m_pageField->fontMetrics().horizontalAdvance(widest) + 28);
    m_pageField->blockSignals(false);
    m_bookmarks->setDocument(document);
    const bool hasOutline = m_bookmarks->rowCount() > 0;
    m_outlineToggle->setVisible(hasOutline);
    m_outline->expandAll();
    // Checking the button emits toggled only when its state changes, and that signal shows or
    // hides the outline. In a window narrower than 900 the outline starts closed and the button
    // still offers it.
    m_outlineToggle->setChecked(hasOutline && window()->width() >= 900);
    if (QLayout *panel = m_states->currentWidget()->layout())
        panel->activate(); // the outline's room is taken before the pages are fitted
    m_pages->setDocument(document);
    m_search->setDocument(document);
    // The page view reports its zoom only when it changes, so both displays are filled here for
    // the case where the fitted zoom equals the former one.
    updatePageField(m_pages->currentPage());
    updateZoomText();
}

// Signals are blocked because the field's own handler moves the focus to the pages. Without that,
// stepping through hits from the search field would lose the keyboard whenever the page changed. A
// page of -1 becomes 0, which the field raises to 1.
void PdfDocumentView::updatePageField(int page)
{
    m_pageField->blockSignals(true);
    m_pageField->setValue(page + 1);
    m_pageField->blockSignals(false);
}

void PdfDocumentView::updateZoomText()
{
    // A zoom of 1.25 shows as "125%".
    m_zoomText->setText(QString::number(qRound(m_pages->zoom() * 100)) + u'%');
    m_zoomText->setToolTip(QStringLiteral("Ampliação atual"));
}

void PdfDocumentView::openSearch()
{
    if (m_source->state() != ReaderDocument::State::Ready)
        return;
    m_searchBar->show();
    m_searchField->setFocus();
    // A former search is selected, so typing replaces it.
    m_searchField->selectAll();
}

// The search text is kept, so the hits stay marked in the pages and are there when the bar opens
// again.
bool PdfDocumentView::closeSearch()
{
    if (!m_searchBar->isVisible())
        return false;
    m_searchBar->hide();
    m_pages->setFocus();
    return true;
}

// Runs when hits arrive or are reset and after each step. With 14 hits and none chosen it says "14
// resultados"; with the hit of index 2 chosen it says "3 de 14".
void PdfDocumentView::updateSearchCount()
{
    const int count = m_search->rowCount({});
    if (m_searchField->text().isEmpty())
        m_searchCount->clear();
    else if (count == 0)
        m_searchCount->setText(QStringLiteral("Nenhum resultado"));
    else if (m_pages->currentHit() < 0)
        m_searchCount->setText(count == 1 ? QStringLiteral("1 resultado")
                                          : QStringLiteral("%1 resultados").arg(count));
    else
        m_searchCount->setText(QStringLiteral("%1 de %2").arg(m_pages->currentHit() + 1).arg(count));
}

// Moves one hit forward or back, wrapping at the ends; `step` is 1 or -1. An empty list returns
// early, which also keeps the remainders below from dividing by zero.
void PdfDocumentView::stepHit(int step)
{
    const int count = m_search->rowCount({});
    if (count == 0)
        return;
    int index = m_pages->currentHit();
    if (index < 0) {
        // From where the reader is, forward.
        index = 0;
        // With hits on pages 2, 5 and 9 and the reader on page 6, forward picks index 2 and back
        // picks index 1. Past the last hit the index stays 0, so forward wraps to the first and
        // back to the last. The results are taken to be in page order.
        for (int i = 0; i < count; ++i) {
            if (m_search->resultAtIndex(i).page() >= m_pages->currentPage()) {
                index = i;
                break;
            }
        }
        if (step < 0)
            index = (index + count - 1) % count;
    } else {
        // Adding the count keeps the sum from going below zero: from 0 back among 3 hits is (0 - 1
        // + 3) % 3 = 2.
        index = (index + step + count) % count;
    }
    m_pages->showHit(index);
    // showHit emits no signal for a new current hit, so the label is refreshed by hand.
    updateSearchCount();
}

void PdfDocumentView::goToOutlineEntry(const QModelIndex &index)
{
    const QVariant page = index.data(int(QPdfBookmarkModel::Role::Page));
    // An entry that gives no page does nothing when chosen.
    if (page.isValid())
        m_pages->goToPage(page.toInt());
}

void PdfDocumentView::setOutlineShown(bool shown)
{
    m_outline->setVisible(shown);
    // A width of 180 or more is kept, so the reader's own setting survives. Otherwise a view 1200
    // wide asks for 280 and 920, and one 600 wide for 200 and 320, which the splitter scales to
    // the room it has.
    if (shown && m_split->sizes().value(0) < 180)
        m_split->setSizes({ std::min(280, width() / 3), std::max(200, width() - 280) });
}

} // namespace velira
