/*
 * Pins down how order dates and statuses are turned into what the reader sees. Each test takes
 * rows of raw text with the expected result and calls the free functions readerDate, orderStatus
 * and orderTone. Dates come out as day/month/year, moved to UTC when the text carries a zone, and
 * text that is not a valid date comes back untouched. Statuses become Portuguese words with a
 * colour, and unknown ones are shown as received.
 */
#include "screens/profile/order_format.h"

#include <QTest>

namespace velira {

class TestOrderFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readerDate_data();
    void readerDate();
    void status_data();
    void status();
};

void TestOrderFormat::readerDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Dates as written.
    QTest::newRow("date") << "2024-05-31"
                          << "31/05/2024";
    // Without a zone the time is dropped and the date stays as written; nothing is converted from
    // local time.
    QTest::newRow("date and time") << "2024-05-03 14:22:10"
                                   << "03/05/2024";
    QTest::newRow("T and fraction") << "2024-05-03T14:22:10.123456"
                                    << "03/05/2024";
    // Late in the day on purpose: 23 hours with no zone must not move the date.
    QTest::newRow("hours only") << "2024-05-31T23"
                                << "31/05/2024";
    QTest::newRow("leap day") << "2024-02-29"
                              << "29/02/2024";
    QTest::newRow("compact date") << "20240531"
                                  << "31/05/2024";
    QTest::newRow("compact date and time") << "20240531T233000"
                                           << "31/05/2024";

    // Zones: the date of that moment in UTC.
    QTest::newRow("behind UTC, next day") << "2024-05-31T23:30:00-03:00"
                                          << "01/06/2024";
    // 01:30 less 3 hours is 22:30 on the day before.
    QTest::newRow("ahead of UTC, day before") << "2024-06-01T01:30:00+03:00"
                                              << "31/05/2024";
    // 00:30 less 1 hour is 23:30 on 31 December, so the shift carries through day, month and year.
    QTest::newRow("new year, day before") << "2024-01-01T00:30:00+01:00"
                                          << "31/12/2023";
    QTest::newRow("Z") << "2024-05-31T23:30:00Z"
                       << "31/05/2024";
    // 22:00 plus 3 hours is 01:00 on 1 June. This row and the next give the same moment with the
    // offset written in two other ways.
    QTest::newRow("zone hours only") << "2024-05-31T22:00-03"
                                     << "01/06/2024";
    QTest::newRow("zone without colon") << "2024-05-31T22:00:00-0300"
                                        << "01/06/2024";
    QTest::newRow("fraction and zone") << "2024-05-31T23:30:00.5-03:00"
                                       << "01/06/2024";
    QTest::newRow("compact with zone") << "20240531T233000-0300"
                                       << "01/06/2024";
    QTest::newRow("compact with Z") << "20240531T2330Z"
                                    << "31/05/2024";
    // Offsets with minutes count them, in both directions.
    QTest::newRow("minus half an hour, next day") << "2024-05-31T23:45:00-00:30"
                                                  << "01/06/2024";
    // 23:15 plus 30 minutes is 23:45, still the same day, while 23:45 in the row above becomes
    // 00:15 on the next. The minus sign has to count even though the hour part is zero: ignoring
    // it would leave the row above on 31 May.
    QTest::newRow("minus half an hour, same day") << "2024-05-31T23:15:00-00:30"
                                                  << "31/05/2024";
    // 05:30 less 5:45 is 23:45 on the day before. Counting only the 5 hours would give 00:30 and
    // the wrong date.
    QTest::newRow("plus 5:45, day before") << "2024-06-01T05:30:00+05:45"
                                           << "31/05/2024";
    // 05:50 less 5:45 is 00:05, just inside the same day.
    QTest::newRow("plus 5:45, same day") << "2024-06-01T05:50:00+05:45"
                                         << "01/06/2024";
    QTest::newRow("compact plus 0545, day before") << "20240601T0530+0545"
                                                   << "31/05/2024";

    // Anything else comes back unchanged.
    QTest::newRow("30 February") << "2024-02-30"
                                 << "2024-02-30";
    // 2023 is not a leap year, so the day that is accepted for 2024 above is refused here.
    QTest::newRow("29 February of a common year") << "2023-02-29"
                                                  << "2023-02-29";
    QTest::newRow("month 13") << "2024-13-01"
                              << "2024-13-01";
    QTest::newRow("hour 25") << "2024-05-31T25:00"
                             << "2024-05-31T25:00";
    QTest::newRow("minute 60") << "2024-05-31 10:60"
                               << "2024-05-31 10:60";
    // An offset out of range rejects the whole text; the date is not rescued from the valid part
    // before it.
    QTest::newRow("zone of 24 hours") << "2024-05-31T10:00+24:00"
                                      << "2024-05-31T10:00+24:00";
    QTest::newRow("day first") << "31/05/2024"
                               << "31/05/2024";
    QTest::newRow("word") << "ontem"
                          << "ontem";
    QTest::newRow("empty") << ""
                           << "";
    // Spaces around a date are not trimmed, unlike those around a known status in status_data().
    QTest::newRow("space before") << " 2024-05-31"
                                  << " 2024-05-31";
    QTest::newRow("space after") << "2024-05-31 "
                                 << "2024-05-31 ";
    // The date is either dashed throughout or compact throughout.
    QTest::newRow("mixed separators") << "2024-0531"
                                      << "2024-0531";
    QTest::newRow("short year") << "24-05-31"
                                << "24-05-31";
    // The whole text has to match, so a valid start followed by one stray letter is returned as it
    // came.
    QTest::newRow("trailing text") << "2024-05-31T10:00:00Zx"
                                   << "2024-05-31T10:00:00Zx";
}

