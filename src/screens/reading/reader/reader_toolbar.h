#pragma once

#include "screens/reading/view/reader_preferences.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class QToolButton;

namespace velira {

class PageField;

class PaperButton;

// The bar above the pages: the outline's and the thumbnails' switches, the
// page field, zoom and fitting, the paper and the search's switch. It shows what it is told and says what
// the reader asked for.
class ReaderToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit ReaderToolbar(QWidget *parent = nullptr);

    void setPageCount(int count);
    // The book's printed page numbers, once read (see PageField).
    void setPageLabels(const QStringList &labels);
    // `page` is 0-based.
    void showPage(int page);
    void showZoom(qreal zoom);
    void setOutlineAvailable(bool available);
    QToolButton *outlineToggle() const { return m_outlineToggle; }
    QToolButton *thumbnailsToggle() const { return m_thumbnailsToggle; }
    QToolButton *twoPagesToggle() const { return m_twoPagesToggle; }
    // Two pages a row are `wanted`; `shown` unless the view is too narrow,
    // which the toggle's tooltip then says.
    void showTwoPages(bool wanted, bool shown);
    PaperButton *paperButton() const { return m_paper; }
    QWidget *pageField() const;
    // What a bar too narrow for every control leaves out, lowest first (a
    // key reaches each): the keys sheet's button, the zoom's figure, the
    // switch of two pages, the full screen's button, the word "Página",
    // "Página inteira", the zoom buttons, then the thumbnails' switch. The
    // others always stay.
    enum Spare : int {
        KeysSheetButton = 10,
        ZoomFigure = 20,
        TwoPagesSwitch = 30,
        FullScreenButton = 40,
        PageWord = 50,
        FitPageButton = 60,
        ZoomButtons = 70,
        ThumbnailsSwitch = 80,
        Kept = 1000,
    };
    // Adds `widget` at the end of the bar, before the search's switch, left
    // out as `spare` says when the bar is narrow.
    void addTrailingWidget(QWidget *widget, Spare spare = Kept);
    // The zoom follows the width, the whole page, or neither.
    void showFit(bool width, bool page);

Q_SIGNALS:
    void pageRequested(int page);
    void zoomInRequested();
    void zoomOutRequested();
    void fitWidthRequested();
    void fitPageRequested();
    void searchRequested();
    void outlineToggled(bool shown);
    void thumbnailsToggled(bool shown);
    void twoPagesToggled(bool wanted);
    void paperChosen(velira::Paper paper);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPageField();
    int pageFieldWidth(const QString &prefix) const;
    // Shows what the bar's width holds without one control over another.
    void fitRow();

    QToolButton *m_outlineToggle = nullptr;
    QToolButton *m_thumbnailsToggle = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QToolButton *m_fitWidth = nullptr;
    QToolButton *m_fitPage = nullptr;
    QToolButton *m_search = nullptr;
    QToolButton *m_twoPagesToggle = nullptr;
    PaperButton *m_paper = nullptr;
    PageField *m_pageField = nullptr;
    QLabel *m_zoomText = nullptr;
    bool m_outlineAvailable = true;
    QList<std::pair<QWidget *, Spare>> m_trailing;
};

} // namespace velira
