// A reader's journeys through the real application: the root window built as
// main builds it, talking HTTPS to the real stand-in process and keeping the
// session in the platform's secure store. Driven like a user would: the
// navigation bar, the login form, the top bar and the maintenance block.
//
// The slots are one journey, run in order: each starts where the one before
// it left the application and the service.
#include "app/premium_shell_factory.h"
#include "app/session/session_store.h"
#include "app/velira_premium_app.h"
#include "screens/catalog/book_card.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/reader/reader_body.h"
#include "service/deadline.h"
#include "service/premium_api.h"
#include "shell/premium_shell.h"
#include "standin_launcher.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"
#include "ui/page_stack.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

#include <memory>
#include <optional>

using namespace velira;
using namespace std::chrono_literals;

namespace {

const QString readerEmail = QStringLiteral("leitora@velira.com.br");
const QString readerCode = QStringLiteral("velira123");
// A book of the showcase that the reader does not own yet.
const QString grantedBook = QStringLiteral("106");
constexpr int patience = 20000; // ms; far above what any step takes

struct StoredSession
{
    std::optional<QString> token;
    std::optional<QString> email;
};

} // namespace

class TestE2eJourneys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void visitorBrowsesClubAndProfile();
    void readerLogsInFromTheVisitorProfile();
    void restartRestoresTheStoredSession();
    void newBookIsAnnounced();
    void maintenanceBlocksAndLifts();
    void readingLeavesNoFile();
    void logoutLeavesNothingStored();

private:
    // The application as main starts it: one HTTP client, one service
    // client, the root with the real shell and the platform's secure store.
    void startApp();
    void closeApp();

    // The widget named `name` that the user can see now, or null.
    template<typename T = QWidget> T *shown(const QString &name) const;
    bool click(const QString &name);
    QString shownMessage() const;
    PremiumShell *shell() const;
    // No refresh running and the three loads ended.
    bool settled() const;
    bool pressRefresh();

    StoredSession stored() const;
    bool admin(const QStringList &command);

    StandinLauncher m_standin;
    // Fresh home, cache, configuration, data and temporary folders for the
    // whole run: the application may leave nothing in them.
    QTemporaryDir m_userFolders;
    QString m_site;
    QList<QSslCertificate> m_authorities;
    // A service name of its own, so the run never meets a developer's real
    // session nor another run's.
    QString m_service;

    std::unique_ptr<QNetworkAccessManager> m_http;
    std::unique_ptr<PremiumApi> m_api;
    std::unique_ptr<ImageLoader> m_pictures;
    std::unique_ptr<VeliraPremiumApp> m_root;
};

void TestE2eJourneys::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        QFAIL("needs a D-Bus session with an unlocked Secret Service (scripts/test.sh provides one)");
    QVERIFY(m_userFolders.isValid());
    const QList<std::pair<const char *, QString>> folders = {
        { "HOME", QStringLiteral("home") },
        { "XDG_CACHE_HOME", QStringLiteral("cache") },
        { "XDG_CONFIG_HOME", QStringLiteral("config") },
        { "XDG_DATA_HOME", QStringLiteral("data") },
        { "XDG_STATE_HOME", QStringLiteral("state") },
        { "TMPDIR", QStringLiteral("temp") },
    };
    for (const auto &[variable, folder] : folders) {
        const QString path = m_userFolders.filePath(folder);
        QVERIFY(QDir().mkpath(path));
        qputenv(variable, path.toUtf8());
    }

    QVERIFY(m_standin.start());
    m_site = m_standin.site();
    m_authorities = QSslCertificate::fromPath(m_standin.caCertificatePath());
    QCOMPARE(m_authorities.size(), 1);

    m_service = QStringLiteral("VELIRA Leitor e2e ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const StoredSession before = stored();
    QVERIFY(!before.token && !before.email);
}

void TestE2eJourneys::cleanupTestCase()
{
    closeApp();
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    try {
        QCoro::waitFor(within(store->deleteAll(), 10s));
    } catch (const std::exception &) {
    }
    QVERIFY(m_standin.stop());
}

