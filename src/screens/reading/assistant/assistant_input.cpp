/*
 * A text field that grows with its wrapped lines and turns Enter into a signal. Each document
 * change goes to the capitalizer, which may ask for one character to be replaced, and each change
 * of the laid-out size leads to a new fixed height. Both paths can trigger themselves again, so
 * one is stopped by a flag and the other by comparing heights.
 */
#include "assistant_input.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTextBlock>
#include <QTextLayout>

namespace velira {

namespace {

constexpr int sparkleSize = 20;
constexpr int sparkleRoom = 34; // left of the text: the sparkle and a gap

} // namespace

AssistantInput::AssistantInput(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("assistantInput"));
    setPlaceholderText(QStringLiteral("Pergunte ao Assistente VELIRA..."));
    setAccessibleName(QStringLiteral("Pergunta ao Assistente VELIRA"));
    setAccessibleDescription(QStringLiteral("Enter envia; Shift+Enter começa uma nova linha."));
    setToolTip(QStringLiteral("Enter envia · Shift+Enter nova linha"));
    // Tab moves on to the next control instead of inserting a tab character.
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setViewportMargins(sparkleRoom - 8, 0, 0, 0);

    // A child of the field itself, not of its viewport, so it stays in place when the text
    // scrolls.
    m_sparkle = new QLabel(this);
    m_sparkle->setObjectName(QStringLiteral("assistantSparkle"));
    m_sparkle->setPixmap(
        iconPixmap(u"auto_awesome", QColor(Theme::accentGold), sparkleSize, devicePixelRatioF()));
    m_sparkle->setFixedSize(sparkleSize, sparkleSize);
    // Clicks on the icon reach the field beneath it.
    m_sparkle->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(document(), &QTextDocument::contentsChange, this, &AssistantInput::capitalise);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &AssistantInput::fitHeight);
    fitHeight();
}

void AssistantInput::capitalise(int position, int removed, int added)
{
    // The insertText() below changes the document and so calls this slot again; the flag ends that
    // inner call.
    if (m_applying)
        return;
    const std::optional<QChar> capital = m_capitalizer.edited(toPlainText(), position, removed, added);
    if (!capital)
        return;
    m_applying = true;
    QTextCursor cursor(document());
    // Selects the single character at the change, so insertText() replaces it: a capital "O"
    // returned for position 0 overwrites the range 0 to 1.
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    // Joined to the keystroke's own edit, so one undo takes both back.
    cursor.joinPreviousEditBlock();
    cursor.insertText(QString(*capital));
    cursor.endEditBlock();
    m_applying = false;
}

void AssistantInput::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only Shift is tested, so Enter with Ctrl or Alt submits too. The text is left in place for
    // whoever handles the signal.
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        event->accept();
        Q_EMIT submitted();
        return;
    }
    if (enter) {
        // A plain line break, not Qt's line separator.
        textCursor().insertText(QStringLiteral("\n"));
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

int AssistantInput::heightFor(int lines) const
{
    // Frame, padding and margins: whatever of the height the text cannot use.
    const int chrome = height() - viewport()->height();
    // With a line spacing of 20, a document margin of 4 and a chrome of 10, two lines need 40 + 8
    // + 10 + 2 = 60 pixels.
    return lines * fontMetrics().lineSpacing() + int(2 * document()->documentMargin()) + chrome + 2;
}

void AssistantInput::fitHeight()
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    // Six wrapped lines are shown as 4, and an empty document still takes 1.
    m_shownLines = std::clamp(lines, 1, maximumLines);
    // Past four lines the field scrolls, and shows that it does.
    setVerticalScrollBarPolicy(lines > maximumLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int height = heightFor(m_shownLines);
    // setFixedHeight() leads to resizeEvent(), which calls back here; skipping an unchanged height
    // ends the loop.
    if (height != this->height())
        setFixedHeight(height);
}

QSize AssistantInput::sizeHint() const
{
    return { 240, heightFor(m_shownLines) };
}

QSize AssistantInput::minimumSizeHint() const
{
    return { 120, heightFor(1) };
}

void AssistantInput::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // Centred on the height of a one-line field, so the icon stays beside the first line as the
    // field grows.
    m_sparkle->move(12, (heightFor(1) - sparkleSize) / 2);
    // A new width can wrap the text into a different number of lines.
    fitHeight();
}

} // namespace velira
