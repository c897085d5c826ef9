/*
 * Checks that a cover with a picture works as a button that opens a larger view, that one without
 * a picture stays inert, and how the opened dialog loads, sizes and closes itself. Scene builds a
 * shown window whose cover points at a scripted server, and the loader attached to that window
 * fetches the picture. The tests press or call the cover, then look for the dialog among the
 * window's descendants, so it has to be opened before it can be found.
 */
#include "screens/catalog/book_cover.h"
#include "screens/catalog/cover_dialog.h"
#include "screens/catalog/network_book_image.h"
#include "scripted_server.h"
#include "task_runner.h"
#include "test_pictures.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velira;

namespace {

// Stands where a card holds its cover, and counts the presses that reach it.
class Holder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting the event ends its journey here, so one press is counted once.
        event->accept();
    }
};

// Members are destroyed in reverse order: the window goes first and deletes the cover with it,
// while the loader and the server are still alive.
struct Scene
{
    ScriptedServer server { testCertificates().server };
    // The loader must trust the CA certificates of the same test set the server is built from. The
    // lambda fills in the options before the member is constructed.
    ImageLoader loader { [] {
        ImageLoaderOptions options;
        options.trustedCertificates = testCertificates().caCertificates();
        return options;
    }() };
    Holder window;
    BookCover *cover = nullptr;

    explicit Scene(bool withPicture)
    {
        server.script("GET", "/capa.png", ScriptedReply { 200, {}, solidPng({ 200, 300 }, Qt::darkCyan) });
        attachImageLoader(&window, &loader);
        PremiumBook book;
        book.id = QStringLiteral("7");
        book.title = QStringLiteral("Mar de Cartas");
        // An empty address is what makes a book without a picture.
        book.cover = withPicture ? server.url("/capa.png").toString() : QString();
        cover = new BookCover(book, 13, &window);
        cover->setGeometry(20, 20, 118, 180);
        window.resize(1280, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Null until a dialog is open; the search covers all descendants, not just direct children.
    CoverDialog *dialog() const { return window.findChild<CoverDialog *>(); }
};

} // namespace

// Qt Test runs each _data slot first, then its test once per row, so every row starts from a new
// Scene.
class TestBookCover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pressOpensOnlyWithPicture_data();
    void pressOpensOnlyWithPicture();
    void announcedToScreenReaders_data();
    void announcedToScreenReaders();
    void dialogShowsTheCoverLarger();
    void dialogCloses_data();
    void dialogCloses();
    void dialogFitsSmallWindows();
};

void TestBookCover::pressOpensOnlyWithPicture_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QString>("how"); // "click", "enter", "space"

    QTest::newRow("picture, click") << true << "click";
    QTest::newRow("picture, Enter") << true << "enter";
    QTest::newRow("picture, Space") << true << "space";
    QTest::newRow("no picture, click") << false << "click";
    QTest::newRow("no picture, Enter") << false << "enter";
}

void TestBookCover::pressOpensOnlyWithPicture()
{
    QFETCH(bool, withPicture);
    QFETCH(QString, how);

    Scene scene(withPicture);
    BookCover *cover = scene.cover;
    QCOMPARE(cover->hasPicture(), withPicture);
    auto *badge = cover->findChild<QWidget *>(QStringLiteral("coverZoomBadge"));
    // A badge that is missing and one that is hidden both count as not shown.
    QCOMPARE(badge && badge->isVisible(), withPicture);
    QCOMPARE(cover->focusPolicy() != Qt::NoFocus, withPicture);

    if (how == u"click") {
        QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(40, 60));
    } else {
        cover->setFocus();
        QTest::keyClick(cover, how == u"enter" ? Qt::Key_Return : Qt::Key_Space);
    }
    QCOMPARE(scene.dialog() != nullptr, withPicture);
    // A second press while it is open opens no second one.
    cover->enlarge();
    QCOMPARE(scene.window.findChildren<CoverDialog *>().size(), withPicture ? 1 : 0);
    // A press on a cover without a picture belongs to whatever holds it.
    QCOMPARE(scene.window.presses, withPicture || how != u"click" ? 0 : 1);
    if (withPicture)
        QVERIFY(scene.dialog()->isModal());
}

void TestBookCover::announcedToScreenReaders_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<QAccessible::Role>("role");

    QTest::newRow("picture: a button") << true << QAccessible::Button;
    QTest::newRow("no picture: a picture") << false << QAccessible::Graphic;
}

