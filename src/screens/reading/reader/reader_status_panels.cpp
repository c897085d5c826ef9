/*
 * Builds the two centred panels that stand in for the pages: one while the book arrives, one when
 * it failed. Neither touches the download. The loading panel is told byte counts through
 * showProgress and switches between a spinner and a measured bar; the failure panel is given its
 * text and answers only with retryRequested.
 */
#include "reader_status_panels.h"

#include "screens/reading/book/book_download.h"
#include "screens/reading/view/reader_look.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/spinner.h"

#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace velira {

ReaderLoadingPanel::ReaderLoadingPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readerLoading"));
    m_spinner = new Spinner(36, this);
    m_spinner->setColor(readerPageLook().controls);
    QLabel *title = makeLabel(QStringLiteral("Abrindo o livro com segurança…"), TextRole::BodyStrong,
                              LabelOption::Centred, this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("readerProgress"));
    m_progress->setAccessibleName(QStringLiteral("Progresso do download do livro"));
    // The bar shows no figures of its own; the label below it tells the amount.
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(6);
    m_progress->setMaximumWidth(360);
    m_amount = makeLabel(QString(), TextRole::MutedSmall, LabelOption::Centred, this);
    m_amount->setObjectName(QStringLiteral("readerAmount"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addStretch();
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    column->addWidget(title);
    column->addWidget(m_progress, 0, Qt::AlignHCenter);
    column->addWidget(m_amount);
    column->addStretch();
    // A widget added with an alignment gets its preferred size, not the column's width, so this
    // and the maximum of 360 bound how wide the bar can be.
    m_progress->setMinimumWidth(220);
}

void ReaderLoadingPanel::showProgress(qint64 received, qint64 total)
{
    // Zero counts as unknown just like -1, which also keeps the division below from dividing by
    // zero.
    const bool known = total > 0;
    m_spinner->setVisible(!known);
    if (known) {
        // Thousandths and not bytes, because the bar takes int and a byte count may not fit.
        // 5,000,000 of 20,000,000 gives 250. The product comes before the division, which would
        // otherwise truncate to 0, and min holds the bar at its end if more arrives than was
        // announced.
        m_progress->setRange(0, 1000);
        m_progress->setValue(int(std::min<qint64>(1000, received * 1000 / total)));
    } else {
        m_progress->setRange(0, 0); // busy
    }
    // The connecting text shows only while nothing has arrived and no size is known; a known size
    // with 0 bytes received already shows an amount.
    m_amount->setText(received > 0 || known ? BookDownload::amountText(received, total)
                                            : QStringLiteral("Conectando ao serviço VELIRA…"));
}

ReaderFailurePanel::ReaderFailurePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("readerFailure"));
    const QColor gold = readerPageLook().controls;
    auto *picture = new QLabel(this);
    picture->setPixmap(iconPixmap(u"cloud_off_outline", gold, 56, devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);
    QLabel *title = makeLabel(QStringLiteral("Não foi possível abrir o livro"), TextRole::Gold,
                              LabelOption::Centred, this);
    m_text = makeLabel(QString(), TextRole::Muted, LabelOption::Centred | LabelOption::Wrap, this);
    m_text->setObjectName(QStringLiteral("readerFailureText"));
    // Lets the reader select the message with the mouse to copy it.
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_retry = makeButton(ButtonVariant::Outlined, QStringLiteral("Tentar novamente"), u"refresh", this);
    m_retry->setObjectName(QStringLiteral("readerRetry"));
    m_retry->setToolTip(QStringLiteral("Baixar o livro outra vez"));
    m_retry->setAccessibleName(QStringLiteral("Tentar novamente"));
    connect(m_retry, &QPushButton::clicked, this, &ReaderFailurePanel::retryRequested);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch();
    column->addWidget(picture);
    column->addWidget(title);
    // Centred by stretches, not by alignment, so the wrapped text gets its full height.
    auto *textRow = new QHBoxLayout;
    // Stretches of 1, 4 and 1 give the text about two thirds of the row.
    textRow->addStretch(1);
    textRow->addWidget(m_text, 4);
    textRow->addStretch(1);
    column->addLayout(textRow);
    column->addSpacing(6);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch();
}

void ReaderFailurePanel::setText(const QString &text)
{
    m_text->setText(text);
}

} // namespace velira
