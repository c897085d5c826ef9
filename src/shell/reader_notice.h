#pragma once

#include "service/reader_app_config.h"

#include <QWidget>

class QLabel;

namespace velira {

// The publisher's notice across the full width of the window: a gold
// megaphone and the text in bold cream on dark amber. It cannot be dismissed.
class ReaderNotice : public QWidget
{
    Q_OBJECT

public:
    explicit ReaderNotice(const QString &text = {}, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;

    // The text the strip shows for `config`, or an empty text when the
    // configuration calls for no strip. A text that mentions "aviso teste"
    // in any case is the publisher's test and is never shown.
    static QString textFor(const ReaderAppConfig &config);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text = nullptr;
};

} // namespace velira