void TestBookCover::announcedToScreenReaders()
{
    QFETCH(bool, withPicture);
    QFETCH(QAccessible::Role, role);

    Scene scene(withPicture);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(scene.cover);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    // The name is the same in both rows; only the role and the press action tell the two kinds of
    // cover apart.
    QCOMPARE(accessible->text(QAccessible::Name),
             QStringLiteral("Capa de Mar de Cartas. Toque para ampliar."));
    QAccessibleActionInterface *actions = accessible->actionInterface();
    const bool canPress
        = actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
    QCOMPARE(canPress, withPicture);
    if (canPress) {
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(scene.dialog());
    }
}

void TestBookCover::dialogShowsTheCoverLarger()
{
    Scene scene(true);
    // Height for the full 760 pixel picture: with the 24 pixel margins checked in
    // dialogFitsSmallWindows, a window 800 high would leave only 752, while 900 leaves 852.
    scene.window.resize(1280, 900);
    QTRY_COMPARE(scene.cover->image()->state(), NetworkBookImage::State::Shown);
    QCOMPARE(scene.cover->image()->decodeWidth(), 540);
    QCOMPARE(scene.cover->image()->url(), scene.cover->addresses().display);
    QCOMPARE(scene.cover->image()->fallbackUrl(), scene.cover->addresses().full);

    scene.cover->enlarge();
    CoverDialog *dialog = scene.dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    NetworkBookImage *image = dialog->image();
    QCOMPARE(image->decodeWidth(), 1100);
    QCOMPARE(image->url(), scene.cover->addresses().display);
    QCOMPARE(image->fallbackUrl(), scene.cover->addresses().full);
    QCOMPARE(image->geometry().size(), QSize(560, 760));
    QTRY_COMPARE(image->state(), NetworkBookImage::State::Shown);
    // The served picture is 200 wide and stays so: the larger decode width does not scale it up.
    QCOMPARE(image->image().width(), 200);
    QCOMPARE(dialog->closeButton()->toolTip(), QStringLiteral("Fechar capa de Mar de Cartas"));
    QCOMPARE(dialog->closeButton()->accessibleName(), QStringLiteral("Fechar capa de Mar de Cartas"));
    QVERIFY(image->geometry().contains(dialog->closeButton()->geometry()));
}

void TestBookCover::dialogCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");

    QTest::newRow("close button") << "button" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("click outside the picture") << "outside" << true;
    QTest::newRow("click on the picture") << "picture" << false;
}

void TestBookCover::dialogCloses()
{
    QFETCH(QString, how);
    QFETCH(bool, closes);

    Scene scene(true);
    PremiumBook book = scene.cover->book();
    // Shared, so the flag stays valid for both the test and the coroutine, whichever ends first.
    auto outcome = std::make_shared<bool>(false);
    // The lambda captures nothing, because it is a temporary that is gone once the coroutine
    // suspends; parameters are kept in the coroutine's own frame. The task starts at once and runs
    // to the co_await, so the dialog can be looked up right after.
    [](QWidget *context, PremiumBook book, QString url, std::shared_ptr<bool> done) -> QCoro::Task<> {
        co_await showBookCover(context, book, url, url);
        *done = true;
    }(scene.cover, book, scene.cover->addresses().display, outcome);

    // QPointer turns null when the dialog is deleted, so the check below proves it is destroyed
    // and not merely hidden.
    QPointer<CoverDialog> dialog = scene.dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(!*outcome);

    if (how == u"button")
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    else if (how == u"escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == u"outside")
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::mouseClick(dialog, Qt::LeftButton, {}, dialog->panelRect().center());

    if (closes) {
        QTRY_VERIFY(dialog.isNull());
        QTRY_VERIFY(*outcome);
    } else {
        // Queued events get a turn first, so a close that was only posted would show up here.
        QCoreApplication::processEvents();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!*outcome);
    }
}

void TestBookCover::dialogFitsSmallWindows()
{
    Scene scene(true);
    // Resized before opening, so the dialog takes its size from the small window.
    scene.window.resize(400, 700);
    scene.cover->enlarge();
    CoverDialog *dialog = scene.dialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->size(), QSize(400, 700));
    // The picture may take at most 400 - 48 = 352 by 700 - 48 = 652 pixels.
    QVERIFY(dialog->image()->width() <= 400 - 2 * 24);
    QVERIFY(dialog->image()->height() <= 700 - 2 * 24);
}

QTEST_MAIN(TestBookCover)
#include "test_book_cover.moc"
