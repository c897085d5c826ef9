#pragma once

#include "login_flow.h"

#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velira {

class PageStack;
class PremiumApi;

// The page on which a visitor logs in. Push it onto the PageStack without a
// title; after a successful login it hands the session to `onLogin` and
// closes itself when it stands above another page.
//
// Object names for tests: emailField, accessCodeField, emailMessage,
// accessCodeMessage, errorLine, submitButton (busy: its spinner child), helpButton,
// and the eye action "toggleCodeVisibility" on the password field.
class PremiumLoginScreen : public QWidget
{
    Q_OBJECT

public:
    PremiumLoginScreen(PremiumApi &api, LoginHandler onLogin, QWidget *parent = nullptr);

    const LoginFlow &flow() const { return *m_flow; }

    // What the main button and Enter in the password field start.
    QCoro::Task<> submit();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildForm();
    void render();
    void openHelp();

    PremiumApi &m_api;
    LoginFlow *m_flow = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_accessCode = nullptr;
    QAction *m_eye = nullptr;
    QLabel *m_emailMessage = nullptr;
    QLabel *m_accessCodeMessage = nullptr;
    QLabel *m_errorLine = nullptr;
    QPushButton *m_submit = nullptr;
};

// Pushes a login screen onto `pages`; completes once it has closed.
QCoro::Task<> openLoginScreen(PageStack &pages, PremiumApi &api, LoginHandler onLogin);

} // namespace velira
