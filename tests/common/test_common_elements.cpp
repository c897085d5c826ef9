/*
 * Tests two small widgets shared by the screens: the error panel and the section heading. For the
 * panel, each row wraps a message in an exception and states the text the label must show. The
 * heading is built once with an action and once without, then shown, so that clicks and widths are
 * real.
 */
#include "screens/common/error_state.h"
#include "screens/common/section_title.h"
#include "service/service_errors.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace velira;

// Lets an exception_ptr be used as a test column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::exception_ptr)

class TestCommonElements : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void errorStateText_data();
    void errorStateText();
    void sectionTitleWithAction();
    void sectionTitleWithoutAction();
};

void TestCommonElements::errorStateText_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("shown");

    QTest::newRow("prefix removed") << std::make_exception_ptr(
        std::runtime_error("Exception: Falha de conexão"))
                                    << "Falha de conexão";
    QTest::newRow("plain text unchanged")
        << std::make_exception_ptr(std::runtime_error("Tempo esgotado")) << "Tempo esgotado";
    // Only one "Exception: " is removed, even in mid-text: "Erro Exception: a Exception: b" keeps
    // its second one.
    QTest::newRow("only the first occurrence, wherever it stands")
        << std::make_exception_ptr(std::runtime_error("Erro Exception: a Exception: b"))
        << "Erro a Exception: b";
    // The 401 must not appear in the text.
    QTest::newRow("service refusal shows its message")
        << std::make_exception_ptr(PremiumApiException(QStringLiteral("Exception: Sessão expirada."), 401))
        << "Sessão expirada.";
}

void TestCommonElements::errorStateText()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, shown);

    ErrorState state(error);
    QCOMPARE(state.findChild<QLabel *>(QStringLiteral("errorText"))->text(), shown);
    QCOMPARE(state.findChild<QLabel *>(QStringLiteral("errorHint"))->text(),
             QStringLiteral("Puxe a tela para tentar novamente."));
    // The hint asks for a pull on the screen, so the panel offers no button.
    QVERIFY(state.findChildren<QPushButton *>().isEmpty());
}

void TestCommonElements::sectionTitleWithAction()
{
    int calls = 0;
    SectionTitle title(QStringLiteral("Vitrine VELIRA"), QStringLiteral("Ver todas"), [&calls] { ++calls; });
    title.resize(400, 60);
    title.show();
    QVERIFY(QTest::qWaitForWindowExposed(&title));

    auto *button = title.findChild<QPushButton *>(QStringLiteral("sectionTitleAction"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Ver todas"));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(calls, 1);
    QCOMPARE(title.titleLabel()->text(), QStringLiteral("Vitrine VELIRA"));
}

void TestCommonElements::sectionTitleWithoutAction()
{
    SectionTitle title(QStringLiteral("Descubra mais"));
    title.resize(400, 60);
    title.show();
    // The width compared below is settled only once the window has been laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&title));

    // Without an action there must be no button at all, not merely a hidden one.
    QVERIFY(!title.actionButton());
    QVERIFY(title.findChildren<QPushButton *>().isEmpty());
    // The title alone takes the whole row.
    QCOMPARE(title.titleLabel()->width(), title.contentsRect().width());
}

QTEST_MAIN(TestCommonElements)
#include "test_common_elements.moc"
