/*
 * Builds the chat page and keeps it in step with a conversation object that holds the messages,
 * the suggestions and the busy state. The constructor builds the widgets, connects the
 * conversation's signals, adds the messages already there and renders once. What the reader asks
 * goes through send() to the conversation, whose signals come back to clear the field, add a
 * bubble or redraw the chips, button and disclosure. Closing deletes the conversation ahead of the
 * page, so send() and report() test the pointer first.
 */
#include "reader_assistant_screen.h"

#include "assistant_bubble.h"
#include "assistant_conversation.h"
#include "assistant_input.h"
#include "assistant_message_list.h"
#include "ui/announcer.h"
#include "ui/buttons.h"
#include "ui/chip.h"
#include "ui/make_label.h"
#include "ui/message_bar.h"
#include "ui/page_stack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr int avatarSize = 52;
constexpr QRgb headerBand = 0xFF0E0E0E;

// The assistant's picture cropped to a circle, drawn sharp at `ratio`.
QPixmap roundAvatar(int size, qreal ratio)
{
    // Rounded up to whole device pixels: 52 at a ratio of 1.1 is 57.2 and gives 58.
    const int pixels = int(std::ceil(size * ratio));
    QImageReader reader(QStringLiteral(":/branding/velira-ai-avatar.png"));
    // The size is asked for before decoding, so the reader can scale as it loads. The shorter side
    // fills the circle and the longer one runs over: a 400 by 300 picture for 78 pixels becomes
    // 104 by 78.
    const QSize full = reader.size();
    if (full.isValid())
        reader.setScaledSize(full.scaled(pixels, pixels, Qt::KeepAspectRatioByExpanding));
    const QImage picture = reader.read();

    QPixmap round(pixels, pixels);
    // A new pixmap holds undefined pixels; the corners outside the circle must be cleared.
    round.fill(Qt::transparent);
    QPainter painter(&round);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, pixels, pixels));
    painter.setClipPath(circle);
    // Centring shares the overhang between both sides: 104 wide in 78 starts at x = -13. A picture
    // that could not be read leaves a plain dark disc.
    if (!picture.isNull())
        painter.drawImage(QPointF((pixels - picture.width()) / 2.0, (pixels - picture.height()) / 2.0),
                          picture);
    else
        painter.fillRect(round.rect(), QColor(Theme::darkPanel));
    // The ring is drawn unclipped, or the circle's edge would cut into its smoothed outline.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(Theme::accentGold), 1.5 * ratio));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so the path is inset by half the pen's width. At ratio 2 the
    // pixmap is 104 wide and the pen 3: the path runs from 1.5 to 102.5 and the ring ends exactly
    // at the edge.
    painter.drawEllipse(QRectF(0.75 * ratio, 0.75 * ratio, pixels - 1.5 * ratio, pixels - 1.5 * ratio));
    painter.end();
    // Set last: everything above is measured in device pixels, and a painter opened on a pixmap
    // with a ratio would scale it again.
    round.setDevicePixelRatio(ratio);
    return round;
}

} // namespace

ReaderAssistantScreen::ReaderAssistantScreen(PremiumApi &api, QString email, bool purchasesEnabled,
                                             QWidget *parent)
    : QWidget(parent)
    , m_conversation(new AssistantConversation(api, std::move(email), purchasesEnabled, this))
{
    setObjectName(QStringLiteral("readerAssistantScreen"));
    setAccessibleName(QStringLiteral("Assistente VELIRA"));
    // A plain QWidget subclass needs this to paint the background its style sheet gives it.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("surface", QStringLiteral("page")); // the same near-black as the scroll areas inside
    PageStack::closeOnBackButton(this);

    m_list = new AssistantMessageList(this);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildHeader());
    page->addWidget(m_list, 1);
    // Creates m_input, m_send, m_chips and m_disclosure, which the connections, the first render
    // and the focus proxy below rely on.
    page->addWidget(buildInputArea());

    // The index counts bubbles. It also finds the message because each message gets one bubble,
    // added in the same order.
    connect(m_list, &AssistantMessageList::flagRequested, this, [this](int index) {
        if (m_conversation && index < m_conversation->messages().size())
            report(m_conversation->messages().at(index));
    });
    connect(m_conversation, &AssistantConversation::inputTaken, m_input, &AssistantInput::clear);
    connect(m_conversation, &AssistantConversation::messageAppended, this,
            &ReaderAssistantScreen::showMessage);
    connect(m_conversation, &AssistantConversation::changed, this, &ReaderAssistantScreen::render);
    connect(m_conversation, &AssistantConversation::notice, this,
            [this](const QString &text) { velira::showMessage(this, text); });

    // Messages held before the signals were connected are added here, without the scrolling and
    // announcement that showMessage() gives later ones.
    for (int i = 0; i < m_conversation->messages().size(); ++i)
        m_list->append(m_conversation->messages().at(i));
    render();

    // Alt+Left belongs to the page stack (a second binding of the same key
    // would leave both silent).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the page only while the focus is on it or on a widget inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { PageStack::close(this); });
    setFocusProxy(m_input);
}

