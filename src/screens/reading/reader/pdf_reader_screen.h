#pragma once

#include "service/pdf_fetch.h"
#include "service/premium_book.h"

#include <QPointer>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace velira {

class ElidedLabel;
class FullScreenBars;
class HintStrip;
class ReaderBody;
class ReaderKeysSheet;
class PremiumApi;
class TitleBar;

// The protected reader: a full-window page with the book's title, the
// focus-mode switch, the hint strip and the document view. Its back control
// closes it; Alt+Left and the mouse's back button go back across the jumps
// and close it only when there is nowhere to go back to. F11 (or its toolbar button) shows it full
// screen, without the window's frame and the title bar: the page alone on
// the screen, the bars over it only when the pointer reaches the top or a
// key is pressed. One Escape does the innermost thing: it leaves a field or
// a side panel (the search's field closes the search), else full screen,
// before it closes anything.
class PdfReaderScreen : public QWidget
{
    Q_OBJECT
public:
    PdfReaderScreen(PremiumApi &api, PremiumBook book, PdfFetchLimits limits = {}, QWidget *parent = nullptr);
    ~PdfReaderScreen() override;

    bool focusMode() const { return m_focusMode; }
    void setFocusMode(bool on);
    bool fullScreen() const { return m_fullScreen; }
    void setFullScreen(bool on);
    QToolButton *fullScreenButton() const { return m_fullScreenButton; }
    // Opens "Atalhos do teclado" (F1).
    void showKeys();
    ReaderKeysSheet *keysSheet() const;

    const PremiumBook &book() const { return m_book; }
    TitleBar *titleBar() const { return m_bar; }
    QToolButton *modeButton() const { return m_modeButton; }
    HintStrip *hintStrip() const { return m_strip; }
    ReaderBody *body() const { return m_view; }
    QColor pageColour() const;
    // When the bars show in full screen.
    FullScreenBars *fullScreenBars() const { return m_bars; }
    // How near the top of the screen the pointer shows the bars.
    static constexpr int revealEdge = 2;

Q_SIGNALS:
    // The reader asked to close (back control, Alt+Left with nowhere to go back to). When the
    // page is in a PageStack it removes itself from it as well.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void applyLook();
    void requestClose();
    void goBack();
    void showBars(bool shown);
    void placeStrip();
    bool barsInUse() const;

    PremiumBook m_book;
    // The window whose title names the book, and its title before.
    QPointer<QWidget> m_titledWindow;
    QString m_titleBefore;
    bool m_focusMode = false;
    bool m_fullScreen = false;
    Qt::WindowStates m_windowBefore; // the window's state before full screen
    QToolButton *m_fullScreenButton = nullptr;
    QToolButton *m_keysButton = nullptr;
    QPointer<ReaderKeysSheet> m_keysSheet;
    TitleBar *m_bar = nullptr;
    ElidedLabel *m_title = nullptr;
    QToolButton *m_modeButton = nullptr;
    HintStrip *m_strip = nullptr;
    ReaderBody *m_view = nullptr;
    QVBoxLayout *m_column = nullptr;
    FullScreenBars *m_bars = nullptr;
    bool m_pointerOnBars = false;
};

} // namespace velira
