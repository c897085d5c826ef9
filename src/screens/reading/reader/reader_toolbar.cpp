#include "reader_toolbar.h"

#include "paper_button.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_look.h"
#include "screens/reading/view/reader_tool_button.h"
#include "ui/buttons.h"
#include "ui/make_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

namespace velira {

ReaderToolbar::ReaderToolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readerToolbar"));
    m_outlineToggle
        = readerToolButton(u"toc", QStringLiteral("Sumário"), QStringLiteral("readerOutlineToggle"), this);
    m_outlineToggle->setCheckable(true);
    connect(m_outlineToggle, &QToolButton::toggled, this, &ReaderToolbar::outlineToggled);
    m_thumbnailsToggle = readerToolButton(u"page_thumbnails", withKeysOf(QStringLiteral("Miniaturas das páginas"), ReaderAction::Thumbnails),
                                          QStringLiteral("readerThumbnailsToggle"), this);
    m_thumbnailsToggle->setAccessibleName(QStringLiteral("Miniaturas das páginas"));
    m_thumbnailsToggle->setCheckable(true);
    connect(m_thumbnailsToggle, &QToolButton::toggled, this, &ReaderToolbar::thumbnailsToggled);
    m_paper = new PaperButton(this);
    connect(m_paper, &PaperButton::paperChosen, this, &ReaderToolbar::paperChosen);

    m_pageField = new QSpinBox(this);
    m_pageField->setObjectName(QStringLiteral("readerPageField"));
    m_pageField->setPrefix(QStringLiteral("Página "));
    m_pageField->setKeyboardTracking(false);
    m_pageField->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageField->setAlignment(Qt::AlignCenter);
    m_pageField->setToolTip(QStringLiteral("Ir para a página: digite o número e tecle Enter"));
    m_pageField->setAccessibleName(QStringLiteral("Ir para a página"));
    connect(m_pageField, &QSpinBox::valueChanged, this, [this](int value) { Q_EMIT pageRequested(value - 1); });

    m_zoomOut = readerToolButton(u"zoom_out", withKeysOf(QStringLiteral("Reduzir"), ReaderAction::ZoomOut), QStringLiteral("readerZoomOut"),
                                 this);
    m_zoomIn = readerToolButton(u"zoom_in", withKeysOf(QStringLiteral("Ampliar"), ReaderAction::ZoomIn), QStringLiteral("readerZoomIn"),
                                this);
    m_zoomText = makeLabel(QString(), TextRole::MutedSmall, LabelOption::Centred, this);
    m_zoomText->setObjectName(QStringLiteral("readerZoomText"));
    m_zoomText->setMinimumWidth(44);
    m_zoomText->setToolTip(QStringLiteral("Ampliação atual"));
    QToolButton *fitWidth = readerToolButton(u"swap_horiz", withKeysOf(QStringLiteral("Ajustar à largura"), ReaderAction::FitWidth),
                                             QStringLiteral("readerFitWidth"), this);
    m_fitPage = readerToolButton(u"swap_vert", QStringLiteral("Página inteira"), QStringLiteral("readerFitPage"),
                                 this);
    m_twoPagesToggle = readerToolButton(u"menu_book", withKeysOf(QStringLiteral("Duas páginas"), ReaderAction::TwoPages),
                                        QStringLiteral("readerTwoPagesToggle"), this);
    m_twoPagesToggle->setAccessibleName(QStringLiteral("Duas páginas"));
    m_twoPagesToggle->setCheckable(true);
    connect(m_twoPagesToggle, &QToolButton::toggled, this, &ReaderToolbar::twoPagesToggled);
    QToolButton *search = readerToolButton(u"search", withKeysOf(QStringLiteral("Buscar no livro"), ReaderAction::Find),
                                           QStringLiteral("readerSearchToggle"), this);
    connect(m_zoomIn, &QToolButton::clicked, this, &ReaderToolbar::zoomInRequested);
    connect(m_zoomOut, &QToolButton::clicked, this, &ReaderToolbar::zoomOutRequested);
    connect(fitWidth, &QToolButton::clicked, this, &ReaderToolbar::fitWidthRequested);
    connect(m_fitPage, &QToolButton::clicked, this, &ReaderToolbar::fitPageRequested);
    connect(search, &QToolButton::clicked, this, &ReaderToolbar::searchRequested);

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
    row->addWidget(fitWidth);
    row->addWidget(m_fitPage);
    row->addWidget(m_twoPagesToggle);
    row->addStretch();
    row->addWidget(m_paper);
    row->addWidget(search);
}

