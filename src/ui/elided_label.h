#pragma once

#include <QLabel>

namespace velira {

// One line of text, cut with an ellipsis when it does not fit.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QString text, QWidget *parent = nullptr);

    const QString &fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();

    QString m_full;
};

} // namespace velira
