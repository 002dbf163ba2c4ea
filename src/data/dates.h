// Record date-times: days since 1899-12-30 held in a double, the fraction
// being the time of day, in local time. Every conversion between such a value
// and a calendar day or clock time goes through here, so the epoch is written
// once. Plain C++: the model and the editor use it as the database layer does.
#pragma once

namespace korvanta {

struct CivilDate {
    int year = 0;
    int month = 0;  // 1 … 12
    int day = 0;    // 1 … 31
};

struct CivilMoment {
    CivilDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

double FnEncodeDate(int year, int month, int day);
double FnEncodeDate(const CivilDate& date);
// The moment of a day and a clock time to the second.
double FnEncodeDateTime(const CivilMoment& moment);

// The calendar day a date-time lies on: its whole days, the time dropped.
CivilDate FnDecodeDate(double dateTime);
// Day and clock time to the second, taken after rounding to the nearest
// millisecond, so that 23:59:59.9996 counts as the next midnight.
CivilMoment FnDecodeDateTime(double dateTime);

// `dateTime` moved to `day`, keeping its time of day.
double FnReplaceDay(double dateTime, const CivilDate& day);

// The current local moment, to the whole second. Project files store
// date-times to the second, so a moment taken here reads back from a saved
// file exactly as it was.
double FnNow();
// Today at midnight.
double FnToday();

}  // namespace korvanta
