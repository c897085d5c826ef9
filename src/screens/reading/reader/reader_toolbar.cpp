/*
 * Lays out the bar's controls, turns presses into signals and shows the state it is told. The show
 * and set methods that move the page field or the two-page and fit buttons block their signals, so
 * reporting a state does not come back as a request. Pages are 0-based in the interface and
 * 1-based in the field. Whenever the bar, a trailing control or the layout's needs change, fitRow
 * works out again which controls fit and hides the most expendable first.
 */
#include "reader_toolbar.h"

#include "page_field.h"

#include "paper_button.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_look.h"
#include "screens/reading/view/reader_tool_button.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/make_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace velira {

ReaderToolbar::ReaderToolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readerToolbar"));
    const QColor controls = readerPageLook().controls;
    m_outlineToggle
        = readerToolButton(u"toc", QStringLiteral("Sumário"), QStringLiteral("readerOutlineToggle"), this);
    makeToggle(m_outlineToggle, u"toc", controls);
    // `toggled` also fires when code changes the button through outlineToggle(), so the panel
    // follows either way.
    connect(m_outlineToggle, &QToolButton::toggled, this, &ReaderToolbar::outlineToggled);
    m_thumbnailsToggle = readerToolButton(u"page_thumbnails", withKeysOf(QStringLiteral("Miniaturas das páginas"), ReaderAction::Thumbnails),
                                          QStringLiteral("readerThumbnailsToggle"), this);
    m_thumbnailsToggle->setAccessibleName(QStringLiteral("Miniaturas das páginas"));
    makeToggle(m_thumbnailsToggle, u"page_thumbnails", controls);
    connect(m_thumbnailsToggle, &QToolButton::toggled, this, &ReaderToolbar::thumbnailsToggled);
    m_paper = new PaperButton(this);
    connect(m_paper, &PaperButton::paperChosen, this, &ReaderToolbar::paperChosen);

    m_pageField = new PageField(this);
    m_pageField->setObjectName(QStringLiteral("readerPageField"));
    m_pageField->setPrefix(QStringLiteral("Página "));
    // Without this, typing 120 would ask for pages 1, 12 and 120 in turn; now the value is sent
    // once, when the entry is finished.
    m_pageField->setKeyboardTracking(false);
    m_pageField->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageField->setAlignment(Qt::AlignCenter);
    m_pageField->setToolTip(QStringLiteral("Ir para a página: digite o número e tecle Enter"));
    m_pageField->setAccessibleName(QStringLiteral("Ir para a página"));
    // The field counts from 1: entering 12 requests page 11.
    connect(m_pageField, &QSpinBox::valueChanged, this, [this](int value) { Q_EMIT pageRequested(value - 1); });

    m_zoomOut = readerToolButton(u"zoom_out", withKeysOf(QStringLiteral("Reduzir"), ReaderAction::ZoomOut), QStringLiteral("readerZoomOut"),
                                 this);
    m_zoomIn = readerToolButton(u"zoom_in", withKeysOf(QStringLiteral("Ampliar"), ReaderAction::ZoomIn), QStringLiteral("readerZoomIn"),
                                this);
    m_zoomText = makeLabel(QString(), TextRole::MutedSmall, LabelOption::Centred, this);
    m_zoomText->setObjectName(QStringLiteral("readerZoomText"));
    m_zoomText->setMinimumWidth(44);
    m_zoomText->setToolTip(QStringLiteral("Ampliação atual"));
    m_fitWidth = readerToolButton(u"swap_horiz", withKeysOf(QStringLiteral("Ajustar à largura"), ReaderAction::FitWidth),
                                  QStringLiteral("readerFitWidth"), this);
    m_fitWidth->setAccessibleName(QStringLiteral("Ajustar à largura"));
    m_fitPage = readerToolButton(u"swap_vert", withKeysOf(QStringLiteral("Página inteira"), ReaderAction::FitPage),
                                 QStringLiteral("readerFitPage"), this);
    m_fitPage->setAccessibleName(QStringLiteral("Página inteira"));
    // Pressed while the zoom follows them; a press fits again, never lets go.
    makeToggle(m_fitWidth, u"swap_horiz", controls);
    makeToggle(m_fitPage, u"swap_vert", controls);
    m_twoPagesToggle = readerToolButton(u"menu_book", withKeysOf(QStringLiteral("Duas páginas"), ReaderAction::TwoPages),
                                        QStringLiteral("readerTwoPagesToggle"), this);
    m_twoPagesToggle->setAccessibleName(QStringLiteral("Duas páginas"));
    makeToggle(m_twoPagesToggle, u"menu_book", controls);
    connect(m_twoPagesToggle, &QToolButton::toggled, this, &ReaderToolbar::twoPagesToggled);
    m_search = readerToolButton(u"search", withKeysOf(QStringLiteral("Buscar no livro"), ReaderAction::Find),
                                QStringLiteral("readerSearchToggle"), this);
    connect(m_zoomIn, &QToolButton::clicked, this, &ReaderToolbar::zoomInRequested);
    connect(m_zoomOut, &QToolButton::clicked, this, &ReaderToolbar::zoomOutRequested);
    // The click has already flipped the button, so pressing a checked one has just released it.
    // showFit checks it again and releases the other, and runs before the signal so that a
    // receiver calling showFit has the last word.
    connect(m_fitWidth, &QToolButton::clicked, this, [this] {
        showFit(true, false);
        Q_EMIT fitWidthRequested();
    });
    connect(m_fitPage, &QToolButton::clicked, this, [this] {
        showFit(false, true);
        Q_EMIT fitPageRequested();
    });
    connect(m_search, &QToolButton::clicked, this, &ReaderToolbar::searchRequested);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(2);
    row->addWidget(m_outlineToggle);
    row->addWidget(m_thumbnailsToggle);
    row->addStretch();
    row->addWidget(m_pageField);
    row->addSpacing(8);
    row->addWidget(m_zoomOut);
    row->addWidget(m_zoomText);
    row->addWidget(m_zoomIn);
    row->addWidget(m_fitWidth);
    row->addWidget(m_fitPage);
    row->addWidget(m_twoPagesToggle);
    row->addStretch();
    row->addWidget(m_paper);
    row->addWidget(m_search);
}

