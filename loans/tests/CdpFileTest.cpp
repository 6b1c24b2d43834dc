// The lender's instalment file: its fields at their columns in the golden files, the numbers as the
// file writes them and the check of a whole file.

#include "corvan_paths.h"
#include "loans/CdpFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace corvan::loans;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

CdpFile Golden(const char* name)
{
    QFile f(CorvanPath(CORVAN_SOURCE_DIR, "/loans/tests/data/") + S(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return ReadCdp(f.readAll());
}

TEST(CdpFile, TheFieldsStandAtTheirColumns)
{
    const CdpFile f = Golden("rate.cdp");
    ASSERT_EQ(f.records.size(), 2u) << "the heading is no record";
    EXPECT_EQ(f.heading.first(), S("POSIZIONE"));
    EXPECT_EQ(f.records[0], (QStringList{S("4412345"), S("01/01/2020"), S("Scuola media via Roma"), S("20.000,00"), S("15/10/2019"), S("10"),
                                         S("3,5"), S("1"), S("30/06/2026"), S("1.234,56"), S("350,00"), S("18.765,44")}));
    // fields 1 and 2 share column 11; a short line leaves the fields after its end empty
    EXPECT_EQ(CdpFields(S("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).mid(0, 3), (QStringList{S("ABCDEFGHIJK"), S("KLMNOPQRSTU"), S("VWXYZ")}));
    const CdpFile shortLine = Golden("corta.cdp");
    ASSERT_EQ(shortLine.records.size(), 1u);
    EXPECT_EQ(shortLine.records[0].mid(3), QStringList(9, QString()));
}

TEST(CdpFile, NumbersAsTheFileWritesThem)
{
    const struct {
        const char* field;
        const char* plain; // null: no number
    } cases[] = {
        {"1.234,56", "1234,56"}, {"1234,56", "1234,56"}, {"", "0"},           {"  0", "0"},         {"1.234.567", "1234567"}, {"12,50", "12,5"},
        {"-12,00", "-12"},       {"(7,25)", "-7,25"},    {"EUR 5,00", "5"},   {"5,00 EUR", "5"},    {",5", "0,5"},            {"007", "7"},
        // a point that does not group three digits is no grouping: the line is refused, never read as hundreds
        {"1234.56", nullptr},    {"1.23", nullptr},      {"12.3456", nullptr}, {"1.2345,00", nullptr}, {"1234.567", nullptr},   {"abc", nullptr},
        {"-", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const std::optional<QString> n = CdpNumber(S(c.field));
        if (!c.plain)
            EXPECT_FALSE(n.has_value()) << n.value_or(QString()).toStdString();
        else
            EXPECT_EQ(n.value_or(S("<none>")), S(c.plain));
    }
}

TEST(CdpFile, TheCheckOfAWholeFile)
{
    const struct {
        const char* file;
        int formatLine, formatField;
        bool numberError;
    } cases[] = {
        {"rate.cdp", 0, 0, false}, {"intestazione.cdp", 0, 0, false}, {"punto.cdp", 2, 10, false},
        {"rata_zero.cdp", 0, 0, true}, {"zero_e_punto.cdp", 3, 10, true}, {"corta.cdp", 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CdpFile f = Golden(c.file);
        const CdpCheck check = CheckCdp(f.records);
        EXPECT_EQ(check.formatLine, c.formatLine);
        EXPECT_EQ(check.formatField, c.formatField);
        EXPECT_EQ(check.numberError, c.numberError);
    }
    CdpFile f = Golden("rate.cdp");
    ASSERT_TRUE(CheckCdp(f.records).ok());
    EXPECT_EQ(f.records[0].mid(9), (QStringList{S("1234,56"), S("350"), S("18765,44")})) << "sent as plain decimal text";
    EXPECT_EQ(f.records[0].at(3), S("20000"));
}

} // namespace
