/*
 * Shows and takes printed page numbers when the book has them, and leaves the conversions to
 * QSpinBox when not. The value is a place counted from 1, while the label functions count from 0,
 * hence the shifts by one.
 */
#include "page_field.h"

#include "screens/reading/pages/page_labels.h"

namespace velira {

namespace {

const QString pageWord = QStringLiteral("Página ");

} // namespace

PageField::PageField(QWidget *parent)
    : QSpinBox(parent)
{
    connect(this, &QSpinBox::valueChanged, this, &PageField::describe);
}

void PageField::setPageCount(int count)
{
    m_count = count;
    // An empty document still gets the range 1 to 1.
    setRange(1, std::max(1, count));
    setSuffix(hasLabels() ? QString() : QStringLiteral(" de %1").arg(count));
    describe();
}

void PageField::setLabels(const QStringList &labels)
{
    // Kept only with one label a page, so the page count must be set first.
    m_labels = hasPrintedNumbers(labels) && labels.size() == m_count ? labels : QStringList();
    setPageCount(m_count);
    // The text shown follows the labels at once.
    const QSignalBlocker quiet(this);
    // Setting the value it already has need not redraw the text, so the value goes away and back:
    // at 1 of 181, to 181 and then to 1.
    const int now = value();
    setValue(now == minimum() ? maximum() : minimum());
    setValue(now);
    // The blocked signals did not reach describe.
    describe();
}

QString PageField::widestText() const
{
    if (!hasLabels())
        return QString::number(maximum()) + suffix();
    int widest = 0;
    for (int page = 1; page < m_labels.size(); ++page) {
        if (m_labels.at(page).size() > m_labels.at(widest).size())
            widest = page;
    }
    // Length is counted in characters. A long label can beat the last page's larger place: "xviii
    // (18 de 181)" has 17, "163 (181 de 181)" has 16.
    return textFromValue(widest + 1).size() > textFromValue(maximum()).size() ? textFromValue(widest + 1)
                                                                            : textFromValue(maximum());
}

QString PageField::textFromValue(int value) const
{
    if (!hasLabels())
        return QSpinBox::textFromValue(value);
    // "ix (9 de 181)": the field's word is its prefix.
    return pageFieldText(m_labels, value - 1, m_count).mid(pageWord.size());
}

QString PageField::typedPart(const QString &text) const
{
    QString typed = text;
    if (!prefix().isEmpty() && typed.startsWith(prefix()))
        typed.remove(0, prefix().size());
    return typed.trimmed();
}

int PageField::valueFromText(const QString &text) const
{
    if (!hasLabels())
        return QSpinBox::valueFromText(text);
    const QString typed = typedPart(text);
    // The untouched text, such as "ix (9 de 181)", means the current page and is not looked up as
    // a label.
    if (typed == textFromValue(value()))
        return value();
    const std::optional<int> page = typedPage(m_labels, typed, m_count);
    // Place 8 becomes value 9; text that matches no page keeps the current one.
    return page ? *page + 1 : value();
}

QValidator::State PageField::validate(QString &input, int &pos) const
{
    if (!hasLabels())
        return QSpinBox::validate(input, pos);
    const QString typed = typedPart(input);
    if (typed == textFromValue(value()) || typedPage(m_labels, typed, m_count))
        return QValidator::Acceptable;
    // Not Invalid, which would refuse the keystroke and make a label impossible to type in steps.
    return QValidator::Intermediate;
}

void PageField::describe()
{
    // A screen reader hears the printed number with the place.
    setAccessibleDescription(hasLabels() ? pageAccessibleName(m_labels, value() - 1, m_count) : QString());
}

} // namespace velira
