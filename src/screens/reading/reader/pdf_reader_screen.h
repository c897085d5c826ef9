#pragma once

#include "service/pdf_fetch.h"
#include "service/premium_book.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace velira {

class ElidedLabel;
class HintStrip;
class ReaderBody;
class ReaderKeysSheet;
class PremiumApi;
class TitleBar;

// The protected reader: a full-window page with the book's title, the
// focus-mode switch, the hint strip and the document view. Its back control,
// Escape and Alt+Left close it. F11 (or its toolbar button) shows it full
// screen, without the window's frame and the title bar; Escape leaves full
// screen before it closes anything.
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

Q_SIGNALS:
    // The reader asked to close (back control, Escape, Alt+Left). When the
    // page is in a PageStack it removes itself from it as well.
    void closeRequested();

private:
    void applyLook();
    void requestClose();

    PremiumBook m_book;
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
};

} // namespace velira