void TestE2eJourneys::startApp()
{
    PremiumApiOptions options;
    options.site = m_site;
    options.trustedCertificates = m_authorities;
    m_http = std::make_unique<QNetworkAccessManager>();
    m_api = std::make_unique<PremiumApi>(*m_http, QStringLiteral("0.7.1"), QStringLiteral("13"), options);
    m_pictures = std::make_unique<ImageLoader>(ImageLoaderOptions::standard(m_authorities));
    m_root = std::make_unique<VeliraPremiumApp>(*m_api, VeliraPremiumApp::standardRestoreTimeout,
                                                makePremiumShell,
                                                std::make_shared<SecurePremiumSessionStore>(m_service));
    attachImageLoader(m_root.get(), m_pictures.get());
    m_root->resize(m_root->sizeHint());
    m_root->show();
}

void TestE2eJourneys::closeApp()
{
    // The window goes first; the clients it used end after it, as at exit.
    m_root.reset();
    m_pictures.reset();
    m_api.reset();
    m_http.reset();
}

template<typename T> T *TestE2eJourneys::shown(const QString &name) const
{
    if (!m_root)
        return nullptr;
    for (T *widget : m_root->findChildren<T *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

bool TestE2eJourneys::click(const QString &name)
{
    QWidget *widget = shown(name);
    if (!widget || !widget->isEnabled())
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

QString TestE2eJourneys::shownMessage() const
{
    const QLabel *text = shown<QLabel>(QStringLiteral("messageBarText"));
    return text ? text->text() : QString();
}

PremiumShell *TestE2eJourneys::shell() const
{
    return m_root ? qobject_cast<PremiumShell *>(m_root->shell()) : nullptr;
}

bool TestE2eJourneys::settled() const
{
    const PremiumShell *frame = shell();
    if (!frame)
        return false;
    const ShellState &state = frame->state();
    return !state.isRefreshing() && !state.library().isLoading() && !state.catalog().isLoading()
        && !state.orders().isLoading();
}

bool TestE2eJourneys::pressRefresh()
{
    const auto *button = shown<QToolButton>(QStringLiteral("refreshButton"));
    return button && button->accessibleName() == QStringLiteral("Atualizar")
        && click(QStringLiteral("refreshButton"));
}

// Read through a store of its own, as the next start would read it.
StoredSession TestE2eJourneys::stored() const
{
    const auto store = std::make_shared<SecurePremiumSessionStore>(m_service);
    StoredSession found;
    try {
        found.token = QCoro::waitFor(within(store->read(PremiumSessionStore::tokenKey), 10s));
        found.email = QCoro::waitFor(within(store->read(PremiumSessionStore::emailKey), 10s));
    } catch (const std::exception &error) {
        qWarning("secure store: %s", error.what());
        found.token = found.email = QStringLiteral("<unreadable>");
    }
    return found;
}

bool TestE2eJourneys::admin(const QStringList &command)
{
    return m_standin.admin(command).exitCode == 0;
}

void TestE2eJourneys::visitorBrowsesClubAndProfile()
{
    startApp();
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("premiumShell")); }, patience));
    QVERIFY(!shown(QStringLiteral("splash")));
    QVERIFY(shown(QStringLiteral("topBar")));
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    QVERIFY(shell()->state().configLoaded());
    QVERIFY(!m_api->token());

    QVERIFY(click(QStringLiteral("destination3")));
    QVERIFY(shown(QStringLiteral("benefitsPage")));
    const auto *clubTitle = shown<QLabel>(QStringLiteral("introductionTitle"));
    QVERIFY(clubTitle);
    QCOMPARE(clubTitle->text(), QStringLiteral("Clube VELIRA Premium"));
    // The stand-in's configuration allows purchases.
    QVERIFY(shown(QStringLiteral("plansButton")));

    QVERIFY(click(QStringLiteral("destination4")));
    QVERIFY(!shown(QStringLiteral("benefitsPage")));
    QVERIFY(shown(QStringLiteral("guestProfilePage")));
    QVERIFY(!shown(QStringLiteral("profilePage")));
    const auto *profileTitle = shown<QLabel>(QStringLiteral("introductionTitle"));
    QVERIFY(profileTitle);
    QCOMPARE(profileTitle->text(), QStringLiteral("Área do leitor"));
    const auto *login = shown<QPushButton>(QStringLiteral("guestLoginButton"));
    QVERIFY(login);
    QCOMPARE(login->text(), QStringLiteral("Entrar ou ativar acesso"));
}