ReaderAssistantScreen::~ReaderAssistantScreen() = default;

// Valid until closed() runs; after that there is no conversation to refer to.
AssistantConversation &ReaderAssistantScreen::conversation() const
{
    return *m_conversation;
}

QWidget *ReaderAssistantScreen::buildHeader()
{
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("assistantHeader"));
    auto *column = new QVBoxLayout(band);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *panel = new QWidget(band);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, QColor(headerBand));
    panel->setPalette(palette);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(14);

    auto *avatar = new QLabel(panel);
    avatar->setObjectName(QStringLiteral("assistantAvatar"));
    avatar->setPixmap(roundAvatar(avatarSize, devicePixelRatioF()));
    avatar->setFixedSize(avatarSize, avatarSize);
    avatar->setAccessibleName(QStringLiteral("Avatar do Assistente VELIRA"));
    row->addWidget(avatar);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel *title = makeLabel(QStringLiteral("Seu guia de leitura"), TextRole::Gold, {}, panel);
    title->setObjectName(QStringLiteral("assistantHeaderTitle"));
    QLabel *subtitle = makeLabel(QStringLiteral("Descoberta, obras, acesso e suporte."), TextRole::MutedSmall,
                                 LabelOption::Wrap, panel);
    subtitle->setObjectName(QStringLiteral("assistantHeaderSubtitle"));
    // Equal stretches above and below centre the two lines against the avatar.
    lines->addStretch(1);
    lines->addWidget(title);
    lines->addWidget(subtitle);
    lines->addStretch(1);
    row->addLayout(lines, 1);
    column->addWidget(panel);

    auto *goldLine = new QWidget(band);
    goldLine->setObjectName(QStringLiteral("assistantHeaderLine"));
    goldLine->setFixedHeight(1);
    goldLine->setAutoFillBackground(true);
    QPalette gold = goldLine->palette();
    gold.setColor(QPalette::Window, QColor(Theme::accentGold));
    goldLine->setPalette(gold);
    column->addWidget(goldLine);
    return band;
}

QWidget *ReaderAssistantScreen::buildInputArea()
{
    // In a wide window the input stands under the conversation's column.
    auto *outer = new QWidget(this);
    auto *centred = new QHBoxLayout(outer);
    centred->setContentsMargins(0, 0, 0, 0);
    auto *area = new QWidget(outer);
    // The extra 32 pixels are the 16-pixel side margins used inside. At the full 912 the content
    // is 880 wide, the same as the message column.
    area->setMaximumWidth(AssistantMessageList::columnWidth + 2 * 16);
    centred->addStretch(0);
    centred->addWidget(area, 1);
    centred->addStretch(0);
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 4, 0, 10);
    column->setSpacing(8);

    // The chips scroll sideways in a row of their own.
    m_suggestionRow = new QScrollArea(area);
    m_suggestionRow->setObjectName(QStringLiteral("assistantSuggestions"));
    m_suggestionRow->setAccessibleName(QStringLiteral("Sugestões de perguntas"));
    m_suggestionRow->setFrameShape(QFrame::NoFrame);
    m_suggestionRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_suggestionRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_suggestionRow->setWidgetResizable(true);
    m_suggestionRow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *strip = new QWidget;
    m_chips = new QHBoxLayout(strip);
    m_chips->setContentsMargins(16, 2, 16, 14);
    m_chips->setSpacing(8);
    // The stretch stays the last item and pushes the chips to the left; new chips are inserted
    // before it.
    m_chips->addStretch(1);
    m_suggestionRow->setWidget(strip);
    // Must follow setWidget(), which turns the strip's background filling on.
    strip->setAutoFillBackground(false); // the screen's black shows through
    column->addWidget(m_suggestionRow);

    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(16, 0, 16, 0);
    inputRow->setSpacing(10);
    m_input = new AssistantInput(area);
    connect(m_input, &AssistantInput::submitted, this, [this] { send(); });
    m_send = makeFilledRoundButton(u"send", QStringLiteral("Enviar"), area);
    m_send->setObjectName(QStringLiteral("sendButton"));
    connect(m_send, &QToolButton::clicked, this, [this] { send(); });
    // Both are aligned to the bottom, so the button stays level with the field's lower edge when
    // their heights differ.
    inputRow->addWidget(m_input, 1, Qt::AlignBottom);
    inputRow->addWidget(m_send, 0, Qt::AlignBottom);
    column->addLayout(inputRow);

    // Empty for now; render() fills in the text.
    m_disclosure = makeLabel(QString(), TextRole::Muted, LabelOption::Centred | LabelOption::Wrap, area);
    m_disclosure->setObjectName(QStringLiteral("disclosureLabel"));
    setTypeRole(m_disclosure, TypeRole::Fine);
    column->addWidget(m_disclosure);
    m_disclosure->setContentsMargins(16, 0, 16, 0);
    return outer;
}

