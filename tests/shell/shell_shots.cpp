// Renders the shell in its main states to /tmp/shots/*.png for a visual
// review; names given on the command line pick some of them.
#include "shell_window.h"
#include "ui/message_bar.h"
#include "ui/navigation_bar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>

using namespace velira;

namespace {

// Draws one PNG per shot by putting a fresh shell window, fed with canned service data, into a
// chosen state and grabbing its page stack. The table in main supplies the states, and shoot turns
// each row into a picture, so shots share just the application and its theme. A shot's name is
// also an instruction: the endings "-focus" and "-bottom", and "-pushed" anywhere in it, change
// what shoot does. The window must settle and finish refreshing before focus, pages, messages or
// scrolling are applied, and the grab comes last.
ServiceAnswer answer(bool notice, bool maintenance)
{
    ServiceAnswer a;
    a.books = { QStringLiteral("a"), QStringLiteral("b") };
    // The notice text is present whatever the arguments are; just the two flags differ between
    // shots.
    a.config = { { QStringLiteral("notice_enabled"), notice },
                 { QStringLiteral("notice"),
                   QStringLiteral("Frete grátis em todas as obras impressas até domingo. Aproveite a nova "
                                  "coleção de contos VELIRA.") },
                 { QStringLiteral("maintenance"), maintenance } };
    // The orders vary on purpose in title length, date form and amount, and the last has no
    // reference. The first date carries an offset: 23:30 on 31 May at -03:00 is 02:30 on 1 June in
    // UTC, so a conversion would move it to another month.
    a.orders = QJsonArray {
        QJsonObject { { "title", "O Jardim das Horas — edição digital" },
                      { "status", "paid" },
                      { "created_at", "2024-05-31T23:30:00-03:00" },
                      { "reference", "VEL-2024-0531-88" },
                      { "amount", 39.9 } },
        QJsonObject {
            { "title",
              "Assinatura VELIRA Premium — plano anual com acesso à biblioteca completa e lançamentos" },
            { "status", "pending_pix" },
            { "created_at", "2024-06-02" },
            { "reference", "VEL-2024-0602-12" },
            { "amount", 199 } },
        QJsonObject { { "title", "Contos do Cerrado" },
                      { "status", "cancelled" },
                      { "created_at", "2024-04-10 09:12:00" },
                      { "amount", 0 } },
    };
    return a;
}

void shoot(const QString &name, const QString &email, QSize size, bool notice, bool maintenance,
           int destination, const QString &message = {})
{
    ShellWindow window(email, answer(notice, maintenance), size);
    settled(window.state());
    // A maintenance shot skips the choice, so its destination has no effect here. The wait below
    // gives up after five seconds and the picture is taken anyway.
    if (!maintenance)
        window.choose(destination);
    (void)QTest::qWaitFor([&] { return !window.state().isRefreshing(); }, 5000);
    // The Tab reason makes Qt count this as keyboard focus, which a style can draw differently
    // from a mouse click's.
    if (name.endsWith(QLatin1String("-focus")))
        window.shell->navigationBar()->button(destination)->setFocus(Qt::TabFocusReason);
    // Matched anywhere because names such as "reader-wide-pushed-message" go on after it. The
    // message then belongs to the new page instead of the shell.
    if (name.contains(QLatin1String("-pushed"))) {
        auto *page = new QWidget;
        window.stack.push(page, QStringLiteral("Página aberta"));
        if (!message.isEmpty())
            showMessage(page, message);
    } else if (!message.isEmpty())
        showMessage(window.shell, message);
    if (name.endsWith(QLatin1String("-bottom"))) {
        if (auto *scroll = qobject_cast<QScrollArea *>(window.shell->currentPage())) {
            // The scroll bar's maximum depends on the finished layout, so events run first; read
            // too early, it could stop short of the end.
            QTest::qWait(50);
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
    }
    QTest::qWait(150);
    // Grabbing the stack instead of the shell brings a pushed page into the picture.
    window.stack.grab().save(QStringLiteral("/tmp/shots/%1.png").arg(name));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    // Saving an image does not create missing folders.
    QDir().mkpath(QStringLiteral("/tmp/shots"));
    const QString reader = QStringLiteral("leitora@velira.test");
    // Skips the program name; an empty list means every shot.
    const QStringList only = app.arguments().mid(1);
    // Rows are filled by position, so a reordered field needs every row below changed too.
    struct Shot
    {
        QString name;
        QString email;
        QSize size;
        bool notice;
        bool maintenance;
        int destination;
        QString message;
    };
    const QList<Shot> shots = {
        { "visitor-wide-gate", {}, { 1280, 800 }, false, false, 1, {} },
        { "visitor-wide-gate-notice", {}, { 1280, 800 }, true, false, 1, {} },
        { "visitor-wide-profile", {}, { 1280, 800 }, false, false, 4, {} },
        { "visitor-wide-club", {}, { 1280, 800 }, true, false, 3, {} },
        { "reader-wide-profile", reader, { 1280, 800 }, false, false, 4, {} },
        { "reader-wide-profile-notice",
          reader,
          { 1280, 800 },
          true,
          false,
          4,
          "Nova obra adicionada à sua Biblioteca VELIRA." },
        { "reader-wide-home", reader, { 1280, 800 }, true, false, 0, {} },
        { "visitor-narrow-gate", {}, { 400, 700 }, false, false, 1, {} },
        { "visitor-narrow-gate-notice", {}, { 400, 700 }, true, false, 1, {} },
        { "visitor-narrow-profile", {}, { 400, 700 }, true, false, 4, {} },
        { "visitor-narrow-club", {}, { 400, 700 }, false, false, 3, "Vitrine VELIRA atualizada." },
        { "reader-wide-profile-bottom",
          reader,
          { 1280, 800 },
          false,
          false,
          4,
          "Não foi possível abrir este endereço." },
        { "reader-narrow-profile-bottom", reader, { 400, 700 }, false, false, 4, {} },
        { "reader-narrow-profile", reader, { 400, 700 }, false, false, 4, {} },
        { "reader-narrow-profile-notice", reader, { 400, 700 }, true, false, 4, {} },
        { "reader-wide-profile-focus", reader, { 1280, 800 }, false, false, 4, {} },
        { "reader-narrow-club-focus",
          reader,
          { 400, 700 },
          false,
          false,
          3,
          "Sua Biblioteca VELIRA já está atualizada." },
        { "reader-wide-pushed-message",
          reader,
          { 1280, 800 },
          false,
          false,
          0,
          "Nova obra adicionada à sua Biblioteca VELIRA." },
        { "reader-narrow-pushed-message",
          reader,
          { 400, 700 },
          false,
          false,
          0,
          "Nova obra adicionada à sua Biblioteca VELIRA." },
        { "maintenance-wide", reader, { 1280, 800 }, false, true, 0, {} },
        { "maintenance-narrow", {}, { 400, 700 }, false, true, 0, {} },
    };
    for (const Shot &s : shots) {
        // Names must match in full: "maintenance" draws nothing, "maintenance-wide" draws one
        // picture.
        if (only.isEmpty() || only.contains(s.name))
            shoot(s.name, s.email, s.size, s.notice, s.maintenance, s.destination, s.message);
    }
    return 0;
}
