#pragma once

#include <QFrame>

class QToolButton;

namespace velira {

// The offer panel for the Amazon best-seller page, set apart from the
// publisher's own panels by its blue-grey. Only its round button reacts.
class AmazonShowcase : public QFrame
{
    Q_OBJECT

public:
    static constexpr QRgb panelColour = 0xFF17212B;

    explicit AmazonShowcase(QWidget *parent = nullptr);

    // The address the button opens.
    static QString address();
    QToolButton *openButton() const { return m_open; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_open = nullptr;
};

} // namespace velira
