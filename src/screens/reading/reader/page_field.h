#pragma once

#include <QSpinBox>
#include <QStringList>

namespace velira {

// The toolbar's page field. In a book with printed page numbers it reads
// "Página ix (9 de 181)" and takes a printed number ("ix", or "9" for the
// page printed 9) or, with a leading "#" or when none matches, the page's
// place; otherwise "Página 9 de 181", as a number field.
class PageField : public QSpinBox
{
    Q_OBJECT
public:
    explicit PageField(QWidget *parent = nullptr);

    void setPageCount(int count);
    // The book's labels (QPdfDocument::pageLabel, one a page).
    void setLabels(const QStringList &labels);
    bool hasLabels() const { return !m_labels.isEmpty(); }
    // The widest text the field shows, its prefix aside.
    QString widestText() const;

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    QString typedPart(const QString &text) const;
    void describe();

    QStringList m_labels;
    int m_count = 0;
};

} // namespace velira
