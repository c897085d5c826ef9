#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;
class QToolButton;

namespace velira {

// The bar above the pages: the outline's switch, the page field, zoom and
// fitting, and the search's switch. It shows what it is told and says what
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
    // Adds `widget` at the end of the bar, before the search's switch.
    void addTrailingWidget(QWidget *widget);

signals:
    void pageRequested(int page);
    void zoomInRequested();
    void zoomOutRequested();
    void fitWidthRequested();
    void fitPageRequested();
    void searchRequested();
    void outlineToggled(bool shown);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitPageField();

    QToolButton *m_outlineToggle = nullptr;
    QSpinBox *m_pageField = nullptr;
    QLabel *m_zoomText = nullptr;
};

// A gold icon button of the reader's bars.
QToolButton *readerToolButton(QStringView iconName, const QString &tooltip, const QString &objectName,
                              QWidget *parent);

} // namespace velira
