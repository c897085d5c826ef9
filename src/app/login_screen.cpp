/*
 * Builds the login page and ties its widgets to a LoginFlow, which holds the state. The main
 * button or Enter in the code field calls submit(), which passes both typed texts to the flow. The
 * flow's changed() signal comes back to render(), which sets messages, echo mode, eye and button
 * from the flow's getters. When the flow answers LoggedIn, submit() closes the page. buildForm()
 * has to run before render(), because it creates the widgets that render() writes to.
 */
#include "login_screen.h"

#include "screens/common/open_external.h"
#include "ui/announcer.h"
#include "ui/brand.h"
#include "ui/buttons.h"
#include "ui/card.h"
#include "ui/icons.h"
#include "ui/make_label.h"
#include "ui/page_stack.h"
#include "ui/screen_reader_roles.h"
#include "ui/theme.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr int columnWidth = 420;

// The service's own words, shown as they come: never as markup.
QLabel *makeMessage(const QString &objectName, QWidget *parent)
{
    auto *label = makeLabel(QString(), TextRole::Error, LabelOption::Wrap, parent);
    label->setObjectName(objectName);
    label->hide();
    return label;
}

void showMessage(QLabel *label, const std::optional<QString> &text)
{
    // No message also clears the old text. Visibility follows the optional, so a message that is
    // present but empty still shows its label.
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}

QLineEdit *makeField(const QString &objectName, const QString &label, QStringView iconName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    QAction *glyph = field->addAction(icon(iconName, QColor(Theme::accentGold)), QLineEdit::LeadingPosition);
    // Only a picture: screen readers name it after its field, and it takes
    // neither focus nor clicks.
    for (QObject *object : glyph->associatedObjects()) {
        // The associated objects include the line edit itself; the cast keeps only the tool button
        // that QLineEdit made for the action.
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            button->setAccessibleName(label);
            button->setFocusPolicy(Qt::NoFocus);
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    return field;
}

} // namespace