// The bar keeps a bare pointer and reads it on every fitRow, so `widget` must not be deleted while
// the bar lives. From here on fitRow decides whether it is visible: one added as Kept is shown
// again even if hidden elsewhere.
void ReaderToolbar::addTrailingWidget(QWidget *widget, Spare spare)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The search button was added last, so the place before the last item keeps it at the end and
    // leaves trailing widgets in the order they were added.
    row->insertWidget(row->count() - 1, widget);
    m_trailing.append({ widget, spare });
    // The widget's own layout requests and resizes are sent to it and not to the bar; the filter
    // is how fitRow hears of them.
    widget->installEventFilter(this);
    fitRow(); // now, not on the layout's next pass
}

QWidget *ReaderToolbar::pageField() const
{
    return m_pageField;
}

void ReaderToolbar::setPageCount(int count)
{
    // A smaller count can force the field's value down, and that would go out as a page request.
    const QSignalBlocker quiet(m_pageField);
    m_pageField->setPageCount(count);
    fitPageField();
}

void ReaderToolbar::fitPageField()
{
    // As a minimum width, so the layout cannot squeeze the field below its longest text.
    m_pageField->setMinimumWidth(pageFieldWidth(m_pageField->prefix()));
}

// Takes the prefix as an argument so that fitRow can measure the field with and without its word,
// whichever it shows now.
int ReaderToolbar::pageFieldWidth(const QString &prefix) const
{
    const QString widest = prefix + m_pageField->widestText();
    return m_pageField->fontMetrics().horizontalAdvance(widest) + 28;
}

void ReaderToolbar::setPageLabels(const QStringList &labels)
{
    m_pageField->setLabels(labels);
    // Labels can be wider than plain numbers, so the widest text is measured again.
    fitPageField();
}

void ReaderToolbar::showPage(int page)
{
    // The page shown follows the view; unblocked, each update would ask the view to go to the page
    // it reports.
    const QSignalBlocker quiet(m_pageField);
    m_pageField->setValue(page + 1);
}

void ReaderToolbar::showZoom(qreal zoom)
{
    // Rounded, not cut: 0.29 * 100 falls just under 29 in floating point and would otherwise read
    // 28%.
    m_zoomText->setText(QString::number(qRound(zoom * 100)) + u'%');
}

void ReaderToolbar::showTwoPages(bool wanted, bool shown)
{
    const QSignalBlocker quiet(m_twoPagesToggle);
    // The button tells what the reader chose, not what fits. When the view is too narrow it stays
    // checked, and the tooltip and accessible description explain the single page.
    m_twoPagesToggle->setChecked(wanted);
    const QString name = withKeysOf(QStringLiteral("Duas páginas"), ReaderAction::TwoPages);
    const QString narrow
        = QStringLiteral("Por ora, uma página: nesta largura, duas páginas ficariam pequenas demais para ler. "
                         "Alargue a janela ou feche os painéis laterais.");
    m_twoPagesToggle->setToolTip(wanted && !shown ? name + u'\n' + narrow : name);
    m_twoPagesToggle->setAccessibleDescription(wanted && !shown ? narrow : QString());
}

// Both false means a free zoom that follows neither.
void ReaderToolbar::showFit(bool width, bool page)
{
    const QSignalBlocker quietWidth(m_fitWidth);
    const QSignalBlocker quietPage(m_fitPage);
    m_fitWidth->setChecked(width);
    m_fitPage->setChecked(page);
}

void ReaderToolbar::setOutlineAvailable(bool available)
{
    // Kept apart from the button's visibility, which would also read false while the bar itself is
    // hidden; fitRow counts the button by this flag.
    m_outlineAvailable = available;
    m_outlineToggle->setVisible(available);
    fitRow();
}

