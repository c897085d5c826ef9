#pragma once

#include "screens/reading/pages/page_image_key.h"
#include "screens/reading/pages/paper.h"

#include <QList>
#include <QObject>
#include <QSizeF>

#include <memory>
#include <optional>
#include <utility>

namespace velira {

class BookLinkSource;
class BookSearch;
class OpenBook;
class PageImageCache;
class PageMeasurer;
class PageNavigator;
class PageReading;
class PageTextSource;

// The open book as every part of the reader sees it, without widgets: the
// book and its two workers, the page images (each observer asking for the
// ones it shows, the page view first), the pages' sizes and rotations, the
// pages' text (for the screen reader and the search alike), the page being
// read with the place jumped from, and the paper the pages are shown on.
// The page view, the thumbnails, the search and reading aloud observe it.
class BookModel : public QObject
{
    Q_OBJECT
public:
    // Who asks for page images, in the order they are served.
    enum class ImageObserver { Pages, Thumbnails };

    explicit BookModel(QObject *parent = nullptr);
    ~BookModel() override;

    // nullptr: none. Every observer starts again with bookChanged.
    void setBook(std::shared_ptr<OpenBook> book);
    const std::shared_ptr<OpenBook> &book() const { return m_book; }
    int pageCount() const { return int(m_sizes.size()); }

    // The pages' sizes in points: the first ones measured, the others taken
    // to be like them until the rest are measured (after the first image).
    const QList<QSizeF> &pageSizes() const { return m_sizes; }
    // Every page has its measured size.
    bool hasPageSizes() const;
    // The rotation the book gives `page` (see PageMark::rotation) when it
    // is known; else it is looked for, once a page, and pageRotationFound
    // tells.
    std::optional<int> pageRotation(int page);

    PageImageCache *images() const { return m_images; }
    // Tells the images of the paper in use apart (see PageImageKey).
    quint32 imageVariant() const;
    // The images `who` shows now, most urgent first. The page view also
    // says which pages it keeps images of; the others' images go, but for
    // those another observer wants.
    void wantImages(ImageObserver who, QList<PageImageKey> keys, std::pair<int, int> keptPages = { 0, -1 });

    // Pages are drawn on `paper`, recoloured as they are made; the images
    // of another paper are let go.
    void setPaper(Paper paper);
    Paper paper() const { return m_paper; }

    PageTextSource *texts() const { return m_texts; }
    PageReading *reading() const { return m_reading; }
    PageNavigator *navigator() const { return m_navigator; }
    BookSearch *search() const { return m_search; }
    // The book's own links and printed page numbers, read after page 1.
    BookLinkSource *links() const { return m_links; }

    // No work on the book is queued or under way (the search aside).
    bool isIdle() const;

Q_SIGNALS:
    void bookChanged();
    // The pages' sizes, first guessed, are now measured and some differ.
    void pageSizesChanged();
    void pageRotationFound(int page, int rotation);
    void paperChanged(velira::Paper paper);

private:
    void treatImages();
    void applyPageSizes(const QList<QSizeF> &sizes);
    void askImages();

    std::shared_ptr<OpenBook> m_book;
    QList<QSizeF> m_sizes;
    Paper m_paper = Paper::Original;
    PageImageCache *m_images = nullptr;
    PageMeasurer *m_measurer = nullptr;
    PageTextSource *m_texts = nullptr;
    PageReading *m_reading = nullptr;
    PageNavigator *m_navigator = nullptr;
    BookSearch *m_search = nullptr;
    BookLinkSource *m_links = nullptr;
    QList<PageImageKey> m_wanted[2];
    std::pair<int, int> m_keptPages { 0, -1 };
};

} // namespace velira
