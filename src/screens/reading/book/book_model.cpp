#include "book_model.h"

#include "book_link_source.h"
#include "book_search.h"
#include "open_book.h"
#include "page_measurer.h"
#include "page_navigator.h"
#include "page_reading.h"
#include "page_text_source.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_paper.h"

namespace velira {

BookModel::BookModel(QObject *parent)
    : QObject(parent)
    , m_images(new PageImageCache(PageImageCache::defaultBudget, this))
    , m_measurer(new PageMeasurer(this))
    , m_texts(new PageTextSource(PageTextSource::defaultBudget, this))
    , m_navigator(new PageNavigator(this))
    , m_search(new BookSearch(this))
    , m_links(new BookLinkSource(this))
{
    m_reading = new PageReading(*m_texts, this);
    // The other pages are measured once the first page is drawn: measuring
    // a long book takes longer than drawing its first page.
    connect(m_images, &PageImageCache::imageReady, m_measurer, &PageMeasurer::measureTheRest);
    connect(m_images, &PageImageCache::imageReady, m_links, &BookLinkSource::read);
    connect(m_measurer, &PageMeasurer::sizesMeasured, this, &BookModel::applyPageSizes);
    connect(m_measurer, &PageMeasurer::rotationFound, this, &BookModel::pageRotationFound);
    connect(m_navigator, &PageNavigator::currentPageChanged, m_reading, &PageReading::setPage);
    connect(m_reading, &PageReading::readOn, m_navigator, &PageNavigator::readOn);
}

BookModel::~BookModel()
{
    // The book goes when the last drawing or reading under way lets go too.
    m_search->setBook(nullptr, 0);
}

void BookModel::setBook(std::shared_ptr<OpenBook> book)
{
    m_book = std::move(book);
    if (m_book)
        m_images->setRenderer(pageRenderer(m_book), &m_book->pageWorker());
    else
        m_images->setRenderer({}, nullptr);
    treatImages(); // tiles take their pictures from this book
    for (QList<PageImageKey> &keys : m_wanted)
        keys.clear();
    m_keptPages = { 0, -1 };
    m_sizes = m_measurer->setBook(m_book);
    const int count = int(m_sizes.size());
    m_reading->setBook(count);
    m_texts->setBook(m_book, count);
    m_navigator->reset(count);
    m_links->setBook(m_book, count);
    // The observers first: the page view starts drawing the first page.
    Q_EMIT bookChanged();
    m_search->setBook(m_book, count);
}

bool BookModel::hasPageSizes() const
{
    return !m_measurer->sizesPending();
}

void BookModel::applyPageSizes(const QList<QSizeF> &sizes)
{
    if (sizes == m_sizes)
        return;
    m_sizes = sizes;
    Q_EMIT pageSizesChanged();
}

std::optional<int> BookModel::pageRotation(int page)
{
    return m_measurer->rotation(page);
}

quint32 BookModel::imageVariant() const
{
    return m_images->variant();
}

void BookModel::wantImages(ImageObserver who, QList<PageImageKey> keys, std::pair<int, int> keptPages)
{
    if (who == ImageObserver::Pages)
        m_keptPages = keptPages;
    else if (keys == m_wanted[int(who)])
        return;
    m_wanted[int(who)] = std::move(keys);
    askImages();
}

void BookModel::askImages()
{
    if (!m_book)
        return;
    const QList<PageImageKey> &thumbnails = m_wanted[int(ImageObserver::Thumbnails)];
    if (m_keptPages.first <= m_keptPages.second)
        m_images->dropPagesOutside(m_keptPages.first, m_keptPages.second, thumbnails);
    m_images->want(m_wanted[int(ImageObserver::Pages)] + thumbnails);
}

void BookModel::setPaper(Paper paper)
{
    if (paper == m_paper)
        return;
    m_paper = paper;
    treatImages();
    // The thumbnails' images are asked for again on this paper; the page
    // view asks its own as it repaints.
    for (PageImageKey &key : m_wanted[int(ImageObserver::Thumbnails)])
        key.variant = m_images->variant();
    Q_EMIT paperChanged(paper);
}

void BookModel::treatImages()
{
    // The variant tells the papers' images apart; 0 is the page as drawn.
    if (m_paper == Paper::Original) {
        m_images->setTreatment(0, {});
        return;
    }
    m_images->setTreatment(quint32(m_paper) + 1,
                           [paper = m_paper, book = m_book](QImage image, const PageImageKey &key) {
                               if (key.clip.isNull() || !book)
                                   return onPaper(std::move(image), paper);
                               return tileOnPaper(std::move(image), paper, key.clip, key.size,
                                                  book->picturesOf(key.page));
                           });
}

bool BookModel::isIdle() const
{
    return m_images->isIdle() && m_measurer->isIdle() && m_texts->isIdle();
}

} // namespace velira