bool ReaderToolbar::eventFilter(QObject *watched, QEvent *event)
{
    // A trailing control grew or shrank (reading aloud's stop button shown):
    // the row is fitted again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        fitRow();
    // The filter only listens: the event still goes on to the widget.
    return QWidget::eventFilter(watched, event);
}

bool ReaderToolbar::event(QEvent *event)
{
    // A control grew or shrank (the stop button of reading aloud, say).
    if (event->type() == QEvent::LayoutRequest)
        fitRow();
    return QWidget::event(event);
}

void ReaderToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitRow();
}

// Adds up the width of every control as if all were shown, then takes parts away, lowest Spare
// first, until the sum fits. The last part removed sets the threshold below which controls are
// hidden.
void ReaderToolbar::fitRow()
{
    const auto *row = static_cast<const QHBoxLayout *>(layout());
    // Size hints and not current widths: they hold for hidden controls too, so the result does not
    // depend on what the last fitting left out.
    const auto widthOf = [](const QWidget *widget) { return std::max(widget->sizeHint().width(), widget->minimumWidth()); };
    // What always stays, with the room the layout puts between controls.
    const int gap = row->spacing();
    // The 8 equals the fixed space the constructor puts after the page field.
    int needed = row->contentsMargins().left() + row->contentsMargins().right() + 8;
    const auto take = [&](int width) { needed += width + gap; };
    if (m_outlineAvailable)
        take(widthOf(m_outlineToggle));
    for (const QWidget *kept :
         { static_cast<QWidget *>(m_fitWidth), static_cast<QWidget *>(m_paper), static_cast<QWidget *>(m_search) })
        take(widthOf(kept));
    const QString word = QStringLiteral("Página ");
    // The field always stays, but its word may go, so the word is priced as the difference between
    // the two widths.
    const int fieldWithout = pageFieldWidth(QString());
    take(fieldWithout);

    // What may be left out, and the room each takes.
    struct Part
    {
        Spare spare;
        int width;
    };
    QList<Part> parts {
        { ZoomFigure, widthOf(m_zoomText) + gap },
        { TwoPagesSwitch, widthOf(m_twoPagesToggle) + gap },
        { PageWord, pageFieldWidth(word) - fieldWithout },
        { FitPageButton, widthOf(m_fitPage) + gap },
        { ZoomButtons, widthOf(m_zoomIn) + widthOf(m_zoomOut) + 2 * gap },
        { ThumbnailsSwitch, widthOf(m_thumbnailsToggle) + gap },
    };
    for (const auto &[widget, spare] : std::as_const(m_trailing)) {
        if (spare == Kept)
            take(widthOf(widget));
        else
            parts.append({ spare, widthOf(widget) + gap });
    }
    // Trailing parts were appended last; sorting puts them in their place among the built-in ones.
    std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.spare < b.spare; });
    for (const Part &part : std::as_const(parts))
        needed += part.width;
    // Kept here means nothing was left out.
    Spare keptFrom = Kept;
    // With a width of 500, 560 needed and parts of 40 (KeysSheetButton) and 46 (ZoomFigure) first
    // in line, 560 falls to 520, then 474, and the loop stops with keptFrom at 21. Two pages, at
    // 30, stay.
    for (const Part &part : std::as_const(parts)) {
        if (needed <= width())
            break;
        needed -= part.width;
        // One above the part removed, so controls sharing a Spare value go together even if
        // removing the first was enough.
        keptFrom = Spare(part.spare + 1);
    }
    // The second test is needed when nothing was removed: every part lies below Kept and would
    // fail the first.
    const auto shown = [&](Spare spare) { return spare >= keptFrom || keptFrom == Kept; };
    // Acts only on a real change, because showing or hiding a control makes a new layout request
    // that leads back to fitRow. isHidden is the control's own state; isVisible would be false for
    // all of them while the bar is hidden.
    const auto show = [](QWidget *widget, bool on) {
        if (widget->isHidden() == on)
            widget->setVisible(on);
    };
    show(m_zoomText, shown(ZoomFigure));
    show(m_twoPagesToggle, shown(TwoPagesSwitch));
    show(m_fitPage, shown(FitPageButton));
    show(m_zoomIn, shown(ZoomButtons));
    show(m_zoomOut, shown(ZoomButtons));
    show(m_thumbnailsToggle, shown(ThumbnailsSwitch));
    for (const auto &[widget, spare] : std::as_const(m_trailing))
        show(widget, spare == Kept || shown(spare));
    // Without its word, the field reads "3 de 120".
    const QString prefix = shown(PageWord) ? word : QString();
    // Changed only when different, for the same reason: a new prefix resizes the field and
    // requests another layout.
    if (prefix != m_pageField->prefix()) {
        m_pageField->setPrefix(prefix);
        fitPageField();
    }
}

} // namespace velira