void TestOrderFormat::readerDate()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The qualifier is needed: inside the class, plain readerDate finds the test slot, which takes
    // no arguments, and the call would not compile.
    QCOMPARE(velira::readerDate(text), shown);
}

void TestOrderFormat::status_data()
{
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QRgb>("tone");

    // QRgb is laid out as 0xAARRGGBB, so the leading FF makes each tone opaque.
    const QRgb green = 0xFF4CAF78;
    const QRgb gold = 0xFFE5B95F;
    const QRgb red = 0xFFE57373;
    QTest::newRow("approved") << "approved"
                              << "Aprovado" << green;
    QTest::newRow("Approved") << "Approved"
                              << "Aprovado" << green;
    // Case and surrounding white space, the line break included, are ignored when a known status
    // is looked up.
    QTest::newRow("PAID with spaces") << "  PAID \n"
                                      << "Aprovado" << green;
    QTest::newRow("pending") << "pending"
                             << "Pendente" << gold;
    // Has words of its own, so it must not be caught by its "pending" beginning.
    QTest::newRow("PENDING_PIX") << "PENDING_PIX"
                                 << "PIX pendente" << gold;
    QTest::newRow("proof_received") << "proof_received"
                                    << "Comprovante recebido" << gold;
    QTest::newRow("awaiting_proof") << "awaiting_proof"
                                    << "Aguardando comprovante" << gold;
    QTest::newRow("cancelled") << "cancelled"
                               << "Cancelado" << red;
    // Both spellings of the word give the same result.
    QTest::newRow("canceled") << "canceled"
                              << "Cancelado" << red;
    QTest::newRow("refunded") << "refunded"
                              << "Reembolsado" << red;
    QTest::newRow("rejected") << "REJECTED"
                              << "Recusado" << red;
    QTest::newRow("unknown as received") << "shipped"
                                         << "shipped" << gold;
    // Trimming and case folding serve only the lookup: an unknown status is shown with its own
    // spaces and capitals, in gold.
    QTest::newRow("unknown keeps case and spaces") << " Em Trânsito "
                                                   << " Em Trânsito " << gold;
    QTest::newRow("empty") << ""
                           << "Em processamento" << gold;
    // Blank text counts as empty and gets the same words, instead of being shown as an unknown
    // status made of spaces.
    QTest::newRow("blank") << "   "
                           << "Em processamento" << gold;
}

void TestOrderFormat::status()
{
    QFETCH(QString, status);
    QFETCH(QString, words);
    QFETCH(QRgb, tone);
    QCOMPARE(orderStatus(status), words);
    // rgba() includes the alpha, so a translucent tone of the right colour would fail.
    QCOMPARE(orderTone(status).rgba(), tone);
}

} // namespace velira

// The macro stands outside the namespace, so the class name has to be qualified.
QTEST_GUILESS_MAIN(velira::TestOrderFormat)
#include "test_order_format.moc"