void ReaderToolbar::addTrailingWidget(QWidget *widget, int shownFrom)
{
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->insertWidget(row->count() - 1, widget);
    if (shownFrom > 0)
        m_shownFrom.append({ widget, shownFrom });
    widget->setVisible(width() >= shownFrom); // now, not on the layout's next pass
}

QWidget *ReaderToolbar::pageField() const
{
    return m_pageField;
}

void ReaderToolbar::setPageCount(int count)
{
    const QSignalBlocker quiet(m_pageField);
    m_pageField->setRange(1, std::max(1, count));
    m_pageField->setSuffix(QStringLiteral(" de %1").arg(count));
    fitPageField();
}

void ReaderToolbar::fitPageField()
{
    const QString widest
        = m_pageField->prefix() + QString::number(m_pageField->maximum()) + m_pageField->suffix();
    m_pageField->setMinimumWidth(m_pageField->fontMetrics().horizontalAdvance(widest) + 28);
}

void ReaderToolbar::showPage(int page)
{
    const QSignalBlocker quiet(m_pageField);
    m_pageField->setValue(page + 1);
}

void ReaderToolbar::showZoom(qreal zoom)
{
    m_zoomText->setText(QString::number(qRound(zoom * 100)) + u'%');
}

void ReaderToolbar::showTwoPages(bool wanted, bool shown)
{
    const QSignalBlocker quiet(m_twoPagesToggle);
    m_twoPagesToggle->setChecked(wanted);
    const QString name = withKeysOf(QStringLiteral("Duas páginas"), ReaderAction::TwoPages);
    const QString narrow
        = QStringLiteral("Por ora, uma página: nesta largura, duas páginas ficariam pequenas demais para ler. "
                         "Alargue a janela ou feche os painéis laterais.");
    m_twoPagesToggle->setToolTip(wanted && !shown ? name + u'\n' + narrow : name);
    m_twoPagesToggle->setAccessibleDescription(wanted && !shown ? narrow : QString());
}

void ReaderToolbar::setOutlineAvailable(bool available)
{
    m_outlineToggle->setVisible(available);
}

void ReaderToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // On a narrow window the zoom buttons say enough; narrower still, the
    // keys (Ctrl++ and Ctrl+-) zoom and the page field keeps its room.
    m_zoomText->setVisible(width() >= 520);
    m_zoomIn->setVisible(width() >= 460);
    m_zoomOut->setVisible(width() >= 460);
    // A phone-narrow row cannot hold every button: "Página inteira" goes
    // first, and fitting the width stays one press (or Ctrl+0) away.
    m_fitPage->setVisible(width() >= 420);
    // Two readable pages need more room than such a window has; the key
    // still switches them.
    m_twoPagesToggle->setVisible(width() >= 560);
    for (const auto &[widget, shownFrom] : std::as_const(m_shownFrom))
        widget->setVisible(width() >= shownFrom);
    // On a phone-narrow one, "3 de 120" leaves room for the read-aloud buttons.
    const QString prefix = width() >= 440 ? QStringLiteral("Página ") : QString();
    if (prefix != m_pageField->prefix()) {
        m_pageField->setPrefix(prefix);
        fitPageField();
    }
}

} // namespace velira