// The flow is the page's child and dies with it, so a login still waiting then ends as Abandoned.
PremiumLoginScreen::PremiumLoginScreen(PremiumApi &api, LoginHandler onLogin, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_flow(new LoginFlow(api, std::move(onLogin), this))
{
    setObjectName(QStringLiteral("loginScreen"));
    // Its title, as a screen reader is told when it opens.
    setAccessibleName(QStringLiteral("Acesse sua biblioteca"));
    // No back control is drawn, but a visitor must never be trapped here:
    // Escape (the stack's) and the mouse's back button lead out.
    PageStack::closeOnBackButton(this);

    auto *scroll = new QScrollArea(this);
    // Makes the content follow the viewport's width, which gives the stretches below room to share
    // out.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);

    auto *content = new QWidget(scroll);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(20, 32, 20, 32);
    row->addStretch(1);
    // At 1:100:1 the form takes nearly all the width until it reaches columnWidth, and the side
    // stretches share the rest. Content 1000 wide leaves 960 inside the margins: 420 for the form
    // and 270 on each side.
    row->addWidget(buildForm(), 100);
    row->addStretch(1);
    scroll->setWidget(content);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // The stack focuses the page it opens: the caret starts in "E-mail".
    setFocusProxy(m_email);

    connect(m_flow, &LoginFlow::changed, this, &PremiumLoginScreen::render);
    // The first pass sets what buildForm() leaves open: the eye's icon and name, and the hidden
    // echo mode.
    render();
}

// Creates the column and stores the widgets that render() and submit() use later. The column
// starts as the page's child and moves under the scrolled content when the caller adds it to its
// row.
QWidget *PremiumLoginScreen::buildForm()
{
    auto *column = new QWidget(this);
    column->setMaximumWidth(columnWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *name = makeLabel(QStringLiteral("VELIRA"), TextRole::Wordmark, LabelOption::Centred, column);
    auto *motto = makeLabel(QStringLiteral("O livro na palma da sua mão"), TextRole::LightGold,
                            LabelOption::Centred, column);
    auto *about
        = makeLabel(QStringLiteral("Leia suas obras, descubra lançamentos e compre livros VELIRA e Amazon."),
                    TextRole::Muted, LabelOption::Centred | LabelOption::Wrap, column);

    // This stretch and its twin at the end centre the column vertically; when height runs short
    // they shrink to nothing and the page scrolls.
    layout->addStretch(1);
    layout->addWidget(new Brand(116, column), 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    layout->addWidget(name);
    layout->addSpacing(2);
    layout->addWidget(motto);
    layout->addSpacing(10);
    layout->addWidget(about);
    layout->addSpacing(24);

    QFrame *card = makeCard(column);
    auto *form = new QVBoxLayout(card);
    form->setContentsMargins(22, 22, 22, 22);
    form->setSpacing(6);
    form->addWidget(makeLabel(QStringLiteral("Acesse sua biblioteca"), TextRole::Title, {}, card));
    form->addSpacing(10);

    auto *emailLabel = makeLabel(QStringLiteral("E-mail"), TextRole::MutedSmall, {}, card);
    m_email = makeField(QStringLiteral("emailField"), emailLabel->text(), u"mail_outline", card);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase
                                 | Qt::ImhNoPredictiveText);
    emailLabel->setBuddy(m_email);
    m_emailMessage = makeMessage(QStringLiteral("emailMessage"), card);

    auto *codeLabel = makeLabel(QStringLiteral("Senha ou código de acesso"), TextRole::MutedSmall, {}, card);
    m_accessCode = makeField(QStringLiteral("accessCodeField"), codeLabel->text(), u"key_outline", card);
    m_accessCode->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase
                                      | Qt::ImhNoPredictiveText);
    codeLabel->setBuddy(m_accessCode);
    markSecret(m_accessCode);
    // No text, hence no tooltip; the button gets an accessible name instead.
    m_eye = m_accessCode->addAction(QIcon(), QLineEdit::TrailingPosition);
    m_eye->setObjectName(QStringLiteral("toggleCodeVisibility"));
    // The eye keeps no state of its own: the flow flips its flag, and changed() brings render() to
    // redraw it.
    connect(m_eye, &QAction::triggered, m_flow, &LoginFlow::toggleObscureCode);
    // Reachable with Tab right after the field; Space or Enter flips it.
    for (QObject *object : m_eye->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object)) {
            button->setObjectName(QStringLiteral("toggleCodeVisibilityButton"));
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
    m_accessCodeMessage = makeMessage(QStringLiteral("accessCodeMessage"), card);

    m_errorLine = makeMessage(QStringLiteral("errorLine"), card);

    m_submit = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar e ler"), u"menu_book", card);
    m_submit->setObjectName(QStringLiteral("submitButton"));
    m_submit->setMinimumHeight(46);

    form->addWidget(emailLabel);
    form->addWidget(m_email);
    form->addWidget(m_emailMessage);
    form->addSpacing(8);
    form->addWidget(codeLabel);
    form->addWidget(m_accessCode);
    form->addWidget(m_accessCodeMessage);
    form->addSpacing(8);
    form->addWidget(m_errorLine);
    form->addSpacing(6);
    form->addWidget(m_submit);
    layout->addWidget(card);

    auto *help = makeButton(ButtonVariant::Text, QStringLiteral("Preciso de ajuda com meu acesso"),
                            u"support_agent", column);
    help->setObjectName(QStringLiteral("helpButton"));
    layout->addSpacing(14);
    layout->addWidget(help, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    // A QCoro task starts at once and runs on after its returned object is dropped, so the handler
    // need not wait.
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    // Enter while a login is under way is ignored by the flow.
    connect(m_accessCode, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(help, &QPushButton::clicked, this, &PremiumLoginScreen::openHelp);
    return column;
}

void PremiumLoginScreen::render()
{
    const LoginFlow &flow = *m_flow;
    showMessage(m_emailMessage, flow.emailMessage());
    showMessage(m_accessCodeMessage, flow.accessCodeMessage());
    showMessage(m_errorLine, flow.errorText());

    // Changes only what is drawn; text() gives the typed code in either mode.
    m_accessCode->setEchoMode(flow.obscureCode() ? QLineEdit::Password : QLineEdit::Normal);
    m_eye->setIcon(icon(flow.obscureCode() ? u"visibility" : u"visibility_off", QColor(Theme::accentGold)));
    const QString eyeName
        = flow.obscureCode() ? QStringLiteral("Mostrar senha") : QStringLiteral("Ocultar senha");
    // The name tells what a press will do, hence "Mostrar senha" while the code is hidden.
    for (QObject *object : m_eye->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object))
            button->setAccessibleName(eyeName);
    }

    m_submit->setText(flow.busy() ? QStringLiteral("Entrando...") : QStringLiteral("Entrar e ler"));
    setButtonBusy(m_submit, flow.busy());
    // The flow stays busy after LoggedIn, so a disabled button comes back only when the login
    // fails.
    m_submit->setEnabled(!flow.busy());
}

QCoro::Task<> PremiumLoginScreen::submit()
{
    // The page may be destroyed during the wait; no member may be touched after it until this has
    // been checked.
    const QPointer<PremiumLoginScreen> self(this);
    const LoginFlow::Outcome outcome = co_await m_flow->submit(m_email->text(), m_accessCode->text());
    if (!self)
        co_return;
    // Ignored says nothing here, as the login already under way announces its own result.
    if (outcome == LoginFlow::Outcome::Invalid || outcome == LoginFlow::Outcome::Failed) {
        // The messages beside the fields, spoken each time they are given.
        QStringList said;
        const LoginFlow &flow = *m_flow;
        // Spoken in the order shown on the page. Two blank fields and no earlier error give
        // "Informe um e-mail válido. Informe seu código de acesso."
        for (const auto &message : { flow.emailMessage(), flow.accessCodeMessage(), flow.errorText() }) {
            if (message)
                said << *message;
        }
        announce(self, said.join(u' '));
    }
    if (outcome != LoginFlow::Outcome::LoggedIn)
        co_return;
    // Back to the page beneath, now in the reader's view.
    PageStack::close(self);
}

void PremiumLoginScreen::openHelp()
{
    // The site is joined as it stands; one ending in a slash would give a double slash before
    // "contato.html".
    openExternal(this, m_api.options().site + QStringLiteral("/contato.html"));
}

void PremiumLoginScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Running from the top edge to height(), the blend is vertical and spans the whole page at
    // whatever size it is painted.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0.0, QColor(Theme::darkPanel));
    shade.setColorAt(1.0, QColor(Theme::black));
    painter.fillRect(rect(), shade);
}

// Completes alike after a login or an abandoned visit; the session itself travels only through
// `onLogin`. `pages` and `api` are held by reference, so both must outlive the wait.
QCoro::Task<> openLoginScreen(PageStack &pages, PremiumApi &api, LoginHandler onLogin)
{
    auto *screen = new PremiumLoginScreen(api, std::move(onLogin));
    pages.push(screen);
    co_await pages.waitClosed(screen);
}

} // namespace velira
