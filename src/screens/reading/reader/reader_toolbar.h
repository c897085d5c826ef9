#pragma once

#include "screens/reading/view/reader_preferences.h"

#include <QWidget>

class QLabel;
class QSpinBox;
class QToolButton;

namespace velira {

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
    // Adds `widget` at the end of the bar, before the search's switch; it is
    // shown only while the bar is at least `shownFrom` wide (a key reaches
    // what a narrow bar leaves out).
    void addTrailingWidget(QWidget *widget, int shownFrom = 0);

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
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPageField();

    QToolButton *m_outlineToggle = nullptr;
    QToolButton *m_thumbnailsToggle = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QToolButton *m_fitPage = nullptr;
    QToolButton *m_twoPagesToggle = nullptr;
    PaperButton *m_paper = nullptr;
    QSpinBox *m_pageField = nullptr;
    QLabel *m_zoomText = nullptr;
    QList<std::pair<QWidget *, int>> m_shownFrom;
};

} // namespace velira