// Collects the chips from the layout, skipping the stretch, which has no widget. The list is a
// copy, so a caller can delete chips while going through it.
QList<QWidget *> ReaderAssistantScreen::suggestionChips() const
{
    QList<QWidget *> chips;
    for (int i = 0; i < m_chips->count(); ++i) {
        if (QWidget *chip = m_chips->itemAt(i)->widget())
            chips.append(chip);
    }
    return chips;
}

// A chip passes its own text; the button and the field pass none, so the field is read. The field
// is not cleared here but when the conversation signals that it took the input.
void ReaderAssistantScreen::send(std::optional<QString> text)
{
    if (m_conversation)
        m_conversation->send(text.value_or(m_input->text()));
}

void ReaderAssistantScreen::report(const AssistantMessage &message)
{
    if (m_conversation)
        m_conversation->report(message);
}

void ReaderAssistantScreen::scrollToEnd()
{
    m_list->scrollToEnd();
}

void ReaderAssistantScreen::showMessage(int index)
{
    const AssistantMessage &message = m_conversation->messages().at(index);
    m_list->append(message);
    scrollToEnd();
    // An answer is spoken when it arrives; the focus stays where it is.
    if (!message.fromUser)
        announce(this, message.text);
}

// Rebuilds the chips only when the suggestions differ from those shown, but updates their
// visibility and enabled state on every call. The focus is moved first, while the chip that holds
// it still exists and is enabled.
void ReaderAssistantScreen::showSuggestions()
{
    const QStringList &suggestions = m_conversation->suggestions();
    // A chip pressed is disabled, then replaced: the reader waits for the
    // answer in the question field, not wherever the focus would fall.
    if ((suggestions != m_shownSuggestions || m_conversation->busy())
        && m_suggestionRow->isAncestorOf(QApplication::focusWidget()))
        m_input->setFocus(Qt::OtherFocusReason);
    if (suggestions != m_shownSuggestions) {
        // Deleting a chip also takes it out of the layout, which leaves the stretch alone for the
        // inserts below.
        for (QWidget *chip : suggestionChips())
            delete chip;
        for (const QString &suggestion : suggestions) {
            auto *chip = new Chip(suggestion, QStringLiteral("auto_awesome"));
            chip->setObjectName(QStringLiteral("suggestionChip"));
            chip->setAccessibleName(QStringLiteral("Perguntar: %1").arg(suggestion));
            chip->setToolTip(QStringLiteral("Perguntar ao Assistente VELIRA"));
            // The text is captured by value, since the list it comes from can change while the
            // chip lives.
            connect(chip, &Chip::clicked, this, [this, suggestion] { send(suggestion); });
            // The last index is the stretch's: the first chip goes in at 0, the second at 1, so
            // the order is kept.
            m_chips->insertWidget(m_chips->count() - 1, chip);
        }
        m_shownSuggestions = suggestions;
        // Room for the chips and, under them, the thin bar that appears
        // when they overflow the width.
        int chipHeight = 0;
        for (QWidget *chip : suggestionChips()) {
            // The style can change the font and padding, so it has to be applied before the height
            // is measured.
            chip->ensurePolished();
            chipHeight = std::max(chipHeight, chip->sizeHint().height());
        }
        // The 16 pixels added match the strip's margins, 2 above and 14 below: chips 34 high give
        // a row of 50.
        m_suggestionRow->setFixedHeight(chipHeight + 4 + 12);
    }
    m_suggestionRow->setVisible(!suggestions.isEmpty());
    // Outside the block above because the busy state can change while the suggestions stay the
    // same.
    for (QWidget *chip : suggestionChips())
        chip->setEnabled(!m_conversation->busy());
}

void ReaderAssistantScreen::render()
{
    const bool busy = m_conversation->busy();
    showSuggestions();
    m_send->setEnabled(!busy);
    setButtonBusy(m_send, busy);
    m_send->setAccessibleDescription(busy ? QStringLiteral("Aguardando a resposta do Assistente VELIRA")
                                          : QString());
    m_disclosure->setText(m_conversation->disclosure());
}

// Deleting the conversation clears the guarded pointer and drops its connections, so no signal of
// its reaches the page again. A second call deletes null and does nothing.
void ReaderAssistantScreen::closed()
{
    delete m_conversation;
}

void openAssistantScreen(PageStack &pages, PremiumApi &api, QString email, bool purchasesEnabled)
{
    auto *screen = new ReaderAssistantScreen(api, std::move(email), purchasesEnabled);
    pages.push(screen, QStringLiteral("Assistente VELIRA"));
    // The stack reports other pages too, hence the comparison. With the screen as context, the
    // connection ends when the screen is destroyed.
    QObject::connect(&pages, &PageStack::pageClosed, screen, [screen](QWidget *page) {
        if (page == screen)
            screen->closed();
    });
    screen->input()->setFocus();
}

} // namespace velira