void TestE2eJourneys::readerLogsInFromTheVisitorProfile()
{
    QVERIFY(click(QStringLiteral("guestLoginButton")));
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("loginScreen")); }, patience));
    auto *email = shown<QLineEdit>(QStringLiteral("emailField"));
    auto *code = shown<QLineEdit>(QStringLiteral("accessCodeField"));
    QVERIFY(email && code);
    QTest::keyClicks(email, readerEmail);
    QTest::keyClicks(code, readerCode);
    QVERIFY(click(QStringLiteral("submitButton")));

    // Back in the window on "Perfil", now the reader's profile.
    QVERIFY(QTest::qWaitFor([&] { return !shown(QStringLiteral("loginScreen")); }, patience));
    const auto *profileEmail = shown<QLabel>(QStringLiteral("profileEmail"));
    QVERIFY(profileEmail);
    QCOMPARE(profileEmail->text(), readerEmail);
    QVERIFY(!shown(QStringLiteral("guestProfilePage")));
    // The orders come from the stand-in with the new session.
    QVERIFY(QTest::qWaitFor([&] { return settled() && shown(QStringLiteral("ordersList")); }, patience));
    QVERIFY(!shown(QStringLiteral("ordersFailed")));

    // The session lands in the secure store in the background.
    QVERIFY(m_api->token());
    const QString token = *m_api->token();
    QVERIFY(QTest::qWaitFor(
        [&] {
            const StoredSession now = stored();
            return now.token == token && now.email == readerEmail;
        },
        patience));
}

void TestE2eJourneys::restartRestoresTheStoredSession()
{
    const QString token = m_api->token().value_or(QString());
    QVERIFY(!token.isEmpty());
    closeApp();

    startApp();
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("premiumShell")); }, patience));
    // The stored token, checked with the stand-in, not a new login.
    QCOMPARE(m_api->token().value_or(QString()), token);
    QCOMPARE(shell()->state().email(), readerEmail);

    QVERIFY(click(QStringLiteral("destination4")));
    const auto *profileEmail = shown<QLabel>(QStringLiteral("profileEmail"));
    QVERIFY(profileEmail);
    QCOMPARE(profileEmail->text(), readerEmail);
    QVERIFY(QTest::qWaitFor([&] { return settled() && shown(QStringLiteral("ordersList")); }, patience));
}

void TestE2eJourneys::newBookIsAnnounced()
{
    // A first "Atualizar" finds the library as it was.
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    QVERIFY(pressRefresh());
    QVERIFY(QTest::qWaitFor(
        [&] { return shownMessage() == QStringLiteral("Sua Biblioteca VELIRA já está atualizada."); },
        patience));
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));

    QVERIFY(admin({ QStringLiteral("grant"), readerEmail, grantedBook }));
    QVERIFY(pressRefresh());
    QVERIFY(QTest::qWaitFor(
        [&] { return shownMessage() == QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."); },
        patience));
    QVERIFY(shell()->state().knownLibraryIds().contains(grantedBook));
}

