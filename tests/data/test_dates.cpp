// Record date-times: the epoch, calendar days both ways, moving a moment to
// another day, and the current moment as project files store it.
#include "dates.h"
#include "formatos.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>

using namespace korvanta;

namespace {

TEST(Dates, CalendarDaysAndDayNumbersBothWays) {
    const struct {
        CivilDate date;
        double days;
    } cases[] = {
        {{1899, 12, 30}, 0},     {{1899, 12, 31}, 1},     {{1900, 2, 28}, 60},
        {{1900, 3, 1}, 61},      {{2000, 1, 1}, 36526},   {{2024, 2, 29}, 45351},
        {{1800, 1, 1}, -36522},  {{2100, 3, 1}, 73110},
    };
    for (const auto& c : cases) {
        const auto text = std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                          std::to_string(c.date.day);
        EXPECT_EQ(FnEncodeDate(c.date), c.days) << text;
        // Any time of that day lies on it, also before the epoch.
        for (double hora : {0.0, 0.25, 0.999}) {
            const CivilDate d = FnDecodeDate(c.days + hora);
            EXPECT_EQ(d.year, c.date.year) << text << " " << hora;
            EXPECT_EQ(d.month, c.date.month) << text << " " << hora;
            EXPECT_EQ(d.day, c.date.day) << text << " " << hora;
        }
    }
}

TEST(Dates, MomentsToTheSecond) {
    const CivilMoment m = FnDecodeDateTime(45351.75 + 30.0 / 86400.0);
    EXPECT_EQ(m.date.day, 29);
    EXPECT_EQ(m.hour, 18);
    EXPECT_EQ(m.minute, 0);
    EXPECT_EQ(m.second, 30);
    EXPECT_DOUBLE_EQ(FnEncodeDateTime({{2024, 2, 29}, 18, 0, 30}), 45351.75 + 30.0 / 86400.0);
    // Within half a millisecond of midnight the moment is the next day.
    const CivilMoment meiaNoite = FnDecodeDateTime(45352.0 - 0.4 / 86400000.0);
    EXPECT_EQ(meiaNoite.date.month, 3);
    EXPECT_EQ(meiaNoite.date.day, 1);
    EXPECT_EQ(meiaNoite.hour, 0);
}

TEST(Dates, ReplacingTheDayKeepsTheTimeOfDay) {
    EXPECT_DOUBLE_EQ(FnReplaceDay(45000.75, {2024, 2, 29}), 45351.75);
    EXPECT_DOUBLE_EQ(FnReplaceDay(45351.125, {1899, 12, 30}), 0.125);
    EXPECT_DOUBLE_EQ(FnReplaceDay(3.0, {2000, 1, 1}), 36526.0);
}

// A moment taken now is stored in files as text to the second; it must read
// back as the very same value, or a saved project never equals itself.
TEST(Dates, NowIsLocalTimeToTheWholeSecondAndSurvivesTheFileText) {
    const double agora = FnNow();
    const QDateTime relogio = QDateTime::currentDateTime();
    EXPECT_EQ(FnSQLToDateTime(FnDateTimeToSQL(agora)), agora);
    const double segundos = agora * 86400.0;
    EXPECT_NEAR(segundos, std::nearbyint(segundos), 1e-3);
    const CivilMoment m = FnDecodeDateTime(agora);
    const QDateTime lido(QDate(m.date.year, m.date.month, m.date.day), QTime(m.hour, m.minute, m.second));
    EXPECT_LE(std::abs(lido.secsTo(relogio)), 2);
}

}  // namespace
