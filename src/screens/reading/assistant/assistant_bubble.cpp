#include "assistant_bubble.h"

#include "bubble_text_accessible.h"
#include "text_caret.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <optional>


namespace velira {

namespace {

constexpr int radius = 16;
constexpr int paddingX = 14;
constexpr int paddingY = 10;
constexpr int flagGap = 2;           // between the text and the flag
constexpr int flagPaddingBottom = 4; // the flag button has room of its own

} // namespace

AssistantBubble::AssistantBubble(const AssistantMessage &message, QWidget *parent)
    : QWidget(parent)
    , m_message(message)
{
    setObjectName(message.fromUser ? QStringLiteral("readerBubble") : QStringLiteral("assistantBubble"));

    BubbleTextAccessible::install();
    m_text = makeLabel(message.text, TextRole::Body, LabelOption::Wrap, this);
    m_text->setObjectName(QStringLiteral("bubbleText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Tab reaches every bubble, so the conversation can be read, selected
    // and copied from the keyboard; a screen reader reads it on focus.
    m_text->setFocusPolicy(Qt::StrongFocus);
    m_text->installEventFilter(this);
    m_text->setCursor(Qt::IBeamCursor);
    m_text->setAccessibleName(message.fromUser ? QStringLiteral("Sua mensagem")
                                               : QStringLiteral("Resposta do Assistente VELIRA"));
    m_text->setAccessibleDescription(message.text);
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QLabel::customContextMenuRequested, this, &AssistantBubble::showTextMenu);

    // No layout: the bubble places its text and flag itself (see
    // setMaximumBubbleWidth). A layout would make the list ask every
    // bubble's text for its height whenever any bubble is added.
    if (message.canFlag()) {
        m_flag = makeButton(ButtonVariant::Text, QStringLiteral("Sinalizar resposta"), {}, this);
        m_flag->setObjectName(QStringLiteral("flagButton"));
        setStyleProperty(m_flag, "tone", QStringLiteral("muted"));
        setStyleProperty(m_flag, "compact", true);
        m_flag->setIcon(icon(u"flag_outline", QColor(flagColour), Qt::AlignLeft | Qt::AlignVCenter));
        m_flag->setIconSize(QSize(16 + 4, 16));
        m_flag->setToolTip(QStringLiteral("Sinalizar esta resposta para revisão da VELIRA"));
        m_flag->setAccessibleName(QStringLiteral("Sinalizar resposta"));
        m_flag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        connect(m_flag, &QPushButton::clicked, this, &AssistantBubble::flagRequested);
    }
}

void AssistantBubble::setMaximumBubbleWidth(int width)
{
    // The bubble sizes itself: as narrow as its text allows, never wider
    // than `width`, exactly as high as the wrapped text needs. Long lists
    // re-measure on every resize, so the cheap cases come first.
    if (width == m_maximumWidth)
        return;
    m_maximumWidth = width;
    if (m_naturalWidth < 0) {
        ensurePolished();
        m_text->ensurePolished();
        const QFontMetrics metrics = m_text->fontMetrics();
        m_naturalWidth = 0;
        for (const QString &line : m_message.text.split(u'\n'))
            m_naturalWidth = std::max(m_naturalWidth, metrics.horizontalAdvance(line));
        if (m_flag) {
            m_flag->ensurePolished();
            m_flagSize = m_flag->sizeHint();
        }
    }
    const int widest = std::max(40, width - 2 * paddingX);
    // Text that fits on its lines keeps its width; wrapped text takes all.
    int textWidth = std::min(widest, m_naturalWidth + 2);
    if (m_flag)
        textWidth = std::max(textWidth, std::min(widest, m_flagSize.width()));
    textWidth = std::max(textWidth, 24);
    if (m_text->minimumWidth() == textWidth && m_text->maximumWidth() == textWidth)
        return; // same lines as before

    // A label measures within its own limits: lift the last ones first.
    m_text->setMinimumSize(0, 0);
    m_text->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int textHeight = std::max(m_text->heightForWidth(textWidth), m_text->fontMetrics().lineSpacing());
    m_text->setFixedSize(textWidth, textHeight);

    m_text->move(paddingX, paddingY);
    int height = paddingY + textHeight;
    if (m_flag) {
        m_flag->setGeometry(paddingX, height + flagGap, std::min(m_flagSize.width(), textWidth),
                            m_flagSize.height());
        height += flagGap + m_flagSize.height() + flagPaddingBottom;
    } else {
        height += paddingY;
    }
    setFixedSize(textWidth + 2 * paddingX, height);
}

void AssistantBubble::showTextMenu(const QPoint &at)
{
    QMenu menu(this);
    QAction *copy = menu.addAction(QStringLiteral("Copiar"));
    copy->setEnabled(m_text->hasSelectedText());
    QAction *copyAll = menu.addAction(QStringLiteral("Copiar mensagem"));
    QAction *chosen = menu.exec(m_text->mapToGlobal(at));
    if (chosen == copy)
        QGuiApplication::clipboard()->setText(m_text->selectedText());
    else if (chosen == copyAll)
        QGuiApplication::clipboard()->setText(m_message.text);
}

bool AssistantBubble::eventFilter(QObject *watched, QEvent *event)
{
    // The border shows where the keyboard is.
    if (watched == m_text && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // Reached by Tab, the caret starts at the first word, so Shift with the
    // arrows selects from there (the label leaves it after the last one).
    if (watched == m_text && event->type() == QEvent::FocusIn && !m_text->hasSelectedText()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            m_text->setSelection(0, 0);
            m_caret = 0;
        }
    }
    if (watched == m_text && event->type() == QEvent::KeyPress && moveCaret(*static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool AssistantBubble::moveCaret(const QKeyEvent &key)
{
    // Shift with the keys selects, as the label does it.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const bool control = modifiers == Qt::ControlModifier;
    if (modifiers != Qt::NoModifier && !control)
        return false;
    std::optional<CaretStep> step;
    switch (key.key()) {
    case Qt::Key_Left:
        step = control ? CaretStep::WordBack : CaretStep::CharacterBack;
        break;
    case Qt::Key_Right:
        step = control ? CaretStep::WordForward : CaretStep::CharacterForward;
        break;
    case Qt::Key_Up:
        step = control ? std::nullopt : std::optional(CaretStep::LineUp);
        break;
    case Qt::Key_Down:
        step = control ? std::nullopt : std::optional(CaretStep::LineDown);
        break;
    case Qt::Key_Home:
        step = control ? CaretStep::TextStart : CaretStep::LineStart;
        break;
    case Qt::Key_End:
        step = control ? CaretStep::TextEnd : CaretStep::LineEnd;
        break;
    default:
        break;
    }
    if (!step)
        return false;
    setCaret(stepCaret(m_message.text, shownLines(m_text).starts, m_caret, *step));
    return true;
}

void AssistantBubble::setCaret(int position)
{
    position = std::clamp(position, 0, int(m_text->text().size()));
    m_caret = position;
    m_text->setSelection(position, 0);
    QAccessibleTextCursorEvent moved(m_text, position);
    QAccessible::updateAccessibility(&moved);
}

void AssistantBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_text->hasFocus()) {
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(QColor::fromRgba(Theme::accentGold), 2));
        painter.setBrush(QColor::fromRgba(m_message.fromUser ? readerFill : assistantFill));
        painter.drawRoundedRect(box, radius - 0.5, radius - 0.5);
        return;
    }
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(QColor::fromRgba(m_message.fromUser ? readerBorder : assistantBorder), 1));
    painter.setBrush(QColor::fromRgba(m_message.fromUser ? readerFill : assistantFill));
    painter.drawRoundedRect(box, radius, radius);
}

} // namespace velira
