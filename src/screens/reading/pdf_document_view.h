#pragma once

#include "http_exchange.h"
#include "pdf_fetch.h"

#include <QColor>
#include <QUrl>
#include <QWidget>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPdfBookmarkModel;
class QPdfSearchModel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace velira {

class PdfPageView;
class PremiumApi;
class ReaderDocument;
class Spinner;

// The document view of the reader: fetches the book at an address with the
// given headers, shows its progress or its failure (with a way to try
// again), then the pages with page navigation, zoom, the book's outline and
// search. Everything it fetches stays in memory and is wiped when it goes.
class PdfDocumentView : public QWidget
{
    Q_OBJECT
public:
    PdfDocumentView(PremiumApi &api, QUrl url, HeaderList headers, PdfFetchLimits limits = {},
                    QWidget *parent = nullptr);
    ~PdfDocumentView() override;

    ReaderDocument &source() const { return *m_source; }
    PdfPageView *pages() const { return m_pages; }
    const QUrl &url() const;

    void setBackdrop(const QColor &colour);

    // Opens the search bar with the keyboard in its field.
    void openSearch();
    // Closes the search bar; false when it was not open.
    bool closeSearch();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildLoading();
    QWidget *buildFailure();
    QWidget *buildReading();
    void showState();
    void showProgress(qint64 received, qint64 total);
    void documentReady();
    void updatePageField(int page);
    void updateZoomText();
    void updateSearchCount();
    void stepHit(int step);
    void goToOutlineEntry(const QModelIndex &index);
    void setOutlineShown(bool shown);

    ReaderDocument *m_source = nullptr;
    QStackedWidget *m_states = nullptr;
    // Loading
    Spinner *m_spinner = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_amount = nullptr;
    // Failure
    QLabel *m_failureText = nullptr;
    QPushButton *m_retry = nullptr;
    // Reading
    QWidget *m_toolbar = nullptr;
    QToolButton *m_outlineToggle = nullptr;
    QSpinBox *m_pageField = nullptr;
    QLabel *m_zoomText = nullptr;
    QWidget *m_searchBar = nullptr;
    QLineEdit *m_searchField = nullptr;
    QLabel *m_searchCount = nullptr;
    QSplitter *m_split = nullptr;
    QTreeView *m_outline = nullptr;
    PdfPageView *m_pages = nullptr;
    QPdfSearchModel *m_search = nullptr;
    QPdfBookmarkModel *m_bookmarks = nullptr;
};

} // namespace velira
