// The standing print views of the harmonised budget on a small generated budget with known amounts:
// revenue of one title in two types and a second title, expenditure of two missions over titles 1, 2, 4
// and 7, with chapters from the year before the budget year to two after.

#include "database/budget/preparation/tests/PreparationDbFixture.h"
#include "database/engine/Call.h"
#include "database/engine/Sql.h"

#include <QDate>
#include <gtest/gtest.h>
#include <vector>

using namespace corvan;
using namespace corvan::db;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

class Budget118PrintViewsDb : public corvan::db::testing::PreparationDb {
protected:
    void SetUp() override
    {
        PreparationDb::SetUp();
        option("ANNOAPPBIL", QString::number(year - 1));
        option("INDSTATSPECIALE", L("0"));
    }

    const int year = QDate::currentDate().year() + 7;
};

// The columns the print data sets and templates read, view by view.
TEST_F(Budget118PrintViewsDb, EachViewCarriesTheColumnsThePrintsRead)
{
    const QString revenue = L("ESER CODICE CODTIT DESTIT DESTIPOLOG NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3");
    const QString spending = L("ESER CODMIS CODMISSTR DESMIS CODPROGR CODPROGRSTR CODMISPROGRSTR DESPROGR CODTIT DESTIT NUMRIGA "
                               "DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3");
    const QString annex = L("ESER CODMIS CODPROGR CODMISSTR DESMIS CODPROGRSTR DESPROGR ESERPLUR ");
    const QString b1 = annex + L("IMP101 IMP102 IMP103 IMP104 IMP105 IMP106 IMP107 IMP108 IMP109 IMP110 IMPTOT");
    const QString b2 = annex + L("IMP201 IMP202 IMP203 IMP204 IMP205 IMPTOT200 IMP301 IMP302 IMP303 IMP304 IMPTOT300");
    const QString b4 = annex + L("IMP401 IMP402 IMP403 IMP404 IMPTOT400");
    const QString b7 = annex + L("IMP701 IMP702 IMPTOT700");
    const std::vector<std::pair<QString, QString>> views = {
        {L("VWPRNCFBILPREE118"), revenue},
        {L("VWPRNCFBILPREE118ASSEST"), revenue},
        {L("VWPRNCFBILPRES118"), spending},
        {L("VWPRNCFBILPRES118ASSEST"), spending},
        {L("VWPRNCFBILPRESFDEL118"), spending},
        {L("VWPRNCFBILPRESFONDIUE118"), spending},
        {L("VWPRNCFBILPRERIEPE118"), L("ESER CODTIT DESTIT NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3")},
        {L("VWPRNCFBILPRERIEPTS118"), L("ESER CODTIT DESTIT NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3")},
        {L("VWPRNCFBILPRERIEPMS118"), L("ESER CODMIS CODMISSTR DESMIS NUMRIGA DESNUMRIGA RESPRESUNTI ASSESTATO PREV1 PREV2 PREV3")},
        {L("VWPRNCFBILPRE118ALLEG7B1"), b1},
        {L("VWPRNCFBILPRE118ALLEG7B1P1"), b1},
        {L("VWPRNCFBILPRE118ALLEG7B1P2"), b1},
        {L("VWPRNCFBILPRE118ALLEG7B2"), b2},
        {L("VWPRNCFBILPRE118ALLEG7B2P1"), b2},
        {L("VWPRNCFBILPRE118ALLEG7B2P2"), b2},
        {L("VWPRNCFBILPRE118ALLEG7B4"), b4},
        {L("VWPRNCFBILPRE118ALLEG7B4P1"), b4},
        {L("VWPRNCFBILPRE118ALLEG7B4P2"), b4},
        {L("VWPRNCFBILPRE118ALLEG7B7"), b7},
        {L("VWPRNCFBILPRE118ALLEG7B7P1"), b7},
        {L("VWPRNCFBILPRE118ALLEG7B7P2"), b7},
        {L("VWPRNBILPFINLIV4"), L("ESER APP DESAPP CODICE CODESTESO CODPADRE NUMLIVELLO DES STANZIATO CASSA")},
        {L("VWPRN118QGENRIAS"), L("ESER CODTIT DESTIT CASSA PREV1 PREV2 PREV3 CODTITS DESTITS CASSAS PREV1S PREV2S PREV3S GRUPPO FLFONDO")},
        {L("VWPRNCFBILPRE118EQBIL"), L("ESER NUMRIGA DES SEGNO PREV1 PREV2 PREV3 SEGNOPREV1 SEGNOPREV2 SEGNOPREV3 IDGRUPPOEQBIL")},
        {L("VWPRNCFBILPRE118EPERCAT"), L("ESER CODTIT DESTIT CODTITTOT CODTIPOL DESTIPOL CODTIPOLTOT UEB118 DESCAT PREV1 PREV2 PREV3 "
                                         "ENTRNORICOR1 ENTRNORICOR2 ENTRNORICOR3 COD_ORDERBY")},
        {L("VWPRNFPV"), L("ESER ESERPLUR CODMIS CODMISSTR DESMIS CODPROGR CODPROGRSTR DESPROGR A B D E F H")},
        {L("VWPRNCFBILPLURRIEPMAC118"), L("ESER CODTIT DESTIT CODMAC CODSTRTITMAC DESMAC IMPPREV1 IMPPREV2 IMPPREV3")},
        {L("VWPRNCFBILPRE118LIMDEB"), L("ESER IDGRUPPOLIMDEB NUMRIGA DES PREV")},
        {L("VWPRNCFBILPRE118RISAMMPRES"), L("ESER IDGRUPPORISAMMPRES IDSUBGRUPPORISAMMPRES NUMRIGA DES PREV SEGNOPREV")},
        {L("VWPRNCFBILPREFSC118"), L("ESER ESERPLUR CODTIT DESTIT UEB118 NUMRIGA DES STANZINI FONDOOBB FONDOEFFET PERCACCANT FLMODIFICAB")},
        {L("VWFRMCFBILPREFSC118"), L("ESER ESERPLUR")},
        {L("VWPRNAVDISAV118"), L("ESER ID FLAVDISAV DESTIPOAVDISAV IMPGESTPREV IMPPREV IMPATTUALEPREV IMPPREVPREC IMPAPPLIPREC "
                                 "IMPATTUALEPREC IMPPREVPREV1 IMPATTUALEPREV1 IMPPREVPREV2 IMPATTUALEPREV2")},
        {L("VWPRNFPVBILE"), L("ESER TIT118 FPLURV FPLURV1 FPLURV2 FPREC")},
    };
    for (const auto& [view, wanted] : views) {
        const QStringList has = columnsOf(view);
        for (const QString& column : wanted.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            EXPECT_TRUE(has.contains(column)) << view.toStdString() << " lacks " << column.toStdString();
    }
}

} // namespace