void TestE2eJourneys::readingLeavesNoFile()
{
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    // The showcase with its covers, then a released book in the reader.
    QVERIFY(click(QStringLiteral("destination2")));
    QVERIFY(QTest::qWaitFor([&] { return m_pictures->activeCount() == 0; }, patience));
    QVERIFY(click(QStringLiteral("destination1")));
    // The card of a book whose file is ready: the grid reuses its cards, so
    // the first button found may belong to any book in view.
    const auto readable = [&]() -> QPushButton * {
        for (BookCard *card : m_root->findChildren<BookCard *>()) {
            auto *read = card->findChild<QPushButton *>(QStringLiteral("readButton"));
            if (read && read->isVisible() && card->book().pdfAvailable)
                return read;
        }
        return nullptr;
    };
    QVERIFY(QTest::qWaitFor([&] { return readable() != nullptr; }, patience));
    QTest::mouseClick(readable(), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("pdfReaderScreen")); }, patience));
    auto *view = shown<ReaderBody>(QStringLiteral("readerBody"));
    QVERIFY(view);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return view->download().state() != BookDownload::State::Downloading
                && view->download().state() != BookDownload::State::Idle;
        },
        patience));
    QCOMPARE(view->download().state(), BookDownload::State::Ready);
    QVERIFY(m_root->pages().pop());
    QVERIFY(QTest::qWaitFor([&] { return m_pictures->activeCount() == 0; }, patience));

    QStringList written;
    QDirIterator files(m_userFolders.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo entry(files.next());
        if (!entry.isDir())
            written << entry.filePath();
    }
    QCOMPARE(written, QStringList());
}

void TestE2eJourneys::maintenanceBlocksAndLifts()
{
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    // From the showcase, its covers still on their way: the block replaces
    // a page with work in flight.
    QVERIFY(click(QStringLiteral("destination2")));
    const int destination = shell()->state().destinationIndex();
    QVERIFY(admin({ QStringLiteral("maintenance"), QStringLiteral("on") }));
    QVERIFY(pressRefresh());
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("operationalBlock")); }, patience));
    // Nothing of the frame is left to reach.
    QVERIFY(!shown(QStringLiteral("topBar")));
    QVERIFY(!shown(QStringLiteral("navigationBar")));
    const auto *title = shown<QLabel>(QStringLiteral("maintenanceTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Manutenção programada"));

    // Still under maintenance: checking again keeps the block.
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    QVERIFY(click(QStringLiteral("retryButton")));
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    QVERIFY(shown(QStringLiteral("operationalBlock")));

    QVERIFY(admin({ QStringLiteral("maintenance"), QStringLiteral("off") }));
    QVERIFY(click(QStringLiteral("retryButton")));
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("topBar")); }, patience));
    QVERIFY(!shown(QStringLiteral("operationalBlock")));
    QVERIFY(shown(QStringLiteral("navigationBar")));
    QCOMPARE(shell()->state().destinationIndex(), destination);
}

void TestE2eJourneys::logoutLeavesNothingStored()
{
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    QVERIFY(click(QStringLiteral("destination4")));
    QVERIFY(shown(QStringLiteral("profilePage")));
    const auto *logout = shown<QPushButton>(QStringLiteral("logoutButton"));
    QVERIFY(logout);
    QCOMPARE(logout->text(), QStringLiteral("Sair deste aparelho"));
    QVERIFY(click(QStringLiteral("logoutButton")));

    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("guestProfilePage")); }, patience));
    QVERIFY(!shown(QStringLiteral("profilePage")));
    QVERIFY(!m_api->token());
    const StoredSession after = stored();
    QCOMPARE(after.token, std::nullopt);
    QCOMPARE(after.email, std::nullopt);

    // The next start is a visitor's, with nothing to restore.
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
    closeApp();
    startApp();
    QVERIFY(QTest::qWaitFor([&] { return shown(QStringLiteral("premiumShell")); }, patience));
    QCOMPARE(shell()->state().email(), QString());
    QVERIFY(!m_api->token());
    QVERIFY(QTest::qWaitFor([&] { return settled(); }, patience));
}

QTEST_MAIN(TestE2eJourneys)
#include "test_e2e_journeys.moc"
